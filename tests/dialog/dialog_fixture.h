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
  std::string Caption() { return Main().Caption(); }
  std::vector<std::string> History() {
    const engine::HelpState& s = engine::State();
    return {s.History.begin() + 1, s.History.begin() + 1 + s.HistoryCount};
  }
  // Runs check once, while the dialog waits for its first input; whatever input check
  // queues then reaches the dialog, and when it runs out the dialog is cancelled.
  void WhileOpen(std::function<void()> check) {
    auto pending = std::make_shared<std::function<void()>>(std::move(check));
    idleCalls_ = 0;
    screen->onIdle = [this, pending] {
      ++idleCalls_;
      if (!*pending) return;
      auto run = std::move(*pending);
      *pending = nullptr;
      run();
    };
  }
  // How often the dialog asked for input after all queued input was used up: 1 when the
  // input closed it, more when it had to be cancelled for want of input.
  int IdleCalls() const { return idleCalls_; }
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

 private:
  int idleCalls_ = 0;
};

}  // namespace testing_support
