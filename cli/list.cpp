#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/help_source.h"
#include "engine/names.h"
#include "forms/core/code_page.h"
#include "forms/core/list_box.h"

namespace cli {

int RunList(const Options& options) {
  IndexedHelp help;
  if (!help.Open(options)) return 2;
  const std::vector<std::string> names(help.Names().begin() + 1, help.Names().end());
  std::vector<int> order;
  if (options.sorted) {
    order = forms::SortedOrder(names, engine::NameCapitals());  // as the Search list sorts
  } else {
    for (size_t k = 0; k < names.size(); ++k) order.push_back(static_cast<int>(k));
  }
  std::string out;
  for (int k : order) {
    if (options.sorted && names[k].empty()) continue;  // Search does not list a nameless topic
    out += forms::ToUtf8(names[k]);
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
