/*
 * The forms service's implementation. It keeps the loaded forms in a vector in z-order, bottom
 * first, and draws them over a desktop fill into a grid that the presenter hands to the backend.
 * Unload does not destroy a form at once: it moves the form to a holding list that is freed only
 * when depth_ is 0. Step is the one turn shared by Run and RunModal: free what it may, repaint if
 * dirty_, read one input and dispatch it. A mouse press sets a capture pair that receives the
 * following moves and the release.
 */
#include "forms/core/application.h"

#include <algorithm>

#include "forms/core/code_page.h"
#include "forms/core/command_button.h"
#include "forms/core/message_box.h"
#include "forms/core/scroll_bar.h"

namespace forms {
namespace {

// Two presses at the same cell count as a double click when the second comes at most this many ms
// after the first: presses at 1000 and 1400 make one, presses at 1000 and 1600 do not.
constexpr int64_t kDoubleClickMs = 500;

// Removes the owner of form and returns it, keeping the order of the others; returns null when
// form is not in the vector.
std::unique_ptr<Form> Take(std::vector<std::unique_ptr<Form>>& from, Form& form) {
  auto it = std::find_if(from.begin(), from.end(), [&](auto& f) { return f.get() == &form; });
  if (it == from.end()) return nullptr;
  auto owned = std::move(*it);
  from.erase(it);
  return owned;
}

}  // namespace

Application& App() {
  static Application app;
  return app;
}

// The presenter's record of the old screen is dropped, and dirty_ makes the next Step repaint for
// the new backend.
void Application::SetBackend(std::unique_ptr<Backend> backend) {
  backend_ = std::move(backend);
  presenter_.Forget();
  dirty_ = true;
}

// Forms are marked not loaded before they are destroyed, so no Unload handler runs. The press time
// goes back to -100000, so the next press cannot complete a double click.
void Application::Reset() {
  for (auto& f : forms_) f->MarkLoaded(false);
  forms_.clear();
  unloaded_.clear();
  modal_.clear();
  colors_.Reset();
  clipboard_.clear();
  messages_.clear();
  captureForm_ = nullptr;
  capture_ = nullptr;
  lastPressTime_ = -100000;
  depth_ = 0;
  dirty_ = true;
}

Form& Application::Adopt(std::unique_ptr<Form> form) {
  Form& ref = *form;
  forms_.insert(forms_.begin(), std::move(form));  // loaded hidden, below the shown forms
  dirty_ = true;
  if (ref.Load) ref.Load();
  return ref;
}

// Returns whether the form ends up unloaded. If a handler sets cancel, the form stays loaded. If a
// handler has already unloaded the form itself, the rest is skipped. The capture is cleared so
// that later moves never reach a control of an unloaded form.
bool Application::Unload(Form& form) {
  if (!form.Loaded()) return true;
  bool cancel = false;
  if (form.Unload) form.Unload(cancel);
  if (cancel || !form.Loaded()) return !form.Loaded();
  form.MarkLoaded(false);
  form.SetVisibleFlag(false);
  if (captureForm_ == &form) captureForm_ = nullptr, capture_ = nullptr;
  if (auto owned = Take(forms_, form)) unloaded_.push_back(std::move(owned));
  dirty_ = true;
  return true;
}

void Application::FreeUnloaded() {
  if (depth_ == 0) unloaded_.clear();
}

int Application::ScreenWidth() const {
  return backend_ ? backend_->Width() : 80;
}
int Application::ScreenHeight() const {
  return backend_ ? backend_->Height() : 25;
}

void Application::SetScreenColor(int setting, int value) {
  colors_.Set(setting, value);
  dirty_ = true;
}

bool Application::SetClipboardText(std::string text) {
  clipboard_ = std::move(text);
  const size_t capacity = backend_ ? backend_->ClipboardCapacity() : 0;
  // With no backend, or a zero capacity, the text is kept only in clipboard_ and the call
  // succeeds.
  if (capacity == 0) return true;
  // The size first: a text too large for the terminal is never turned into UTF-8 beside it.
  if (TextUtf8Size(clipboard_) > capacity) return false;
  const std::string utf8 = TextToUtf8(clipboard_);
  Repaint();
  backend_->SetClipboard(utf8);
  return true;
}

void Application::MsgBox(const std::string& text, const std::string& title) {
  messages_.push_back({title, text});
  auto box = std::make_unique<MessageBoxForm>(text, title, ScreenWidth(), ScreenHeight());
  Form& form = Adopt(std::move(box));
  // The box is unloaded as soon as Show(true) returns, and its text was already recorded in
  // messages_.
  form.Show(true);
  Unload(form);
}

Form* Application::ActiveForm() const {
  // The top modal form wins. Otherwise the active form is the topmost visible form with WindowMode
  // 0.
  if (!modal_.empty()) return modal_.back();
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if ((*it)->Visible() && (*it)->WindowMode() == 0) return it->get();
  return nullptr;
}

void Application::BringToFront(Form& form) {
  if (auto owned = Take(forms_, form)) forms_.push_back(std::move(owned));
  dirty_ = true;
}

void Application::Compose() {
  int w = ScreenWidth(), h = ScreenHeight();
  if (grid_.Width() != w || grid_.Height() != h) grid_.Resize(w, h);
  grid_.Fill({0, 0, w, h}, Glyph(static_cast<uint8_t>(colors_.Get(ColorPanel::DesktopFill))),
             colors_.Get(ColorPanel::DesktopFore), colors_.Get(ColorPanel::DesktopBack));
  Form* active = ActiveForm();
  for (auto& f : forms_)
    if (f->Visible() && f->WindowMode() == 0) f->Draw(grid_, f.get() == active);
}

void Application::Repaint() {
  Compose();
  dirty_ = false;
  if (backend_) presenter_.Present(grid_, *backend_);
}

bool Application::Step() {
  FreeUnloaded();
  if (dirty_) Repaint();
  std::optional<InputEvent> ev;
  if (backend_) ev = backend_->NextInput();
  // False when there is no backend or the backend reports no more input, which ends Run and makes
  // RunModal cancel its dialog.
  if (!ev) return false;
  Dispatch(*ev);
  return true;
}

void Application::Run() {
  bool input = true;
  while (input && AnyLoaded()) input = Step();
  FreeUnloaded();
  if (dirty_ && backend_) Repaint();
}

void Application::RunModal(Form& form) {
  modal_.push_back(&form);
  // depth_ above 0 keeps FreeUnloaded from freeing forms while this loop's handlers may still be
  // on the stack.
  ++depth_;
  while (form.Loaded() && form.Visible()) {
    if (Step()) continue;
    // No input will come: the dialog is cancelled, as Esc would.
    if (CommandButton* cancel = form.CancelButton()) cancel->DoClick();
    if (form.Loaded() && form.Visible()) form.Hide();
  }
  --depth_;
  // The form is erased by value, so it leaves modal_ even when a nested modal form is still above
  // it.
  modal_.erase(std::find(modal_.begin(), modal_.end(), &form));
  dirty_ = true;
}

void Application::Dispatch(const InputEvent& ev) {
  switch (ev.kind) {
    case InputKind::Resize:
      dirty_ = true;
      break;
    case InputKind::Key:
      // A key that neither the form nor its focused control takes is dropped.
      if (Form* f = ActiveForm()) f->HandleKey(ev);
      break;
    default:
      DispatchMouse(ev);
      break;
  }
}

Form* Application::FormAt(int x, int y) const {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    Form& f = **it;
    if (f.Visible() && f.WindowMode() == 0 && f.Outer().Contains(x, y)) return &f;
  }
  return nullptr;
}

void Application::DispatchMouse(const InputEvent& ev) {
  auto deliver = [&](Control& c, Form& f, bool dbl) {
    Rect area, clip;
    f.Place(c, area, clip);
    return c.OnMouse(MouseInfo::Of(ev, area.left, area.top, dbl));
  };
  if (ev.kind == InputKind::MouseMove || ev.kind == InputKind::MouseUp) {
    Form* f = captureForm_;
    Control* c = capture_;
    // A release clears the capture before it is delivered, so the next press starts fresh.
    if (ev.kind == InputKind::MouseUp) captureForm_ = nullptr, capture_ = nullptr;
    if (f && c && f->Loaded()) deliver(*c, *f, false);
    return;
  }
  Form* f = FormAt(ev.x, ev.y);
  if (!f) return;
  if (!modal_.empty() && f != modal_.back()) return;  // a modal form takes all input
  if (ev.kind == InputKind::WheelUp || ev.kind == InputKind::WheelDown) {
    // Up is -1 and down is 1. The control under the pointer gets the first chance, then each
    // visible, enabled vertical scroll bar in control order.
    int notches = ev.kind == InputKind::WheelUp ? -1 : 1;
    Control* c = f->ControlAt(ev.x, ev.y);
    if (c && c->Enabled() && c->OnWheel(notches)) return;
    for (auto& other : f->Controls())
      if (dynamic_cast<VScrollBar*>(other.get()) && other->Visible() && other->Enabled() &&
          other->OnWheel(notches))
        return;
    return;
  }
  // A press.
  if (modal_.empty() && f != ActiveForm()) BringToFront(*f);
  if (f->ControlBoxAt(ev.x, ev.y)) {
    Unload(*f);
    return;
  }
  bool dbl =
      ev.x == lastPressX_ && ev.y == lastPressY_ && ev.timeMs - lastPressTime_ <= kDoubleClickMs;
  lastPressX_ = ev.x, lastPressY_ = ev.y;
  // After a double click the time is reset, so a third quick press starts a new pair.
  lastPressTime_ = dbl ? -100000 : ev.timeMs;
  Control* c = f->ControlAt(ev.x, ev.y);
  if (!c || !c->Enabled()) return;
  if (c->CanFocus()) c->SetFocus();
  // The control holds the moves and the release while its handlers run (one may open a modal
  // form, whose loop reads them). A press it does not take leaves them with the control that
  // held them, while that one's form is loaded.
  Form* const heldForm = captureForm_;
  Control* const held = capture_;
  captureForm_ = f;
  capture_ = c;
  // The press stays captured if the control took it, or if a handler moved the capture elsewhere.
  if (deliver(*c, *f, dbl) || capture_ != c) return;
  const bool keep = heldForm && heldForm->Loaded();
  captureForm_ = keep ? heldForm : nullptr;
  capture_ = keep ? held : nullptr;
}

}  // namespace forms
