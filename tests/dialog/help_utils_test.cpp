/*
 * Checks the shared Search and History dialog on its own: where it is placed on screens of several
 * heights, how it takes its colours from the help state, the position, size, visibility and tab
 * order of each control, and what OK does when the caption names no mode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/dialog/dialog_fixture.h"

namespace {

using HelpUtilsTest = testing_support::DialogFixture;

TEST_F(HelpUtilsTest, LoadCentresTheDialogOnScreensOfEveryHeight) {
  struct Case {
    int height, top;
  };
  // Worked with the 55 by 18 dialog: (25−18)/2 rounds down to 3, (43−18)/2 to 12 and (50−18)/2 to
  // 16, and (80−55)/2 rounds down to column 12.
  for (Case c : std::vector<Case>{{25, 3}, {43, 12}, {50, 16}}) {
    forms::App().SetBackend(std::make_unique<forms::MemoryBackend>(80, c.height));
    EXPECT_EQ(Dialog().Top(), c.top) << c.height << " rows";
    EXPECT_EQ(Dialog().Left(), 12) << c.height << " rows";
    // Unloading makes the next Dialog() load it again, so each height gets a fresh centring.
    forms::App().Unload(Dialog());
  }
}

TEST_F(HelpUtilsTest, LoadTakesTheColoursFromTheHelpState) {
  engine::State().UtilsBackColor = 3;
  engine::State().UtilsForeColor = 14;
  dialog::HelpUtilsForm& d = Dialog();
  EXPECT_EQ(d.BackColor(), 3);
  EXPECT_EQ(d.ForeColor(), 14);
  // Every control, buttons included, takes the back colour.
  for (auto& c : d.Controls()) EXPECT_EQ(c->BackColor(), 3) << c->Name();
  for (forms::Control* c : std::vector<forms::Control*>{
           &d.txtCopyArea, &d.lblSelectText, &d.lstSearch, &d.lstHistory, &d.lblSelectTopic})
    EXPECT_EQ(c->ForeColor(), 14) << c->Name();
  EXPECT_EQ(d.cmdOK.ForeColor(), 0);  // buttons keep their own
}

TEST_F(HelpUtilsTest, DesignLayout) {
  struct Expect {
    const char* name;
    int left, top, width, height;
    bool visible;
    int tabIndex;
  };
  // Listed in the order Controls() holds them, which differs from tab order; only lstSearch and
  // lblSelectTopic start visible besides the buttons.
  const std::vector<Expect> expected = {
      {"txtCopyArea", 1, 2, 45, 14, false, 0},  {"cmdOK", 40, 2, 12, 3, true, 3},
      {"cmdCancel", 40, 5, 12, 3, true, 4},     {"lblSelectText", 1, 1, 38, 1, false, 5},
      {"lstSearch", 1, 2, 37, 14, true, 1},     {"lstHistory", 1, 2, 37, 14, false, 2},
      {"lblSelectTopic", 1, 1, 26, 1, true, 6},
  };
  dialog::HelpUtilsForm& d = Dialog();
  EXPECT_EQ(d.Width(), 55);
  EXPECT_EQ(d.Height(), 18);
  EXPECT_EQ(d.Tag(), "");
  EXPECT_TRUE(d.ControlBox());
  EXPECT_EQ(d.DefaultButton(), &d.cmdOK);
  EXPECT_EQ(d.CancelButton(), &d.cmdCancel);
  EXPECT_TRUE(d.lstSearch.Sorted());
  EXPECT_FALSE(d.lstHistory.Sorted());
  ASSERT_EQ(d.Controls().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const forms::Control& c = *d.Controls()[i];
    const Expect& e = expected[i];
    EXPECT_EQ(c.Name(), e.name);
    EXPECT_EQ((std::vector<int>{c.Left(), c.Top(), c.Width(), c.Height(), c.TabIndex()}),
              (std::vector<int>{e.left, e.top, e.width, e.height, e.tabIndex}))
        << e.name;
    EXPECT_EQ(c.Visible(), e.visible) << e.name;
  }
}

TEST_F(HelpUtilsTest, OkUnderAnUnknownCaptionSetsNothingAndHides) {
  dialog::HelpUtilsForm& d = Dialog();
  d.lstSearch.AddEntry("alpha");
  d.lstSearch.SetSelectedIndex(0);
  d.SetCaption("search");  // the mode is matched with its letter case
  d.Show();
  // "search" does not match the Search mode, so OK sets no Tag, copies nothing to the clipboard
  // and only hides the dialog.
  dialog::OKClick();
  EXPECT_EQ(d.Tag(), "");
  EXPECT_FALSE(d.Visible());
  EXPECT_TRUE(forms::App().ClipboardText().empty());
}

}  // namespace
