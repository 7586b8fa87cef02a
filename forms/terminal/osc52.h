#pragma once
#include <string>
#include <string_view>

namespace forms {

// The most UTF-8 bytes an OSC 52 sequence carries: tmux took about 900 KB of base64 and
// silently dropped 1 MB, so stay well below.
constexpr size_t kMaxOsc52Text = 525 * 1024;

// Standard base64 with padding.
std::string Base64(std::string_view bytes);

// The OSC 52 sequence that puts utf8 on the terminal's clipboard, or "" when the text is
// too long for terminals to accept (they drop oversized sequences silently anyway).
std::string Osc52Sequence(std::string_view utf8);

}  // namespace forms
