#include "forms/files/file_writer.h"

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace forms {
namespace {

// The temporary files in the making, for a signal that ends the program to remove them: each
// path is written before its slot is marked in use, and the mark is taken away before the path
// changes, so the handler only ever sees whole paths.
constexpr int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};
constexpr size_t kSlots = 4;
struct Slot {
  volatile sig_atomic_t inUse = 0;
  char path[PATH_MAX] = {};
};
Slot slots[kSlots];
struct sigaction before[std::size(kSignals)];  // the handling ours replaced
size_t live = 0;

void OnEndingSignal(int sig) {
  for (const Slot& slot : slots)
    if (slot.inUse) ::unlink(slot.path);
  // The handling the program had before, or the default, ends it as the signal would have.
  for (size_t k = 0; k < std::size(kSignals); ++k)
    if (kSignals[k] == sig) ::sigaction(sig, &before[k], nullptr);
  ::raise(sig);  // delivered once this handler returns
}

int Track(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (size_t i = 0; i < kSlots; ++i) {
    if (slots[i].inUse) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    if (live++ == 0) {
      struct sigaction action {};
      action.sa_handler = OnEndingSignal;
      sigemptyset(&action.sa_mask);
      for (size_t k = 0; k < std::size(kSignals); ++k) {
        ::sigaction(kSignals[k], nullptr, &before[k]);
        // A signal the program ignores stays ignored.
        if (before[k].sa_handler != SIG_IGN) ::sigaction(kSignals[k], &action, nullptr);
      }
    }
    slots[i].inUse = 1;
    return static_cast<int>(i);
  }
  return -1;  // more at once than there are slots: left to the destructor alone
}

void Untrack(int slot) {
  if (slot < 0) return;
  slots[slot].inUse = 0;
  if (--live == 0)
    for (size_t k = 0; k < std::size(kSignals); ++k) ::sigaction(kSignals[k], &before[k], nullptr);
}

}  // namespace

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
  Untrack(slot_);
}

bool AtomicFile::Create(const std::string& target, std::string& why) {
  target_ = target;
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string pattern = dir + "." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) {
    why = std::strerror(errno);
    return false;
  }
  temp_ = name.data();
  slot_ = Track(temp_);
  return true;
}

bool AtomicFile::Write(std::string_view bytes, std::string& why) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool AtomicFile::Commit(std::string& why) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd_, 0666 & ~mask) != 0 || ::close(fd_) != 0) {
    why = std::strerror(errno);
    fd_ = -1;
    return false;
  }
  fd_ = -1;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    why = std::strerror(errno);
    return false;
  }
  temp_.clear();
  Untrack(std::exchange(slot_, -1));
  return true;
}

}  // namespace forms
