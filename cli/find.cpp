/*
 * Runs --find: searches the indexed help file for the words and writes each hit to standard output
 * in UTF-8 as "topic:line:text". Output is gathered into blocks of about 64 KiB before it is
 * written. Exit status is 0 with hits, 1 with none or with words that cannot be converted, and 2
 * when opening, reading, memory or output fails.
 */
#include <cstdio>
#include <new>
#include <string>

#include "cli/cli.h"
#include "cli/help_source.h"
#include "engine/find_text.h"
#include "forms/core/code_page.h"
#include "forms/files/file_services.h"

namespace cli {
namespace {

// Output goes out in blocks of about this size.
constexpr size_t kOutputBlock = size_t{1} << 16;

// The buffer is cleared even when the write falls short; the result says whether every byte went
// out.
bool Flush(std::string& out) {
  const bool ok = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
  out.clear();
  return ok;
}

}  // namespace

int RunFind(const Options& options) {
  IndexedHelp help;
  if (!help.Open(options)) return 2;
  const std::string shown = Printable(help.Path());
  if (help.Report().cappedTopics)
    std::fprintf(stderr, "vantrel: %s: more than 32767 topics; only the first 32767 are searched\n",
                 shown.c_str());
  std::string words;
  // The words are converted to the help file's character set before the search.
  if (!CodePageText(options.words, words)) {
    std::fprintf(stderr,
                 "vantrel: --find: the words hold a character that help files cannot hold\n");
    return 1;
  }
  engine::TextFinder finder(help.FileNum(), help.Index(), help.Names(), words);
  finder.Start();
  std::string out;
  out.reserve(kOutputBlock + 4096);
  long hits = 0;
  bool written = true;
  try {
    finder.Run([&](engine::FindHit& hit) {
      ++hits;
      out += forms::ToUtf8(help.Names()[static_cast<size_t>(hit.topic)]);
      out += ':';
      out += std::to_string(hit.line);
      out += ':';
      out += forms::ToUtf8(hit.text);
      out += '\n';
      // Once any flush fails, written stays false, and that value becomes the callback's result to
      // Run.
      if (out.size() >= kOutputBlock) written = Flush(out) && written;
      return written;
    });
  } catch (const forms::FileError&) {
    // Hits gathered before the failure are still written out.
    Flush(out);
    std::fprintf(stderr, "vantrel: %s: cannot read the help file\n", shown.c_str());
    return 2;
  } catch (const std::bad_alloc&) {
    Flush(out);
    std::fprintf(stderr, "vantrel: %s: not enough memory to search the help file\n", shown.c_str());
    return 2;
  }
  written = Flush(out) && written;
  // The final fflush catches write errors that stdio held back until now.
  if (!written || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "vantrel: cannot write the hits to standard output\n");
    return 2;
  }
  return hits > 0 ? 0 : 1;
}

}  // namespace cli
