#include <cstdio>

#include "cli/cli.h"

namespace cli {

int RunPrint(const Options&) {
  std::fputs("vantrel: --print is not available yet\n", stderr);
  return 2;
}

}  // namespace cli
