#pragma once
#include <memory>
#include <string>
#include <vector>

#include "forms/core/backend.h"
#include "forms/core/color_panel.h"
#include "forms/core/form.h"
#include "forms/core/grid.h"
#include "forms/core/presenter.h"

namespace forms {

// A message box as it was shown (tests read them back).
struct MessageRecord {
  std::string title, text;
};

// The forms service: the loaded forms in z-order, the screen and its colour panel, the
// clipboard, message boxes and the event loop.
class Application {
 public:
  void SetBackend(std::unique_ptr<Backend> backend);
  Backend& Screen() const { return *backend_; }
  bool HasBackend() const { return backend_ != nullptr; }
  // Drops every form without events and restores the defaults (for tests and shutdown).
  void Reset();

  // The loaded form of type T; loads it (raising Load) when there is none.
  template <class T>
  T& Get() {
    for (auto& f : forms_)
      if (auto* t = dynamic_cast<T*>(f.get())) return *t;
    auto form = std::make_unique<T>();
    T& ref = *form;
    Adopt(std::move(form));
    return ref;
  }
  template <class T>
  bool IsLoaded() const {
    for (auto& f : forms_)
      if (dynamic_cast<T*>(f.get())) return true;
    return false;
  }
  // Takes a new form into the loaded set and raises its Load.
  Form& Adopt(std::unique_ptr<Form> form);
  // Raises Unload; unless it is cancelled the form leaves the loaded set. The object lives
  // on until the outermost event loop is between events, so handlers on the stack are safe.
  bool Unload(Form& form);
  bool AnyLoaded() const { return !forms_.empty(); }

  int ScreenWidth() const;
  int ScreenHeight() const;
  const ColorPanel& Colors() const { return colors_; }
  // Throws forms::Error when the value is refused; an accepted change repaints.
  void SetScreenColor(int setting, int value);

  // The clipboard holds exactly the bytes set; the terminal gets their glyphs, CR as LF.
  // False when the text is too large for the terminal's clipboard, which then gets nothing.
  bool SetClipboardText(std::string text);
  const std::string& ClipboardText() const { return clipboard_; }

  void MsgBox(const std::string& text, const std::string& title);
  const std::vector<MessageRecord>& Messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }

  // Runs until no form is loaded or input ends.
  void Run();
  // Runs a nested loop until form is hidden or unloaded.
  void RunModal(Form& form);

  void Invalidate() { dirty_ = true; }
  // Composes the screen and shows what changed now.
  void Repaint();
  Form* ActiveForm() const;
  void BringToFront(Form& form);
  void Dispatch(const InputEvent& ev);

 private:
  void Compose();
  // Frees the unloaded forms when no modal loop is running (no handler is then on the stack).
  void FreeUnloaded();
  // One turn of every event loop: frees what it may, shows what changed, then waits for one
  // input and dispatches it. False when no input will ever come.
  bool Step();
  void DispatchMouse(const InputEvent& ev);
  Form* FormAt(int x, int y) const;

  std::unique_ptr<Backend> backend_;
  std::vector<std::unique_ptr<Form>> forms_;  // z-order, bottom first
  std::vector<std::unique_ptr<Form>> unloaded_;
  std::vector<Form*> modal_;
  ColorPanel colors_;
  std::string clipboard_;
  std::vector<MessageRecord> messages_;
  Grid grid_;
  Presenter presenter_;
  bool dirty_ = true;
  int depth_ = 0;
  // The control that took the last mouse press; it gets the moves and the release.
  Form* captureForm_ = nullptr;
  Control* capture_ = nullptr;
  int lastPressX_ = -1, lastPressY_ = -1;
  int64_t lastPressTime_ = -100000;
};

Application& App();

}  // namespace forms
