#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/help_check.h"

namespace cli {

// A help file made from a UTF-8 source: "# Name" lines open topics, "[[Name]]" writes a
// cross-reference, "\[[" a literal "[[" and "\#" at the start of a line a literal "#"; the text
// is turned into code page 850 and every line ends in CR LF.
class SourceBuild {
 public:
  // Converts source; reports each fault with its source line and byte column. With translit,
  // characters that code page 850 lacks are spelt in ASCII where they can be.
  SourceBuild(std::string_view source, bool translit,
              const std::function<void(const Diagnostic&)>& report);

  const std::string& Help() const { return help_; }
  int Topics() const { return static_cast<int>(topics_.size()); }
  int64_t Errors() const { return errors_; }

  // The source line of a line of the help file.
  int64_t SourceLine(int64_t helpLine) const;
  // The source line and byte column of a line and column of the help file.
  std::pair<int64_t, int> SourcePlace(int64_t helpLine, int helpColumn) const;

 private:
  struct Topic {
    int64_t sourceLine;  // of its "# Name" line
    int64_t helpLine;    // of its marker line; the name line follows
  };
  // Appends line (of source line lineNo) to out in the code page; sets columns[k] to the source
  // byte index that gave out's k-th new byte, when columns is given.
  void ConvertText(std::string_view line, int64_t lineNo, size_t base, bool body, std::string& out,
                   std::vector<uint32_t>* columns) const;
  // Converts the character at line[i] (not a plain one) and moves i past it; false after a
  // fault, which is reported unless quiet.
  bool ConvertChar(std::string_view line, size_t& i, int64_t lineNo, size_t base, std::string& out,
                   bool quiet) const;
  int GlyphByteCached(char32_t cp) const;
  void Report(int64_t line, size_t index, std::string text) const;
  std::string_view Line(int64_t lineNo) const;
  const Topic* TopicOf(int64_t helpLine) const;

  std::string_view source_;
  bool translit_;
  const std::function<void(const Diagnostic&)>& report_;
  mutable int64_t errors_ = 0;
  std::string help_;
  std::vector<size_t> lineStarts_;  // byte offset in source_ of each line, and of its end
  std::vector<Topic> topics_;
  mutable std::vector<int16_t> bmp_;  // GlyphByte of the first 65536 code points, -2 unknown
};

}  // namespace cli
