#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/core/code_page.h"
#include "forms/files/file_services.h"
#include "forms/terminal/memory_backend.h"
#include "support/screen_fixture.h"
#include "window/help_main_form.h"

namespace testing_support {

// A help file written from lines: each gets a CR LF; "{Name}" becomes a cross-reference.
inline std::string HelpText(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) {
    for (char c : line) out += c == '{' ? '\x11' : c == '}' ? '\x10' : c;
    out += "\r\n";
  }
  return out;
}

// A fresh forms service on an in-memory 80 x 25 screen, a fresh help state, and a
// temporary directory for help and colour files.
class HelpFixture : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    engine::State() = engine::HelpState{};
    forms::CloseAll();
    char tmpl[] = "/tmp/vantrel-test-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    forms::App().Reset();
    forms::CloseAll();
    engine::State() = engine::HelpState{};
    std::filesystem::remove_all(dir);
  }
  // Starts over with no file open, no help state and a new screen of the given size: what a
  // table of cases does between its rows.
  void Restart(int width = 80, int height = 25) {
    UseScreen(width, height);
    engine::State() = engine::HelpState{};
    forms::CloseAll();
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  std::string Tail() const { return dir + "/"; }
  // Writes Vantrel.HLP and runs the start-up sequence with the directory as command line.
  void Start(const std::string& helpBytes) {
    Write("Vantrel.HLP", helpBytes);
    engine::HelpStartup(Tail());
  }
  // Runs the event loop over the queued input.
  void Run() { forms::App().Run(); }
  std::string Row(int y) {
    forms::App().Repaint();
    return screen->Screen().RowText(y);
  }
  // A row of the text area (0..19) on an 80 x 25 screen, without the border and scroll bar.
  std::string TextRow(int row) {
    // Cut the UTF-8 row down to the 78 interior cells.
    forms::App().Repaint();
    const forms::Grid& g = screen->Screen();
    std::string out;
    for (int x = 1; x <= 78; ++x) forms::AppendUtf8(out, g.At(x, 4 + row).ch);
    return out;
  }
  std::string Caption() { return window::frmHelpMain().Caption(); }
  // The history, oldest first.
  std::vector<std::string> History() {
    const engine::HelpState& s = engine::State();
    return {s.History.begin() + 1, s.History.begin() + 1 + s.HistoryCount};
  }
  // Puts a mark into the middle of the text area that only a redraw of the topic removes.
  void Mark() {
    forms::PictureBox& pct = window::frmHelpMain().pctBackground;
    pct.SetPrintRow(10);
    pct.SetPrintColumn(40);
    pct.Print("#MARK#");
  }
  bool Marked() {
    const char* mark = "#MARK#";
    const forms::PictureBox& pct = window::frmHelpMain().pctBackground;
    for (int x = 0; mark[x]; ++x)
      if (pct.At(40 + x, 10).byte != static_cast<uint8_t>(mark[x])) return false;
    return true;
  }
  // Runs check once, while a modal form (a dialog, a message box) waits for its first input;
  // whatever input check queues then reaches that form, and when it runs out the form is
  // cancelled.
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
  // How often the modal form asked for input after all queued input was used up: 1 when the
  // input closed it, more when it had to be cancelled for want of input.
  int IdleCalls() const { return idleCalls_; }
  const std::vector<forms::MessageRecord>& Messages() { return forms::App().Messages(); }
  std::string LastMessage() { return Messages().empty() ? "" : Messages().back().text; }

  std::string dir;

 private:
  int idleCalls_ = 0;
};

}  // namespace testing_support
