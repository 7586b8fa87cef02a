#include <array>

#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/core/error.h"
#include "forms/files/file_services.h"

namespace engine {
namespace {

struct SchemeFailure {};

// The value text of a colour line: what follows its first blank, or the whole line.
std::string ValueText(const std::string& line) {
  size_t blank = line.find(' ');
  return blank == std::string::npos ? line : line.substr(blank + 1);
}

// The leading whole number of text, after blanks; 0 when there is none. A sign is taken;
// digits after a decimal point are not. Too large for 16 bits: a failure.
int LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 32768) throw SchemeFailure{};
  }
  if (negative) value = -value;
  if (value > 32767) throw SchemeFailure{};
  return static_cast<int>(value);
}

}  // namespace

void LoadColorScheme(const std::string& commandTail) {
  forms::Application& app = forms::App();
  app.SetScreenColor(6, 15);
  app.SetScreenColor(8, 0);
  app.SetScreenColor(15, 0);
  app.SetScreenColor(5, 3);
  std::array<int, forms::ColorPanel::kCount> saved{};
  for (int i = 0; i < forms::ColorPanel::kCount; ++i) saved[i] = app.Colors().Get(i);
  int fileNum = 0;
  try {
    fileNum = forms::FreeFile();
    if (!forms::OpenForInput(fileNum, commandTail + "vantrel.ini")) {
      fileNum = 0;
      throw SchemeFailure{};
    }
    std::string line;
    for (int i = 0; i < 11; ++i)
      if (!forms::LineInput(fileNum, line)) throw SchemeFailure{};
    for (int i = 0; i < forms::ColorPanel::kCount; ++i) {
      if (!forms::LineInput(fileNum, line)) throw SchemeFailure{};
      app.SetScreenColor(i, LeadingNumber(ValueText(line)));
    }
    forms::Close(fileNum);
  } catch (const SchemeFailure&) {
  } catch (const forms::Error&) {
  } catch (const forms::FileError&) {
  } catch (const std::bad_alloc&) {
  }
  if (fileNum != 0 && forms::IsOpen(fileNum)) {
    forms::Close(fileNum);
    for (int i = 0; i < forms::ColorPanel::kCount; ++i) app.SetScreenColor(i, saved[i]);
  }
}

}  // namespace engine
