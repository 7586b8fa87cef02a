#include "forms/files/mapped_window.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>

namespace forms {
namespace {

// The windows mapped now, for the fault handler: a few at a time is all a program needs.
struct Mapped {
  uintptr_t start = 0, end = 0;
  volatile sig_atomic_t changed = 0;
};
constexpr int kMostWindows = 8;
Mapped windows[kMostWindows];
struct sigaction before;  // the handling of SIGBUS that ours replaced
bool installed = false;
uintptr_t pageMask = 0;

// A read in a window past the end of a file that was cut short: the rest of the window is
// replaced by zeros and the read goes on. Any other bus error is handled as before.
void OnBusError(int, siginfo_t* info, void*) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Mapped& w : windows) {
    if (w.start <= at && at < w.end) {
      const uintptr_t page = at & pageMask;
      ::mmap(reinterpret_cast<void*>(page), w.end - page, PROT_READ,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
      w.changed = 1;
      return;
    }
  }
  ::sigaction(SIGBUS, &before, nullptr);  // the fault comes again and is handled as before
}

bool Install() {
  if (installed) return true;
  pageMask = ~(static_cast<uintptr_t>(MappedWindow::PageSize()) - 1);
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  installed = ::sigaction(SIGBUS, &action, &before) == 0;
  return installed;
}

}  // namespace

size_t MappedWindow::PageSize() {
  static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

bool MappedWindow::Map(int fd, int64_t offset, size_t length) {
  Unmap();
  if (length == 0 || !Install()) return false;
  int slot = 0;
  while (slot < kMostWindows && windows[slot].end != 0) ++slot;
  if (slot == kMostWindows) return false;
  void* at = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd,
                    static_cast<off_t>(offset));
  if (at == MAP_FAILED) return false;
  data_ = static_cast<const char*>(at);
  size_ = length;
  slot_ = slot;
  windows[slot].changed = 0;
  windows[slot].start = reinterpret_cast<uintptr_t>(at);
  windows[slot].end = windows[slot].start + length;
  return true;
}

void MappedWindow::Unmap() {
  if (data_ == nullptr) return;
  windows[slot_].start = windows[slot_].end = 0;
  ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  slot_ = -1;
}

bool MappedWindow::Changed() const {
  return slot_ >= 0 && windows[slot_].changed != 0;
}

}  // namespace forms
