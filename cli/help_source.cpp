#include "cli/help_source.h"

#include <cstdio>
#include <new>

#include "forms/core/code_page.h"
#include "forms/files/file_services.h"

namespace cli {

std::string HelpFilePath(const Options& o) {
  if (!o.file.empty()) return o.file;
  if (o.manual) return forms::InstalledManualPath();
  return o.tail + "Vantrel.HLP";
}

IndexedHelp::~IndexedHelp() {
  if (fileNum_ != 0) forms::Close(fileNum_);
}

int OpenHelpFile(const std::string& path) {
  if (path.empty()) {
    std::fprintf(stderr, "vantrel: the manual is not installed\n");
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
  return true;
}

std::vector<std::string> IndexedHelp::Lines(int k, bool& cutLine) const {
  return engine::ReadTopicLines(fileNum_, index_.at(static_cast<size_t>(k)), cutLine);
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
