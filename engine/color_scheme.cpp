#include <vector>

#include "engine/color_file.h"
#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/files/file_services.h"

namespace engine {
namespace {

// The first kColorFileLines lines of the file, by the line rule; fewer when it is shorter or
// cannot be read, so that parsing refuses it.
std::vector<std::string> ReadColorLines(const std::string& path) {
  std::vector<std::string> lines;
  const int fileNum = forms::FreeFile();
  if (!forms::OpenForInput(fileNum, path)) return lines;
  try {
    std::string line;
    while (lines.size() < static_cast<size_t>(kColorFileLines) && forms::LineInput(fileNum, line))
      lines.push_back(line);
  } catch (const forms::FileError&) {
    lines.clear();
  }
  forms::Close(fileNum);
  return lines;
}

}  // namespace

void LoadColorScheme(const std::string& commandTail) {
  using forms::ColorPanel;
  forms::Application& app = forms::App();
  app.SetScreenColor(ColorPanel::DesktopFore, 15);
  app.SetScreenColor(ColorPanel::DisabledText, 0);
  app.SetScreenColor(ColorPanel::ThreeD, 0);
  app.SetScreenColor(ColorPanel::DesktopBack, 3);
  // All or nothing: the values are checked before any of them is set.
  if (auto values = ParseColorFile(ReadColorLines(commandTail + "vantrel.ini")))
    for (int i = 0; i < ColorPanel::kCount; ++i) app.SetScreenColor(i, (*values)[i]);
}

}  // namespace engine
