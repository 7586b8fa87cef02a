// Writes a large help file for the benchmarks.
//
//   gen_help <output-file> <size-MB> <topics>
//
// The file holds <topics> topics in all: "Contents" first, then "Topic 00001",
// "Topic 00002", ... (five digits, more when the count needs them). Contents refers
// to up to 200 topics spread over the file, the last one included. Each numbered
// topic has about 50 body lines of 20 to 78 columns with CR LF ends; some lines
// start with or hold a tab, some hold a cross-reference (byte 17, an existing topic
// name, byte 16) to a random topic. Line lengths are chosen so that the file comes
// to about <size-MB> million bytes. The output depends on the arguments only (fixed
// seed). The name of the last topic is printed on standard output; a summary goes
// to standard error.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// splitmix64: small, fast and the same on every platform.
class Rng final {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1.
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }

 private:
  std::uint64_t state_;
};

constexpr std::array<std::string_view, 48> kWords = {
    "the",     "topic",   "help",    "file",      "window",    "line",   "text",   "index",
    "press",   "select",  "button",  "scroll",    "page",      "view",   "screen", "colour",
    "search",  "history", "back",    "copy",      "name",      "marker", "column", "key",
    "a",       "of",      "to",      "and",       "in",        "is",     "with",   "from",
    "reading", "shown",   "follows", "reference", "clipboard", "dialog", "list",   "entry",
    "printer", "setting", "value",   "table",     "example",   "note",   "order",  "after"};

constexpr int kMinLine = 20;  // content bytes of a body line, without CR LF
constexpr int kMaxLine = 78;
constexpr int kTabMax = 73;  // lines with tabs stay within 78 columns once expanded
constexpr int kLinesPerTopic = 50;
constexpr int kContentsRefs = 200;

// Buffered writer: appends to a string and writes it out in large blocks.
class Writer final {
 public:
  explicit Writer(std::FILE* file) : file_(file) { buffer_.reserve(kBlock + 4096); }
  void Add(std::string_view text) {
    buffer_.append(text);
    written_ += text.size();
    if (buffer_.size() >= kBlock) Flush();
  }
  void Add(char c) { Add(std::string_view(&c, 1)); }
  void EndLine() { Add("\r\n"); }
  bool Flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
      failed_ = true;
    buffer_.clear();
    return !failed_;
  }
  std::uint64_t Written() const { return written_; }
  bool Failed() const { return failed_; }

 private:
  static constexpr std::size_t kBlock = 8u << 20;
  std::FILE* file_;
  std::string buffer_;
  std::uint64_t written_ = 0;
  bool failed_ = false;
};

std::string TopicName(long number, int digits) {
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return "Topic " + text;
}

// Appends words (and at most one tab, if allowed) to line until it is exactly length bytes.
void FillWords(std::string& line, std::size_t length, Rng& rng, bool allowTab) {
  bool tabDone = !allowTab;
  while (line.size() < length) {
    if (!line.empty() && line.back() != ' ' && line.back() != '\t') {
      if (!tabDone && rng.Below(6) == 0) {
        line += '\t';
        tabDone = true;
      } else {
        line += ' ';
      }
      continue;
    }
    line += kWords[rng.Below(kWords.size())];
  }
  line.resize(length);
  if (line.back() == ' ' || line.back() == '\t') line.back() = '.';
}

long ParseNumber(const char* text, const char* what) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1) {
    std::fprintf(stderr, "gen_help: %s must be a whole number of at least 1: %s\n", what, text);
    std::exit(2);
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gen_help <output-file> <size-MB> <topics>\n");
    return 2;
  }
  const long sizeMb = ParseNumber(argv[2], "size-MB");
  const long topics = ParseNumber(argv[3], "topics");
  const long numbered = topics - 1;  // topics after Contents
  int digits = 5;
  for (long limit = 100000; numbered >= limit; limit *= 10) ++digits;

  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "gen_help: cannot write %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  Writer out(file);
  Rng rng(0x56414E5452454CULL ^ (static_cast<std::uint64_t>(sizeMb) << 32) ^
          static_cast<std::uint64_t>(topics));
  const double target = static_cast<double>(sizeMb) * 1e6;
  std::uint64_t lines = 0;
  std::string line;

  out.Add("Benchmark help file written by gen_help; this preamble is never shown.");
  out.EndLine();

  // Contents: a few lines of text, then references to topics spread over the file.
  out.Add(".TOPIC:\r\nContents\r\n");
  out.Add("  Benchmark help file. The cross-references below lead to topics");
  out.EndLine();
  out.Add("  spread over the whole file, the last one included.");
  out.EndLine();
  out.EndLine();
  lines += 3;
  const long refs = std::min<long>(numbered, kContentsRefs);
  line.clear();
  for (long r = 0; r < refs; ++r) {
    // Evenly spaced numbers 1..numbered; the last reference is the last topic.
    long number = refs == 1 ? numbered : 1 + (numbered - 1) * r / (refs - 1);
    std::string entry = "\x11" + TopicName(number, digits) + "\x10";
    if (line.size() + 2 + entry.size() > kMaxLine) {
      out.Add(line);
      out.EndLine();
      ++lines;
      line.clear();
    }
    line += "  ";
    line += entry;
  }
  if (!line.empty() || numbered == 0) {
    out.Add(line.empty() ? std::string("  This file holds no other topic.") : line);
    out.EndLine();
    ++lines;
  }

  std::string last = "Contents";
  for (long number = 1; number <= numbered; ++number) {
    const std::string name = TopicName(number, digits);
    out.Add(".TOPIC:\r\n");
    out.Add(name);
    out.EndLine();

    // Spread what is left of the target over the topics still to come.
    const long remaining = numbered - number + 1;
    double body = (target - static_cast<double>(out.Written())) / static_cast<double>(remaining);
    int count = kLinesPerTopic;
    double mean = body / count - 2;
    if (mean > kMaxLine - 4) {
      count = static_cast<int>(body / (kMaxLine - 4 + 2)) + 1;
      mean = body / count - 2;
    } else if (mean < kMinLine + 4) {
      count = std::max(1, static_cast<int>(body / (kMinLine + 4 + 2)));
      mean = body / count - 2;
    }
    mean = std::clamp(mean, double(kMinLine), double(kMaxLine));
    // Lengths uniform over a range centred on the mean, inside kMinLine..kMaxLine.
    const int spread = static_cast<int>(std::min(mean - kMinLine, kMaxLine - mean));
    const int low = static_cast<int>(mean + 0.5) - spread;
    const int width = 2 * spread + 1;

    for (int i = 0; i < count; ++i) {
      int length = low + static_cast<int>(rng.Below(width));
      const std::uint32_t kind = rng.Below(100);
      line.clear();
      if (kind < 12 && numbered > 0) {
        // A cross-reference to a random topic (Contents now and then).
        long pick = 1 + static_cast<long>(rng.Below(static_cast<std::uint32_t>(numbered)));
        std::string ref = rng.Below(50) == 0 ? "Contents" : TopicName(pick, digits);
        line = rng.Below(2) ? "See " : "  Also read ";
        line += '\x11';
        line += ref;
        line += '\x10';
        if (static_cast<int>(line.size()) + 2 > length) length = static_cast<int>(line.size()) + 2;
        line += ' ';
        FillWords(line, static_cast<std::size_t>(std::min(length, kMaxLine)), rng, false);
      } else if (kind < 22) {
        // A line that starts with a tab, sometimes with a second one inside.
        line = "\t";
        FillWords(line, static_cast<std::size_t>(std::min(length, kTabMax)), rng, true);
      } else {
        FillWords(line, static_cast<std::size_t>(length), rng, false);
      }
      out.Add(line);
      out.EndLine();
      ++lines;
    }
    last = name;
  }

  const bool ok = out.Flush() && std::fclose(file) == 0;
  if (!ok) {
    std::fprintf(stderr, "gen_help: writing %s failed\n", argv[1]);
    return 1;
  }
  std::fprintf(stderr, "gen_help: %s: %llu bytes, %ld topics, %llu body lines\n", argv[1],
               static_cast<unsigned long long>(out.Written()), topics,
               static_cast<unsigned long long>(lines));
  std::printf("%s\n", last.c_str());
  return 0;
}
