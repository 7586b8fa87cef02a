/*
 * Indexes a help file in one read by feeding its blocks to a TopicScanner. Each marker closes the
 * current topic's line count and opens the next entry, and each name fills that entry's name and
 * body position. The resulting parallel vectors serve name lookup, listing and reading one topic's
 * lines; entry 0 holds the lines before the first topic.
 */
#include "engine/help_index.h"

#include "engine/names.h"
#include "engine/topic_scanner.h"
#include "forms/files/file_services.h"

namespace engine {
namespace {

constexpr int kGrowth = 50;

}  // namespace

IndexReport BuildIndex(int fileNum, std::vector<TopicEntry>& index,
                       std::vector<std::string>& names) {
  IndexReport report;
  int capacity = kGrowth;
  index.assign(capacity + 1, TopicEntry{});
  names.assign(capacity + 1, std::string());
  int& k = report.topics;
  auto lineCount = [&](int64_t lines) {
    if (lines > kMaxTopicLines && k > 0) report.cutTopics = true;  // entry 0 is never shown
    return Clamp16(lines);
  };
  TopicScanner scanner;
  // Runs at each marker: the lines counted so far belong to topic k, so they are stored before k
  // moves on; returning false at kMaxTopics stops the feed.
  scanner.onMarker = [&](int64_t lines) {
    index[k].LineCount = lineCount(lines);
    if (k == kMaxTopics) {
      report.cappedTopics = true;
      return false;
    }
    // Entries run 0..capacity, so the 51st marker grows both vectors from 51 to 101 entries.
    if (++k > capacity) {
      capacity += kGrowth;
      index.resize(capacity + 1);
      names.resize(capacity + 1);
    }
    return true;
  };
  scanner.onName = [&](std::string&& name, int64_t nextPos) {
    names[k] = std::move(name);
    index[k].FilePos = static_cast<int32_t>(nextPos);
  };
  for (;;) {
    std::string_view block = forms::ReadBlock(fileNum);
    if (block.empty() || !scanner.Feed(block)) break;
  }
  int64_t last = scanner.Finish();
  // The lines after the last marker belong to topic k; when capped, onMarker has already stored
  // them.
  if (!report.cappedTopics) index[k].LineCount = lineCount(last);
  index.resize(k + 1);
  names.resize(k + 1);
  index.shrink_to_fit();
  names.shrink_to_fit();
  return report;
}

// Starts at 1 so the preamble entry never matches; of two same-named topics, the earlier wins.
int FindTopic(const std::vector<std::string>& names, std::string_view name) {
  for (size_t i = 1; i < names.size(); ++i)
    if (SameName(name, names[i])) return static_cast<int>(i);
  return 0;
}

std::vector<std::string> ReadTopicLines(int fileNum, const TopicEntry& entry, bool& cutLine) {
  int count = entry.LineCount > 0 ? entry.LineCount : 1;
  std::vector<std::string> lines(static_cast<size_t>(count) + 1);
  if (entry.LineCount <= 0) return lines;
  forms::Seek(fileNum, entry.FilePos);
  std::string raw;
  for (int j = 1; j <= count; ++j) {
    bool cut = false;
    if (!forms::LineInput(fileNum, raw, &cut)) throw forms::FileError("the help file ended early");
    // Only ever set here, never cleared, so the caller starts it false.
    cutLine = cutLine || cut;
    lines[j] = ExpandTabs(raw);
  }
  return lines;
}

std::vector<int> ListedTopics(const std::vector<std::string>& names) {
  std::vector<int> listed;
  for (size_t k = 1; k < names.size(); ++k)
    if (!names[k].empty()) listed.push_back(static_cast<int>(k));
  return listed;
}

size_t TopicTextSize(const std::vector<std::string>& lines) {
  size_t size = 0;
  // One byte per line for its CR: lines "ab" and "" give 3 + 1 = 4.
  for (size_t i = 1; i < lines.size(); ++i) size += lines[i].size() + 1;
  return size;
}

std::string TopicText(const std::vector<std::string>& lines) {
  std::string text;
  text.reserve(TopicTextSize(lines));
  for (size_t i = 1; i < lines.size(); ++i) text.append(lines[i]).push_back('\r');
  return text;
}

}  // namespace engine
