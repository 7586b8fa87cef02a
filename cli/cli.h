#pragma once
#include "cli/options.h"

// The command-line modes: each reads the help file with the viewer's own reader, writes UTF-8
// to standard output and messages to standard error, needs no terminal, and returns the exit
// status (0 success or found, 1 nothing found or errors reported, 2 cannot run).
namespace cli {

int RunFind(const Options& options);
int RunCheck(const Options& options);
int RunList(const Options& options);
int RunPrint(const Options& options);
int RunBuild(const Options& options);

}  // namespace cli
