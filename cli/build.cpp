/*
 * Builds a help file from a source text. The source is read whole, SourceBuild converts it, and
 * the result is written to a temporary file through forms::AtomicFile. That file is read back with
 * the same checker that --check uses, and it is committed as the target only when the source and
 * that check gave no errors. Diagnostics from both stages go to standard error at source lines and
 * columns, because CheckBuilt maps the built file's places back through the build. Exit status is
 * 1 for reported errors and 2 when reading, writing or memory fails.
 */
#include <cstdio>
#include <new>
#include <string>

#include "cli/cli.h"
#include "cli/help_check.h"
#include "cli/help_source.h"
#include "cli/source_build.h"
#include "engine/command_line.h"
#include "forms/files/file_services.h"
#include "forms/files/file_writer.h"

namespace cli {
namespace {

// The whole file at path, or false.
bool ReadSource(const std::string& path, std::string& bytes) {
  const int num = forms::FreeFile();
  if (!forms::OpenForInput(num, path)) return false;
  try {
    // The file length only sizes the reservation; the loop below ends at the first empty block.
    bytes.reserve(static_cast<size_t>(forms::FileLength(num)));
    for (std::string_view block = forms::ReadBlock(num); !block.empty();
         block = forms::ReadBlock(num))
      bytes.append(block);
  } catch (const forms::FileError&) {
    // The file is closed on the error path too, so the number from FreeFile is not left open.
    forms::Close(num);
    return false;
  }
  forms::Close(num);
  return true;
}

// Where the help file goes: DIR/Vantrel.HLP for -o DIR/, else beside the source.
std::string TargetPath(const Options& options) {
  std::string dir =
      options.outputDir.empty() ? engine::DirectoryPart(options.source) : options.outputDir;
  // Without -o and with no directory in the source path, the bare name is used.
  if (dir.empty()) return "Vantrel.HLP";
  dir = forms::ResolvePath(dir);
  // Adds the separator when it is missing, so "-o out" leads to ".../out/Vantrel.HLP" and not
  // ".../outVantrel.HLP".
  if (dir.back() != '/') dir += '/';
  return dir + "Vantrel.HLP";
}

// Checks the built file as --check does, with what it finds told at the source's lines.
bool CheckBuilt(const std::string& path, const SourceBuild& build, const std::string& shown,
                CheckSummary& summary) {
  const int num = forms::FreeFile();
  if (!forms::OpenForInput(num, path)) return false;
  CheckOutput output;
  output.warnUtf8 = false;  // the bytes came from UTF-8 text on purpose
  // For a line number in the built file, the checker is handed the matching source line.
  output.shownLine = [&](int64_t line) { return build.SourceLine(line); };
  output.report = [&](const Diagnostic& d) {
    Diagnostic mapped = d;
    // The line and column are rewritten to their place in the source before the diagnostic is
    // formatted with the source's path.
    std::tie(mapped.line, mapped.column) = build.SourcePlace(d.line, d.column);
    std::fprintf(stderr, "%s\n", FormatDiagnostic(shown, mapped).c_str());
  };
  try {
    summary = CheckHelpFile(num, output);
  } catch (const forms::FileError&) {
    forms::Close(num);
    return false;
  }
  forms::Close(num);
  return true;
}

}  // namespace

int RunBuild(const Options& options) {
  const std::string shown = ShownPath(options.source);
  std::string source;
  if (!ReadSource(options.source, source)) {
    std::fprintf(stderr, "vantrel: %s: cannot read the source\n", shown.c_str());
    return 2;
  }
  const std::string target = TargetPath(options);
  const std::string shownTarget = Printable(target);
  try {
    // SourceBuild prints its own diagnostics as it finds them, already at source positions.
    const SourceBuild build(source, options.translit, [&](const Diagnostic& d) {
      std::fprintf(stderr, "%s\n", FormatDiagnostic(shown, d).c_str());
    });
    if (build.Errors() == 0 && build.Topics() == 0) {
      std::fprintf(
          stderr, "%s\n",
          FormatDiagnostic(shown, {1, 1, Severity::Error, "no topic: a line '# Name' starts one"})
              .c_str());
      return 1;
    }
    if (build.Errors() > 0) {
      std::fprintf(stderr, "vantrel: %s: %s; %s not written\n", shown.c_str(),
                   CountOf(build.Errors(), "error").c_str(), shownTarget.c_str());
      return 1;
    }
    forms::AtomicFile file;
    std::string why;
    if (!file.Create(target, why) || !file.Write(build.Help(), why)) {
      std::fprintf(stderr, "vantrel: %s: cannot write: %s\n", shownTarget.c_str(),
                   Printable(why).c_str());
      return 2;
    }
    CheckSummary summary;
    // The temporary file is checked, so the bytes that will be committed are exactly the bytes
    // that passed the check.
    if (!CheckBuilt(file.TempPath(), build, shown, summary)) {
      std::fprintf(stderr, "vantrel: %s: cannot read back what was written\n", shownTarget.c_str());
      return 2;
    }
    if (summary.errors > 0) {
      std::fprintf(stderr, "vantrel: %s: %s, %s; %s not written\n", shown.c_str(),
                   CountOf(summary.errors, "error").c_str(),
                   CountOf(summary.warnings, "warning").c_str(), shownTarget.c_str());
      return 1;
    }
    // Commit is reached only when the source and the check both reported no error.
    if (!file.Commit(why)) {
      std::fprintf(stderr, "vantrel: %s: cannot write: %s\n", shownTarget.c_str(),
                   Printable(why).c_str());
      return 2;
    }
    // Warnings are reported but do not stop the file from being written.
    if (summary.warnings > 0)
      std::fprintf(stderr, "vantrel: %s: %s\n", shown.c_str(),
                   CountOf(summary.warnings, "warning").c_str());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vantrel: %s: not enough memory to build the help file\n", shown.c_str());
    return 2;
  }
  return 0;
}

}  // namespace cli
