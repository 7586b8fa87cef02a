// libFuzzer target: any bytes as a help file, indexed by the topic scanner fed in blocks of
// sizes the input chooses, checked against the plain reading of the format (names, positions
// and line counts).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/topic_scanner.h"
#include "tests/fuzz/plain_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the block size, the rest is the file.
  const size_t blockSize = 1 + data[0] % 64 * (data[0] & 0x80 ? 61 : 1);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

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
  for (size_t at = 0; at < bytes.size(); at += blockSize) {
    const size_t n = std::min(blockSize, bytes.size() - at);
    auto block = std::make_unique<char[]>(n);  // its own allocation: overreads are caught
    std::memcpy(block.get(), bytes.data() + at, n);
    if (!scanner.Feed({block.get(), n})) break;
  }
  const int64_t last = scanner.Finish();
  (got.topics.empty() ? got.preamble : got.topics.back().lineCount) = last;

  if (orderBroken || !(got == plain::ReadIndex(bytes))) std::abort();
  return 0;
}
