#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "engine/help_index.h"

namespace cli {

// The help file the options name: --file's path as given, the installed manual for --manual,
// else the command-line tail followed by "Vantrel.HLP". "" when --manual finds no manual.
std::string HelpFilePath(const Options& options);
// Where the viewer looks for the colour file: the command-line tail, or the directory of the
// help file that --file or --manual names.
std::string ColorDirectory(const Options& options);
// The topic --topic names, in the help file's code page.
std::string TopicName(const Options& options);

// Why --manual has no help file, naming where the manual belongs (for standard error).
std::string ManualMissing();

// Opens the help file at path for reading and returns its file number; on failure prints
// why on standard error ("vantrel: ...") and returns 0.
int OpenHelpFile(const std::string& path);

// The name of the file at path as it is on disk (found without regard to case), safe to
// print: for messages that editors and users follow back to the file.
std::string ShownPath(const std::string& path);

// A help file opened and indexed by the viewer's own reader, for the command-line modes.
class IndexedHelp {
 public:
  IndexedHelp() = default;
  IndexedHelp(const IndexedHelp&) = delete;
  IndexedHelp& operator=(const IndexedHelp&) = delete;
  ~IndexedHelp();

  // Opens and indexes the file the options name. On failure (a file that cannot be read, or
  // one without a topic) prints why on standard error ("vantrel: ...") and returns false.
  bool Open(const Options& options);

  int FileNum() const { return fileNum_; }
  // The path as the user named it (for messages).
  const std::string& Path() const { return path_; }
  const std::vector<engine::TopicEntry>& Index() const { return index_; }
  const std::vector<std::string>& Names() const { return names_; }
  const engine::IndexReport& Report() const { return report_; }
  // The lines of topic k (1..T) at indices 1..; throws as engine::ReadTopicLines does.
  std::vector<std::string> Lines(int k, bool& cutLine) const;

 private:
  int fileNum_ = 0;
  std::string path_;
  std::vector<engine::TopicEntry> index_;
  std::vector<std::string> names_;
  engine::IndexReport report_;
};

// Text of the command line, which comes in UTF-8, in the help file's code page: false when a
// character has no byte there (it becomes "?"). The glyphs the modes print for control bytes
// ("►" and "◄" for the markers) stand for those bytes. Text that is not valid UTF-8 is
// taken byte for byte, as code-page text already, unless it holds a control byte.
bool CodePageText(std::string_view utf8, std::string& out);

// Text of the command line or of a file made safe for standard error: control bytes (C0,
// DEL and C1, raw or UTF-8-encoded) become "?".
std::string Printable(std::string_view text);

}  // namespace cli
