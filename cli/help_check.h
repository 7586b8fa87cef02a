#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace cli {

enum class Severity { Error, Warning };

// One finding of a check: where it is in the help file (line and byte column from 1) and what
// it says (UTF-8).
struct Diagnostic {
  int64_t line = 0;
  int column = 0;
  Severity severity = Severity::Error;
  std::string text;
};

// What a check is told to do with its findings.
struct CheckOutput {
  // Receives each finding as it is made: those of single lines in file order, then those that
  // need the whole file (references, reachability, file-wide faults).
  std::function<void(const Diagnostic&)> report;
  // The number to show for a line of the help file named inside a text ("at line 12"); the
  // line itself when not set.
  std::function<int64_t(int64_t line)> shownLine;
  // Whether text that reads as UTF-8 is a finding (not for a file built from UTF-8 source).
  bool warnUtf8 = true;
};

struct CheckSummary {
  int topics = 0;
  int64_t errors = 0;
  int64_t warnings = 0;
};

// Reads the help file open under fileNum from its current position as the viewer does (the
// same scanner, line rule, limits and name folding) and reports its faults. The file is read on
// a second thread while what it holds is checked on this one; findings come on this one. Throws
// forms::FileError on a read error or when another program changed the file while it was read,
// and std::bad_alloc when memory runs out.
CheckSummary CheckHelpFile(int fileNum, const CheckOutput& output);

// "FILE:LINE:COLUMN: error|warning: text", the form compilers use.
std::string FormatDiagnostic(const std::string& file, const Diagnostic& d);

// "1 error", "3 warnings": a count of findings for the summary line.
std::string CountOf(int64_t n, const char* what);

}  // namespace cli
