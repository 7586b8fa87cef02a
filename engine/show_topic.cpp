#include <new>

#include "engine/help.h"
#include "engine/help_index.h"
#include "engine/links.h"
#include "engine/messages.h"
#include "forms/files/file_services.h"
#include "window/help_main_form.h"

namespace engine {
namespace {

// Button 2 needs at least two history entries and button 3 at least three.
void SetHistoryButtons(window::HelpMainForm& form, int count) {
  form.cmdButtonBar(2).SetEnabled(count >= 2);
  form.cmdButtonBar(3).SetEnabled(count > 2);
}

}  // namespace

void HelpShowTopic(const std::string& nameArg) {
  const std::string name = nameArg;  // callers may pass LinkTopic or a History entry
  HelpState& s = State();
  if (name.empty()) return HelpMessage(kMsgNoTopicGiven);
  if (s.HelpFileNum == 0) {
    if (s.HelpFileName.empty()) return HelpMessage(kMsgRegisterFirst);
    int16_t registered = kFalse;
    HelpRegister(s.HelpFileName, registered);
    if (!registered) return HelpMessage(kMsgRegisterFirst);
  }
  const int found = FindTopic(s.TopicNames, name);
  // 0 is the result when no name matches.
  if (found == 0) return HelpMessage(MsgTopicNotFound(name));

  bool cutLine = false;
  try {
    s.TopicLines = ReadTopicLines(s.HelpFileNum, s.TopicIndex[found], cutLine);
    s.MissingTopicLinks = MissingLinks(s.TopicLines, s.TopicNames);
  } catch (const std::bad_alloc&) {
    HelpMessage(kMsgNoMemory);
    return HelpCloseWindow();
  } catch (const forms::FileError&) {
    HelpMessage(MsgReadError(s.HelpFileName));
    return HelpCloseWindow();
  }
  int lines = UpperBound(s.TopicLines);

  window::HelpMainForm& form = window::frmHelpMain();
  int h = form.pctBackground.InnerHeight();
  form.vscHelp.SetMax(LargerOf(Clamp16(lines - h + 1), 1));
  form.vscHelp.SetValue(1);
  form.vscHelp.SetMin(1);
  form.SetCaption("Help: " + name);
  if (form.InnerHeight() > 3) form.vscHelp.SetPageStep(h);

  if (s.History.size() < static_cast<size_t>(s.HistorySize) + 1)
    s.History.resize(s.HistorySize + 1);
  ++s.HistoryCount;
  // When the history is full, slots 2..20 move down one, the oldest entry drops out, and the new
  // name goes into slot 20.
  if (s.HistoryCount > s.HistorySize) {
    for (int i = 1; i < s.HistorySize; ++i) s.History[i] = s.History[i + 1];
    s.HistoryCount = s.HistorySize;
  }
  // The name is stored as the index spells it, not as the caller typed it.
  if (s.HistoryCount >= 1) s.History[s.HistoryCount] = s.TopicNames[found];
  SetHistoryButtons(form, s.HistoryCount);

  if (form.WindowMode() == 1) form.SetWindowMode(0);
  s.LinkTopic.clear();
  s.LinkLine = 0;
  s.LinkColumn = 0;
  // The find match mark goes with the old topic.
  s.FindLine = 0;
  HelpDrawTopic(1, 1);
  // Reported once per registration, because HelpRegister resets LongLinesReported.
  if (cutLine && !s.LongLinesReported) {
    s.LongLinesReported = kTrue;
    HelpMessage(MsgLongLines(s.HelpFileName));
  }
}

}  // namespace engine
