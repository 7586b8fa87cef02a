#pragma once
#include <cstdint>
#include <string>

#include "engine/help_state.h"

namespace engine {

// The start-up sequence: colours, registration, the topic "Contents".
void HelpStartup(const std::string& commandTail);
// The command-line tail as the start-up sequence uses it: arguments joined by blanks,
// leading blanks removed, a..z turned into A..Z, cut at the first CR or NUL.
std::string CommandTail(int argc, const char* const* argv);

void HelpCloseWindow();
void LoadColorScheme(const std::string& commandTail);
void HelpRegister(const std::string& name, int16_t& Registered);
void HelpShowTopic(const std::string& name);
void HelpDrawTopic(const int16_t& top, const int16_t& left);
void HelpSearch();

int16_t LargerOf(const int16_t& a, const int16_t& b);
int16_t SmallerOf(const int16_t& a, const int16_t& b);

// Topic names compare equal without regard to case, by code page 850's capitals.
bool SameName(const std::string& a, const std::string& b);
// Tabs become blanks up to the next column that is a multiple of 4 (columns from 1).
std::string ExpandTabs(const std::string& line);

}  // namespace engine
