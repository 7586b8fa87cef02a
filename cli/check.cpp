/*
 * Runs --check: opens the help file named by the options, writes each diagnostic to standard
 * output as one formatted line, and prints the error and warning counts to standard error when any
 * were found.
 */
#include <cstdio>
#include <new>
#include <string>

#include "cli/cli.h"
#include "cli/help_check.h"
#include "cli/help_source.h"
#include "forms/files/file_services.h"

namespace cli {

int RunCheck(const Options& options) {
  const std::string path = HelpFilePath(options);
  const int fileNum = OpenHelpFile(path);
  if (fileNum == 0) return 2;
  const std::string shown = ShownPath(path);
  CheckOutput output;
  output.report = [&](const Diagnostic& d) {
    const std::string line = FormatDiagnostic(shown, d) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  };
  CheckSummary summary;
  try {
    summary = CheckHelpFile(fileNum, output);
  } catch (const forms::FileError&) {
    forms::Close(fileNum);
    // Standard output is flushed before the message, so when both streams share a terminal the
    // diagnostics come before it.
    std::fflush(stdout);
    std::fprintf(stderr, "vantrel: %s: cannot read the help file\n", shown.c_str());
    return 2;
  } catch (const std::bad_alloc&) {
    forms::Close(fileNum);
    std::fflush(stdout);
    std::fprintf(stderr, "vantrel: %s: not enough memory to check the help file\n", shown.c_str());
    return 2;
  }
  forms::Close(fileNum);
  std::fflush(stdout);
  if (summary.errors + summary.warnings > 0)
    std::fprintf(stderr, "vantrel: %s: %s, %s\n", shown.c_str(),
                 CountOf(summary.errors, "error").c_str(),
                 CountOf(summary.warnings, "warning").c_str());
  // Warnings alone still give exit status 0.
  return summary.errors > 0 ? 1 : 0;
}

}  // namespace cli
