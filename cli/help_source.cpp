#include "cli/help_source.h"

#include <cstdio>
#include <new>

#include "engine/command_line.h"
#include "forms/core/code_page.h"
#include "forms/files/file_services.h"

namespace cli {

std::string HelpFilePath(const Options& o) {
  if (!o.file.empty()) return o.file;
  if (o.manual) return forms::InstalledManualPath();
  return o.tail + "Vantrel.HLP";
}

std::string ManualMissing() {
  const std::string place = forms::InstalledManualLocation();
  if (place.empty()) return "the manual is not installed (the program's own path is unknown)";
  return "the manual is not installed: there is no " + Printable(place);
}

std::string ColorDirectory(const Options& o) {
  if (o.file.empty() && !o.manual) return o.tail;
  return engine::DirectoryPart(HelpFilePath(o));
}

std::string TopicName(const Options& o) {
  std::string name;
  CodePageText(o.topic, name);
  return name;
}

IndexedHelp::~IndexedHelp() {
  if (fileNum_ != 0) forms::Close(fileNum_);
}

int OpenHelpFile(const std::string& path) {
  if (path.empty()) {
    std::fprintf(stderr, "vantrel: %s\n", ManualMissing().c_str());
    return 0;
  }
  int num = forms::FreeFile();
  if (!forms::OpenForInput(num, path)) {
    std::fprintf(stderr, "vantrel: %s: cannot open the help file\n", Printable(path).c_str());
    return 0;
  }
  return num;
}

std::string ShownPath(const std::string& path) {
  return Printable(forms::ResolvePath(path));
}

bool IndexedHelp::Open(const Options& options) {
  path_ = HelpFilePath(options);
  fileNum_ = OpenHelpFile(path_);
  if (fileNum_ == 0) return false;
  const std::string shown = Printable(path_);
  try {
    report_ = engine::BuildIndex(fileNum_, index_, names_);
  } catch (const forms::FileError&) {
    std::fprintf(stderr, "vantrel: %s: cannot read the help file\n", shown.c_str());
    return false;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vantrel: %s: not enough memory to index the help file\n", shown.c_str());
    return false;
  }
  if (report_.topics == 0) {  // nothing to list, print or find: as the viewer, it is no help
    std::fprintf(stderr, "vantrel: %s: not a valid help file (no \".TOPIC:\" line)\n",
                 shown.c_str());
    return false;
  }
  return true;
}

std::vector<std::string> IndexedHelp::Lines(int k, bool& cutLine) const {
  return engine::ReadTopicLines(fileNum_, index_.at(static_cast<size_t>(k)), cutLine);
}

namespace {

// The byte of a control character whose glyph the modes print (a reference's markers among
// them, a lone LF, DEL), so that text copied from their output finds what it shows; -1 for
// any other character. A tab, a CR and a Ctrl+Z never reach a line as they are.
int ControlByte(char32_t cp) {
  for (int b = 1; b < 0x20; ++b)
    if (b != '\t' && b != '\r' && b != 0x1A && forms::Glyph(static_cast<uint8_t>(b)) == cp)
      return b;
  return cp == forms::Glyph(0x7F) ? 0x7F : -1;
}

}  // namespace

bool CodePageText(std::string_view utf8, std::string& out) {
  out.clear();
  bool exact = true;
  bool valid = true;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    if (!forms::NextUtf8(utf8, i, cp)) {
      valid = false;
      break;
    }
    int byte = forms::GlyphByte(cp);
    if (byte < 0) byte = ControlByte(cp);
    exact = exact && byte >= 0;
    out += byte >= 0 ? static_cast<char>(byte) : '?';
  }
  if (valid) return exact;
  exact = true;
  out.assign(utf8);
  for (char& c : out) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?', exact = false;
  }
  return exact;
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    char32_t cp = 0;
    // Invalid UTF-8 (a raw C1 byte among it) and C0, DEL and C1 characters all become "?".
    if (!forms::NextUtf8(text, i, cp) || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
      out += '?';
    else
      out.append(text.substr(at, i - at));
  }
  return out;
}

}  // namespace cli
