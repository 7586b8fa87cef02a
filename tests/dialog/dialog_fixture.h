#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog/help_utils_form.h"
#include "tests/support/help_fixture.h"

namespace testing_support {

// A help file whose topics, in file order, are Contents, Zeta, alpha, Beta and Three (a
// topic of the three lines a, b and c), started on the in-memory screen.
class DialogFixture : public HelpFixture {
 protected:
  void SetUp() override {
    HelpFixture::SetUp();
    Start(HelpText({".TOPIC:", "Contents", "See {Zeta}, {alpha} and {Beta}.", ".TOPIC:", "Zeta",
                    "Last letter.", ".TOPIC:", "alpha", "First letter.", ".TOPIC:", "Beta",
                    "Second letter.", ".TOPIC:", "Three", "a", "b", "c"}));
  }

  dialog::HelpUtilsForm& Dialog() { return dialog::frmHelpUtils(); }
  window::HelpMainForm& Main() { return window::frmHelpMain(); }
  // Moves the help window's focus off its text area, so that a test sees it come back.
  void FocusAway() { Main().cmdExit.SetFocus(); }
  // Shows the topics one after the other, as following cross-references would.
  void Visit(std::initializer_list<const char*> names) {
    for (const char* n : names) engine::HelpShowTopic(n);
  }
  // Two presses on one cell within the double-click time.
  void DoubleClick(int x, int y) { screen->DoubleClick(x, y); }
  // The middle of a control of the dialog, in screen cells.
  int MidX(const forms::Control& c) { return Dialog().Left() + 1 + c.Left() + c.Width() / 2; }
  int MidY(const forms::Control& c) { return Dialog().Top() + 1 + c.Top() + c.Height() / 2; }
  // The focus is back on the help window's text area and the dialog is gone.
  void ExpectBackInHelpWindow() {
    EXPECT_EQ(Main().ActiveControl(), &Main().pctBackground);
    EXPECT_FALSE(dialog::HelpUtilsLoaded());
  }
};

}  // namespace testing_support
