#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The part of a terminal's terminfo entry the terminal layer reads: string capabilities by
// name (absent ones are missing), boolean capabilities that are set, and numbers.
struct Terminfo {
  std::string name;
  std::map<std::string, std::string> strings;
  std::set<std::string> flags;
  std::map<std::string, int> numbers;

  // The capability's text, or "" when the terminal lacks it.
  const std::string& Get(const std::string& capability) const;
  bool Has(const std::string& capability) const { return !Get(capability).empty(); }
  bool Flag(const std::string& capability) const { return flags.count(capability) != 0; }
  int Number(const std::string& capability, int fallback) const;
};

// The string, boolean and numeric capabilities the terminal layer uses, for a loader to fetch.
const std::vector<std::string>& TerminfoStringNames();
const std::vector<std::string>& TerminfoFlagNames();
const std::vector<std::string>& TerminfoNumberNames();

// A parameterised capability with its parameters filled in (terminfo's % language) and its
// padding ($<...>) left out. Malformed text gives a defined result, never a crash.
std::string ExpandCapability(std::string_view capability, int p1 = 0, int p2 = 0);

}  // namespace forms
