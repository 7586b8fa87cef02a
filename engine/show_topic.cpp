#include <array>
#include <new>

#include "engine/help.h"
#include "engine/messages.h"
#include "forms/files/file_services.h"
#include "window/help_main_form.h"

namespace engine {
namespace {

constexpr std::array<uint8_t, 256> MakeUpperTable() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i >= 'a' && i <= 'z' ? i - 32 : i);
  // The letter pairs of code page 850 (lower form, upper form).
  constexpr uint8_t pairs[][2] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
      {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
      {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
      {0x97, 0xEB}, {0x98, 0x59}, {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0},
      {0xA3, 0xE9}, {0xA4, 0xA5}, {0xA6, 0x41}, {0xA7, 0x4F}, {0xC6, 0xC7}, {0xE4, 0xE5},
      {0xE7, 0xE8}, {0xEC, 0xED}};
  for (auto& p : pairs) t[p[0]] = p[1];
  return t;
}

constexpr std::array<uint8_t, 256> kUpper = MakeUpperTable();

// Reads the topic's lines; a line that cannot be read is a FileError.
std::vector<std::string> ReadTopic(int fileNum, const TopicEntry& entry) {
  // A topic without body lines shows as an empty page of one blank line.
  int count = entry.LineCount > 0 ? entry.LineCount : 1;
  std::vector<std::string> lines(static_cast<size_t>(count) + 1);
  if (entry.LineCount <= 0) return lines;
  forms::Seek(fileNum, entry.FilePos);
  std::string raw;
  for (int j = 1; j <= count; ++j) {
    if (!forms::LineInput(fileNum, raw)) throw forms::FileError("the help file ended early");
    lines[j] = ExpandTabs(raw);
  }
  return lines;
}

void SetHistoryButtons(window::HelpMainForm& form, int count) {
  form.cmdButtonBar(2).SetEnabled(count >= 2);
  form.cmdButtonBar(3).SetEnabled(count > 2);
}

}  // namespace

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (kUpper[static_cast<uint8_t>(a[i])] != kUpper[static_cast<uint8_t>(b[i])]) return false;
  return true;
}

std::string ExpandTabs(const std::string& line) {
  if (line.find('\t') == std::string::npos) return line;
  std::string out;
  out.reserve(line.size() + 16);
  for (char c : line) {
    if (out.size() >= forms::kMaxLineBytes) break;
    if (c == '\t') {
      size_t p = out.size() + 1;  // the tab's column
      out.append(4 - p % 4, ' ');
    } else {
      out += c;
    }
  }
  if (out.size() > forms::kMaxLineBytes) out.resize(forms::kMaxLineBytes);
  return out;
}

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
  int found = 0;
  for (int i = 1; i <= UpperBound(s.TopicNames); ++i) {
    if (SameName(name, s.TopicNames[i])) {
      found = i;
      break;
    }
  }
  if (found == 0) return HelpMessage(MsgTopicNotFound(name));

  try {
    s.TopicLines = ReadTopic(s.HelpFileNum, s.TopicIndex[found]);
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
  if (s.HistoryCount > s.HistorySize) {
    for (int i = 1; i < s.HistorySize; ++i) s.History[i] = s.History[i + 1];
    s.HistoryCount = s.HistorySize;
  }
  if (s.HistoryCount >= 1) s.History[s.HistoryCount] = s.TopicNames[found];
  SetHistoryButtons(form, s.HistoryCount);

  if (form.WindowMode() == 1) form.SetWindowMode(0);
  s.LinkTopic.clear();
  s.LinkLine = 0;
  s.LinkColumn = 0;
  HelpDrawTopic(1, 1);
}

}  // namespace engine
