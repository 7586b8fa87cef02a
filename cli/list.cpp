#include <cstdio>

#include "cli/cli.h"

namespace cli {

int RunList(const Options&) {
  std::fputs("vantrel: --list is not available yet\n", stderr);
  return 2;
}

}  // namespace cli
