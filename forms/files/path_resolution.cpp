/*
 * Maps names typed with "\" or in the wrong case onto entries that exist on disk, one component at
 * a time, scanning directories only when a component is missing as written. It also locates the
 * manual relative to the running program's real path, reports the current directory, and prefixes
 * bare names with that directory.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "forms/files/file_services.h"

// The way from the directory of the installed program to its data, as the build's install
// directories lay them out (bin/ and share/vantrel/ by default).
#ifndef VANTREL_DATA_FROM_BIN
#define VANTREL_DATA_FROM_BIN "../share/vantrel"
#endif

namespace forms {
namespace {

// lstat does not follow links, so a dangling symbolic link still counts as existing.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Only A to Z are folded; any other byte, including bytes of UTF-8 sequences, must match exactly,
// and the final check rejects a b longer than a.
bool EqualIgnoringAsciiCase(const std::string& a, const char* b) {
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (y == 0) return false;
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return b[a.size()] == 0;
}

// The entry of dir whose name equals name without regard to ASCII case: name itself when it is
// there, else the lexicographically smallest of the matches; "" when none matches.
std::string MatchIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string best;
  // An exact match ends the scan; otherwise the smallest match is kept, so the result does not
  // depend on readdir order ("README" beats "ReadMe", since 'E' sorts before 'e').
  while (const dirent* e = ::readdir(d)) {
    if (!EqualIgnoringAsciiCase(name, e->d_name)) continue;
    if (name == e->d_name) {
      best = name;
      break;
    }
    if (best.empty() || best.compare(e->d_name) > 0) best = e->d_name;
  }
  ::closedir(d);
  return best;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + '/' + name;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  std::string slashed = path;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  // A path that already exists needs no directory scans.
  if (slashed.empty() || Exists(slashed)) return slashed;

  // A relative path starts from "", which Join leaves out and which MatchIgnoringCase searches as
  // ".".
  std::string resolved = slashed.front() == '/' ? "/" : "";
  size_t start = 0;
  while (start < slashed.size()) {
    size_t end = slashed.find('/', start);
    if (end == std::string::npos) end = slashed.size();
    // Empty components from "//" or a trailing "/" are skipped.
    if (end > start) {
      const std::string component = slashed.substr(start, end - start);
      std::string candidate = Join(resolved, component);
      if (!Exists(candidate)) {
        const std::string match = MatchIgnoringCase(resolved.empty() ? "." : resolved, component);
        // One unmatched component returns the whole input unchanged, never a half-resolved path.
        if (match.empty()) return slashed;
        candidate = Join(resolved, match);
      }
      resolved = std::move(candidate);
    }
    start = end + 1;
  }
  if (slashed.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

std::string ManualBesideProgram(const std::string& program, const std::string& dataFromBin) {
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return {};
  const std::filesystem::path manual =
      std::filesystem::path(program.substr(0, slash + 1)) / dataFromBin / "Vantrel.HLP";
  // Normalising works on the text alone, so ".." removes the preceding component even when that
  // component is a symbolic link.
  return manual.lexically_normal().string();
}

std::string InstalledManualLocation() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink does not add a NUL, and a result filling the whole buffer may be cut short, so it is
  // treated as unknown.
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return {};
  return ManualBesideProgram(std::string(buf.data(), static_cast<size_t>(n)),
                             VANTREL_DATA_FROM_BIN);
}

std::string InstalledManualPath() {
  std::string manual = InstalledManualLocation();
  struct stat st;
  if (manual.empty() || ::stat(manual.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return manual;
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) return buf.data();
    // The buffer doubles from 4096 bytes while getcwd reports ERANGE, stopping once it reaches 1
    // MiB.
    if (errno != ERANGE || buf.size() >= (size_t{1} << 20)) break;
    buf.resize(buf.size() * 2);
  }
  // The directory is gone or unreachable: "." still names it for a later open.
  return ".";
}

std::string CompleteName(const std::string& name, const std::string& currentDirectory, char sep) {
  // Either separator keeps the name as given, whatever sep is.
  if (name.find_first_of("\\/") != std::string::npos) return name;
  if (currentDirectory.empty()) return name;
  if (currentDirectory.back() == sep) return currentDirectory + name;
  return currentDirectory + sep + name;
}

}  // namespace forms
