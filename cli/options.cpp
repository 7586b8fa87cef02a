/*
 * Parses argv into Options in two stages. First, a loop recognises each option, taking a value
 * either inline after "=" (long options only) or from the next argument, and sets aside everything
 * else as positional. Second, a set of checks refuses options that do not go with the chosen mode.
 * Parser holds the argument index i, which the loop and Value both move, so an option that takes
 * the next argument steps past it. The mode stays View unless one mode option is given. The
 * positional arguments end up joined by engine::CommandTail into o.tail.
 */
#include "cli/options.h"

#include <cstring>
#include <vector>

#include "engine/command_line.h"

namespace cli {

const char kUsage[] =
    "Usage: vantrel [OPTION]... [DIRECTORY/]\n"
    "\n"
    "Shows the topics of the help file Vantrel.HLP, with the colours of vantrel.ini,\n"
    "both looked for in DIRECTORY (which must end in \"/\" or \"\\\"; it is upper-cased\n"
    "and found without regard to case) or in the current directory.\n"
    "\n"
    "Keys: Up, Down, PgUp, PgDn, Ctrl+Home, Ctrl+End scroll; Tab, Shift+Tab select a\n"
    "cross-reference and Enter follows it; C Contents, S Search, B Back, T History,\n"
    "P Copy (or Alt with the underlined letter); / Find, F3 next, Shift+F3 previous;\n"
    "Esc or Alt+E exits.\n"
    "\n"
    "Viewer:\n"
    "  --topic NAME      show topic NAME after Contents\n"
    "  --file PATH       use PATH as the help file, and the colour file beside it\n"
    "  --manual          open Vantrel's own installed manual\n"
    "Without a terminal (output in UTF-8 on standard output):\n"
    "  --find WORDS      print every line that holds WORDS, as TOPIC:LINE:TEXT\n"
    "  --check           report errors and warnings in the help file\n"
    "  --list            print the topic names in file order (--sorted: as Search lists them)\n"
    "  --print TOPIC     print a topic's text (--all: every topic)\n"
    "  --build SOURCE    build Vantrel.HLP from a UTF-8 source (-o DIR/ for where;\n"
    "                    --translit spells characters outside code page 850 in ASCII)\n"
    "Other:\n"
    "  -h, --help        show this text\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 success (or found), 1 nothing found or errors reported,\n"
    "2 bad usage or unreadable file; 255 after an unexpected error in the viewer.\n";

namespace {

// Parse state for one ParseOptions call; o and error are the caller's outputs, and modeSet records
// that a mode option has been seen.
struct Parser {
  int argc;
  const char* const* argv;
  int i = 1;
  Options& o;
  std::string& error;
  std::vector<std::string> positional;
  bool modeSet = false;

  // A second, different mode fails, while repeating the same one ("--list --list") is accepted.
  bool SetMode(Mode m, const std::string& name) {
    if (modeSet && o.mode != m) {
      error = name + " cannot be combined with another mode";
      return false;
    }
    modeSet = true;
    o.mode = m;
    return true;
  }
  // The value of an option: after "=" in the same argument, or the next argument.
  bool Value(const std::string& name, const char* inline_, std::string& out) {
    if (inline_) {
      out = inline_;
      return true;
    }
    // With no argument left, e.g. "--topic" given last, the option has no value.
    if (i + 1 >= argc) {
      error = name + " needs a value";
      return false;
    }
    // Consuming the value here means the main loop's ++p.i then moves past it.
    out = argv[++i];
    return true;
  }
};

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
  // Reset first so nothing from an earlier parse survives.
  o = Options{};
  Parser p{argc, argv, 1, o, error, {}, false};
  bool optionsDone = false;
  for (; p.i < argc; ++p.i) {
    std::string arg = argv[p.i];
    // Positional: everything after "--", a lone "-", and any single-dash argument other than "-h"
    // and "-o" (so "-x" is not an unknown option but part of the directory argument).
    if (optionsDone || arg.size() < 2 || arg[0] != '-' ||
        (arg[1] != '-' && arg != "-h" && arg != "-o")) {
      p.positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsDone = true;
      continue;
    }
    std::string name = arg;
    const char* inlineValue = nullptr;
    // Only arguments starting with "--" are split at "=": "--topic=Intro" gives name "--topic" and
    // value "Intro", while "-o=DIR" stays whole and is reported as unknown. inlineValue points
    // into argv, not into arg, so it outlives this iteration.
    if (size_t eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq);
      inlineValue = argv[p.i] + eq + 1;
    }
    // Rejects a value on an option that takes none, e.g. "--manual=yes".
    auto flag = [&](bool& target) {
      if (inlineValue) {
        error = name + " takes no value";
        return false;
      }
      target = true;
      return true;
    };
    bool ok = true;
    if (name == "--help" || name == "-h") {
      // The mode options are flags too; dummy exists only so flag can refuse an inline value.
      bool dummy = false;
      ok = flag(dummy) && p.SetMode(Mode::Help, name);
    } else if (name == "--version") {
      bool dummy = false;
      ok = flag(dummy) && p.SetMode(Mode::Version, name);
    } else if (name == "--topic") {
      ok = p.Value(name, inlineValue, o.topic);
      // "--topic=" gives an empty value, which is refused here.
      if (ok && o.topic.empty()) error = "--topic needs a topic name", ok = false;
    } else if (name == "--file") {
      ok = p.Value(name, inlineValue, o.file);
      if (ok && o.file.empty()) error = "--file needs a path", ok = false;
    } else if (name == "--manual") {
      ok = flag(o.manual);
    } else if (name == "--find") {
      ok = p.SetMode(Mode::Find, name) && p.Value(name, inlineValue, o.words);
      if (ok && o.words.empty()) error = "--find needs the words to find", ok = false;
    } else if (name == "--check") {
      bool dummy = false;
      ok = flag(dummy) && p.SetMode(Mode::Check, name);
    } else if (name == "--list") {
      bool dummy = false;
      ok = flag(dummy) && p.SetMode(Mode::List, name);
    } else if (name == "--sorted") {
      ok = flag(o.sorted);
    } else if (name == "--all") {
      ok = flag(o.all);
    } else if (name == "--print") {
      ok = p.SetMode(Mode::Print, name);
      // "--print --all" prints every topic; otherwise the topic name follows.
      bool allNext = !inlineValue && p.i + 1 < argc && std::strcmp(argv[p.i + 1], "--all") == 0;
      if (ok && !o.all && !allNext) ok = p.Value(name, inlineValue, o.topic);
      // Skips the "--all" argument so it is not parsed again.
      if (ok && allNext) o.all = true, ++p.i;
    } else if (name == "--build") {
      ok = p.SetMode(Mode::Build, name);
      // "--build --translit SOURCE" as well as "--build SOURCE --translit".
      if (ok && !inlineValue && p.i + 1 < argc && std::strcmp(argv[p.i + 1], "--translit") == 0)
        o.translit = true, ++p.i;
      ok = ok && p.Value(name, inlineValue, o.source);
      if (ok && o.source.empty()) error = "--build needs a source file", ok = false;
      // Another option where the source belongs: a file of such a name is written ./-name.
      if (ok && !inlineValue && o.source.size() > 1 && o.source[0] == '-')
        error = "--build needs its source file after it, not " + o.source, ok = false;
    } else if (name == "-o" || name == "--output") {
      ok = p.Value(name, inlineValue, o.outputDir);
      if (ok && o.outputDir.empty()) error = name + " needs a directory", ok = false;
    } else if (name == "--translit") {
      ok = flag(o.translit);
    } else {
      error = "unknown option " + name;
      ok = false;
    }
    if (!ok) return false;
  }

  // Which options go with which mode.
  const Mode m = o.mode;
  auto refuse = [&](const char* what) {
    error = what;
    return false;
  };
  // Help and Version skip every check below and leave tail empty; any other options given with
  // them are ignored.
  if (m == Mode::Help || m == Mode::Version) return true;
  // --topic is allowed in View and Print modes, although the message names only the viewer.
  if (!o.topic.empty() && m != Mode::View && m != Mode::Print)
    return refuse("--topic only goes with the viewer");
  if (o.sorted && m != Mode::List) return refuse("--sorted only goes with --list");
  if (o.all && m != Mode::Print) return refuse("--all only goes with --print");
  // Reached by e.g. "--print X --all", where the topic was read before --all set the flag.
  if (m == Mode::Print && o.all && !o.topic.empty())
    return refuse("--print takes a topic name or --all, not both");
  if ((!o.outputDir.empty() || o.translit) && m != Mode::Build)
    return refuse("-o and --translit only go with --build");
  // Build takes no directory argument and no help file to read.
  if (m == Mode::Build && (o.manual || !o.file.empty() || !p.positional.empty()))
    return refuse("--build takes its source file and -o DIR/ only");
  if (o.manual && !o.file.empty()) return refuse("--manual and --file name two help files");
  if ((o.manual || !o.file.empty()) && !p.positional.empty())
    return refuse("a directory cannot go with --file or --manual");

  // The directory argument is the viewer's command-line tail, whatever the mode.
  std::vector<const char*> tailArgs{argv[0]};
  for (const std::string& a : p.positional) tailArgs.push_back(a.c_str());
  o.tail = engine::CommandTail(static_cast<int>(tailArgs.size()), tailArgs.data());
  return true;
}

}  // namespace cli
