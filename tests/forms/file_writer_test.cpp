#include "forms/files/file_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/temp_dir_fixture.h"

namespace {

class AtomicFileTest : public testing_support::TempDirFixture {
 protected:
  size_t Files() const {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) n += !entry.is_directory();
    return n;
  }
};

// A signal that ends the program while the help file is being written takes the temporary file
// with it, and the program still ends by that signal.
TEST_F(AtomicFileTest, AnEndingSignalRemovesTheTemporaryFile) {
  GTEST_FLAG_SET(death_test_style, "fast");  // forked: the child writes in this dir_
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    EXPECT_EXIT(
        {
          forms::AtomicFile file;
          std::string why;
          if (!file.Create(dir_ + "/Vantrel.HLP", why) || !file.Write("text", why)) std::_Exit(3);
          std::raise(sig);
          std::_Exit(4);  // not reached
        },
        ::testing::KilledBySignal(sig), "")
        << sig;
    EXPECT_EQ(Files(), 0u) << "signal " << sig;
  }
}

// A signal the program ignores stays ignored while a file is written, and the handling is as it
// was once the file is committed.
TEST_F(AtomicFileTest, SignalHandlingIsLeftAsItWas) {
  struct sigaction old {};
  ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &old), 0);
  std::signal(SIGPIPE, SIG_IGN);
  {
    forms::AtomicFile file;
    std::string why;
    ASSERT_TRUE(file.Create(dir_ + "/Vantrel.HLP", why)) << why;
    std::raise(SIGPIPE);  // ignored
    ASSERT_TRUE(file.Commit(why)) << why;
  }
  EXPECT_EQ(Files(), 1u);
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGINT, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  ::sigaction(SIGPIPE, &old, nullptr);
}

}  // namespace
