#include "engine/links.h"

#include <algorithm>

namespace engine {

std::vector<LinkSpan> MissingLinks(const std::vector<std::string>& lines,
                                   const std::function<bool(std::string_view name)>& exists) {
  std::vector<LinkSpan> missing;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    ForEachLink(line, [&](const LinkMarkers& m) {
      if (m.end == std::string_view::npos) return;
      const std::string_view text = line.substr(m.start + 1, m.end - m.start - 1);
      if (!exists(text))
        missing.push_back(
            {static_cast<int>(i), static_cast<int>(m.start) + 2, static_cast<int>(text.size())});
    });
  }
  return missing;
}

size_t CountLinks(const std::vector<std::string>& lines) {
  size_t count = 0;
  for (const std::string& line : lines) count += std::count(line.begin(), line.end(), kLinkStart);
  return count;
}

}  // namespace engine
