/*
 * Holds a form's geometry and properties, shows and hides it, keeps its focus order, places and
 * hit-tests its controls, draws it and dispatches keys. Setters call Changed to invalidate the
 * screen. active_ is the focused control; TabStops and FocusNext choose it in TabIndex order.
 * Place serves both Draw and ControlAt, so where a control is drawn and where it is hit agree.
 * HandleKey gives the form's own keys (Alt+F4, access keys, Esc, Enter, Tab) priority over the
 * focused control.
 */
#include "forms/core/form.h"

#include <algorithm>
#include <string>

#include "forms/core/application.h"
#include "forms/core/command_button.h"
#include "forms/core/draw.h"
#include "forms/core/error.h"

namespace forms {

Form::Form(std::string name, int left, int top, int width, int height)
    : name_(std::move(name)), left_(left), top_(top), width_(width), height_(height) {}

void Form::Changed() const {
  App().Invalidate();
}

void Form::SetLeft(int v) {
  left_ = v, Changed();
}
void Form::SetTop(int v) {
  top_ = v, Changed();
}
void Form::SetWidth(int v) {
  if (v < 0) throw Error("Invalid width");
  width_ = v, Changed();
}
void Form::SetHeight(int v) {
  if (v < 0) throw Error("Invalid height");
  height_ = v, Changed();
}

void Form::CentreOnScreen() {
  // Example: an 80-column screen and width 30 give left 25.
  SetLeft((App().ScreenWidth() - width_) / 2);
  SetTop((App().ScreenHeight() - height_) / 2);
}

int Form::InnerWidth() const {
  // A border takes one cell on each side; a width below 2 with a border gives 0.
  return std::max(0, width_ - (border_ == BorderStyle::None ? 0 : 2));
}
int Form::InnerHeight() const {
  return std::max(0, height_ - (border_ == BorderStyle::None ? 0 : 2));
}

Rect Form::Interior() const {
  int b = border_ == BorderStyle::None ? 0 : 1;
  return {left_ + b, top_ + b, left_ + b + InnerWidth(), top_ + b + InnerHeight()};
}

void Form::SetCaption(const std::string& v) {
  caption_ = v, Changed();
}
void Form::SetBackColor(int c) {
  if (c < 0 || c > 15) throw Error("Invalid colour " + std::to_string(c));
  backColor_ = c, Changed();
}
void Form::SetForeColor(int c) {
  if (c < 0 || c > 15) throw Error("Invalid colour " + std::to_string(c));
  foreColor_ = c, Changed();
}
void Form::SetWindowMode(int v) {
  if (v < 0 || v > 2) throw Error("Invalid window mode " + std::to_string(v));
  windowMode_ = v, Changed();
}
void Form::SetBorder(BorderStyle b) {
  border_ = b, Changed();
}
void Form::SetControlBox(bool v) {
  controlBox_ = v, Changed();
}

void Form::Show(bool modal) {
  // Unloaded forms ignore Show.
  if (!loaded_) return;
  // Showing a visible form modelessly changes nothing, not even its place in the z-order.
  if (!visible_ || modal) App().BringToFront(*this);
  visible_ = true;
  // With no usable focus, FocusNext(nullptr, false) picks the first tab stop.
  if (!active_ || !active_->CanFocus()) FocusNext(nullptr, false);
  if (modal) App().RunModal(*this);
}

void Form::Hide() {
  visible_ = false, Changed();
}

void Form::SetActiveControl(Control* c) {
  if (c == active_) return;  // the focus stays: nothing to repaint
  active_ = c;
  Changed();
}

std::vector<Control*> Form::TabStops() const {
  std::vector<Control*> stops;
  for (auto& c : controls_)
    if (c->CanFocus()) stops.push_back(c.get());
  // A stable sort keeps controls with equal TabIndex in the order they were added.
  std::stable_sort(stops.begin(), stops.end(),
                   [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
  return stops;
}

void Form::FocusNext(Control* from, bool backward) {
  auto stops = TabStops();
  if (stops.empty()) {
    // The focus is dropped without Changed, so no repaint is asked for here.
    active_ = nullptr;
    return;
  }
  auto it = std::find(stops.begin(), stops.end(), from);
  int n = static_cast<int>(stops.size());
  int i;
  if (it == stops.end()) {
    // from is not a stop (nullptr, or it cannot take focus): forward starts at the first stop,
    // backward at the last.
    i = backward ? n - 1 : 0;
  } else {
    i = static_cast<int>(it - stops.begin());
    // Wraps around: with 3 stops, backward from index 0 gives 2 and forward from 2 gives 0.
    i = backward ? (i + n - 1) % n : (i + 1) % n;
  }
  SetActiveControl(stops[i]);
}

void Form::Place(const Control& c, Rect& area, Rect& clip) const {
  Rect in = Interior();
  area = {in.left + c.Left(), in.top + c.Top(), in.left + c.Left() + c.Width(),
          in.top + c.Top() + c.Height()};
  clip = in;
  // A bar set right of the interior stands in the right border, over the interior's rows.
  if (c.StandsInBorder() && border_ != BorderStyle::None && c.Left() >= InnerWidth()) {
    area.left = in.right;
    area.right = in.right + 1;
    clip = {in.right, in.top, in.right + 1, in.bottom};
  }
  // Whatever the control, it never draws outside the form's outer rectangle.
  clip = clip.Intersect(Outer());
}

Control* Form::ControlAt(int x, int y) const {
  // Controls are drawn in order of adding, so the last one is on top and is tested first.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if (!(*it)->Visible()) continue;
    Rect area, clip;
    Place(**it, area, clip);
    // A control's part cut off by its clip cannot be hit.
    if (area.Intersect(clip).Contains(x, y)) return it->get();
  }
  return nullptr;
}

bool Form::ControlBoxAt(int x, int y) const {
  // The cells "[■]" that Draw puts at left+1..left+3 of the top row.
  return controlBox_ && border_ != BorderStyle::None && y == top_ && x >= left_ + 1 &&
         x <= left_ + 3;
}

void Form::Draw(Grid& g, bool active) const {
  const ColorPanel& panel = App().Colors();
  Rect outer = Outer();
  Rect screen{0, 0, g.Width(), g.Height()};
  // A shadow is drawn only for the active form with a border and the Shadow switch on. It
  // recolours the cells already there: the row below, starting two cells in, and the two columns
  // to the right from the second row.
  if (active && panel.Get(ColorPanel::Shadow) && border_ != BorderStyle::None) {
    auto shade = [&](int x, int y) {
      if (screen.Contains(x, y)) g.At(x, y).fg = 8, g.At(x, y).bg = 0;
    };
    for (int x = outer.left + 2; x < outer.right + 2; ++x) shade(x, outer.bottom);
    for (int y = outer.top + 1; y < outer.bottom; ++y)
      shade(outer.right, y), shade(outer.right + 1, y);
  }
  // The fill comes after the shadow, so the shadow never covers the form itself.
  g.Fill(outer, U' ', foreColor_, backColor_);
  if (border_ != BorderStyle::None) {
    // An inactive form draws its border in its own colours.
    int bfg = active ? panel.Get(ColorPanel::BorderFore) : foreColor_;
    int bbg = active ? panel.Get(ColorPanel::BorderBack) : backColor_;
    DrawFrame(g, outer, bfg, bbg, screen);
    int tfg = active ? panel.Get(ColorPanel::TitleFore) : bfg;
    int tbg = active ? panel.Get(ColorPanel::TitleBack) : bbg;
    // Room for the caption: width minus 4, or minus 8 with a control box; with width 30 and no
    // box, up to 26 bytes. append stops at the caption's end.
    int room = width_ - (controlBox_ ? 8 : 4);
    if (!caption_.empty() && room > 0) {
      std::string title(1, ' ');
      title.append(caption_, 0, static_cast<size_t>(room));
      title += ' ';
      int x = left_ + (width_ - static_cast<int>(title.size())) / 2;
      DrawText(g, x, top_, title, tfg, tbg, screen);
    }
    // The box is put after the title, so it wins where the two meet.
    if (controlBox_) {
      g.Put(left_ + 1, top_, U'[', bfg, bbg, screen);
      g.Put(left_ + 2, top_, U'■', bfg, bbg, screen);
      g.Put(left_ + 3, top_, U']', bfg, bbg, screen);
    }
  }
  for (auto& c : controls_) {
    if (!c->Visible()) continue;
    Rect area, clip;
    Place(*c, area, clip);
    // The control's clip is also cut to the screen.
    c->Draw(g, area, clip.Intersect(screen));
  }
}

bool Form::ClickAccessKey(int keyCode) {
  for (auto& c : controls_) {
    // Only command buttons answer access keys; the first one added that matches wins.
    auto* b = dynamic_cast<CommandButton*>(c.get());
    if (b && b->Visible() && b->Enabled() && b->AccessKey() == keyCode) {
      b->DoClick();
      return true;
    }
  }
  return false;
}

bool Form::HandleKey(const InputEvent& ev) {
  if ((ev.shift & shift::Alt) && ev.keyCode != 0) {
    // Alt+F4 alone closes through the control menu; with Ctrl or Shift it is another key.
    if (ev.keyCode == key::F1 + 3 && ev.shift == shift::Alt && controlBox_) {
      App().Unload(*this);
      return true;
    }
    // An unmatched Alt key falls through to the checks below and then to the focused control.
    if (ClickAccessKey(ev.keyCode)) return true;
  }
  auto* focusedButton = dynamic_cast<CommandButton*>(active_);
  auto click = [](CommandButton& b) {
    b.DoClick();
    return true;
  };
  if (ev.keyCode == key::Escape && (ev.shift & shift::Alt) == 0 && cancel_)
    return cancel_->Visible() && cancel_->Enabled() && click(*cancel_);
  if (ev.keyCode == key::Enter) {
    // A focused enabled button takes Enter before the default button; otherwise Enter goes on
    // down.
    if (focusedButton && focusedButton->Enabled()) return click(*focusedButton);
    if (default_ && default_->Visible() && default_->Enabled()) return click(*default_);
  }
  if (ev.keyCode == key::Tab && (ev.shift & (shift::Ctrl | shift::Alt)) == 0) {
    auto stops = TabStops();
    // A sole tab stop that already has the focus gets Tab itself through OnKey.
    bool alone = stops.size() == 1 && stops[0] == active_;
    if (!alone) {
      // Shift+Tab moves backward.
      FocusNext(active_, ev.shift & shift::Shift);
      return true;
    }
  }
  // Only a visible, enabled focused control is offered the key.
  return active_ && active_->Visible() && active_->Enabled() && active_->OnKey(ev);
}

}  // namespace forms
