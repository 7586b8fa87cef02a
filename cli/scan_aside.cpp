/*
 * Runs engine::TopicScanner over an open file and records its marker, name, line and end events
 * into fixed-size batches handed to a take callback. With a thread, the scanner fills batches from
 * a pool of kBatches: one starts out filling and the rest wait in free_. Filled batches go to
 * full_, and Run takes them on the calling thread and returns them to free_, all under mutex_ with
 * one condition variable. Without a thread, Hand calls take directly and batches_[0] is reused
 * each time. A failure on the scanning thread is kept in error_ and rethrown by Run only after
 * every full batch has been taken.
 */
#include "cli/scan_aside.h"

#include <atomic>
#include <system_error>
#include <utility>

#include "forms/files/file_services.h"

namespace cli {
namespace {

// Process-wide; each Run reads it once when it starts.
std::atomic<bool> useThread{true};

// Thrown on the scanning thread when the taker has gone: ends the scan quietly.
struct Stopped {};

}  // namespace

bool ScanAside::UseThread(bool on) {
  return useThread.exchange(on);
}

// Setting stop_ wakes a scanner waiting in Fresh for a free batch, which then throws Stopped and
// exits, so join does not hang when Run left early because take threw.
ScanAside::~ScanAside() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

// A batch for the scanning thread to fill, once the taker has done with one.
ScanBatch& ScanAside::Fresh() {
  ScanBatch* batch = &batches_[0];
  // On the calling thread, take has already returned, so batch 0 can be refilled at once.
  if (takeHere_ == nullptr) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty() || stop_; });
    if (stop_) throw Stopped{};
    batch = free_.front();
    free_.pop_front();
  }
  batch->events.clear();
  batch->text.clear();
  return *batch;
}

// The batch being filled is handed to the taker.
void ScanAside::Hand(bool last) {
  if (takeHere_ != nullptr) {
    (*takeHere_)(*filling_);
  } else {
    {
      std::lock_guard lock(mutex_);
      full_.push_back(filling_);
    }
    changed_.notify_all();
  }
  if (!last) filling_ = &Fresh();
}

void ScanAside::Scan(int fileNum, size_t notableLength, const MarkerLimit& limit) {
  engine::TopicScanner scanner;
  int64_t markers = 0;
  const auto add = [&](ScanEvent::Kind kind, bool flag, std::string_view text, int64_t lines,
                       int64_t number) {
    // A batch is handed over before an event would take it past kBatchEvents events or kBatchText
    // bytes of text; a single text longer than kBatchText still goes, alone, into the fresh batch.
    if (filling_->events.size() == kBatchEvents || filling_->text.size() + text.size() > kBatchText)
      Hand(false);
    ScanBatch& b = *filling_;
    b.events.push_back(
        ScanEvent{kind, flag, static_cast<uint32_t>(text.size()), b.text.size(), number, lines});
    b.text += text;
  };
  scanner.onMarker = [&](int64_t lines) {
    add(ScanEvent::Kind::Marker, false, {}, lines, scanner.LineNumber());
    // limit sees the running count, 1 for the first marker, and false from it ends Feed.
    return limit(++markers);
  };
  scanner.onName = [&](std::string&& name, int64_t) {
    add(ScanEvent::Kind::Name, scanner.NameMissing(), name, 0, scanner.LineNumber());
  };
  scanner.onLine = [&](std::string_view line, bool cut) {
    add(ScanEvent::Kind::Line, cut, line, 0, scanner.LineNumber());
  };
  scanner.notableLength = notableLength;
  bool ranOut = false;  // of bytes, rather than stopped by the scanner
  for (;;) {
    const std::string_view block = forms::ViewBlock(fileNum);
    // An empty block marks the end of the bytes; a false from Feed instead means the scanner
    // stopped.
    if (block.empty()) ranOut = true;
    if (block.empty() || !scanner.Feed(block)) break;
  }
  if (forms::FileChanged(fileNum))
    throw forms::FileError("The help file changed while it was read.");
  // Cut only when the bytes ran out while the file is longer than the largest position the format
  // has.
  const bool cut = ranOut && forms::FileLength(fileNum) > forms::kMaxFilePos;
  const int64_t lineEnds = scanner.LinesEnded();  // before Finish counts a last line without CR
  const int64_t last = scanner.Finish();
  add(ScanEvent::Kind::End, cut, {}, last, lineEnds + 1);
  Hand(true);
}

void ScanAside::Run(int fileNum, size_t notableLength, MarkerLimit limit, const Take& take) {
  filling_ = &batches_[0];
  if (useThread.load()) {
    // batches_[0] is already filling, so the pool starts with the other three.
    for (size_t k = 1; k < kBatches; ++k) free_.push_back(&batches_[k]);
    try {
      thread_ = std::thread([this, fileNum, notableLength, limit] {
        std::exception_ptr error;
        try {
          Scan(fileNum, notableLength, limit);
        } catch (const Stopped&) {
        } catch (...) {
          error = std::current_exception();
        }
        {
          std::lock_guard lock(mutex_);
          done_ = true;
          error_ = error;
        }
        changed_.notify_all();
      });
    } catch (const std::system_error&) {
      // Thread creation failed: the pool is emptied and the scan runs on this thread below.
      free_.clear();  // no second thread to be had
    }
  }
  if (!thread_.joinable()) {
    takeHere_ = &take;
    return Scan(fileNum, notableLength, limit);
  }
  for (;;) {
    ScanBatch* batch = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !full_.empty() || done_; });
      // The thread pushes every full batch before it sets done_, so this branch is reached only
      // once all events have been taken, and only then is an error rethrown.
      if (full_.empty()) {
        if (error_) std::rethrow_exception(error_);
        return;
      }
      batch = full_.front();
      full_.pop_front();
    }
    take(*batch);
    {
      std::lock_guard lock(mutex_);
      free_.push_back(batch);
    }
    changed_.notify_all();
  }
}

}  // namespace cli
