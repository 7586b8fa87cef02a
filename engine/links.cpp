#include "engine/links.h"

namespace engine {

std::vector<LinkSpan> MissingLinks(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& names) {
  // The texts of the references in a table of their own, which is small; then each topic
  // name marks the text it equals as found.
  std::vector<LinkSpan> links;
  std::vector<int> ids;
  NameTable texts;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    ForEachLink(line, [&](const LinkMarkers& m) {
      if (m.end == std::string_view::npos) return;
      const std::string_view text = line.substr(m.start + 1, m.end - m.start - 1);
      links.push_back(
          {static_cast<int>(i), static_cast<int>(m.start) + 2, static_cast<int>(text.size())});
      ids.push_back(texts.Intern(text));
    });
  }
  if (links.empty()) return links;
  std::vector<bool> found(static_cast<size_t>(texts.Size()), false);
  for (size_t k = 1; k < names.size(); ++k)
    if (const int id = texts.Find(names[k]); id >= 0) found[id] = true;
  std::vector<LinkSpan> missing;
  for (size_t j = 0; j < links.size(); ++j)
    if (!found[ids[j]]) missing.push_back(links[j]);
  return missing;
}

}  // namespace engine
