/*
 * Builds the command-line tail and takes the directory part of a path.
 */
#include "engine/command_line.h"

namespace engine {

std::string CommandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  size_t start = tail.find_first_not_of(' ');
  tail = start == std::string::npos ? std::string() : tail.substr(start);
  // The two-character length is needed: a plain "\r\0" literal would end at the NUL, and only CR
  // would be searched for.
  size_t cut = tail.find_first_of(std::string("\r\0", 2));
  if (cut != std::string::npos) tail.resize(cut);
  for (char& c : tail)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return tail;
}

std::string DirectoryPart(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  // For "dir/help.hlp" the slash is at index 3, giving "dir/".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine
