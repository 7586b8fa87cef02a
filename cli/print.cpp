#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/help_source.h"
#include "engine/help_index.h"
#include "forms/core/code_page.h"
#include "forms/files/file_services.h"

namespace cli {
namespace {

// A topic's text as Copy... puts the whole topic on the clipboard, turned into UTF-8 with LF
// line ends.
std::string TopicText(const IndexedHelp& help, int k, bool& cutLine) {
  return forms::TextToUtf8(engine::TopicText(help.Lines(k, cutLine)));
}

void Write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int RunPrint(const Options& options) {
  IndexedHelp help;
  if (!help.Open(options)) return 2;
  const std::string shown = Printable(help.Path());
  const std::vector<std::string>& names = help.Names();
  bool cutLine = false;
  try {
    if (options.all) {
      for (size_t k = 1; k < names.size(); ++k)
        Write("# " + forms::ToUtf8(names[k]) + "\n" +
              TopicText(help, static_cast<int>(k), cutLine));
    } else {
      // The name is typed in UTF-8; topic names are in the code page.
      const int k = engine::FindTopic(names, TopicName(options));
      if (k == 0) {
        std::fprintf(stderr, "vantrel: %s: no topic named '%s'\n", shown.c_str(),
                     Printable(options.topic).c_str());
        return 1;
      }
      Write(TopicText(help, k, cutLine));
    }
  } catch (const forms::FileError&) {
    std::fflush(stdout);
    std::fprintf(stderr, "vantrel: %s: cannot read the help file\n", shown.c_str());
    return 2;
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fprintf(stderr, "vantrel: %s: not enough memory to read the topic\n", shown.c_str());
    return 2;
  }
  std::fflush(stdout);
  if (cutLine)
    std::fprintf(stderr,
                 "vantrel: %s has lines of more than 32767 characters; they are cut there\n",
                 shown.c_str());
  return 0;
}

}  // namespace cli
