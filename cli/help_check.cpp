#include "cli/help_check.h"

#include <string_view>
#include <vector>

#include "cli/help_source.h"
#include "cli/line_map.h"
#include "cli/scan_aside.h"
#include "engine/help_index.h"
#include "engine/links.h"
#include "engine/name_table.h"
#include "engine/names.h"
#include "engine/topic_scanner.h"
#include "forms/core/code_page.h"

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

// A name on its way to its lookup: the text of a cross-reference, or a topic's own name. Names
// are looked up a batch at a time, in the order they were read, so that the memory of many
// lookups is fetched at once: on a file larger than the cache, each lookup would otherwise wait
// for it. A reference's text stays where it is in the scan's batch being taken in (the names
// are looked up before the next one); a topic's name is in Checker::topicNames_.
struct QueuedName {
  uint64_t hash;
  const char* text;  // of a reference
  uint32_t line;
  int32_t topic;  // the topic the reference is in, or whose name this is
  int32_t id;
  uint16_t column, length;
  bool own;  // a topic's own name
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
  void OnName(std::string_view name);
  void TakeScan(const ScanBatch& batch);
  void OnLine(std::string_view line, bool cut);
  void CountLf(std::string_view line, int64_t lineNo);
  void CheckLookalike(std::string_view line, int64_t lineNo);
  void CheckWidth(std::string_view line, int64_t lineNo, bool tabs);
  void CheckLinks(std::string_view line, int64_t lineNo);
  void CheckUtf8(std::string_view line, int64_t lineNo);
  void QueueLink(int64_t lineNo, int column, std::string_view text);
  std::string_view Text(const QueuedName& q) const {
    return q.own ? Name(topics_[q.topic]) : std::string_view(q.text, q.length);
  }
  void Queue(const QueuedName& q);
  void ResolveQueued();
  void NameTopic(const QueuedName& q);
  void ResolveLink(const QueuedName& link);
  void AddPending(int64_t lineNo, int column, int id, std::string_view text);
  void Finish();
  void CheckReachable(int contents);

  const CheckOutput& out_;
  int64_t lineNo_ = 0;        // of the line the scanner found last
  bool nameMissing_ = false;  // the file ended with a marker line
  LineMap map_;               // of the line being checked
  CheckSummary summary_;
  bool capped_ = false;
  std::vector<TopicInfo> topics_{TopicInfo{}};  // entry 0: the preamble
  std::string topicNames_;
  engine::NameTable names_;
  std::vector<NameInfo> info_;  // by name id
  // The names each topic refers to, once each: those of topic k at linkIds_[firstLink_[k]]
  // up to linkIds_[firstLink_[k + 1]] (references are taken in in topic order). At the end
  // each is turned into the topic it leads to.
  std::vector<int32_t> linkIds_;
  std::vector<uint32_t> firstLink_;
  static constexpr size_t kBatch = 1024;
  std::vector<QueuedName> queue_;
  size_t ownNamesQueued_ = 0;
  bool resolving_ = false;
  std::vector<PendingLink> pending_;
  std::vector<std::string> spellings_;
  int64_t loneLfs_ = 0, firstLfLine_ = 0;
  int firstLfColumn_ = 0;
};

void Checker::Report(int64_t line, int column, Severity severity, std::string text) {
  // The findings of the names still queued come first, in the order of the file.
  if (ownNamesQueued_ > 0 && !resolving_) ResolveQueued();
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
    Report(lineNo_, 1, Severity::Warning,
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

void Checker::OnName(std::string_view name) {
  const int64_t lineNo = lineNo_;
  const int k = summary_.topics;
  topics_.push_back(TopicInfo{static_cast<uint32_t>(topicNames_.size()),
                              static_cast<uint32_t>(name.size()), lineNo});
  topicNames_ += name;
  const uint8_t classes = map_.Read(name);
  if (classes & kLf) CountLf(name, lineNo);
  if (nameMissing_) {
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

  Queue(QueuedName{0, nullptr, 0, k, -1, 0, 0, true});
}

// A topic's name, looked up: the topic is the first of that name, or one that can never be
// shown.
void Checker::NameTopic(const QueuedName& q) {
  TopicInfo& t = topics_[q.topic];
  t.id = q.id;
  if (info_[q.id].topic == 0) {
    info_[q.id].topic = q.topic;
    return;
  }
  const TopicInfo& first = topics_[info_[q.id].topic];
  Report(t.nameLine, 1, Severity::Error,
         "topic " + Quoted(Name(t)) + " can never be shown: the topic " + Quoted(Name(first)) +
             " at line " + std::to_string(Shown(first.nameLine)) +
             " has the same name without regard to case");
}

void Checker::OnLine(std::string_view line, bool cut) {
  const int64_t lineNo = lineNo_;
  const uint8_t classes = map_.Read(line);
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
  if (size_t start, end; map_.SoleLink(start, end))
    return QueueLink(lineNo, Column(start + 1), line.substr(start + 1, end - start - 1));
  const auto find = [this](char marker, size_t from) { return map_.Next(marker, from); };
  // End markers that belong to no reference; the references come left to right and their
  // end markers never move left, so one walk along both will do.
  size_t lastEnd = std::string_view::npos, lastStart = 0;
  size_t nextEnd = find(engine::kLinkEnd, 0);
  auto strayEndsBefore = [&](size_t limit) {
    for (; nextEnd != std::string_view::npos && nextEnd < limit;
         nextEnd = find(engine::kLinkEnd, nextEnd + 1)) {
      const bool inside =
          lastEnd != std::string_view::npos && lastStart < nextEnd && nextEnd <= lastEnd;
      if (!inside)
        Report(lineNo, Column(nextEnd), Severity::Warning,
               "end marker (byte 16) without a start marker before it");
    }
  };
  engine::ForEachLinkIn(line.size(), find, [&](const engine::LinkMarkers& m) {
    strayEndsBefore(m.start);
    if (m.end == std::string_view::npos) {
      Report(lineNo, Column(m.start), Severity::Error,
             "cross-reference without an end marker (byte 16) after it on its line");
      return;
    }
    lastStart = m.start;
    lastEnd = m.end;
    if (size_t inner = find(engine::kLinkStart, m.start + 1); inner < m.end) {
      Report(lineNo, Column(inner), Severity::Error,
             "start marker (byte 17) inside the cross-reference that starts at column " +
                 std::to_string(Column(m.start)));
      return;
    }
    QueueLink(lineNo, Column(m.start + 1), line.substr(m.start + 1, m.end - m.start - 1));
  });
  strayEndsBefore(std::string_view::npos);
}

void Checker::QueueLink(int64_t lineNo, int column, std::string_view text) {
  Queue(QueuedName{0, text.data(), static_cast<uint32_t>(lineNo), summary_.topics, -1,
                   static_cast<uint16_t>(column), static_cast<uint16_t>(text.size()), false});
}

void Checker::Queue(const QueuedName& q) {
  queue_.push_back(q);
  if (q.own) ++ownNamesQueued_;
  if (queue_.size() == kBatch) ResolveQueued();
}

// Looks up the queued names and takes them in, in the order they were read. Each step asks for
// the memory that the next one needs for all of them, well before it is needed.
void Checker::ResolveQueued() {
  resolving_ = true;
  for (QueuedName& q : queue_) {
    q.hash = engine::NameTable::Hash(Text(q));
    names_.Prefetch(q.hash);
  }
  for (QueuedName& q : queue_) {
    q.id = Intern(Text(q), q.hash);
    __builtin_prefetch(&info_[q.id]);
  }
  for (const QueuedName& q : queue_) q.own ? NameTopic(q) : ResolveLink(q);
  queue_.clear();
  ownNamesQueued_ = 0;
  resolving_ = false;
}

void Checker::ResolveLink(const QueuedName& link) {
  NameInfo& info = info_[link.id];
  if (info.lastFrom != link.topic) {
    info.lastFrom = link.topic;
    while (firstLink_.size() <= static_cast<size_t>(link.topic))
      firstLink_.push_back(linkIds_.size());
    linkIds_.push_back(link.id);
  }
  if (info.topic == 0) AddPending(link.line, link.column, link.id, Text(link));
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
  // The links by the topics they lead to (0 for none): the names looked up once, in a table
  // small enough for the cache.
  std::vector<int32_t> topicOf(info_.size());
  for (size_t id = 0; id < info_.size(); ++id) topicOf[id] = info_[id].topic;
  for (int32_t& link : linkIds_) link = topicOf[link];
  std::vector<uint8_t> referred(static_cast<size_t>(topics) + 1, 0);
  for (int from = 0; from <= topics; ++from)
    for (size_t e = first[from]; e < first[from + 1]; ++e)
      if (const int32_t to = linkIds_[e]; to != 0 && to != from) referred[to] = 1;
  std::vector<uint8_t> reached(static_cast<size_t>(topics) + 1, 0);
  if (contents != 0) {
    std::vector<int32_t> queue{contents};
    reached[contents] = 1;
    for (size_t q = 0; q < queue.size(); ++q) {
      // The topics come in no order: the links of one a few places on are fetched ahead.
      if (q + 4 < queue.size()) __builtin_prefetch(&linkIds_[first[queue[q + 4]]]);
      const int32_t k = queue[q];
      for (size_t e = first[k]; e < first[k + 1]; ++e) {
        const int32_t to = linkIds_[e];
        if (to == 0 || reached[to]) continue;
        reached[to] = 1;
        queue.push_back(to);
        __builtin_prefetch(&first[to]);
      }
    }
  }
  for (int k = 1; k <= topics; ++k) {
    const TopicInfo& t = topics_[k];
    // Contents, duplicates, and a nameless topic, which nothing can show (an error of its own)
    if (k == contents || info_[t.id].topic != k || t.nameLength == 0) continue;
    if (!referred[k])
      Report(t.nameLine, 1, Severity::Warning,
             "no other topic refers to topic " + Quoted(Name(t)) + ": only Search reaches it");
    else if (contents != 0 && !reached[k])
      Report(t.nameLine, 1, Severity::Warning,
             "topic " + Quoted(Name(t)) +
                 " cannot be reached from 'Contents' by following cross-references");
  }
}

void Checker::TakeScan(const ScanBatch& batch) {
  for (const ScanEvent& e : batch.events) {
    lineNo_ = e.number;
    switch (e.kind) {
      case ScanEvent::Kind::Marker:
        OnMarker(e.lines);
        break;
      case ScanEvent::Kind::Name:
        nameMissing_ = e.flag;
        OnName(batch.Text(e));
        break;
      case ScanEvent::Kind::Line:
        OnLine(batch.Text(e), e.flag);
        break;
      case ScanEvent::Kind::End:
        if (!capped_) EndTopic(e.lines);
        if (e.flag)
          Report(e.number, 1, Severity::Warning,
                 "the file is larger than 2 GB: the viewer reads its first 2147483647 bytes, so "
                 "the rest of this line and every line after it are never shown");
        break;
    }
  }
  ResolveQueued();  // while the texts of its references are in the batch
}

CheckSummary Checker::Run(int fileNum) {
  // The file is read on a thread of its own while what it holds is checked here.
  ScanAside scan;
  scan.Run(
      fileNum, kTextWidth, [](int64_t markers) { return markers <= engine::kMaxTopics; },
      [this](const ScanBatch& batch) { TakeScan(batch); });
  Finish();
  return summary_;
}

}  // namespace

CheckSummary CheckHelpFile(int fileNum, const CheckOutput& output) {
  Checker checker(output);
  return checker.Run(fileNum);
}

std::string CountOf(int64_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string FormatDiagnostic(const std::string& file, const Diagnostic& d) {
  return file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
         (d.severity == Severity::Error ? "error" : "warning") + ": " + d.text;
}

}  // namespace cli
