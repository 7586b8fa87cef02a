#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "forms/files/file_services.h"

namespace forms {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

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
  if (slashed.empty() || Exists(slashed)) return slashed;

  std::string resolved = slashed.front() == '/' ? "/" : "";
  size_t start = 0;
  while (start < slashed.size()) {
    size_t end = slashed.find('/', start);
    if (end == std::string::npos) end = slashed.size();
    if (end > start) {
      const std::string component = slashed.substr(start, end - start);
      std::string candidate = Join(resolved, component);
      if (!Exists(candidate)) {
        const std::string match = MatchIgnoringCase(resolved.empty() ? "." : resolved, component);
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

std::string InstalledManualPath() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string exe(buf.data(), static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  std::string manual = exe.substr(0, slash) + "/../share/vantrel/Vantrel.HLP";
  struct stat st;
  if (::stat(manual.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return manual;
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) return buf.data();
    if (errno != ERANGE || buf.size() >= (size_t{1} << 20)) break;
    buf.resize(buf.size() * 2);
  }
  // The directory is gone or unreachable: "." still names it for a later open.
  return ".";
}

std::string CompleteName(const std::string& name, const std::string& currentDirectory, char sep) {
  if (name.find_first_of("\\/") != std::string::npos) return name;
  if (currentDirectory.empty()) return name;
  if (currentDirectory.back() == sep) return currentDirectory + name;
  return currentDirectory + sep + name;
}

}  // namespace forms
