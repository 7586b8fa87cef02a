/*
 * Registers a help file. It opens the file, builds its topic index and resets the history and
 * display settings, and it sets Registered to kTrue only when all of this succeeds. Each failure
 * shows its message and leaves HelpFileNum at 0. A missing or unreadable file, or running out of
 * memory, also closes the help window, while a file with no topics leaves the window as it is.
 */
#include <algorithm>
#include <new>

#include "engine/help.h"
#include "engine/help_index.h"
#include "engine/messages.h"
#include "forms/core/application.h"
#include "forms/files/file_services.h"
#include "window/help_main_form.h"

namespace engine {
namespace {

// HelpFileNum 0 means no file is open, which makes HelpShowTopic and HelpSearch register the last
// file name again.
void CloseHelpFile(HelpState& s) {
  if (s.HelpFileNum != 0) forms::Close(s.HelpFileNum);
  s.HelpFileNum = 0;
}

}  // namespace

void HelpRegister(const std::string& name, int16_t& Registered) {
  HelpState& s = State();
  // Set before anything else, so every early return reports failure.
  Registered = kFalse;
  s.BlankPadLines = 3;
  s.LinkColor = static_cast<int16_t>(forms::App().Colors().Get(forms::ColorPanel::AccessKey));
  s.UtilsBackColor = 7;
  s.UtilsForeColor = 0;
  const std::string completed = forms::CompleteName(name, forms::CurrentDirectory(), '/');
  IndexReport report;
  try {
    // Cleared first, so a failed registration keeps no index of an earlier file.
    s.TopicIndex.clear();
    s.TopicNames.clear();
    s.HelpFileNum = static_cast<int16_t>(forms::FreeFile());
    if (!forms::OpenForInput(s.HelpFileNum, name)) {
      s.HelpFileNum = 0;  // nothing is open under it
      HelpMessage(MsgFileNotFound(completed));
      return HelpCloseWindow();
    }
    report = BuildIndex(s.HelpFileNum, s.TopicIndex, s.TopicNames);
    if (report.topics == 0) {
      HelpMessage(MsgNotValid(name));
      CloseHelpFile(s);
      return;
    }
    s.HistoryCount = 0;
    window::HelpMainForm& form = window::frmHelpMain();
    form.cmdButtonBar(0).SetEnabled(true);
    form.cmdButtonBar(1).SetEnabled(true);
    s.HistorySize = 20;
    // Slots 0..20. HelpShowTopic writes from slot 1 on, and slot 0 stays unused.
    s.History.assign(s.HistorySize + 1, std::string());
  } catch (const std::bad_alloc&) {
    HelpMessage(kMsgNoMemory);
    CloseHelpFile(s);
    return HelpCloseWindow();
  } catch (const forms::FileError&) {
    HelpMessage(MsgReadError(completed));
    CloseHelpFile(s);
    return HelpCloseWindow();
  }
  // Never narrower than the text area, or rows of the previous topic would stay on a narrow
  // screen.
  int width =
      std::max(forms::App().ScreenWidth(), window::frmHelpMain().pctBackground.InnerWidth());
  s.BlankLine.assign(static_cast<size_t>(width), ' ');
  Registered = kTrue;
  // Set only on success, so a later registration again reopens the last file that registered.
  s.HelpFileName = completed;
  s.LongLinesReported = kFalse;
  // Cut limits are reported after success, and the file stays registered.
  if (report.cappedTopics || report.cutTopics)
    HelpMessage(MsgFileCut(completed, report.cappedTopics, report.cutTopics));
}

}  // namespace engine
