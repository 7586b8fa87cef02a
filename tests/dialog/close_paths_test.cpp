#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/dialog/dialog_fixture.h"

namespace {

using CloseTest = testing_support::DialogFixture;

// Every way out of the dialog other than OK, in every mode, leaves the topic, the history
// and the clipboard as they were and gives the focus back to the text area.
TEST_F(CloseTest, CancelEscAndTheControlMenuChangeNothing) {
  struct Mode {
    const char* name;
    std::function<void()> open;
  };
  const std::vector<Mode> modes = {
      {"search", engine::HelpSearch},
      {"history", window::ShowHistoryList},
      {"copy", window::ShowCopyBox},
  };
  struct Way {
    const char* name;
    std::function<void()> input;
  };
  const std::vector<Way> ways = {
      {"Esc", [&] { screen->Key(forms::key::Down), screen->Key(forms::key::Escape, 27); }},
      {"Cancel", [&] { screen->Click(MidX(Dialog().cmdCancel), MidY(Dialog().cmdCancel)); }},
      {"control menu", [&] { screen->Click(Dialog().Left() + 2, Dialog().Top()); }},
      {"Alt+F4", [&] { screen->Key(forms::key::F1 + 3, 0, forms::shift::Alt); }},
      {"no input", [] {}},  // the dialog is cancelled as with Esc
  };
  Visit({"alpha", "Three"});
  forms::App().SetClipboardText("kept");
  const auto history = History();
  for (const Mode& m : modes) {
    for (const Way& w : ways) {
      bool opened = false;
      WhileOpen([&] {
        opened = true;
        w.input();
      });
      FocusAway();
      m.open();
      EXPECT_TRUE(opened) << m.name << ", " << w.name;
      EXPECT_EQ(IdleCalls(), 1) << m.name << ", " << w.name << ": the input did not close it";
      EXPECT_EQ(Caption(), "Help: Three") << m.name << ", " << w.name;
      EXPECT_EQ(History(), history) << m.name << ", " << w.name;
      EXPECT_EQ(forms::App().ClipboardText(), "kept") << m.name << ", " << w.name;
      EXPECT_EQ(Main().ActiveControl(), &Main().pctBackground) << m.name << ", " << w.name;
      EXPECT_FALSE(dialog::HelpUtilsLoaded()) << m.name << ", " << w.name;
    }
  }
}

// Only Alt+F4 itself closes a dialog: F4 with Ctrl, Shift or both beside Alt is a key the
// dialog has no use for.
TEST_F(CloseTest, F4WithOtherModifiersLeavesTheDialogOpen) {
  using forms::shift::Alt, forms::shift::Ctrl, forms::shift::Shift;
  Visit({"alpha"});
  for (int mods : {Alt | Ctrl, Alt | Shift, Alt | Ctrl | Shift, Ctrl, Shift, 0}) {
    WhileOpen([&] { screen->Key(forms::key::F1 + 3, 0, mods); });
    engine::HelpSearch();
    EXPECT_GT(IdleCalls(), 1) << "modifiers " << mods << " closed the dialog";
    EXPECT_EQ(Caption(), "Help: alpha") << mods;
  }
}

}  // namespace
