/*
 * Moves the help view through its scroll bar. Key releases change the bar's value, and the bar's
 * Change handler then clears any match mark, redraws from the new top line and gives the focus
 * back to the text.
 */
#include "engine/help.h"
#include "forms/core/input.h"
#include "window/help_main_form.h"

namespace window {

void ScrollChange() {
  HelpMainForm& form = frmHelpMain();
  engine::State().FindLine = 0;  // the view moves: the mark of a match goes
  int16_t value = engine::Clamp16(form.vscHelp.Value());
  engine::HelpDrawTopic(value, engine::State().LeftColumn);
  form.pctBackground.Refresh();
  form.pctBackground.SetFocus();
}

void BackgroundKeyUp(int keyCode, int shift) {
  using engine::Clamp16;
  forms::VScrollBar& bar = frmHelpMain().vscHelp;
  const int16_t one = 1;
  // Find keys such as F3 are handled first.
  if (FindKeyUp(keyCode, shift)) return;
  switch (keyCode) {
    case forms::key::Tab:
      SelectLink(shift & forms::shift::Shift);
      break;
    case forms::key::Up:
      if (bar.Value() > 1) bar.SetValue(bar.Value() - 1);
      break;
    case forms::key::Down:
      if (bar.Max() > bar.Value()) bar.SetValue(bar.Value() + 1);
      break;
    case forms::key::PageUp:
      // Value 30 with PageStep 20 gives 10; value 5 gives -15, which is raised to 1.
      bar.SetValue(engine::LargerOf(Clamp16(bar.Value() - bar.PageStep()), one));
      break;
    case forms::key::PageDown: {
      int16_t max = Clamp16(bar.Max());
      bar.SetValue(engine::SmallerOf(Clamp16(bar.Value() + bar.PageStep()), max));
      break;
    }
    case forms::key::Home:
      // Home and End move the view only with Ctrl held; alone they do nothing.
      if (shift & forms::shift::Ctrl) bar.SetValue(1);
      break;
    case forms::key::End:
      if (shift & forms::shift::Ctrl) bar.SetValue(bar.Max());
      break;
    default:
      break;
  }
}

}  // namespace window
