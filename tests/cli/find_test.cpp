/*
 * Tests cli::RunFind end to end. Find points file descriptors 1 and 2 at files in the temporary
 * directory, runs the search, restores them and reads back what was written. The tests check which
 * lines match, how hits are printed, and which exit status each outcome gives.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "forms/files/file_services.h"
#include "support/temp_dir_fixture.h"

namespace {

// Runs --find on a help file written to a temporary directory, catching what it writes.
class RunFindTest : public testing_support::TempDirFixture {
 protected:
  void Write(const std::string& bytes) { WriteFile("Vantrel.HLP", bytes); }
  // The exit status; out and err get standard output and standard error.
  int Find(const std::string& words, const std::string& file = "") {
    cli::Options o;
    o.mode = cli::Mode::Find;
    o.words = words;
    o.file = file.empty() ? dir_ + "/Vantrel.HLP" : file;
    // Flushed before the redirect so that earlier buffered output does not land in the capture
    // files, and again after RunFind so that its output does.
    std::fflush(stdout);
    std::fflush(stderr);
    // Copies of the real descriptors, restored by dup2 below and then closed with the capture
    // files.
    const int savedOut = dup(1), savedErr = dup(2);
    const int outFd = open((dir_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = open((dir_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(outFd, 1);
    dup2(errFd, 2);
    const int status = cli::RunFind(o);
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    for (int fd : {outFd, errFd, savedOut, savedErr}) close(fd);
    out = Slurp(dir_ + "/out");
    err = Slurp(dir_ + "/err");
    return status;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string out, err;
};

TEST_F(RunFindTest, PrintsEveryHitAsTopicLineTextInUtf8) {
  Write(
      ".TOPIC:\r\nContents\r\nSee \x11"
      "Caf\x82\x10 for \x82"
      "clairs.\r\n.TOPIC:\r\nCaf\x82\r\n\tNo \x90"
      "CLAIR here\x1b.\r\n");
  EXPECT_EQ(Find("\xc3\x89"
                 "clair"),
            0);
  EXPECT_EQ(out,
            "Contents:1:See \xe2\x97\x84"
            "Caf\xc3\xa9\xe2\x96\xba for \xc3\xa9"
            "clairs.\n"
            "Caf\xc3\xa9:1:   No \xc3\x89"
            "CLAIR here\xe2\x86\x90.\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(Find("CAF\xc3\x89"), 0);
  EXPECT_EQ(out,
            "Contents:1:See \xe2\x97\x84"
            "Caf\xc3\xa9\xe2\x96\xba for \xc3\xa9"
            "clairs.\n"
            "Caf\xc3\xa9:0:Caf\xc3\xa9\n");
}

TEST_F(RunFindTest, ExitStatusSaysWhetherAnythingWasFound) {
  Write(".TOPIC:\r\nContents\r\nHello.\r\n");
  EXPECT_EQ(Find("hello"), 0);
  EXPECT_EQ(Find("goodbye"), 1);
  EXPECT_EQ(out, "");
  // A search word with a character the help file cannot hold gives status 1 together with a
  // message.
  EXPECT_EQ(Find("\xe2\x82\xac"), 1);  // € cannot be in a help file
  EXPECT_NE(err, "");
  // Status 2 covers both a file that cannot be opened and a file with no topic marker line.
  EXPECT_EQ(Find("hello", dir_ + "/missing.hlp"), 2);
  EXPECT_NE(err.find("missing.hlp: cannot open the help file"), std::string::npos) << err;
  Write("no topics\r\n");
  EXPECT_EQ(Find("topics"), 2);
  EXPECT_NE(err.find("not a valid help file"), std::string::npos) << err;
}

}  // namespace
