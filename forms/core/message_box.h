#pragma once
#include <string>
#include <vector>

#include "forms/core/form.h"

namespace forms {

class CommandButton;
class Label;

// The modal message box: its text in lines as wide as the screen allows, and an OK button.
class MessageBoxForm final : public Form {
 public:
  MessageBoxForm(const std::string& text, const std::string& title, int screenWidth,
                 int screenHeight);
};

// Breaks text into lines of at most width bytes, at blanks where it can.
std::vector<std::string> WrapText(const std::string& text, int width);

}  // namespace forms
