#pragma once
#include <cstddef>
#include <cstdint>

namespace forms {

// A window of an open file mapped into memory for reading it in place. A byte that the file no
// longer has once the window is mapped (another program cut the file short) reads as NUL
// rather than stopping the process, and Changed() tells that it happened.
class MappedWindow {
 public:
  MappedWindow() = default;
  MappedWindow(const MappedWindow&) = delete;
  MappedWindow& operator=(const MappedWindow&) = delete;
  ~MappedWindow() { Unmap(); }

  // The size of the pages a window starts on.
  static size_t PageSize();
  // Maps length bytes of the file open as fd from offset (a multiple of PageSize()), instead of
  // what was mapped before. False, with nothing mapped, when the system cannot.
  bool Map(int fd, int64_t offset, size_t length);
  void Unmap();
  const char* Data() const { return data_; }
  size_t Size() const { return size_; }
  // Whether a byte the file no longer had was read (as NUL) since the window was mapped.
  bool Changed() const;

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  int slot_ = -1;  // in the table the fault handler looks in
};

}  // namespace forms
