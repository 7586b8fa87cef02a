#include "cli/help_check.h"

#include <array>
#include <string_view>
#include <vector>

#include "cli/help_source.h"
#include "engine/help_index.h"
#include "engine/links.h"
#include "engine/name_table.h"
#include "engine/names.h"
#include "engine/topic_scanner.h"
#include "forms/core/code_page.h"
#include "forms/files/file_services.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {
namespace {

constexpr size_t kTextWidth = 78;

// Text of the help file in quotes, in UTF-8, shortened when long.
std::string Quoted(std::string_view bytes) {
  constexpr size_t kMost = 60;
  std::string out(1, '\'');
  out += forms::ToUtf8(bytes.substr(0, kMost));
  if (bytes.size() > kMost) out += "...";
  out += '\'';
  return out;
}

// What in a line needs a closer look.
enum : uint8_t { kTab = 1, kMarker = 2, kHigh = 4, kLf = 8 };

constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> t{};
  t['\t'] = kTab;
  t[static_cast<uint8_t>(engine::kLinkStart)] = kMarker;
  t[static_cast<uint8_t>(engine::kLinkEnd)] = kMarker;
  t['\n'] = kLf;
  for (int b = 0x80; b < 0x100; ++b) t[b] = kHigh;
  return t;
}();

uint8_t Classes(std::string_view line) {
  uint8_t classes = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n');
  const __m128i start = _mm_set1_epi8(engine::kLinkStart), end = _mm_set1_epi8(engine::kLinkEnd);
  for (; i + 16 <= line.size(); i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, tab))) classes |= kTab;
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, start), _mm_cmpeq_epi8(v, end))))
      classes |= kMarker;
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))) classes |= kLf;
    if (_mm_movemask_epi8(v)) classes |= kHigh;
  }
#endif
  for (; i < line.size(); ++i) classes |= kClasses[static_cast<uint8_t>(line[i])];
  return classes;
}

int Column(size_t index) {
  return static_cast<int>(index) + 1;
}

// Kept small: a large file has many topics. The name is in Checker::topicNames_.
struct TopicInfo {
  uint32_t nameOffset = 0, nameLength = 0;
  int64_t nameLine = 0;  // its body starts on the line after
  int id = -1;           // of its name
};

// A cross-reference whose topic was not known yet when it was read. Packed: a large file has
// many of them (the format's limits fit: lines below 2^32, columns and names below 2^15).
struct PendingLink {
  uint32_t line;
  uint16_t column;
  int32_t id;
};

// What the check knows of one name (a topic's or a reference's), by its id in the table.
struct NameInfo {
  int32_t topic = 0;      // the first topic of that name, 0 for none
  int32_t lastFrom = -1;  // the last topic that referred to it
  uint32_t spelling = 0;  // 1 + where the text of a reference to it is kept, 0 for none
};

// A cross-reference on its way through the lookup: first its slot of the name table is
// fetched, then its NameInfo, then it is taken in.
struct QueuedLink {
  uint64_t hash = 0;
  int id = -1;
  int32_t from = 0;
  int64_t line = 0;
  int column = 0;
  std::string text;
};

// One pass over the file with the viewer's scanner; what needs the whole file is kept small:
// the topics, the names, the links between topics, and the references still unresolved.
class Checker {
 public:
  explicit Checker(const CheckOutput& output) : out_(output) {}
  CheckSummary Run(int fileNum);

 private:
  void Report(int64_t line, int column, Severity severity, std::string text);
  int64_t Shown(int64_t line) const { return out_.shownLine ? out_.shownLine(line) : line; }
  int Intern(std::string_view name, uint64_t hash);
  std::string_view Name(const TopicInfo& t) const {
    return std::string_view(topicNames_).substr(t.nameOffset, t.nameLength);
  }

  bool OnMarker(int64_t lines);
  void EndTopic(int64_t lines);
  void OnName(const std::string& name);
  void OnLine(std::string_view line, bool cut);
  void CountLf(std::string_view line, int64_t lineNo);
  void CheckLookalike(std::string_view line, int64_t lineNo);
  void CheckWidth(std::string_view line, int64_t lineNo, bool tabs);
  void CheckLinks(std::string_view line, int64_t lineNo);
  void CheckUtf8(std::string_view line, int64_t lineNo);
  void QueueLink(int64_t lineNo, int column, std::string_view text);
  void LookUp(QueuedLink& link);
  void ResolveLink(QueuedLink& link);
  void ResolveQueued();
  void AddPending(int64_t lineNo, int column, int id, std::string_view text);
  void Finish();
  void CheckReachable(int contents);

  const CheckOutput& out_;
  engine::TopicScanner scanner_;
  CheckSummary summary_;
  bool capped_ = false;
  std::vector<TopicInfo> topics_{TopicInfo{}};  // entry 0: the preamble
  std::string topicNames_;
  engine::NameTable names_;
  std::vector<NameInfo> info_;  // by name id
  // The names each topic refers to, once each: those of topic k at linkIds_[firstLink_[k]]
  // up to linkIds_[firstLink_[k + 1]] (references are taken in in topic order).
  std::vector<int32_t> linkIds_;
  std::vector<uint32_t> firstLink_;
  // References wait in a short queue, so that the memory of their lookup is fetched while the
  // scan goes on: on a file larger than the cache, each lookup would otherwise wait for it.
  // Halfway along the queue a reference's name is looked up, at its head it is taken in.
  static constexpr size_t kQueue = 64;
  std::array<QueuedLink, kQueue> queue_;
  size_t queueHead_ = 0, queued_ = 0;
  std::vector<PendingLink> pending_;
  std::vector<std::string> spellings_;
  int64_t loneLfs_ = 0, firstLfLine_ = 0;
  int firstLfColumn_ = 0;
};

void Checker::Report(int64_t line, int column, Severity severity, std::string text) {
  if (severity == Severity::Error)
    ++summary_.errors;
  else
    ++summary_.warnings;
  if (out_.report) out_.report(Diagnostic{line, column, severity, std::move(text)});
}

int Checker::Intern(std::string_view name, uint64_t hash) {
  const int id = names_.Intern(name, hash);
  if (static_cast<size_t>(id) == info_.size()) info_.emplace_back();
  return id;
}

bool Checker::OnMarker(int64_t lines) {
  EndTopic(lines);
  if (summary_.topics == engine::kMaxTopics) {
    capped_ = true;
    Report(scanner_.LineNumber(), 1, Severity::Warning,
           "more than 32767 topics: the viewer indexes the first 32767, so this topic and "
           "every one after it are never shown");
    return false;
  }
  ++summary_.topics;
  return true;
}

void Checker::EndTopic(int64_t lines) {
  if (summary_.topics == 0 || lines <= engine::kMaxTopicLines) return;
  const TopicInfo& t = topics_.back();
  Report(t.nameLine + 1 + engine::kMaxTopicLines, 1, Severity::Warning,
         "topic " + Quoted(Name(t)) + " has " + std::to_string(lines) +
             " lines: the viewer shows the first 32767, so this line and the ones after it "
             "are never shown");
}

void Checker::OnName(const std::string& name) {
  const int64_t lineNo = scanner_.LineNumber();
  const int k = summary_.topics;
  topics_.push_back(TopicInfo{static_cast<uint32_t>(topicNames_.size()),
                              static_cast<uint32_t>(name.size()), lineNo});
  topicNames_ += name;
  const uint8_t classes = Classes(name);
  if (classes & kLf) CountLf(name, lineNo);
  if (scanner_.NameMissing()) {
    Report(lineNo, 1, Severity::Error,
           "the file ends with a marker line: its topic has no name line");
  } else if (name.empty()) {
    Report(lineNo, 1, Severity::Error,
           "empty topic name: the line after a marker line names the topic");
  } else if (name.back() == ' ') {
    Report(lineNo, Column(name.size() - 1), Severity::Error,
           "topic name " + Quoted(name) +
               " ends in a blank that cannot be seen: cross-references written without it "
               "never find the topic");
  }
  if (classes & kTab)
    Report(lineNo, Column(name.find('\t')), Severity::Error,
           "topic name holds a tab: tabs in topic text are expanded into blanks, so no "
           "cross-reference can match it");
  if (engine::IsMarkerLine(name))
    Report(lineNo, 1, Severity::Warning,
           "two marker lines in a row: the second one, '.TOPIC:', is taken as the topic's name");
  else if (!name.empty() && name[0] == '.')
    CheckLookalike(name, lineNo);
  if ((classes & kHigh) && out_.warnUtf8) CheckUtf8(name, lineNo);

  const int id = Intern(name, engine::NameTable::Hash(name));
  topics_.back().id = id;
  if (info_[id].topic != 0) {
    const TopicInfo& first = topics_[info_[id].topic];
    Report(lineNo, 1, Severity::Error,
           "topic " + Quoted(name) + " can never be shown: the topic " + Quoted(Name(first)) +
               " at line " + std::to_string(Shown(first.nameLine)) +
               " has the same name without regard to case");
  } else {
    info_[id].topic = k;
  }
}

void Checker::OnLine(std::string_view line, bool cut) {
  const int64_t lineNo = scanner_.LineNumber();
  const uint8_t classes = Classes(line);
  if (classes & kLf) CountLf(line, lineNo);
  if (!line.empty() && line[0] == '.') CheckLookalike(line, lineNo);
  if (summary_.topics == 0) return;  // the preamble is never shown
  if (lineNo - topics_.back().nameLine > engine::kMaxTopicLines) return;  // nor is this
  if (cut)
    Report(lineNo, 1, Severity::Warning, "line longer than 32767 bytes: the viewer cuts it there");
  else if (line.size() > kTextWidth || (classes & kTab))
    CheckWidth(line, lineNo, classes & kTab);
  if (classes & kMarker) CheckLinks(line, lineNo);
  if ((classes & kHigh) && out_.warnUtf8) CheckUtf8(line, lineNo);
}

void Checker::CountLf(std::string_view line, int64_t lineNo) {
  for (size_t at = line.find('\n'); at != std::string_view::npos; at = line.find('\n', at + 1)) {
    if (loneLfs_++ == 0) firstLfLine_ = lineNo, firstLfColumn_ = Column(at);
  }
}

// A line that an author meant as a marker line, but that the viewer takes for text.
void Checker::CheckLookalike(std::string_view line, int64_t lineNo) {
  constexpr std::string_view kWord = ".TOPIC";
  if (line.size() < kWord.size()) return;
  for (size_t i = 0; i < kWord.size(); ++i) {
    char c = line[i];
    if ((c >= 'a' && c <= 'z' ? c - 32 : c) != kWord[i]) return;
  }
  std::string_view rest = line.substr(kWord.size());
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  const std::string shown = Quoted(line.substr(0, kWord.size() + (rest.empty() ? 0 : 1)));
  std::string text;
  if (rest.empty() || rest[0] == ' ' || rest[0] == '\t')
    text = shown + " is not a marker line: a marker line reads '.TOPIC:', with the colon";
  else if (rest == ":")
    text = shown + " is not a marker line: a marker line reads '.TOPIC:' in capitals";
  else if (rest[0] == ':' && rest.substr(1, 1) != "\n")  // an LF is a fault of its own
    text =
        "text after '.TOPIC:' makes this an ordinary line: a marker line holds nothing "
        "else, and the topic's name goes on the next line";
  else
    return;
  Report(lineNo, 1, Severity::Warning, std::move(text));
}

void Checker::CheckWidth(std::string_view line, int64_t lineNo, bool tabs) {
  size_t past = 0;
  const size_t width = engine::ExpandedWidth(line, kTextWidth, past);
  if (width <= kTextWidth) return;
  Report(lineNo, Column(past), Severity::Warning,
         "line is " + std::to_string(width) + " columns wide" +
             (tabs ? " once its tabs are expanded" : "") + "; the text area shows 78");
}

void Checker::CheckLinks(std::string_view line, int64_t lineNo) {
  // End markers that belong to no reference; the references come left to right and their
  // end markers never move left, so one walk along both will do.
  size_t lastEnd = std::string_view::npos, lastStart = 0;
  size_t nextEnd = line.find(engine::kLinkEnd);
  auto strayEndsBefore = [&](size_t limit) {
    for (; nextEnd != std::string_view::npos && nextEnd < limit;
         nextEnd = line.find(engine::kLinkEnd, nextEnd + 1)) {
      const bool inside =
          lastEnd != std::string_view::npos && lastStart < nextEnd && nextEnd <= lastEnd;
      if (!inside)
        Report(lineNo, Column(nextEnd), Severity::Warning,
               "end marker (byte 16) without a start marker before it");
    }
  };
  engine::ForEachLink(line, [&](const engine::LinkMarkers& m) {
    strayEndsBefore(m.start);
    if (m.end == std::string_view::npos) {
      Report(lineNo, Column(m.start), Severity::Error,
             "cross-reference without an end marker (byte 16) after it on its line");
      return;
    }
    lastStart = m.start;
    lastEnd = m.end;
    const std::string_view text = line.substr(m.start + 1, m.end - m.start - 1);
    if (size_t inner = text.find(engine::kLinkStart); inner != std::string_view::npos) {
      Report(lineNo, Column(m.start + 1 + inner), Severity::Error,
             "start marker (byte 17) inside the cross-reference that starts at column " +
                 std::to_string(Column(m.start)));
      return;
    }
    QueueLink(lineNo, Column(m.start + 1), text);
  });
  strayEndsBefore(std::string_view::npos);
}

void Checker::QueueLink(int64_t lineNo, int column, std::string_view text) {
  if (queued_ == kQueue) {
    ResolveLink(queue_[queueHead_]);
    queueHead_ = (queueHead_ + 1) % kQueue;
    --queued_;
  }
  if (queued_ >= kQueue / 2) LookUp(queue_[(queueHead_ + queued_ - kQueue / 2) % kQueue]);
  QueuedLink& link = queue_[(queueHead_ + queued_++) % kQueue];
  link.hash = engine::NameTable::Hash(text);
  link.id = -1;
  link.from = summary_.topics;
  link.line = lineNo;
  link.column = column;
  link.text.assign(text);
  names_.Prefetch(link.hash);
}

void Checker::LookUp(QueuedLink& link) {
  link.id = Intern(link.text, link.hash);
  __builtin_prefetch(&info_[link.id]);
}

void Checker::ResolveQueued() {
  for (; queued_ > 0; --queued_, queueHead_ = (queueHead_ + 1) % kQueue)
    ResolveLink(queue_[queueHead_]);
}

void Checker::ResolveLink(QueuedLink& link) {
  if (link.id < 0) LookUp(link);
  NameInfo& info = info_[link.id];
  if (info.lastFrom != link.from) {
    info.lastFrom = link.from;
    while (firstLink_.size() <= static_cast<size_t>(link.from))
      firstLink_.push_back(linkIds_.size());
    linkIds_.push_back(link.id);
  }
  if (info.topic == 0) AddPending(link.line, link.column, link.id, link.text);
}

// Keeps a reference to a name no topic has had so far. Before the list grows, the ones whose
// topic has come since are dropped: a long file holds many references forward.
void Checker::AddPending(int64_t lineNo, int column, int id, std::string_view text) {
  if (pending_.size() == pending_.capacity() && !pending_.empty()) {
    std::erase_if(pending_, [&](const PendingLink& p) { return info_[p.id].topic != 0; });
    if (pending_.size() * 2 > pending_.capacity()) pending_.reserve(pending_.capacity() * 2);
  }
  if (info_[id].spelling == 0) {
    spellings_.emplace_back(text);
    info_[id].spelling = static_cast<uint32_t>(spellings_.size());
  }
  pending_.push_back({static_cast<uint32_t>(lineNo), static_cast<uint16_t>(column), id});
}

void Checker::CheckUtf8(std::string_view line, int64_t lineNo) {
  size_t first = std::string_view::npos, firstEnd = 0;
  for (size_t i = 0; i < line.size();) {
    if (static_cast<uint8_t>(line[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t at = i;
    char32_t cp = 0;
    if (!forms::NextUtf8(line, i, cp)) return;  // not UTF-8: code page 850 text
    if (first == std::string_view::npos) first = at, firstEnd = i;
  }
  if (first == std::string_view::npos) return;
  const std::string_view sample = line.substr(first, firstEnd - first);
  Report(lineNo, Column(first), Severity::Warning,
         "text reads as UTF-8 ('" + Printable(sample) +
             "'), but help files are in code page 850: the viewer shows " + Quoted(sample));
}

void Checker::Finish() {
  ResolveQueued();
  const int topics = summary_.topics;
  if (topics == 0) {
    Report(1, 1, Severity::Error,
           loneLfs_ > 0 ? "no topic marker line the viewer can find: the lines of this file "
                          "end in LF alone, and only a CR (or CR LF) ends a line"
                        : "no topic marker line: a topic starts with a line that reads "
                          "'.TOPIC:' from column 1");
    return;
  }
  if (loneLfs_ > 0)
    Report(firstLfLine_, firstLfColumn_, Severity::Error,
           "LF without a CR before it (" + std::to_string(loneLfs_) +
               " in the file): only a CR (or CR LF) ends a line, so the viewer joins these "
               "lines");
  const int contentsId = names_.Find("Contents");
  const int contents = contentsId >= 0 ? info_[contentsId].topic : 0;
  if (contents == 0)
    Report(1, 1, Severity::Error, "no topic named 'Contents': the viewer shows it first");
  for (const PendingLink& p : pending_) {
    if (info_[p.id].topic != 0) continue;
    Report(p.line, p.column, Severity::Error,
           "cross-reference to " + Quoted(spellings_[info_[p.id].spelling - 1]) +
               ", but no topic has that name");
  }
  CheckReachable(contents);
}

void Checker::CheckReachable(int contents) {
  const int topics = summary_.topics;
  while (firstLink_.size() <= static_cast<size_t>(topics) + 1)
    firstLink_.push_back(linkIds_.size());
  const auto& first = firstLink_;
  std::vector<uint8_t> referred(static_cast<size_t>(topics) + 1, 0);
  for (int from = 0; from <= topics; ++from)
    for (size_t e = first[from]; e < first[from + 1]; ++e)
      if (const int32_t to = info_[linkIds_[e]].topic; to != 0 && to != from) referred[to] = 1;
  std::vector<uint8_t> reached(static_cast<size_t>(topics) + 1, 0);
  if (contents != 0) {
    std::vector<int32_t> queue{contents};
    reached[contents] = 1;
    for (size_t q = 0; q < queue.size(); ++q) {
      const int32_t k = queue[q];
      for (size_t e = first[k]; e < first[k + 1]; ++e) {
        const int32_t to = info_[linkIds_[e]].topic;
        if (to != 0 && !reached[to]) reached[to] = 1, queue.push_back(to);
      }
    }
  }
  for (int k = 1; k <= topics; ++k) {
    const TopicInfo& t = topics_[k];
    if (k == contents || info_[t.id].topic != k) continue;  // Contents, duplicates
    if (!referred[k])
      Report(t.nameLine, 1, Severity::Warning,
             "no other topic refers to topic " + Quoted(Name(t)) + ": only Search reaches it");
    else if (contents != 0 && !reached[k])
      Report(t.nameLine, 1, Severity::Warning,
             "topic " + Quoted(Name(t)) +
                 " cannot be reached from 'Contents' by following cross-references");
  }
}

CheckSummary Checker::Run(int fileNum) {
  scanner_.onMarker = [this](int64_t lines) { return OnMarker(lines); };
  scanner_.onName = [this](std::string&& name, int64_t) { OnName(name); };
  scanner_.onLine = [this](std::string_view line, bool cut) { OnLine(line, cut); };
  scanner_.notableLength = kTextWidth;
  for (;;) {
    std::string_view block = forms::ReadBlock(fileNum);
    if (block.empty() || !scanner_.Feed(block)) break;
  }
  const int64_t last = scanner_.Finish();
  if (!capped_) EndTopic(last);
  Finish();
  return summary_;
}

}  // namespace

CheckSummary CheckHelpFile(int fileNum, const CheckOutput& output) {
  Checker checker(output);
  return checker.Run(fileNum);
}

std::string FormatDiagnostic(const std::string& file, const Diagnostic& d) {
  return file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
         (d.severity == Severity::Error ? "error" : "warning") + ": " + d.text;
}

}  // namespace cli
