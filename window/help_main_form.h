#pragma once
#include <array>

#include "forms/core/command_button.h"
#include "forms/core/form.h"
#include "forms/core/picture_box.h"
#include "forms/core/scroll_bar.h"

namespace window {

// Five buttons that share one Click handler, addressed by index.
class ButtonArray {
 public:
  forms::CommandButton& operator()(int index) const { return *buttons_.at(index); }
  static constexpr int kCount = 5;
  std::array<forms::CommandButton*, kCount> buttons_{};
};

// The help window: the button bar, the text area and its scroll bar.
class HelpMainForm final : public forms::Form {
 public:
  HelpMainForm();
  forms::VScrollBar& vscHelp;
  forms::PictureBox& pctBackground;
  ButtonArray cmdButtonBar;
  forms::CommandButton& cmdExit;
};

// The help window, loaded on first reference.
HelpMainForm& frmHelpMain();
bool HelpMainLoaded();

// The window's event handlers.
void HelpMainLoad();
void HelpMainUnload(bool& cancel);
void ExitClick();
void ScrollChange();
void BackgroundKeyUp(int keyCode, int shift);
void BackgroundKeyPress(int charCode);
void BackgroundMouseUp(int button, int shift, int x, int y);
void ButtonBarClick(int index);
void SelectLink(bool backward);
// The History... and Copy... buttons: the utility dialog in history and in copy mode.
void ShowHistoryList();
void ShowCopyBox();
// Find: "/" (and F3 before any search) opens the Find dialog; F3 and Shift+F3 show the next
// and previous hit. Every key, and every scroll, takes the mark of a match away. The key
// handlers return whether they took the key.
bool FindKeyPress(int charCode);
bool FindKeyUp(int keyCode, int shift);
void ShowFindDialog();
void ClearFindMark();

}  // namespace window
