#pragma once
#include <string>

namespace cli {

// What the program was asked to do.
enum class Mode { View, Help, Version, Find, Check, List, Print, Build };

// The command line, parsed. Arguments that are not options form the directory argument
// (tail), joined by single blanks as the viewer's command-line tail always is.
struct Options {
  Mode mode = Mode::View;
  std::string tail;       // the command-line tail: upper-cased, leading blanks removed
  std::string file;       // --file PATH, used as given ("" when not given)
  bool manual = false;    // --manual: the installed manual instead of DIR/Vantrel.HLP
  std::string topic;      // --topic NAME (View) or --print TOPIC
  std::string words;      // --find WORDS
  bool sorted = false;    // --list --sorted
  bool all = false;       // --print --all
  std::string source;     // --build SOURCE
  std::string outputDir;  // --build ... -o DIR/
  bool translit = false;  // --build ... --translit
};

// The usage text --help prints.
extern const char kUsage[];

// Parses argv. On bad usage returns false with a one-line reason in error.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);

}  // namespace cli
