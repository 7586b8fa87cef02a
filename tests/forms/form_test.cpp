#include <gtest/gtest.h>

#include "forms/core/application.h"
#include "forms/core/color_panel.h"
#include "forms/core/command_button.h"
#include "forms/core/error.h"
#include "forms/core/list_box.h"
#include "forms/core/message_box.h"
#include "forms/core/picture_box.h"
#include "forms/core/scroll_bar.h"
#include "forms/core/text_box.h"
#include "forms/terminal/memory_backend.h"
#include "support/screen_fixture.h"

namespace {

// A form with two buttons and a picture box, recording what reaches it.
class TestForm final : public forms::Form {
 public:
  TestForm()
      : forms::Form("frmTest", 2, 1, 30, 10),
        ok(Add<forms::CommandButton>("cmdOK")),
        cancel(Add<forms::CommandButton>("cmdCancel")),
        pct(Add<forms::PictureBox>("pct")) {
    SetCaption("Test");
    ok.Move(1, 0, 10, 3);
    ok.SetCaption("&OK");
    ok.SetTabIndex(1);
    ok.Click = [this](int) { log += "ok "; };
    cancel.Move(12, 0, 10, 3);
    cancel.SetCaption("&Cancel");
    cancel.SetTabIndex(2);
    cancel.Click = [this](int) { log += "cancel "; };
    SetCancelButton(&cancel);
    pct.Move(0, 3, 10, 4);
    pct.SetTabIndex(0);
    pct.KeyPress = [this](int c) { log += "press" + std::to_string(c) + " "; };
    pct.KeyUp = [this](int k, int s) {
      log += "up" + std::to_string(k) + "/" + std::to_string(s) + " ";
    };
    pct.MouseUp = [this](int, int, int x, int y) {
      log += "mouse" + std::to_string(x) + "," + std::to_string(y) + " ";
    };
  }
  forms::CommandButton& ok;
  forms::CommandButton& cancel;
  forms::PictureBox& pct;
  std::string log;
};

class FormTest : public testing_support::ScreenFixture {
 protected:
  void SetUp() override {
    UseScreen(40, 15);
    form = &ShowForm<TestForm>();
  }
  std::string Run() {
    form->log.clear();
    forms::App().Run();
    return form->log;
  }
  TestForm* form;
};

TEST_F(FormTest, KeysGoWhereTheyBelong) {
  using namespace forms;
  EXPECT_EQ(form->ActiveControl(), &form->pct);  // the first tab stop
  struct Case {
    int key, ch, shift;
    std::string log;
  } cases[] = {
      {'X', 'x', 0, "press120 up88/0 "},      {key::Down, 0, 0, "up40/0 "},
      {key::Home, 0, shift::Ctrl, "up36/2 "}, {'O', 0, shift::Alt, "ok "},  // the access key clicks
      {key::Escape, 27, 0, "cancel "},                                      // the cancel button
      {key::Enter, 13, 0, "press13 up13/0 "},
  };
  for (auto& c : cases) {
    screen->Key(c.key, c.ch, c.shift);
    EXPECT_EQ(Run(), c.log) << c.key;
  }
  form->ok.SetEnabled(false);  // a disabled button leaves the key to the focused control
  screen->Key('O', 0, shift::Alt);
  EXPECT_EQ(Run(), "up79/4 ");
  // Tab moves the focus among tab stops and raises no key event.
  screen->Key(key::Tab, 9);
  EXPECT_EQ(Run(), "");
  EXPECT_EQ(form->ActiveControl(), &form->cancel);
  screen->Key(key::Enter, 13);
  EXPECT_EQ(Run(), "cancel ");
}

// One control of each kind that takes keys, without default or cancel buttons.
class KindsForm final : public forms::Form {
 public:
  KindsForm() : forms::Form("frmKinds", 0, 0, 40, 14) {
    Add<forms::CommandButton>("cmd").Move(0, 0, 10, 3);
    auto& list = Add<forms::ListBox>("lst");
    list.Move(0, 3, 12, 5);
    list.AddEntry("x-ray");
    Add<forms::ListBox>("lstEmpty").Move(12, 0, 12, 3);
    Add<forms::TextBox>("txt").Move(12, 3, 12, 5);
    auto& line = Add<forms::TextBox>("txtLine");
    line.SetMultiLine(false);
    line.Move(24, 3, 12, 3);
    auto& bar = Add<forms::VScrollBar>("vsc");
    bar.Move(37, 0, 1, 10);
    bar.SetTabStop(true);
    Add<forms::PictureBox>("pct").Move(0, 9, 10, 3);
  }
};

using ControlKeysTest = testing_support::ScreenFixture;

TEST_F(ControlKeysTest, HandleKeyTellsWhetherTheFormOrTheFocusedControlTookTheKey) {
  using namespace forms;
  auto& form = ShowForm<KindsForm>();
  const int f5 = key::F1 + 4;
  struct Case {
    const char* control;
    int key, ch, shift;
    bool taken;
  } cases[] = {
      {"cmd", key::Space, ' ', 0, true},  {"cmd", 'X', 'x', 0, false},
      {"cmd", key::Up, 0, 0, false},      {"cmd", key::Tab, 9, 0, true},  // the form moves on
      {"lst", 'X', 'x', 0, true},         {"lst", key::Up, 0, 0, true},
      {"lst", f5, 0, 0, false},           {"lst", 'X', 24, shift::Ctrl, false},
      {"lst", key::Escape, 27, 0, false}, {"lstEmpty", key::Down, 0, 0, false},
      {"txt", 'X', 'x', 0, true},         {"txt", key::Up, 0, 0, true},
      {"txt", f5, 0, 0, false},           {"txt", 'X', 0, shift::Alt, false},
      {"txtLine", key::Up, 0, 0, false},  {"txtLine", key::Enter, 13, 0, false},
      {"txtLine", key::Left, 0, 0, true}, {"vsc", key::Down, 0, 0, true},
      {"vsc", 'X', 'x', 0, false},        {"pct", f5, 0, 0, true},
  };
  for (const Case& c : cases) {
    for (auto& control : form.Controls())
      if (control->Name() == c.control) control->SetFocus();
    EXPECT_EQ(form.HandleKey(InputEvent::Key(c.key, c.ch, c.shift)), c.taken)
        << c.control << " " << c.key;
  }
}

TEST_F(FormTest, TheOnlyTabStopGetsTab) {
  form->ok.SetTabStop(false);
  form->cancel.SetTabStop(false);
  screen->Key(forms::key::Tab, 9, forms::shift::Shift);
  EXPECT_EQ(Run(), "press9 up9/1 ");
}

TEST_F(FormTest, MouseReleaseReachesThePressedControlInItsOwnCells) {
  // The picture box's interior starts at screen (3, 5).
  screen->Click(5, 7);
  EXPECT_EQ(Run(), "mouse2,2 ");
  screen->Push(forms::InputEvent::Press(3, 5));
  screen->Push(forms::InputEvent::Release(1, 3));
  EXPECT_EQ(Run(), "mouse-2,-2 ");
  screen->Click(6, 2);  // a button click
  EXPECT_EQ(Run(), "ok ");
}

// A list of ten names (its bar at screen column 11, rows 2 to 5) beside a text box.
class ListAndTextForm final : public forms::Form {
 public:
  ListAndTextForm()
      : forms::Form("frmListText", 0, 0, 40, 12),
        list(Add<forms::ListBox>("lst")),
        text(Add<forms::TextBox>("txt")) {
    list.Move(0, 0, 12, 6);
    for (const char* name : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) list.AddEntry(name);
    text.Move(14, 0, 10, 5);
  }
  forms::ListBox& list;
  forms::TextBox& text;
};

using MouseCaptureTest = testing_support::ScreenFixture;

// A right press on the text box while the list's thumb is dragged must not take the drag's
// release away from the list, or the list would go on dragging after a later press.
TEST_F(MouseCaptureTest, APressNoControlTakesLeavesTheGestureWithTheControlThatTookItsPress) {
  using forms::InputEvent, forms::button::Left, forms::button::Right;
  auto& form = ShowForm<ListAndTextForm>();
  auto run = [&](std::initializer_list<InputEvent> events) {
    for (const InputEvent& ev : events) screen->Push(ev);
    forms::App().Run();
  };
  run({InputEvent::Press(11, 3),  // the thumb
       InputEvent::Press(17, 3, Right), InputEvent::Move(11, 9, Left | Right)});
  EXPECT_EQ(form.list.TopIndex(), 6);  // still dragged to the end
  run({InputEvent::Release(11, 9), InputEvent::Release(11, 9, Right),
       InputEvent::Press(11, 2),  // the up arrow
       InputEvent::Move(11, 9)});
  EXPECT_EQ(form.list.TopIndex(), 5);  // one line up, and the move drags nothing
  run({InputEvent::Release(11, 9)});
}

TEST_F(FormTest, PicturePrintIsCutAtTheEdges) {
  auto& pct = form->pct;
  pct.SetForeColor(4);
  pct.Print("0123456789ABC");
  pct.SetPrintColumn(8);
  pct.Print("xyz", false);
  EXPECT_EQ(pct.PrintColumn(), 11);
  pct.SetPrintRow(10);
  pct.Print("far below");
  EXPECT_EQ(pct.At(9, 0).byte, '9');
  EXPECT_EQ(pct.At(9, 0).fg, 4);
  EXPECT_EQ(pct.At(8, 1).byte, 'x');
  EXPECT_EQ(pct.At(9, 1).byte, 'y');
  forms::App().Repaint();
  EXPECT_EQ(screen->Screen().At(3 + 9, 5).ch, U'9');
  EXPECT_EQ(screen->Screen().At(3 + 10, 5).ch, U' ');
}

TEST_F(FormTest, UnloadCanBeCancelledAndFreesLater) {
  bool refuse = true;
  form->Unload = [&](bool& cancel) { cancel = refuse; };
  EXPECT_FALSE(forms::App().Unload(*form));
  EXPECT_TRUE(forms::App().IsLoaded<TestForm>());
  refuse = false;
  // Unloading from inside the form's own handler leaves the button alive until it returns.
  form->ok.Click = [&](int) {
    forms::App().Unload(*form);
    form->ok.SetCaption("still here");
  };
  screen->Key('O', 0, forms::shift::Alt);
  forms::App().Run();
  EXPECT_FALSE(forms::App().IsLoaded<TestForm>());
  EXPECT_FALSE(forms::App().AnyLoaded());
  // A new reference loads a fresh form.
  EXPECT_EQ(forms::App().Get<TestForm>().ok.Caption(), "&OK");
}

TEST_F(FormTest, AFormUnloadedByAHandlerLivesThroughAModalLoopThatHandlerRuns) {
  std::string seen;
  form->ok.Click = [&](int) {
    forms::App().Unload(*form);
    forms::App().MsgBox("Bye.", "Help");  // a loop of its own, inside the handler
    form->ok.SetCaption("still here");
    seen = form->ok.Caption();
  };
  screen->Key('O', 0, forms::shift::Alt);
  screen->Key(forms::key::Enter, 13);  // closes the message box
  forms::App().Run();
  EXPECT_EQ(seen, "still here");
  EXPECT_FALSE(forms::App().AnyLoaded());
}

TEST_F(FormTest, MessageBoxIsCentredSizedAndModal) {
  std::string shown;
  screen->onIdle = [&] {
    shown = Region(0, 0, 40, 15);
    screen->onIdle = nullptr;
    screen->Key('X', 'x');  // goes nowhere: the box is modal
    screen->Key(forms::key::Enter, 13);
  };
  forms::App().MsgBox("Something happened.", "Help");
  // Centred on the 40 x 15 screen, over the form, sized to its text.
  EXPECT_EQ(shown,
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
            "░░┌─────────── Test ───────────┐░░░░░░░░\n"
            "░░│ ┌────────┐ ┌────────┐      │░░░░░░░░\n"
            "░░│ │   OK   │ │ Cancel │      │░░░░░░░░\n"
            "░░│ └───┌─────── Help ────────┐│░░░░░░░░\n"
            "░░│     │                     ││░░░░░░░░\n"
            "░░│     │ Something happened. ││░░░░░░░░\n"
            "░░│     │      ┌──────┐       ││░░░░░░░░\n"
            "░░│     │      │ ►OK◄ │       ││░░░░░░░░\n"
            "░░│     │      └──────┘       ││░░░░░░░░\n"
            "░░└─────└─────────────────────┘┘░░░░░░░░\n"
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
  EXPECT_EQ(form->log, "");
  ASSERT_EQ(forms::App().Messages().size(), 1u);
  EXPECT_EQ(forms::App().Messages()[0].text, "Something happened.");
  EXPECT_EQ(forms::WrapText("aaa bbb ccc", 7), (std::vector<std::string>{"aaa bbb", "ccc"}));
  EXPECT_EQ(forms::WrapText(std::string(10, 'x'), 4),
            (std::vector<std::string>{"xxxx", "xxxx", "xx"}));
}

TEST(ColorPanelTest, RangesAreEnforced) {
  forms::ColorPanel panel;
  struct Case {
    int setting, value;
    bool ok;
    int reads;
  } cases[] = {
      {0, 15, true, 15},  {0, 16, false, 0}, {0, -1, false, 0}, {7, 255, true, 255},
      {7, 256, false, 0}, {3, 9, true, -1},  {15, 0, true, 0},  {17, 0, true, 0},
      {18, 1, false, 0},  {-1, 1, false, 0},
  };
  for (auto& c : cases) {
    if (c.ok) {
      panel.Set(c.setting, c.value);
      EXPECT_EQ(panel.Get(c.setting), c.reads);
    } else {
      EXPECT_THROW(panel.Set(c.setting, c.value), forms::Error) << c.setting << "=" << c.value;
    }
  }
}

TEST_F(FormTest, DesktopShadowAndClipping) {
  forms::App().SetScreenColor(forms::ColorPanel::DesktopFill, 177);
  forms::App().SetScreenColor(forms::ColorPanel::Shadow, 1);
  forms::App().Repaint();
  const forms::Grid& g = screen->Screen();
  EXPECT_EQ(g.At(0, 0).ch, U'▒');
  EXPECT_EQ(g.At(0, 0).bg, forms::App().Colors().Get(5));
  EXPECT_EQ(g.At(32, 5).fg, 8);  // the shadow right of the form
  EXPECT_EQ(g.At(32, 5).bg, 0);
  EXPECT_EQ(g.At(2, 1).ch, U'┌');
  // A form partly off the screen is cut off, not an error.
  form->SetLeft(-5);
  form->SetTop(10);
  forms::App().Repaint();
  EXPECT_EQ(screen->Screen().At(0, 10).ch, U'─');
}

}  // namespace
