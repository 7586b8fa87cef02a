#pragma once
#include <cstdint>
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

int16_t LargerOf(const int16_t& a, const int16_t& b);
int16_t SmallerOf(const int16_t& a, const int16_t& b);

}  // namespace engine
