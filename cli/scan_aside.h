#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/topic_scanner.h"

namespace cli {

// What the scanner found, in the order it found it: a marker line (lines: those of the topic
// before it), a topic's name (flag: the file ended before it) or a line a check must see (flag:
// cut at the format's limit), the end of the file (lines: the line count Finish gave; flag:
// the file goes on past the largest position the format has, from line number on).
struct ScanEvent {
  enum class Kind : uint8_t { Marker, Name, Line, End };
  Kind kind;
  bool flag;
  uint32_t length;
  size_t at;       // of the text in its batch
  int64_t number;  // of the line, as LineNumber() gave it
  int64_t lines;
};

struct ScanBatch {
  std::vector<ScanEvent> events;
  std::string text;
  std::string_view Text(const ScanEvent& e) const {
    return std::string_view(text).substr(e.at, e.length);
  }
};

// Runs the viewer's scanner over a whole file on a thread of its own and hands what it finds to
// the calling thread a batch at a time, so that reading the file and checking what it holds go
// on at once. The events come in the order the scanner made them, whichever thread scans; a
// failure of the reading (a read error, the file changed) comes after the events before it.
// Where no second thread can be had, the file is scanned on the calling thread.
class ScanAside {
 public:
  // Taken for each marker line; false stops the scan there (the first marker is number 1).
  using MarkerLimit = std::function<bool(int64_t markers)>;
  using Take = std::function<void(const ScanBatch&)>;

  ScanAside() = default;
  ScanAside(const ScanAside&) = delete;
  ScanAside& operator=(const ScanAside&) = delete;
  ~ScanAside();

  // Scans the file open under fileNum from its position with a scanner that hands over lines
  // wider than notableLength, and gives take every batch of events, the last ending in End.
  void Run(int fileNum, size_t notableLength, MarkerLimit limit, const Take& take);

  // Whether the scan may run on a thread of its own (the default); returns the setting before.
  // Tests compare both ways.
  static bool UseThread(bool on);

 private:
  static constexpr size_t kBatches = 4, kBatchText = 64 * 1024, kBatchEvents = 2048;
  void Scan(int fileNum, size_t notableLength, const MarkerLimit& limit);
  ScanBatch& Fresh();
  void Hand(bool last);

  // Shared between the threads, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ScanBatch*> full_, free_;
  bool done_ = false, stop_ = false;
  std::exception_ptr error_;

  ScanBatch batches_[kBatches];
  ScanBatch* filling_ = nullptr;    // the scanning thread's
  const Take* takeHere_ = nullptr;  // set when the scan runs on the calling thread
  std::thread thread_;
};

}  // namespace cli
