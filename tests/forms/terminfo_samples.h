#pragma once
#include <string>
#include <vector>

#include "forms/terminal/terminfo.h"

namespace testing_support {

// A real terminfo entry, as the terminal layer reads it.
struct Sample {
  forms::Terminfo entry;
};

// tmux-256color, xterm-256color, xterm, screen-256color, linux, vt100, vt220 and ansi.
const std::vector<Sample>& TerminfoSamples();
// The sample of that name (an empty entry when there is none).
const forms::Terminfo& SampleTerminfo(const std::string& name);

}  // namespace testing_support
