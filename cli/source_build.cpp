/*
 * Turns a UTF-8 source into help-file text in help_. A line "# Name" becomes a ".TOPIC:" marker
 * line followed by the name line, each other line is converted as body text, and every output line
 * ends in CR LF. Conversion maps code points to code page 850 bytes (optionally to ASCII
 * spellings), turns "[[...]]" into kLinkStart/kLinkEnd, and handles the escapes "\#" and "\[[",
 * reporting each fault through report_. topics_ records where each topic starts in both texts, so
 * SourceLine and SourcePlace can map a help-file line and column back to the source by converting
 * the line again with a column map.
 */
#include "cli/source_build.h"

#include <algorithm>
#include <array>

#include "cli/help_source.h"
#include "cli/translit.h"
#include "engine/links.h"
#include "engine/topic_scanner.h"
#include "forms/core/code_page.h"

namespace cli {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string CodePoint(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// Characters that would turn the text of a message around or hide in it.
bool Invisible(char32_t cp) {
  return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF || cp == 0x061C;
}

// The bytes that a source line copies as they are: printable ASCII other than the two that
// may begin a cross-reference or an escape, and the tab.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x7F; ++c) t[c] = c != '[' && c != '\\';
  t['\t'] = true;
  return t;
}();

bool Plain(char c) {
  return kPlain[static_cast<uint8_t>(c)];
}

}  // namespace

SourceBuild::SourceBuild(std::string_view source, bool translit,
                         const std::function<void(const Diagnostic&)>& report)
    : source_(source), translit_(translit), report_(report) {
  // A leading UTF-8 byte order mark is dropped and not counted as text.
  if (source_.substr(0, kBom.size()) == kBom) source_.remove_prefix(kBom.size());
  // Room for the source plus an eighth, for the added CR and marker lines.
  help_.reserve(source_.size() + source_.size() / 8);
  // A line ends at LF, CR LF or a lone CR.
  for (size_t at = 0; at < source_.size();) {
    lineStarts_.push_back(at);
    // (find_first_of would look each byte up in the set: far slower than two memchr.)
    size_t end = source_.find('\n', at);
    // CR is looked for only before the LF: in "a\rb\n" the LF is at 3 and the CR at 1, so the
    // first line ends at 1 and the next starts at 2.
    const size_t cr = source_.substr(0, end).find('\r', at);
    if (cr != std::string_view::npos) end = cr;
    // A last line with no line end; it is still in lineStarts_.
    if (end == std::string_view::npos) break;
    // CR LF counts as one line end, so the next line starts after both bytes.
    at = end + 1 + (source_[end] == '\r' && end + 1 < source_.size() && source_[end + 1] == '\n');
  }
  const int64_t lines = static_cast<int64_t>(lineStarts_.size());
  // End sentinel, so Line(n) can always read lineStarts_[n] as the next start.
  lineStarts_.push_back(source_.size());
  int64_t helpLine = 0;
  for (int64_t n = 1; n <= lines; ++n) {
    const std::string_view line = Line(n);
    if (line.substr(0, 2) == "# ") {
      // helpLine counts the lines written so far, so helpLine + 1 is the 1-based help-file line of
      // ".TOPIC:".
      topics_.push_back({n, helpLine + 1});
      help_ += ".TOPIC:\r\n";
      // The name uses base 2 so reported columns point into the source line, and body false so no
      // links or escapes are taken in a name.
      ConvertText(line.substr(2), n, 2, false, help_, nullptr);
      help_ += "\r\n";
      helpLine += 2;
      continue;
    }
    const size_t from = help_.size();
    ConvertText(line, n, 0, true, help_, nullptr);
    // A body line whose converted text is itself a marker line would start a topic in the help
    // file.
    if (help_.size() > from && help_[from] == '.' &&
        engine::IsMarkerLine(std::string_view(help_).substr(from)))
      Report(n, 0,
             "this line would open a topic in the help file: a topic starts with a line "
             "'# Name' (indent the line to show it as text)");
    help_ += "\r\n";
    ++helpLine;
  }
}

std::string_view SourceBuild::Line(int64_t lineNo) const {
  const size_t start = lineStarts_[lineNo - 1], next = lineStarts_[lineNo];
  std::string_view line = source_.substr(start, next - start);
  // LF and then CR are stripped, covering LF, CR LF and lone CR ends.
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

void SourceBuild::Report(int64_t line, size_t index, std::string text) const {
  ++errors_;
  if (report_)
    report_(Diagnostic{line, static_cast<int>(index) + 1, Severity::Error, std::move(text)});
}

void SourceBuild::ConvertText(std::string_view line, int64_t lineNo, size_t base, bool body,
                              std::string& out, std::vector<uint32_t>* columns) const {
  auto put = [&](std::string_view bytes, size_t index) {
    out.append(bytes);
    // columns gets one entry per output byte: the source index it came from, offset by base.
    if (columns) columns->insert(columns->end(), bytes.size(), static_cast<uint32_t>(base + index));
  };
  const bool quiet = columns != nullptr;  // mapping columns back: the faults are known
  size_t i = 0;
  // A body line starting "\#" writes a literal "#", so it is text and not a topic line.
  if (body && line.substr(0, 2) == "\\#") {
    put("#", 1);
    i = 2;
  }
  while (i < line.size()) {
    size_t run = i;
    while (run < line.size() && Plain(line[run])) ++run;
    if (run > i) {
      if (columns) {
        for (size_t k = i; k < run; ++k) put(line.substr(k, 1), k);
      } else {
        out.append(line.substr(i, run - i));
      }
      i = run;
      continue;
    }
    // "\[[" writes a literal "[[" rather than opening a cross-reference.
    if (body && line.substr(i, 3) == "\\[[") {
      put("[", i + 1);
      put("[", i + 2);
      i += 3;
    } else if (body && line.substr(i, 2) == "[[") {
      size_t close = line.find("]]", i + 2);
      // In "[[a [[b]]" the first "[[" is reported and copied as it is, and the second then becomes
      // a link.
      if (close != std::string_view::npos &&
          line.substr(i + 2, close - i - 2).find("[[") != line.npos)
        close = std::string_view::npos;  // this one is not closed before the next one opens
      if (close == std::string_view::npos) {
        if (!quiet) Report(lineNo, base + i, "'[[' without ']]' after it on its line");
        put("[[", i);
        i += 2;
        continue;
      }
      if (close == i + 2 && !quiet) Report(lineNo, base + i, "empty cross-reference '[[]]'");
      put(std::string_view(&engine::kLinkStart, 1), i);
      // The link text is converted with body false: no nested links or escapes, and '[' and '\' go
      // one at a time to ConvertChar.
      ConvertText(line.substr(i + 2, close - i - 2), lineNo, base + i + 2, false, out, columns);
      put(std::string_view(&engine::kLinkEnd, 1), close);
      i = close + 2;
    } else {
      const size_t at = i;
      std::string bytes;
      ConvertChar(line, i, lineNo, base, bytes, quiet);
      put(bytes, at);
    }
  }
}

bool SourceBuild::ConvertChar(std::string_view line, size_t& i, int64_t lineNo, size_t base,
                              std::string& out, bool quiet) const {
  const size_t at = i;
  char32_t cp = 0;
  if (!forms::NextUtf8(line, i, cp)) {
    char text[80];
    std::snprintf(text, sizeof text, "invalid UTF-8 (byte 0x%02X): the source must be UTF-8",
                  static_cast<unsigned>(static_cast<uint8_t>(line[at])));
    if (!quiet) Report(lineNo, base + at, text);
    return false;
  }
  // C0 and C1 control characters are refused; the tab never gets here because it is Plain.
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
    if (!quiet)
      Report(lineNo, base + at,
             "control character " + CodePoint(cp) + " cannot be written in a help file");
    return false;
  }
  // The only ASCII bytes that reach this point are '[' and '\', since controls were refused above.
  if (cp < 0x80) {  // "[" or "\" outside a cross-reference or an escape
    out += static_cast<char>(cp);
    return true;
  }
  if (const int byte = GlyphByteCached(cp); byte >= 0) {
    out += static_cast<char>(byte);
    return true;
  }
  if (translit_) {
    if (auto spelling = AsciiSpelling(cp)) {
      out.append(*spelling);
      return true;
    }
  }
  if (quiet) return false;
  std::string text;
  // An invisible character is named by code point alone, so the message does not carry it.
  if (Invisible(cp)) {
    text = CodePoint(cp);
  } else {
    text += '\'';
    text += Printable(line.substr(at, i - at));
    text += "' (" + CodePoint(cp) + ")";
  }
  text += " not in code page 850";
  if (translit_) text += ", and it has no ASCII spelling";
  Report(lineNo, base + at, std::move(text));
  return false;
}

int SourceBuild::GlyphByteCached(char32_t cp) const {
  if (cp >= 0x10000) return forms::GlyphByte(cp);
  // The table for the Basic Multilingual Plane is allocated on first use, with -2 meaning not yet
  // looked up; GlyphByte's negative result is cached too. Code points above it are looked up every
  // time.
  if (bmp_.empty()) bmp_.assign(0x10000, -2);
  int16_t& byte = bmp_[cp];
  if (byte == -2) byte = static_cast<int16_t>(forms::GlyphByte(cp));
  return byte;
}

const SourceBuild::Topic* SourceBuild::TopicOf(int64_t helpLine) const {
  // The last topic whose marker line is at or before helpLine; null before the first topic.
  auto it = std::upper_bound(topics_.begin(), topics_.end(), helpLine,
                             [](int64_t h, const Topic& t) { return h < t.helpLine; });
  return it == topics_.begin() ? nullptr : &*(it - 1);
}

int64_t SourceBuild::SourceLine(int64_t helpLine) const {
  const Topic* t = TopicOf(helpLine);
  // Before the first topic, help lines and source lines match one for one.
  if (!t) return helpLine;
  if (helpLine <= t->helpLine + 1) return t->sourceLine;
  return t->sourceLine + (helpLine - t->helpLine - 1);
}

std::pair<int64_t, int> SourceBuild::SourcePlace(int64_t helpLine, int helpColumn) const {
  const int64_t lineNo = SourceLine(helpLine);
  const Topic* t = TopicOf(helpLine);
  // Outside the source, or on the marker line, only the line is known, so the column is 1.
  if (lineNo < 1 || lineNo >= static_cast<int64_t>(lineStarts_.size()) ||
      (t && helpLine == t->helpLine))
    return {lineNo, 1};
  const bool name = t && helpLine == t->helpLine + 1;
  const std::string_view line = Line(lineNo);
  std::string out;
  std::vector<uint32_t> columns;
  if (name)
    ConvertText(line.substr(2), lineNo, 2, false, out, &columns);
  else
    ConvertText(line, lineNo, 0, true, out, &columns);
  // helpColumn is 1-based and clamped to at least 1; past the mapped bytes it gives the column
  // just after the end of the source line.
  const size_t k = static_cast<size_t>(std::max(helpColumn, 1)) - 1;
  return {lineNo, k < columns.size() ? static_cast<int>(columns[k]) + 1
                                     : static_cast<int>(line.size()) + 1};
}

}  // namespace cli
