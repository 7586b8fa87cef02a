#include <algorithm>
#include <new>
#include <optional>

#include "engine/find_text.h"
#include "engine/help.h"
#include "engine/messages.h"
#include "forms/files/file_services.h"
#include "window/help_main_form.h"

namespace engine {
namespace {

// Runs a search of the words searched last, from the start or after a hit, handing each hit to
// onHit until it returns false, and running onBlock after each block of the file. False when
// the file could not be read (the user is told).
bool Search(const FindHit* after, const std::function<bool(FindHit&)>& onHit,
            const std::function<void()>& onBlock = nullptr) {
  HelpState& s = State();
  if (s.HelpFileNum == 0) return false;
  try {
    TextFinder finder(s.HelpFileNum, s.TopicIndex, s.TopicNames, s.FindWords);
    if (after)
      finder.StartAfter(*after);
    else
      finder.Start();
    while (finder.Step(onHit))
      if (onBlock) onBlock();
  } catch (const forms::FileError&) {
    HelpMessage(MsgReadError(s.HelpFileName));
    return false;
  } catch (const std::bad_alloc&) {
    HelpMessage(kMsgNoMemory);
    return false;
  }
  return true;
}

// The first hit after `after` in the file, past the listed ones.
std::optional<FindHit> FirstAfter(const FindHit& after) {
  std::optional<FindHit> found;
  Search(&after, [&](FindHit& hit) {
    found = std::move(hit);
    return false;
  });
  return found;
}

// The last hit after `after` and before `before` (the end of the file when not given).
std::optional<FindHit> LastBetween(const FindHit& after, const FindHit* before) {
  std::optional<FindHit> found;
  Search(&after, [&](FindHit& hit) {
    if (before && !HitBefore(hit, *before)) return false;
    found = std::move(hit);
    return true;
  });
  return found;
}

// The last hit of the whole file.
FindHit LastHit(const HelpState& s) {
  if (!s.FindComplete) {
    if (auto last = LastBetween(s.FindHits.back(), nullptr)) return *last;
  }
  return s.FindHits.back();
}

FindHit NextHit(const HelpState& s) {
  if (!s.FindShown) return s.FindHits.front();
  auto it = std::upper_bound(s.FindHits.begin(), s.FindHits.end(), s.FindAt, HitBefore);
  if (it != s.FindHits.end()) return *it;
  if (!s.FindComplete) {
    if (auto next = FirstAfter(s.FindAt)) return *next;
  }
  return s.FindHits.front();
}

FindHit PreviousHit(const HelpState& s) {
  if (!s.FindShown) return LastHit(s);
  auto it = std::lower_bound(s.FindHits.begin(), s.FindHits.end(), s.FindAt, HitBefore);
  if (it == s.FindHits.begin()) return LastHit(s);
  // Beyond the listed hits there may be more before the one shown.
  if (it == s.FindHits.end() && !s.FindComplete) {
    if (auto last = LastBetween(s.FindHits.back(), &s.FindAt)) return *last;
  }
  return *(it - 1);
}

}  // namespace

bool HelpFindText(const std::string& words, const std::function<void(FindHit&)>& onHit,
                  const std::function<void()>& onBlock) {
  HelpState& s = State();
  if (s.HelpFileNum == 0) {
    int16_t registered = kFalse;
    if (!s.HelpFileName.empty()) HelpRegister(s.HelpFileName, registered);
    if (!registered) return false;
  }
  s.FindWords = words;
  s.FindHits.clear();
  s.FindComplete = kFalse;
  s.FindShown = kFalse;
  bool more = false;
  auto keep = [&](FindHit& hit) {
    if (static_cast<int>(s.FindHits.size()) == kMaxListedHits) {
      more = true;
      return false;
    }
    if (onHit) onHit(hit);
    s.FindHits.push_back(std::move(hit));
    return true;
  };
  if (!Search(nullptr, keep, onBlock)) return false;
  s.FindComplete = more ? kFalse : kTrue;
  return true;
}

void HelpShowHit(const FindHit& hitArg) {
  const FindHit hit = hitArg;  // callers pass FindHits entries, which registering again clears
  HelpState& s = State();
  if (hit.topic < 1 || hit.topic > UpperBound(s.TopicNames)) return;
  s.FindAt = hit;
  s.FindShown = kTrue;
  const std::string name = s.TopicNames[static_cast<size_t>(hit.topic)];
  HelpShowTopic(name);
  if (!window::HelpMainLoaded() || s.HistoryCount < 1 ||
      s.History[static_cast<size_t>(s.HistoryCount)] != name)
    return;  // not shown: the user has been told why
  if (hit.line < 1 || hit.line > UpperBound(s.TopicLines)) return;  // a hit in the name
  window::HelpMainForm& form = window::frmHelpMain();
  const int h = form.pctBackground.InnerHeight(), w = form.pctBackground.InnerWidth();
  // The line a few rows below the top when it is not on the first page.
  const int top = hit.line <= h ? 1 : std::min(hit.line - 3, form.vscHelp.Max());
  const int end = hit.column + hit.length - 1;
  const int left = end <= w ? 1 : hit.length >= w ? hit.column : end - w + 1;
  form.vscHelp.SetValue(top);
  s.FindLine = Clamp16(hit.line);
  s.FindColumn = Clamp16(hit.column);
  s.FindLength = Clamp16(hit.length);
  HelpDrawTopic(Clamp16(top), Clamp16(left));
}

void HelpFindNext(bool backward) {
  const HelpState& s = State();
  if (s.FindHits.empty()) return HelpMessage(MsgTextNotFound(s.FindWords));
  const FindHit target = backward ? PreviousHit(s) : NextHit(s);
  HelpShowHit(target);
}

}  // namespace engine
