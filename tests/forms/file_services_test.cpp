/*
 * Checks the numbered-file layer: opening for input, LineInput's line rule, 1-based Seek
 * positions, Eof, raw reads through ReadBlock and ViewBlock, file numbering, FileError on misuse
 * or read failure, and the path helpers. ReferenceLines restates the line rule byte by byte, and
 * ReadAll gathers what the buffered reader gives together with the position after each line. The
 * two are compared on hand-written cases, on buffer boundaries and on a large random file. Each
 * test works in a fresh temporary directory from TempDirFixture, writing files with WriteFile and
 * opening them with OpenFile.
 */
#include "forms/files/file_services.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "forms/files/read_buffer.h"
#include "support/temp_dir_fixture.h"

namespace {

using forms::FileError;
using forms::kMaxFilePos;
using forms::kMaxLineBytes;
using forms::kReadBufferBytes;

using FileServicesTest = testing_support::TempDirFixture;

using FileServicesLines = FileServicesTest;
using FileServicesSeek = FileServicesTest;
using FileServicesNumbers = FileServicesTest;
using FileServicesBlock = FileServicesTest;
using FileServicesOpen = FileServicesTest;
using FileServicesPaths = FileServicesTest;
using FileServicesErrors = FileServicesTest;

// One line as the format rule reads it and the 1-based position of the byte after it.
struct Line {
  // The line as returned, with NUL bytes dropped and cut to kMaxLineBytes.
  std::string text;
  // Seek's value after the read, i.e. the 1-based position of the first byte after the line end.
  int64_t next;
  bool operator==(const Line&) const = default;
};

// Lets gtest print a Line as text and position when a comparison fails.
void PrintTo(const Line& l, std::ostream* os) {
  *os << "{\"" << ::testing::PrintToString(l.text) << "\", " << l.next << "}";
}

// Reads until Eof, so every file is expected to give a line for as long as Eof is false.
std::vector<Line> ReadAll(int num) {
  std::vector<Line> lines;
  std::string text;
  while (!forms::Eof(num)) {
    if (!forms::LineInput(num, text)) {
      ADD_FAILURE() << "LineInput false while Eof is false";
      break;
    }
    lines.push_back({text, forms::Seek(num)});
  }
  return lines;
}

// The line rule written out plainly, byte by byte, to check the buffered reader against.
std::vector<Line> ReferenceLines(const std::string& bytes) {
  // A Ctrl+Z ends the data; nothing after it is read, not even an LF.
  size_t end = bytes.find('\x1a');
  if (end == std::string::npos) end = bytes.size();
  std::vector<Line> lines;
  size_t i = 0;
  while (i < end) {
    std::string text;
    // The whole line up to its CR is consumed, but only non-NUL bytes below the limit are kept, so
    // a long line's excess is skipped rather than starting the next line.
    for (; i < end && bytes[i] != '\r'; ++i) {
      if (bytes[i] != '\0' && text.size() < kMaxLineBytes) text += bytes[i];
    }
    if (i < end) ++i;
    // An LF right after the CR belongs to the line end, but only when it lies before the Ctrl+Z.
    if (i < end && bytes[i - 1] == '\r' && bytes[i] == '\n') ++i;
    // Adding 1 makes the offset 1-based: for "a\rb\r" the first line ends with i at 2, so next is
    // 3.
    lines.push_back({text, static_cast<int64_t>(i) + 1});
  }
  return lines;
}

TEST_F(FileServicesLines, FollowTheLineRule) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {"cr", "a\rb\r", {{"a", 3}, {"b", 5}}},
      {"cr lf", "a\r\nb\r\n", {{"a", 4}, {"b", 7}}},
      {"lone lf is a character", "a\nb\r\nc", {{"a\nb", 6}, {"c", 7}}},
      {"lf before cr", "a\n\rb", {{"a\n", 4}, {"b", 5}}},
      {"cr cr lf", "a\r\r\nb", {{"a", 3}, {"", 5}, {"b", 6}}},
      {"only lf", "\n", {{"\n", 2}}},
      {"nul dropped", "a\0b\r\n\0\r\n"s, {{"ab", 6}, {"", 9}}},
      {"trailing nuls are one empty line", "a\r\n\0\0"s, {{"a", 4}, {"", 6}}},
      {"ctrl z ends a line and the file",
       "ab\x1a"
       "cd\r\n",
       {{"ab", 3}}},
      {"ctrl z after cr lf",
       "a\r\n\x1a"
       "b\r\n",
       {{"a", 4}}},
      {"ctrl z after cr, lf after it unread", "a\r\x1a\n", {{"a", 3}}},
      {"ctrl z first",
       "\x1a"
       "abc",
       {}},
      {"last line without cr", "a\r\nlast", {{"a", 4}, {"last", 8}}},
      {"empty lines", "\r\n\r\n\r", {{"", 3}, {"", 5}, {"", 6}}},
      {"empty file", "", {}},
      {"marker and name line",
       ".TOPIC:\r\nName\r\nBody\r\n",
       {{".TOPIC:", 10}, {"Name", 16}, {"Body", 22}}},
      {"name line with blanks, lf ends",
       ".TOPIC: \r\n Contents \r\n\n",
       {{".TOPIC: ", 11}, {" Contents ", 23}, {"\n", 24}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int num = OpenFile(WriteFile("t.txt", c.bytes));
    // Right after opening, the position is 1.
    EXPECT_EQ(forms::Seek(num), 1);
    // Eof is true before any read only when the file gives no line at all, as with an empty file
    // or a leading Ctrl+Z.
    EXPECT_EQ(forms::Eof(num), c.lines.empty());
    EXPECT_EQ(ReadAll(num), c.lines);
    EXPECT_EQ(ReferenceLines(c.bytes), c.lines);
    // At the end LineInput returns false and leaves the line empty.
    std::string line = "junk";
    EXPECT_FALSE(forms::LineInput(num, line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(forms::Eof(num));
    forms::Close(num);
  }
}

TEST_F(FileServicesLines, LongLinesAreCutAndTheNextLineFollows) {
  struct Case {
    size_t nulsInFront;
    size_t length;
  };
  // 32767 bytes are kept whole and 32768 lose one byte; NULs in front do not count toward the
  // limit.
  for (const Case& c : {Case{0, 40000}, Case{0, 32767}, Case{0, 32768}, Case{7, 40000}}) {
    SCOPED_TRACE(std::to_string(c.nulsInFront) + " NULs, " + std::to_string(c.length));
    const std::string first = std::string(c.nulsInFront, '\0') + std::string(c.length, 'x');
    const int num = OpenFile(WriteFile("long.txt", first + "\r\nnext\r\n"));
    // The next position adds 2 for CR LF and 1 for the 1-based count: 40000 bytes give 40003, and
    // "next\r\n" adds 6 more.
    const int64_t afterFirst = static_cast<int64_t>(first.size()) + 3;
    EXPECT_EQ(ReadAll(num),
              (std::vector<Line>{{std::string(std::min(c.length, kMaxLineBytes), 'x'), afterFirst},
                                 {"next", afterFirst + 6}}));
    forms::Close(num);
  }
}

// Runs of NUL bytes longer than the buffer are dropped like any other; only bytes that are
// kept count towards the cut, which LineInput reports.
TEST_F(FileServicesLines, NulRunsAreDroppedAndCutsAreReported) {
  // The run is longer than three buffers, so it spans several refills.
  const std::string nuls(3 * kReadBufferBytes + 5, '\0');
  struct Case {
    const char* what;
    std::string line, text;
    bool cut;
  } cases[] = {
      {"NULs, then text", nuls + "abc", "abc", false},
      {"text at the limit, then NULs", std::string(32767, 'x') + nuls, std::string(32767, 'x'),
       false},
      {"NULs between kept bytes", "a" + nuls + "b" + nuls, "ab", false},
      {"one byte too many, behind NULs", std::string(32767, 'x') + nuls + "y",
       std::string(32767, 'x'), true},
      {"a long line", std::string(40000, 'z'), std::string(32767, 'z'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int num = OpenFile(WriteFile("nul.txt", c.line + "\r\nnext\r\n"));
    std::string line;
    // cut starts opposite to the expected value, so the check proves LineInput wrote it.
    bool cut = !c.cut;
    ASSERT_TRUE(forms::LineInput(num, line, &cut));
    EXPECT_EQ(line, c.text);
    EXPECT_EQ(cut, c.cut);
    ASSERT_TRUE(forms::LineInput(num, line, &cut));
    EXPECT_EQ(line, "next");
    // The flag is reported afresh for each line.
    EXPECT_FALSE(cut);
    forms::Close(num);
  }
}

TEST_F(FileServicesLines, LineEndOnTheBufferBoundary) {
  // The CR of line "tail" lands k bytes from the last byte of the first buffer.
  const std::string shortLine = std::string(99, 'y') + "\r\n";
  // Short lines of 101 bytes fill the first buffer up to about 400 bytes before its end.
  const size_t shortLines = (kReadBufferBytes - 400) / shortLine.size();
  for (int k = -2; k <= 2; ++k) {
    for (const std::string ending : {"\r\n", "\r"}) {
      SCOPED_TRACE("k=" + std::to_string(k) + (ending.size() == 2 ? " CR LF" : " CR"));
      std::string bytes;
      for (size_t i = 0; i < shortLines; ++i) bytes += shortLine;
      // The CR's 0-based offset lies from two bytes before to two bytes after the last byte of the
      // first buffer, so the CR, or the LF of a CR LF, falls on either side of a refill.
      const size_t crOffset = kReadBufferBytes - 1 + k;
      // Padding with 't' makes the "tail" line end exactly at crOffset.
      bytes += std::string(crOffset - bytes.size(), 't');
      bytes += ending + "next\r\n";
      const int num = OpenFile(WriteFile("boundary.txt", bytes));
      const std::vector<Line> lines = ReadAll(num);
      ASSERT_EQ(lines.size(), shortLines + 2);
      // Each short line takes 101 bytes, so the last one ends at position shortLines * 101 + 1.
      EXPECT_EQ(lines[shortLines - 1], (Line{std::string(99, 'y'), int64_t(shortLines) * 101 + 1}));
      EXPECT_EQ(lines[shortLines].next, static_cast<int64_t>(crOffset + ending.size()) + 1);
      EXPECT_EQ(lines[shortLines + 1].text, "next");
      EXPECT_EQ(lines, ReferenceLines(bytes));
      forms::Close(num);
    }
  }
}

// A few MiB of short, long, empty and NUL-laden lines with every kind of line end, read by the
// buffered reader and by the plain reference; then random seeks to line starts.
TEST_F(FileServicesLines, LargeMixedFileMatchesTheReference) {
  // A fixed seed keeps the file and the seeks the same on every run.
  std::mt19937 rng(20240917);
  std::string bytes;
  // More than three buffers, plus an odd amount, so the data crosses several refills.
  while (bytes.size() < 3 * kReadBufferBytes + 12345) {
    const unsigned pick = rng() % 100;
    if (pick < 60) {
      bytes += std::string(rng() % 120, static_cast<char>('A' + rng() % 26));
    } else if (pick < 75) {
      bytes += "\r\n";
    } else if (pick < 85) {
      bytes += '\r';
    } else if (pick < 92) {
      bytes += '\n';
    } else if (pick < 97) {
      bytes += std::string(1 + rng() % 3, '\0');
    } else {
      // Runs close to kMaxLineBytes, which may join neighbouring text and then be cut.
      bytes += std::string(kMaxLineBytes - 5 + rng() % 10, 'L');
    }
  }
  const int num = OpenFile(WriteFile("mixed.txt", bytes));
  const std::vector<Line> expected = ReferenceLines(bytes);
  ASSERT_EQ(ReadAll(num), expected);

  std::string line;
  for (int i = 0; i < 200; ++i) {
    // k stops one short of the end so that line k + 1 exists.
    const size_t k = rng() % (expected.size() - 1);
    // expected[k].next is where line k + 1 begins, so the read must give exactly that line.
    forms::Seek(num, expected[k].next);
    ASSERT_TRUE(forms::LineInput(num, line));
    ASSERT_EQ((Line{line, forms::Seek(num)}), expected[k + 1]) << "line " << k + 1;
  }
}

TEST_F(FileServicesSeek, SetPositionIsExact) {
  const int num = OpenFile(WriteFile("s.txt", "first\r\nsecond\r\nthird"));
  std::string line;
  // Position 3 is inside "first", so the read starts mid-line.
  forms::Seek(num, 3);
  EXPECT_EQ(forms::Seek(num), 3);
  ASSERT_TRUE(forms::LineInput(num, line));
  EXPECT_EQ(line, "rst");
  forms::Seek(num, 8);
  ASSERT_TRUE(forms::LineInput(num, line));
  EXPECT_EQ(line, "second");
  forms::Seek(num, 7);  // the LF of a CR LF, read on its own, is a character
  ASSERT_TRUE(forms::LineInput(num, line));
  EXPECT_EQ(line, "\nsecond");
  forms::Seek(num, 1);
  ASSERT_TRUE(forms::LineInput(num, line));
  EXPECT_EQ(line, "first");
  // After "first\r\n" the position is 8, the start of "second".
  EXPECT_EQ(forms::Seek(num), 8);
  // The file is 20 bytes, so position 20 is its last byte and 21 is past the end.
  forms::Seek(num, 20);
  EXPECT_FALSE(forms::Eof(num));
  forms::Seek(num, 21);
  EXPECT_TRUE(forms::Eof(num));
  forms::Seek(num, 100);
  EXPECT_TRUE(forms::Eof(num));
  // A read past the end fails and leaves the position where Seek put it.
  EXPECT_FALSE(forms::LineInput(num, line));
  EXPECT_EQ(forms::Seek(num), 100);
  // Positions are 1-based, so 0 is refused with FileError.
  EXPECT_THROW(forms::Seek(num, 0), FileError);
}

TEST_F(FileServicesSeek, BytesPastMaxFilePosAreAbsent) {
  const std::string path = WriteFile("sparse.bin", "");
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // A sparse file reaches past kMaxFilePos without taking disk space.
  if (::ftruncate(fd, kMaxFilePos + 100) != 0) {
    ::close(fd);
    GTEST_SKIP() << "no sparse 2 GiB file possible here";
  }
  // 1-based positions kMaxFilePos - 1 and kMaxFilePos hold "AB"; "CD\r\n" lies past the limit.
  ASSERT_EQ(::pwrite(fd, "ABCD\r\n", 6, kMaxFilePos - 2), 6);
  ::close(fd);
  const int num = OpenFile(path);
  forms::Seek(num, kMaxFilePos - 1);
  std::string line;
  ASSERT_TRUE(forms::LineInput(num, line));
  EXPECT_EQ(line, "AB");
  // The line stops at the limit as though the file ended there.
  EXPECT_EQ(forms::Seek(num), kMaxFilePos + 1);
  EXPECT_TRUE(forms::Eof(num));
  EXPECT_EQ(forms::ReadBlock(num), "");
  forms::Seek(num, kMaxFilePos);
  // From kMaxFilePos a raw read yields only the one byte within the limit.
  EXPECT_EQ(forms::ReadBlock(num), "B");
  EXPECT_TRUE(forms::Eof(num));
}

TEST_F(FileServicesNumbers, FreeFileReusesTheLowestNumber) {
  const std::string path = WriteFile("n.txt", "line\r\n");
  EXPECT_EQ(forms::FreeFile(), 1);
  for (int expected : {1, 2, 3}) EXPECT_EQ(OpenFile(path), expected);
  forms::Close(2);
  EXPECT_FALSE(forms::IsOpen(2));
  // After number 2 is closed, it is the lowest free number again.
  EXPECT_EQ(forms::FreeFile(), 2);
  EXPECT_EQ(OpenFile(path), 2);
  // With 1 to 3 in use again, the next free number is 4.
  EXPECT_EQ(forms::FreeFile(), 4);
  forms::Close(1);
  forms::Close(3);
  EXPECT_EQ(forms::FreeFile(), 1);
  // CloseAll frees every number at once.
  forms::CloseAll();
  EXPECT_FALSE(forms::IsOpen(2));
  EXPECT_EQ(forms::FreeFile(), 1);
}

TEST_F(FileServicesNumbers, ManyFilesOpenAtOnce) {
  std::vector<std::string> paths;
  for (int i = 1; i <= 300; ++i)
    paths.push_back(WriteFile(std::to_string(i), std::to_string(i) + "\r\n"));
  // Numbers go well beyond 255.
  for (int i = 1; i <= 300; ++i) ASSERT_EQ(OpenFile(paths[i - 1]), i);
  std::string line;
  // Reading out of order shows that each number keeps its own file.
  for (int i : {300, 1, 255, 17}) {
    ASSERT_TRUE(forms::LineInput(i, line));
    EXPECT_EQ(line, std::to_string(i));
  }
}

TEST_F(FileServicesNumbers, NumbersNotOpenThrowAndBusyNumbersDoNotOpen) {
  std::string line;
  // Numbers that were never opened, among them 0, negatives and INT_MAX: every access throws,
  // while Close does nothing.
  for (int num : {0, -1, 5, 100000, INT_MAX}) {
    SCOPED_TRACE(num);
    EXPECT_FALSE(forms::IsOpen(num));
    EXPECT_THROW(forms::Eof(num), FileError);
    EXPECT_THROW(forms::LineInput(num, line), FileError);
    EXPECT_THROW(forms::Seek(num), FileError);
    EXPECT_THROW(forms::Seek(num, 1), FileError);
    EXPECT_THROW(forms::ReadBlock(num), FileError);
    EXPECT_NO_THROW(forms::Close(num));
  }
  const std::string a = WriteFile("a.txt", "a\r\n");
  const std::string b = WriteFile("b.txt", "b\r\n");
  // Zero and negative numbers are refused by returning false, not by throwing.
  EXPECT_FALSE(forms::OpenForInput(0, a));
  EXPECT_FALSE(forms::OpenForInput(-3, a));
  ASSERT_TRUE(forms::OpenForInput(5, a));
  // A number already in use refuses a second open, and its first file stays readable.
  EXPECT_FALSE(forms::OpenForInput(5, b));
  ASSERT_TRUE(forms::LineInput(5, line));
  EXPECT_EQ(line, "a");
  forms::Close(5);
  EXPECT_THROW(forms::LineInput(5, line), FileError);
}

TEST_F(FileServicesBlock, ReadBlockSeesEveryByte) {
  std::mt19937 rng(7);
  std::string body(2 * kReadBufferBytes + 777, '\0');
  for (char& c : body) {
    c = static_cast<char>(rng() % 256);
    // Turning every Ctrl+Z byte into a CR leaves the one appended after the body as the only one.
    if (c == '\x1a') c = '\r';
  }
  const int num = OpenFile(WriteFile("block.bin", body + "\x1a" + "after"));
  std::string seen;
  for (std::string_view block; !(block = forms::ReadBlock(num)).empty();) {
    EXPECT_LE(block.size(), kReadBufferBytes);
    seen += block;
    // After each block the position has advanced by exactly its size.
    EXPECT_EQ(forms::Seek(num), static_cast<int64_t>(seen.size()) + 1);
  }
  EXPECT_TRUE(seen == body + "\x1a" + "after");  // a Ctrl+Z does not stop a raw read
  EXPECT_TRUE(forms::Eof(num));
  EXPECT_EQ(forms::ReadBlock(num), "");

  // A block starts where the last line ended.
  const int small = OpenFile(WriteFile("small.txt", "a\r\nbcd\r\n\x1a"));
  std::string line;
  ASSERT_TRUE(forms::LineInput(small, line));
  // After LineInput, the block starts right after the CR LF of "a".
  EXPECT_EQ(forms::ReadBlock(small), "bcd\r\n\x1a");
  EXPECT_EQ(forms::ReadBlock(small), "");
  forms::Seek(small, 2);
  // Seeking back to position 2 starts the block at the CR.
  EXPECT_EQ(forms::ReadBlock(small), "\r\nbcd\r\n\x1a");
}

// Viewed in place, a file shows every byte once, in windows that follow on from where reading
// stood, on a page or not.
TEST_F(FileServicesBlock, ViewBlockSeesEveryByte) {
  std::mt19937 rng(11);
  // The body is longer than two views, so several windows are needed.
  std::string body(2 * forms::kViewBytes + 5000, '\0');
  for (char& c : body) c = static_cast<char>(rng() % 256);
  const int num = OpenFile(WriteFile("view.bin", body));
  std::string line;
  // After one line, reading stands at a byte offset that need not fall on a page boundary.
  ASSERT_TRUE(forms::LineInput(num, line));  // a start that is on no page
  // The bytes before the current position count as already seen.
  std::string seen(body.substr(0, static_cast<size_t>(forms::Seek(num) - 1)));
  for (std::string_view block; !(block = forms::ViewBlock(num)).empty();) {
    EXPECT_LE(block.size(), static_cast<size_t>(forms::kViewBytes));
    seen += block;
    EXPECT_EQ(forms::Seek(num), static_cast<int64_t>(seen.size()) + 1);
  }
  EXPECT_TRUE(seen == body);
  EXPECT_FALSE(forms::FileChanged(num));
  // Once viewing reaches the end, a raw read has nothing left.
  EXPECT_EQ(forms::ReadBlock(num), "");
  forms::Seek(num, 3);
  // Position 3 is 0-based offset 2 of the body.
  EXPECT_EQ(forms::ViewBlock(num).substr(0, 10), std::string_view(body).substr(2, 10));

  // A file whose size says nothing of what it holds is read.
  ASSERT_TRUE(forms::OpenForInput(9, "/proc/self/status"));
  EXPECT_EQ(forms::ViewBlock(9).substr(0, 5), "Name:");
}

// Cut short by another program while it is viewed, a file shows NUL bytes where its bytes
// are gone, and says that it changed, rather than stopping the process.
TEST_F(FileServicesErrors, FileCutShortWhileViewedShowsNuls) {
  const std::string body(3 * 65536, 'v');
  const std::string path = WriteFile("viewcut.txt", body);
  const int num = OpenFile(path);
  const std::string_view view = forms::ViewBlock(num);
  ASSERT_EQ(view.size(), body.size());
  // The file is cut to 100 bytes after its whole view has been taken.
  ASSERT_EQ(::truncate(path.c_str(), 100), 0);
  EXPECT_EQ(view.substr(0, 100), body.substr(0, 100));
  // Bytes that are gone read as NUL.
  EXPECT_EQ(view.substr(view.size() - 5), std::string(5, '\0'));
  EXPECT_TRUE(forms::FileChanged(num));
  // Once the file has changed, no further view is given, and the changed state persists.
  EXPECT_EQ(forms::ViewBlock(num), "");
  EXPECT_TRUE(forms::FileChanged(num));

  // Cut within its last page, where the system shows zeros without a fault.
  const std::string small = WriteFile("viewcut2.txt", std::string(5000, 'w'));
  const int other = OpenFile(small);
  EXPECT_EQ(forms::ViewBlock(other).size(), 5000u);
  // The cut lies within the last page of the 5000-byte file.
  ASSERT_EQ(::truncate(small.c_str(), 4500), 0);
  EXPECT_TRUE(forms::FileChanged(other));
}

TEST_F(FileServicesOpen, FailuresReturnFalse) {
  WriteFile("file.txt", "x");
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Missing files, directories with or without a slash, paths through a missing directory or
  // through a file, a FIFO, /dev/null, an empty path and a path with an embedded NUL.
  for (const std::string& path :
       {dir_ + "/missing.txt", dir_, dir_ + "/", dir_ + "/nodir/x.txt", dir_ + "/file.txt/x", fifo,
        std::string("/dev/null"), std::string(), std::string("a\0b", 3)}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(forms::OpenForInput(1, path));
    // A failed open leaves the number free.
    EXPECT_FALSE(forms::IsOpen(1));
  }
}

TEST_F(FileServicesOpen, NoReadPermissionFails) {
  // The directory is made traversable so that the unprivileged child can reach both files.
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  const std::string locked = WriteFile("locked.txt", "secret\r\n");
  const std::string open = WriteFile("open.txt", "open\r\n");
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  // A non-root process is refused directly by the mode of 0.
  if (::geteuid() != 0) {
    EXPECT_FALSE(forms::OpenForInput(1, locked));
    return;
  }
  // Root reads any file; an unprivileged child process shows the refusal.
  EXPECT_EXIT(
      {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        if (!forms::OpenForInput(1, open)) ::_exit(3);
        ::_exit(forms::OpenForInput(2, locked) ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FileServicesPaths, ResolveWithoutRegardToCase) {
  WriteFile("docs/Vantrel.HLP", ".TOPIC:\r\nContents\r\n");
  WriteFile("examples/vantrel.ini", "ini\r\n");
  WriteFile("amb/ReadMe", "1");
  WriteFile("amb/readme", "2");
  // The current directory is saved, because the relative cases resolve against dir_ and it is
  // restored at the end.
  const int saved = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  struct Case {
    std::string in, out;
  };
  // Backslashes become slashes, doubled slashes collapse, and "." and ".." stay. A part that
  // matches nothing is kept as given from there on; between two case-blind matches the byte-wise
  // smaller one wins ("ReadMe" before "readme"), unless one matches exactly.
  const Case cases[] = {
      {"DOCS/VANTREL.HLP", "docs/Vantrel.HLP"},
      {"DOCS\\Vantrel.HLP", "docs/Vantrel.HLP"},
      {"docs/Vantrel.HLP", "docs/Vantrel.HLP"},
      {"docs\\Vantrel.HLP", "docs/Vantrel.HLP"},
      {"DOCS//VANTREL.HLP", "docs/Vantrel.HLP"},
      {"./DOCS/../EXAMPLES/VANTREL.INI", "./docs/../examples/vantrel.ini"},
      {"EXAMPLES/", "examples/"},
      {"amb/README", "amb/ReadMe"},  // two matches: the smaller name
      {"amb/readme", "amb/readme"},  // an exact match wins
      {"DOCS/MISSING.HLP", "DOCS/MISSING.HLP"},
      {"NOPE\\X", "NOPE/X"},
      {"", ""},
      {dir_ + "/DOCS/VANTREL.HLP", dir_ + "/docs/Vantrel.HLP"},
      {dir_ + "\\EXAMPLES\\VANTREL.INI", dir_ + "/examples/vantrel.ini"},
      {dir_ + "/docs/Vantrel.HLP", dir_ + "/docs/Vantrel.HLP"},
  };
  for (const Case& c : cases) EXPECT_EQ(forms::ResolvePath(c.in), c.out) << c.in;

  std::string line;
  ASSERT_TRUE(forms::OpenForInput(1, "DOCS/Vantrel.HLP"));
  ASSERT_TRUE(forms::LineInput(1, line));
  EXPECT_EQ(line, ".TOPIC:");
  ASSERT_TRUE(forms::OpenForInput(2, "EXAMPLES\\VANTREL.INI"));
  ASSERT_TRUE(forms::LineInput(2, line));
  EXPECT_EQ(line, "ini");
  // A directory found by case-blind lookup still fails to open.
  EXPECT_FALSE(forms::OpenForInput(3, "DOCS"));

  EXPECT_EQ(::fchdir(saved), 0);
  ::close(saved);
}

TEST_F(FileServicesPaths, CompleteName) {
  struct Case {
    std::string name, dir;
    char sep;
    std::string out;
  };
  // The cases show the rule: the directory is prefixed with sep only when the name has no slash or
  // backslash, a trailing sep is not doubled, and an empty directory leaves the name alone.
  const Case cases[] = {
      {"Vantrel.HLP", "C:\\WORK", '\\', "C:\\WORK\\Vantrel.HLP"},
      {"Vantrel.HLP", "C:\\", '\\', "C:\\Vantrel.HLP"},
      {"DOCS\\Vantrel.HLP", "C:\\WORK", '\\', "DOCS\\Vantrel.HLP"},
      {"docs/Vantrel.HLP", "C:\\WORK", '\\', "docs/Vantrel.HLP"},
      {"Vantrel.HLP", "/home/x", '/', "/home/x/Vantrel.HLP"},
      {"Vantrel.HLP", "/home/x/", '/', "/home/x/Vantrel.HLP"},
      {"Vantrel.HLP", "/", '/', "/Vantrel.HLP"},
      {"docs/Vantrel.HLP", "/home/x", '/', "docs/Vantrel.HLP"},
      {"DOCS\\Vantrel.HLP", "/home/x", '/', "DOCS\\Vantrel.HLP"},
      {"Vantrel.HLP", "", '/', "Vantrel.HLP"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::CompleteName(c.name, c.dir, c.sep), c.out) << c.name << " in " << c.dir;
  }
}

// The installed manual is found from the program's own path, whatever the prefix.
TEST_F(FileServicesPaths, ManualBesideProgram) {
  struct Case {
    std::string program, dataFromBin, out;
  };
  // The directory of the program is joined with dataFromBin and normalised; a " (deleted)" suffix
  // is dropped, and a program path without a directory gives "".
  const Case cases[] = {
      {"/usr/bin/vantrel", "../share/vantrel", "/usr/share/vantrel/Vantrel.HLP"},
      {"/usr/local/bin/vantrel", "../share/vantrel", "/usr/local/share/vantrel/Vantrel.HLP"},
      {"/opt/v/bin/vantrel (deleted)", "../share/vantrel", "/opt/v/share/vantrel/Vantrel.HLP"},
      {"/opt/v/./bin//vantrel", "../share/vantrel", "/opt/v/share/vantrel/Vantrel.HLP"},
      {"/opt/v/games/bin/vantrel", "../../share/vantrel", "/opt/v/share/vantrel/Vantrel.HLP"},
      {"/vantrel", "../share/vantrel", "/share/vantrel/Vantrel.HLP"},
      {"vantrel", "../share/vantrel", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::ManualBesideProgram(c.program, c.dataFromBin), c.out) << c.program;
  }
  // This test program lies in a build directory, not under bin/: no manual beside it.
  const std::string here = forms::InstalledManualLocation();
  EXPECT_NE(here.find("/share/vantrel/Vantrel.HLP"), std::string::npos) << here;
  // The location is computed even here, but no manual lies there, so no path is returned.
  EXPECT_EQ(forms::InstalledManualPath(), "");
}

TEST_F(FileServicesPaths, CurrentDirectory) {
  EXPECT_EQ(forms::CurrentDirectory(), std::filesystem::current_path().string());
  const std::string gone = dir_ + "/gone";
  ASSERT_EQ(::mkdir(gone.c_str(), 0755), 0);
  // In a child process: the current directory is removed under it, and getcwd fails.
  EXPECT_EXIT(
      {
        if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0) ::_exit(2);
        ::_exit(forms::CurrentDirectory() == "." ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FileServicesErrors, ReadErrorsAfterOpenThrow) {
  std::string line;
  // /proc/self/mem is a regular file whose first page is never mapped: read(2) fails with EIO.
  ASSERT_TRUE(forms::OpenForInput(1, "/proc/self/mem"));
  // Eof throws as well, because deciding it needs a read.
  EXPECT_THROW(forms::Eof(1), FileError);
  EXPECT_THROW(forms::LineInput(1, line), FileError);
  EXPECT_THROW(forms::ReadBlock(1), FileError);
  try {
    forms::LineInput(1, line);
  } catch (const FileError& e) {
    // The error message names the file's path.
    EXPECT_NE(std::string(e.what()).find("/proc/self/mem"), std::string::npos) << e.what();
  }
  forms::Close(1);

  // A directory put in place of the open file's descriptor: read(2) fails with EISDIR.
  const std::string path = WriteFile("f.txt", "line\r\n");
  const int probe = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(probe, 0);
  ::close(probe);
  ASSERT_TRUE(forms::OpenForInput(2, path));
  ASSERT_EQ(std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(probe)), path);
  const int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dirFd, 0);
  // dup2 puts a directory in place of that descriptor while the file number stays open.
  ASSERT_EQ(::dup2(dirFd, probe), probe);
  ::close(dirFd);
  EXPECT_THROW(forms::LineInput(2, line), FileError);
  forms::Close(2);
}

TEST_F(FileServicesErrors, FileCutShortUnderAnOpenHandleJustEnds) {
  const std::string path = WriteFile("cut.txt", "abc\r\n" + std::string(100000, 'z'));
  const int num = OpenFile(path);
  // The file is cut to its first line after it has been opened.
  ASSERT_EQ(::truncate(path.c_str(), 5), 0);
  EXPECT_EQ(ReadAll(num), (std::vector<Line>{{"abc", 6}}));
  std::string line;
  // A read after the shortened end returns false rather than throwing.
  EXPECT_FALSE(forms::LineInput(num, line));
}

}  // namespace
