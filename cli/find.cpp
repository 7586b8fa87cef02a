#include <cstdio>

#include "cli/cli.h"

namespace cli {

int RunFind(const Options&) {
  std::fputs("vantrel: --find is not available yet\n", stderr);
  return 2;
}

}  // namespace cli
