/*
 * Prints the help file's topic names one per line, in UTF-8 on standard output, in file order or,
 * with --sorted, only the names Search lists and in its order. The whole list is gathered into one
 * string and written with a single fwrite. When the topic count was capped, a warning goes to
 * standard error but the exit status stays 0.
 */
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/help_source.h"
#include "engine/help_index.h"
#include "engine/names.h"
#include "forms/core/code_page.h"
#include "forms/core/list_box.h"

namespace cli {

int RunList(const Options& options) {
  IndexedHelp help;
  if (!help.Open(options)) return 2;
  std::vector<std::string> names;
  if (options.sorted) {
    // The names Search lists, in the order its sorted list gives them.
    std::vector<std::string> listed;
    for (int k : engine::ListedTopics(help.Names())) listed.push_back(help.Names()[k]);
    for (int k : forms::SortedOrder(listed, engine::NameCapitals()))
      names.push_back(std::move(listed[k]));
  } else {
    // Entry 0 of Names() is left out; topics start at index 1.
    names.assign(help.Names().begin() + 1, help.Names().end());
  }
  std::string out;
  for (const std::string& name : names) {
    out += forms::ToUtf8(name);
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (help.Report().cappedTopics)
    std::fprintf(stderr,
                 "vantrel: %s holds more than 32767 topics; only the first 32767 are listed\n",
                 Printable(help.Path()).c_str());
  return 0;
}

}  // namespace cli
