#include "forms/files/file_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "forms/files/mapped_window.h"
#include "forms/files/read_buffer.h"

namespace forms {
namespace {

// File numbers run from 1 to this; far more than the descriptors a process gets.
constexpr int kMaxFileNumber = 32767;
constexpr char kCtrlZ = 26;

// One open file: its descriptor and a buffer holding the file's bytes [bufStart, bufStart + len).
struct OpenFile {
  int fd = -1;
  std::string path;
  std::unique_ptr<char[]> buf;
  size_t capacity = 0;
  int64_t bufStart = 0;  // 0-based file offset of buf[0]
  size_t len = 0;        // valid bytes in buf
  size_t next = 0;       // index in buf of the next byte to be read
  int64_t fdOffset = 0;  // where the descriptor's own offset stands
  MappedWindow window;   // what ViewBlock shows, when it shows one
  bool changed = false;  // a window showed a byte the file no longer had

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

std::vector<std::unique_ptr<OpenFile>>& Table() {
  static std::vector<std::unique_ptr<OpenFile>> table;
  return table;
}

OpenFile& Get(int num) {
  auto& table = Table();
  if (num < 1 || static_cast<size_t>(num) >= table.size() || !table[num]) {
    throw FileError("File number " + std::to_string(num) + " is not open.");
  }
  return *table[num];
}

[[noreturn]] void ThrowReadError(int num, const OpenFile& f, int err) {
  throw FileError("Read error on file #" + std::to_string(num) + " (" + f.path +
                  "): " + std::strerror(err));
}

// Makes the next byte available in the buffer, refilling it with one read(2) when it is used up.
// Returns false at the end of the file: no byte left, or the position is past kMaxFilePos.
// Ctrl+Z is not looked at here.
bool Fill(int num, OpenFile& f) {
  if (f.next < f.len) return true;
  f.bufStart += static_cast<int64_t>(f.len);
  f.len = 0;
  f.next = 0;
  if (f.bufStart >= kMaxFilePos) return false;
  const size_t want = static_cast<size_t>(
      std::min<int64_t>(static_cast<int64_t>(f.capacity), kMaxFilePos - f.bufStart));
  if (f.fdOffset != f.bufStart) {
    if (::lseek(f.fd, static_cast<off_t>(f.bufStart), SEEK_SET) < 0) ThrowReadError(num, f, errno);
    f.fdOffset = f.bufStart;
  }
  ssize_t got;
  do {
    got = ::read(f.fd, f.buf.get(), want);
  } while (got < 0 && errno == EINTR);
  if (got < 0) ThrowReadError(num, f, errno);
  f.len = static_cast<size_t>(got);
  f.fdOffset += got;
  return got > 0;
}

}  // namespace

const char* SkipNuls(const char* p, const char* end) {
  // 32 bytes at a time: a long run of NUL bytes goes at memory speed.
  while (end - p >= 32) {
    uint64_t w[4];
    std::memcpy(w, p, sizeof w);
    if ((w[0] | w[1] | w[2] | w[3]) != 0) break;
    p += 32;
  }
  while (p < end && *p == 0) ++p;
  return p;
}

bool AppendLineBytes(std::string& line, std::string_view bytes) {
  const char* begin = bytes.data();
  const char* const end = begin + bytes.size();
  while (begin < end) {
    begin = SkipNuls(begin, end);
    if (begin == end) break;
    const size_t room = kMaxLineBytes - std::min(line.size(), kMaxLineBytes);
    if (room == 0) return true;
    const size_t span = std::min(static_cast<size_t>(end - begin), room);
    const char* nul = static_cast<const char*>(std::memchr(begin, '\0', span));
    const char* stop = nul ? nul : begin + span;
    line.append(begin, stop);
    begin = stop;
  }
  return false;
}

int FreeFile() {
  auto& table = Table();
  for (size_t i = 1; i < table.size(); ++i) {
    if (!table[i]) return static_cast<int>(i);
  }
  const size_t num = std::max<size_t>(table.size(), 1);
  if (num > static_cast<size_t>(kMaxFileNumber)) throw FileError("Too many files are open.");
  return static_cast<int>(num);
}

bool OpenForInput(int num, const std::string& path) {
  if (num < 1 || num > kMaxFileNumber || IsOpen(num)) return false;
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  try {
    auto f = std::make_unique<OpenFile>();
    f->path = ResolvePath(path);
    // O_NONBLOCK so that a FIFO cannot hang the open; it is refused right after by fstat.
    f->fd = ::open(f->path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (f->fd < 0) return false;
    struct stat st;
    if (::fstat(f->fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int flags = ::fcntl(f->fd, F_GETFL);
    if (flags >= 0) ::fcntl(f->fd, F_SETFL, flags & ~O_NONBLOCK);
    f->capacity = kReadBufferBytes;
    if (st.st_size >= 0 && static_cast<uint64_t>(st.st_size) < kReadBufferBytes) {
      f->capacity = std::max(kMinReadBufferBytes, static_cast<size_t>(st.st_size));
    }
    f->buf = std::make_unique_for_overwrite<char[]>(f->capacity);
    auto& table = Table();
    if (table.size() <= static_cast<size_t>(num)) table.resize(static_cast<size_t>(num) + 1);
    table[num] = std::move(f);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool IsOpen(int num) {
  const auto& table = Table();
  return num >= 1 && static_cast<size_t>(num) < table.size() && table[num] != nullptr;
}

void Close(int num) {
  if (IsOpen(num)) Table()[num].reset();
}

void CloseAll() {
  Table().clear();
}

bool Eof(int num) {
  OpenFile& f = Get(num);
  return !Fill(num, f) || f.buf[f.next] == kCtrlZ;
}

bool LineInput(int num, std::string& line, bool* cut) {
  OpenFile& f = Get(num);
  line.clear();
  if (cut) *cut = false;
  if (!Fill(num, f) || f.buf[f.next] == kCtrlZ) return false;
  for (;;) {
    const char* begin = f.buf.get() + f.next;
    const size_t avail = f.len - f.next;
    const char* cr = static_cast<const char*>(std::memchr(begin, '\r', avail));
    const char* stop = cr ? cr : begin + avail;
    const char* ctrlZ = static_cast<const char*>(std::memchr(begin, kCtrlZ, stop - begin));
    if (ctrlZ) stop = ctrlZ;
    if (AppendLineBytes(line, {begin, static_cast<size_t>(stop - begin)}) && cut) *cut = true;
    f.next = static_cast<size_t>(stop - f.buf.get());
    if (ctrlZ) return true;  // the Ctrl+Z stays unread: the file ends there
    if (cr) {
      ++f.next;
      // The LF may be the first byte of the next buffer.
      if (Fill(num, f) && f.buf[f.next] == '\n') ++f.next;
      return true;
    }
    if (!Fill(num, f)) return true;  // a last line without CR
  }
}

int64_t Seek(int num) {
  const OpenFile& f = Get(num);
  return f.bufStart + static_cast<int64_t>(f.next) + 1;
}

void Seek(int num, int64_t pos) {
  OpenFile& f = Get(num);
  if (pos < 1)
    throw FileError("Bad file position " + std::to_string(pos) + " for file #" +
                    std::to_string(num) + ".");
  const int64_t offset = pos - 1;
  // A position inside the buffered bytes needs no system call.
  if (offset >= f.bufStart && offset <= f.bufStart + static_cast<int64_t>(f.len)) {
    f.next = static_cast<size_t>(offset - f.bufStart);
    return;
  }
  f.bufStart = offset;
  f.len = 0;
  f.next = 0;
}

int64_t FileLength(int num) {
  OpenFile& f = Get(num);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) ThrowReadError(num, f, errno);
  return static_cast<int64_t>(st.st_size);
}

std::string_view ReadBlock(int num) {
  OpenFile& f = Get(num);
  if (!Fill(num, f)) return {};
  const char* begin = f.buf.get() + f.next;
  size_t n = f.len - f.next;
  f.next += n;
  return {begin, n};
}

// The size of the open file now (at most kMaxFilePos).
int64_t SizeNow(int num, const OpenFile& f) {
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) ThrowReadError(num, f, errno);
  return std::min<int64_t>(st.st_size, kMaxFilePos);
}

std::string_view ViewBlock(int num) {
  OpenFile& f = Get(num);
  if (f.next < f.len) return ReadBlock(num);  // bytes read before come first
  const int64_t size = SizeNow(num, f);
  // A window shows the file as it was: one that reaches past its end now showed NUL bytes.
  if (f.window.Data() != nullptr) f.changed = f.changed || f.window.Changed() || size < f.bufStart;
  f.window.Unmap();
  f.bufStart += static_cast<int64_t>(f.len);
  f.len = f.next = 0;
  // At the end, or a file whose size tells nothing (as in /proc): read as it is.
  if (f.bufStart >= size) return ReadBlock(num);
  // The window starts on a page and shows at most kViewBytes from the position on.
  const int64_t from = f.bufStart - f.bufStart % static_cast<int64_t>(MappedWindow::PageSize());
  const auto length = static_cast<size_t>(std::min(size, f.bufStart + kViewBytes) - from);
  if (!f.window.Map(f.fd, from, length)) return ReadBlock(num);
  const size_t skip = static_cast<size_t>(f.bufStart - from);
  f.bufStart = from + static_cast<int64_t>(length);
  return {f.window.Data() + skip, length - skip};
}

bool FileChanged(int num) {
  OpenFile& f = Get(num);
  if (f.window.Data() != nullptr)
    f.changed = f.changed || f.window.Changed() || SizeNow(num, f) < f.bufStart;
  return f.changed;
}

}  // namespace forms
