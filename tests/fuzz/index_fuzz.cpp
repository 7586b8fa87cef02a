// libFuzzer target: any bytes as a help file, indexed by the topic scanner fed in blocks of
// sizes the input chooses, checked against the plain reading of the format (names, positions
// and line counts). Now and then the scan also hands over the lines a check needs, in steps of
// a width the input chooses: each must be a line of the file with its number, and every line
// that holds a byte a check looks at, starts with "." or may be too wide must be among them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/topic_scanner.h"
#include "tests/fuzz/plain_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the block size, the rest is the file.
  const size_t blockSize = 1 + data[0] % 64 * (data[0] & 0x80 ? 61 : 1);
  const bool forCheck = data[0] & 0x40;
  const int width = 16 << (size > 1 ? data[1] % 3 : 0);  // the file then starts after it
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1 + forCheck,
                               size - 1 - (forCheck && size > 1));

  plain::Index got;
  size_t names = 0;
  bool orderBroken = false;
  engine::TopicScanner scanner;
  scanner.onMarker = [&](int64_t lines) {
    orderBroken |= names != got.topics.size();
    (got.topics.empty() ? got.preamble : got.topics.back().lineCount) = lines;
    got.topics.push_back({});
    return true;
  };
  scanner.onName = [&](std::string&& name, int64_t nextPos) {
    if (names >= got.topics.size()) {
      orderBroken = true;
      return;
    }
    got.topics[names].name = std::move(name);
    got.topics[names++].filePos = nextPos;
  };
  std::vector<std::pair<int64_t, std::string>> handed;
  if (forCheck) {
    engine::UseScanWidth(width);
    scanner.onLine = [&](std::string_view line, bool) {
      handed.emplace_back(scanner.LineNumber(), std::string(line));
    };
  }
  for (size_t at = 0; at < bytes.size(); at += blockSize) {
    const size_t n = std::min(blockSize, bytes.size() - at);
    auto block = std::make_unique<char[]>(n);  // its own allocation: overreads are caught
    std::memcpy(block.get(), bytes.data() + at, n);
    if (!scanner.Feed({block.get(), n})) break;
  }
  const int64_t last = scanner.Finish();
  (got.topics.empty() ? got.preamble : got.topics.back().lineCount) = last;

  if (orderBroken || !(got == plain::ReadIndex(bytes))) std::abort();
  if (!forCheck) return 0;

  const std::vector<plain::Line> lines = plain::Lines(bytes);
  for (const auto& [number, text] : handed)
    if (number < 1 || number > static_cast<int64_t>(lines.size()) || lines[number - 1].text != text)
      std::abort();
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& text = lines[k].text;
    if (plain::IsMarker(text)) {
      ++k;  // its name line
      continue;
    }
    bool needed = !text.empty() && text[0] == '.';
    size_t tabs = 0;
    for (char c : text) {
      const auto b = static_cast<uint8_t>(c);
      tabs += c == '\t';
      needed = needed || (b < 32 && c != '\t') || b > 127;
    }
    needed = needed || text.size() + 3 * tabs > 78;
    const auto number = static_cast<int64_t>(k) + 1;
    if (needed && std::find_if(handed.begin(), handed.end(),
                               [&](const auto& h) { return h.first == number; }) == handed.end())
      std::abort();
  }
  return 0;
}
