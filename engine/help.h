#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/command_line.h"
#include "engine/help_state.h"
#include "engine/names.h"

namespace engine {

// The start-up sequence: colours, registration, the topic "Contents", with both files
// looked for under the command-line tail.
void HelpStartup(const std::string& commandTail);
// The same with the colour file looked for under colorDir and the help file named in full;
// then, when topic is not empty, that topic is shown after "Contents".
void HelpStartupWith(const std::string& colorDir, const std::string& helpFile,
                     const std::string& topic);

void HelpCloseWindow();
void LoadColorScheme(const std::string& commandTail);
void HelpRegister(const std::string& name, int16_t& Registered);
void HelpShowTopic(const std::string& name);
void HelpDrawTopic(const int16_t& top, const int16_t& left);
void HelpSearch();

// The Find dialog lists at most this many hits.
constexpr int kMaxListedHits = 1000;

// Searches the help file for words from its start. The first kMaxListedHits hits become
// FindHits: each is first handed to onHit, which may put the text of its list row in place of
// the line's. onBlock runs after each block of the file. Returns false when the file could
// not be searched (the user has been told why).
bool HelpFindText(const std::string& words, const std::function<void(FindHit&)>& onHit,
                  const std::function<void()>& onBlock);
// Shows the topic of a hit through HelpShowTopic, with the matching line in view and the match
// marked.
void HelpShowHit(const FindHit& hit);
// F3 and Shift+F3: the next or previous hit of the last search in file order, wrapping around.
void HelpFindNext(bool backward);

int16_t LargerOf(const int16_t& a, const int16_t& b);
int16_t SmallerOf(const int16_t& a, const int16_t& b);

}  // namespace engine
