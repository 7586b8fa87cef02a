/*
 * A push button that draws its caption centred, its access key highlighted and focus markers
 * around the text, with a frame when it is tall enough. It clicks on Space, or on a left-button
 * release inside it after a press it took. pressed_ links OnMouse and Draw: a press sets it, a
 * release clears it, and while it is set the frame is drawn sunken if ThreeD is on.
 */
#include "forms/core/command_button.h"

#include <algorithm>
#include <utility>

#include "forms/core/application.h"
#include "forms/core/draw.h"
#include "forms/core/form.h"

namespace forms {

CommandButton::CommandButton(Form& form, std::string name, int index)
    : Control(form, std::move(name), index) {
  SetTabStop(true);
}

void CommandButton::SetCaption(const std::string& v) {
  caption_ = v;
  Changed();
}

int CommandButton::AccessKey() const {
  std::string text;
  int at = StripAccessKey(caption_, text);
  if (at < 0) return 0;
  unsigned char c = static_cast<unsigned char>(text[at]);
  // Only ASCII a..z are capitalised (a becomes A), to match the key codes that
  // Form::ClickAccessKey compares; other bytes stay as they are.
  return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

void CommandButton::DoClick() {
  if (Click) Click(Index());
}

void CommandButton::Draw(Grid& g, const Rect& area, const Rect& clip) const {
  const ColorPanel& panel = App().Colors();
  int bg = BackColor();
  int fg = Enabled() ? panel.Get(ColorPanel::ButtonText) : panel.Get(ColorPanel::DisabledText);
  g.Fill(area.Intersect(clip), U' ', fg, bg);
  bool threeD = panel.Get(ColorPanel::ThreeD) != 0;
  // The middle row, taking the upper one for even heights: a height of 4 gives top + 1.
  int textRow = area.top + (area.bottom - area.top - 1) / 2;
  int inner = area.right - area.left;
  if (area.bottom - area.top >= 3) {
    bool down = pressed_ && threeD;
    // Pressed, the light and dark colours swap (8 top-left, 15 bottom-right); with ThreeD off, -1
    // makes every edge fg. The frame takes one column on each side.
    DrawFrame(g, area, fg, bg, clip, threeD ? (down ? 8 : 15) : -1, threeD ? (down ? 15 : 8) : -1);
    inner -= 2;
  }
  std::string text;
  int key = StripAccessKey(caption_, text);
  // inner may go below zero on a very narrow framed button; then the text is emptied.
  if (static_cast<int>(text.size()) > inner) text.resize(std::max(0, inner));
  // Example: width 10 and a 4-byte text start 3 cells in.
  int x = area.left + (area.right - area.left - static_cast<int>(text.size())) / 2;
  DrawText(g, x, textRow, text, fg, bg, clip);
  // The key is highlighted only if truncation kept it and the button is enabled.
  if (key >= 0 && key < static_cast<int>(text.size()) && Enabled()) {
    DrawText(g, x + key, textRow, std::string_view(text).substr(key, 1),
             panel.Get(ColorPanel::AccessKey), bg, clip);
  }
  if (HasFocus()) {
    // The markers stand one cell outside the text on each side, clipped like everything else.
    g.Put(x - 1, textRow, U'►', fg, bg, clip);
    g.Put(x + static_cast<int>(text.size()), textRow, U'◄', fg, bg, clip);
  }
}

bool CommandButton::OnKey(const InputEvent& ev) {
  if (ev.keyCode != key::Space || !Enabled()) return false;
  DoClick();
  return true;
}

// A button takes every press, so that it is drawn pressed until the release; a release of the
// left button over it clicks it.
bool CommandButton::OnMouse(const MouseInfo& m) {
  bool inside = m.x >= 0 && m.y >= 0 && m.x < Width() && m.y < Height();
  // Any button's press is taken, even on a disabled button.
  if (m.kind == InputKind::MouseDown) {
    pressed_ = true;
    Changed();
    return true;
  }
  if (m.kind != InputKind::MouseUp) return false;
  const bool was = std::exchange(pressed_, false);
  Changed();
  if (was && inside && Enabled() && m.button == button::Left) DoClick();
  // Taken is reported for a release that follows a press, whether or not it clicked.
  return was;
}

}  // namespace forms
