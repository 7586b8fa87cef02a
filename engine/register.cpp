#include <new>

#include "engine/help.h"
#include "engine/messages.h"
#include "engine/topic_scanner.h"
#include "forms/core/application.h"
#include "forms/files/file_services.h"
#include "window/help_main_form.h"

namespace engine {
namespace {

constexpr int kGrowth = 50;
constexpr int kMaxTopics = 32767;

// Reads the whole file once and fills the index; returns the topic count. Sets capped when
// the file holds more topics than the index can number.
int BuildIndex(HelpState& s, int fileNum, bool& capped) {
  int capacity = kGrowth;
  int k = 0;
  TopicScanner scanner;
  scanner.onMarker = [&](int64_t lines) {
    s.TopicIndex[k].LineCount = Clamp16(lines);
    if (k == kMaxTopics) {
      capped = true;
      return false;
    }
    if (++k > capacity) {
      capacity += kGrowth;
      s.TopicIndex.resize(capacity + 1);
      s.TopicNames.resize(capacity + 1);
    }
    return true;
  };
  scanner.onName = [&](std::string&& name, int64_t nextPos) {
    s.TopicNames[k] = std::move(name);
    s.TopicIndex[k].FilePos = static_cast<int32_t>(nextPos);
  };
  for (;;) {
    std::string_view block = forms::ReadBlock(fileNum);
    if (block.empty() || !scanner.Feed(block)) break;
  }
  int64_t last = scanner.Finish();
  if (!capped) s.TopicIndex[k].LineCount = Clamp16(last);
  return k;
}

void CloseHelpFile(HelpState& s) {
  if (s.HelpFileNum != 0) forms::Close(s.HelpFileNum);
  s.HelpFileNum = 0;
}

}  // namespace

void HelpRegister(const std::string& name, int16_t& Registered) {
  HelpState& s = State();
  Registered = kFalse;
  s.BlankPadLines = 3;
  s.LinkColor = static_cast<int16_t>(forms::App().Colors().Get(0));
  s.UtilsBackColor = 7;
  s.UtilsForeColor = 0;
  const std::string completed = forms::CompleteName(name, forms::CurrentDirectory(), '/');
  bool capped = false;
  try {
    s.TopicIndex.assign(kGrowth + 1, TopicEntry{});
    s.TopicNames.assign(kGrowth + 1, std::string());
    s.HelpFileNum = static_cast<int16_t>(forms::FreeFile());
    if (!forms::OpenForInput(s.HelpFileNum, name)) {
      s.HelpFileNum = 0;  // nothing is open under it
      HelpMessage(MsgFileNotFound(completed));
      return HelpCloseWindow();
    }
    int topics = BuildIndex(s, s.HelpFileNum, capped);
    if (topics == 0) {
      HelpMessage(MsgNotValid(name));
      CloseHelpFile(s);
      return;
    }
    s.TopicIndex.resize(topics + 1);
    s.TopicNames.resize(topics + 1);
    s.TopicIndex.shrink_to_fit();
    s.TopicNames.shrink_to_fit();
    s.HistoryCount = 0;
    window::HelpMainForm& form = window::frmHelpMain();
    form.cmdButtonBar(0).SetEnabled(true);
    form.cmdButtonBar(1).SetEnabled(true);
    s.HistorySize = 20;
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
  s.BlankLine.assign(static_cast<size_t>(std::max(0, forms::App().ScreenWidth())), ' ');
  Registered = kTrue;
  s.HelpFileName = completed;
  if (capped) HelpMessage(MsgTooManyTopics(completed));
}

}  // namespace engine
