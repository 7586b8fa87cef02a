#include <cstdio>

#include "cli/cli.h"

namespace cli {

int RunBuild(const Options&) {
  std::fputs("vantrel: --build is not available yet\n", stderr);
  return 2;
}

}  // namespace cli
