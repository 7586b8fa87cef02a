/*
 * Builds the message box form. The text is wrapped and cut to fit the screen, and each line
 * becomes a label. An OK button below the labels hides the form and is made both the default and
 * the cancel button. The form's size comes from its longest line or its title, and it is centred
 * on the screen.
 */
#include "forms/core/message_box.h"

#include <algorithm>

#include "forms/core/application.h"
#include "forms/core/command_button.h"
#include "forms/core/label.h"

namespace forms {

std::vector<std::string> WrapText(const std::string& text, int width) {
  std::vector<std::string> lines;
  width = std::max(1, width);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t rest = text.size() - pos;
    // A remaining tail no longer than width is kept whole.
    if (rest <= static_cast<size_t>(width)) {
      lines.push_back(text.substr(pos));
      break;
    }
    // rfind from pos + width finds the last blank that leaves at most width bytes before it, and
    // that blank is dropped: "aaa bbb ccc" at width 5 gives "aaa", "bbb", "ccc".
    size_t cut = text.rfind(' ', pos + width);
    // With no blank in reach, the text is cut hard at width bytes.
    if (cut == std::string::npos || cut <= pos) {
      lines.push_back(text.substr(pos, width));
      pos += width;
    } else {
      lines.push_back(text.substr(pos, cut - pos));
      pos = cut + 1;
    }
  }
  // Empty text still gives one empty line, so the box keeps a text row.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

MessageBoxForm::MessageBoxForm(const std::string& text, const std::string& title, int screenWidth,
                               int screenHeight)
    : Form("MessageBox", 0, 0, 20, 8) {
  int maxText = std::max(10, screenWidth - 6);
  std::vector<std::string> lines = WrapText(text, maxText);
  int maxLines = std::max(1, screenHeight - 7);
  if (static_cast<int>(lines.size()) > maxLines) lines.resize(maxLines);
  int textWidth = static_cast<int>(title.size()) + 2;
  for (auto& l : lines) textWidth = std::max(textWidth, static_cast<int>(l.size()));
  // The text area is at least 10 cells wide and fits the title with two cells to spare.
  textWidth = std::max(textWidth, 10);
  int width = textWidth + 4;
  int height = static_cast<int>(lines.size()) + 6;
  SetCaption(title);
  SetWidth(width);
  SetHeight(height);
  SetLeft((screenWidth - width) / 2);
  SetTop((screenHeight - height) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    Label& l = Add<Label>("lblText");
    l.Move(1, 1 + static_cast<int>(i), textWidth, 1);
    l.SetCaption(lines[i]);
  }
  CommandButton& ok = Add<CommandButton>("cmdOK");
  // The button goes on the row after the last text line, centred in the inner width.
  ok.Move((InnerWidth() - 8) / 2, static_cast<int>(lines.size()) + 1, 8, 3);
  ok.SetCaption("OK");
  ok.Click = [this](int) { Hide(); };
  SetDefaultButton(&ok);
  SetCancelButton(&ok);
}

}  // namespace forms
