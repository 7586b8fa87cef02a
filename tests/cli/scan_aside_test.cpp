#include "cli/scan_aside.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "forms/files/file_services.h"
#include "support/temp_dir_fixture.h"

namespace {

class ScanAsideTest : public testing_support::TempDirFixture {
 protected:
  void TearDown() override {
    cli::ScanAside::UseThread(true);
    TempDirFixture::TearDown();
  }
  int Open(const std::string& bytes) { return OpenFile(WriteFile("Vantrel.HLP", bytes)); }
  // Every event of a scan as one line of text.
  std::vector<std::string> Events(int num, int64_t markers) {
    std::vector<std::string> out;
    cli::ScanAside scan;
    scan.Run(
        num, 78, [markers](int64_t m) { return m <= markers; },
        [&](const cli::ScanBatch& b) {
          for (const cli::ScanEvent& e : b.events)
            out.push_back(std::to_string(static_cast<int>(e.kind)) + " " +
                          std::to_string(e.number) + " " + std::to_string(e.lines) + " " +
                          (e.flag ? "1 " : "0 ") + std::string(b.Text(e)));
        });
    return out;
  }
};

// A file of many batches: thousands of topics, each with a reference and a wide line.
std::string ManyTopics(int topics) {
  std::string out = ".TOPIC:\r\nContents\r\n";
  for (int k = 1; k <= topics; ++k) {
    out += ".TOPIC:\r\nT" + std::to_string(k) + "\r\nsee \x11T" + std::to_string(k / 2 + 1) +
           "\x10\r\n" + std::string(80 + k % 7, 'w') + "\r\nplain\r\n";
  }
  return out;
}

// The scan on a thread of its own hands over exactly what the scan in place does, in order,
// up to the marker limit and the End that closes it.
TEST_F(ScanAsideTest, TheSameEventsOnEitherThread) {
  const std::string bytes = ManyTopics(6000);
  for (int64_t limit : {int64_t{1} << 40, int64_t{2500}}) {
    const int num = Open(bytes);
    const std::vector<std::string> aside = Events(num, limit);
    forms::CloseAll();
    cli::ScanAside::UseThread(false);
    const int again = Open(bytes);
    const std::vector<std::string> here = Events(again, limit);
    forms::CloseAll();
    cli::ScanAside::UseThread(true);
    ASSERT_GT(aside.size(), 2500u);
    EXPECT_EQ(aside, here) << "limit " << limit;
    EXPECT_EQ(aside.back().substr(0, 2), "3 ");  // End comes last
  }
}

// A failure of the reading reaches the caller; a failure of the taker stops the scan.
TEST_F(ScanAsideTest, FailuresOnEitherSideEndTheRun) {
  for (bool thread : {true, false}) {
    cli::ScanAside::UseThread(thread);
    cli::ScanAside scan;
    EXPECT_THROW(scan.Run(
                     9999, 78, [](int64_t) { return true; }, [](const cli::ScanBatch&) {}),
                 forms::FileError)
        << thread;

    const int num = Open(ManyTopics(6000));
    int taken = 0;
    EXPECT_THROW(
        {
          cli::ScanAside failing;
          failing.Run(
              num, 78, [](int64_t) { return true; },
              [&](const cli::ScanBatch&) {
                if (++taken == 2) throw std::runtime_error("taker failed");
              });
        },
        std::runtime_error)
        << thread;
    EXPECT_EQ(taken, 2);
    forms::CloseAll();
  }
}

}  // namespace
