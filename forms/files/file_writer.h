#pragma once
#include <string>
#include <string_view>

namespace forms {

// A file written whole or not at all: the bytes go to a temporary file in the target's
// directory, which Commit renames over the target. Until then the target is untouched, and
// a writer destroyed without Commit removes its temporary file, and so does a signal that ends
// the program meanwhile (hang-up, interrupt, quit, termination, a broken pipe).
class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // Creates the temporary file for target. False with the reason in why.
  bool Create(const std::string& target, std::string& why);
  bool Write(std::string_view bytes, std::string& why);
  // Where the bytes are until Commit (to read them back before committing).
  const std::string& TempPath() const { return temp_; }
  // Flushes the file, gives it the mode a new file gets (0666 less the umask) and renames it
  // over the target.
  bool Commit(std::string& why);

 private:
  int fd_ = -1;
  int slot_ = -1;  // where the signal handler finds temp_
  std::string target_, temp_;
};

}  // namespace forms
