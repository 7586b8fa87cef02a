#include <cstdio>

#include "cli/cli.h"

namespace cli {

int RunCheck(const Options&) {
  std::fputs("vantrel: --check is not available yet\n", stderr);
  return 2;
}

}  // namespace cli
