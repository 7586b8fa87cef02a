/*
 * Parses the command line, runs the modes that print and exit, and otherwise opens the terminal
 * and runs the help viewer. Bad options, a missing help file or a terminal that cannot be opened
 * exit with 2; an exception inside the viewer exits with 255; a normal end exits with 0. The other
 * modes return their own status.
 */
#include <cstdio>
#include <exception>
#include <string>

#include "cli/cli.h"
#include "cli/help_source.h"
#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/files/file_services.h"
#include "forms/terminal/terminal_backend.h"

namespace {

// The viewer: the start-up sequence on the terminal, then the event loop.
int RunViewer(const cli::Options& o) {
  std::string helpFile = cli::HelpFilePath(o);
  if (helpFile.empty()) {
    std::fprintf(stderr, "vantrel: %s\n", cli::ManualMissing().c_str());
    return 2;
  }
  std::string why;
  // Opened only after the help file is known to exist, so that failure is reported on the ordinary
  // screen.
  auto backend = forms::OpenTerminal(why);
  if (!backend) {
    std::fprintf(stderr, "vantrel: %s\n", cli::Printable(why).c_str());
    return 2;
  }
  // The backend is installed before startup and the event loop run.
  forms::App().SetBackend(std::move(backend));
  try {
    engine::HelpStartupWith(cli::ColorDirectory(o), helpFile, cli::TopicName(o));
    forms::App().Run();
  } catch (const std::exception& e) {
    // The terminal is closed before the message is printed. CloseAll is not called on this path.
    forms::CloseTerminal();
    std::fprintf(stderr, "vantrel: %s\n", cli::Printable(e.what()).c_str());
    forms::WaitForKeyIfTerminal();
    return 255;
  }
  forms::CloseAll();
  forms::CloseTerminal();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  cli::Options o;
  std::string error;
  if (!cli::ParseOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "vantrel: %s\n\n%s", cli::Printable(error).c_str(), cli::kUsage);
    return 2;
  }
  switch (o.mode) {
    case cli::Mode::Help:
      std::fputs(cli::kUsage, stdout);
      return 0;
    case cli::Mode::Version:
      std::printf("vantrel %s\n", VANTREL_VERSION);
      return 0;
    case cli::Mode::Find:
      return cli::RunFind(o);
    case cli::Mode::Check:
      return cli::RunCheck(o);
    case cli::Mode::List:
      return cli::RunList(o);
    case cli::Mode::Print:
      return cli::RunPrint(o);
    case cli::Mode::Build:
      return cli::RunBuild(o);
    case cli::Mode::View:
      break;
  }
  // Reached only by Mode::View, which breaks out of the switch.
  return RunViewer(o);
}
