#pragma once
#include <string>

namespace engine {

// The command-line tail as the start-up sequence uses it: arguments joined by blanks,
// leading blanks removed, a..z turned into A..Z, cut at the first CR or NUL.
std::string CommandTail(int argc, const char* const* argv);

// The directory part of a path, up to and including its last "/" or "\" ("" when it has
// none): where the colour file beside a help file named by path is looked for.
std::string DirectoryPart(const std::string& path);

}  // namespace engine
