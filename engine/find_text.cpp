#include "engine/find_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/help_index.h"
#include "engine/name_table.h"
#include "engine/names.h"
#include "forms/files/file_services.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

constexpr uint8_t kCtrlZ = 26;
constexpr int64_t kNoTopic = std::numeric_limits<int64_t>::max();

// How common a capital is in help text, roughly; the scan tests the rarest places first.
int Commonness(uint8_t capital) {
  static const char kOrder[] = " ETAOINSHRDLCUMWFGYPBVKJXQZ";  // most common first
  if (capital != 0) {
    if (const char* at = std::strchr(kOrder, capital)) return 100 - static_cast<int>(at - kOrder);
  }
  if (capital >= '0' && capital <= '9') return 60;
  if (capital == '.' || capital == ',') return 70;
  return 50;
}

// The line ends in n bytes up to the last one, which *last is set to (nullptr when none).
int64_t CountLineEnds(const char* p, size_t n, const char*& last) {
  last = static_cast<const char*>(memrchr(p, '\r', n));
  if (!last) return 0;
  n = static_cast<size_t>(last - p) + 1;
  int64_t count = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  while (i + 16 <= n) {
    // At most 255 steps before the byte counters are summed.
    __m128i acc = _mm_setzero_si128();
    for (int step = 0; step < 255 && i + 16 <= n; ++step, i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, cr));
    }
    __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
    count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
  }
#endif
  for (; i < n; ++i) count += p[i] == '\r';
  return count;
}

// The index of the first CR or Ctrl+Z at or after i, or n.
size_t LineEnd(const uint8_t* p, size_t i, size_t n) {
  const void* cr = std::memchr(p + i, '\r', n - i);
  size_t end = cr ? static_cast<size_t>(static_cast<const uint8_t*>(cr) - p) : n;
  if (const void* z = std::memchr(p + i, kCtrlZ, end - i))
    end = static_cast<size_t>(static_cast<const uint8_t*>(z) - p);
  return end;
}

// The columns the first `bytes` bytes of a line take once its tabs are expanded.
int ExpandedWidth(std::string_view line, size_t bytes) {
  int width = 0;
  for (size_t i = 0; i < bytes; ++i) width += line[i] == '\t' ? 4 - (width + 1) % 4 : 1;
  return width;
}

// The block scans: from i, the first place that may start a match (its bytes at both probe
// places fit) or holds a NUL or a Ctrl+Z; they stop where the wide loads would pass n and
// leave the rest to the byte loop.
using ScanFn = size_t (*)(const uint8_t* p, size_t i, size_t n, const ScanProbe& q);

#if defined(__x86_64__) || defined(__i386__)
template <int NA, int NB>
__attribute__((target("avx2"))) size_t ScanAvx2(const uint8_t* p, size_t i, size_t n,
                                                const ScanProbe& q) {
  __m256i a[NA], b[NB];
  for (int j = 0; j < NA; ++j) a[j] = _mm256_set1_epi8(static_cast<char>(q.a[j]));
  for (int j = 0; j < NB; ++j) b[j] = _mm256_set1_epi8(static_cast<char>(q.b[j]));
  const __m256i nul = _mm256_setzero_si256();
  const __m256i ctrlZ = _mm256_set1_epi8(static_cast<char>(kCtrlZ));
  const size_t reach = std::max(q.offA, q.offB) + 32;
  for (; i + reach <= n; i += 32) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + q.offA));
    __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + q.offB));
    __m256i ma = _mm256_cmpeq_epi8(va, a[0]), mb = _mm256_cmpeq_epi8(vb, b[0]);
    for (int j = 1; j < NA; ++j) ma = _mm256_or_si256(ma, _mm256_cmpeq_epi8(va, a[j]));
    for (int j = 1; j < NB; ++j) mb = _mm256_or_si256(mb, _mm256_cmpeq_epi8(vb, b[j]));
    __m256i special = _mm256_or_si256(_mm256_cmpeq_epi8(v, nul), _mm256_cmpeq_epi8(v, ctrlZ));
    auto mask = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_and_si256(ma, mb), special)));
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
  return i;
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

#if defined(__SSE2__)
template <int NA, int NB>
size_t ScanSse2(const uint8_t* p, size_t i, size_t n, const ScanProbe& q) {
  __m128i a[NA], b[NB];
  for (int j = 0; j < NA; ++j) a[j] = _mm_set1_epi8(static_cast<char>(q.a[j]));
  for (int j = 0; j < NB; ++j) b[j] = _mm_set1_epi8(static_cast<char>(q.b[j]));
  const __m128i nul = _mm_setzero_si128();
  const __m128i ctrlZ = _mm_set1_epi8(static_cast<char>(kCtrlZ));
  const size_t reach = std::max(q.offA, q.offB) + 16;
  for (; i + reach <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + q.offA));
    __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + q.offB));
    __m128i ma = _mm_cmpeq_epi8(va, a[0]), mb = _mm_cmpeq_epi8(vb, b[0]);
    for (int j = 1; j < NA; ++j) ma = _mm_or_si128(ma, _mm_cmpeq_epi8(va, a[j]));
    for (int j = 1; j < NB; ++j) mb = _mm_or_si128(mb, _mm_cmpeq_epi8(vb, b[j]));
    __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, ctrlZ));
    auto mask =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_and_si128(ma, mb), special)));
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
  return i;
}
#endif

// The wide scan for lists of na and nb bytes (1, 2 or 4), or nullptr where there is none.
ScanFn PickScan(int na, int nb) {
  auto slot = [](int count) { return count == 1 ? 0 : count == 2 ? 1 : 2; };
#if defined(__x86_64__) || defined(__i386__)
  static const ScanFn avx2[3][3] = {{ScanAvx2<1, 1>, ScanAvx2<1, 2>, ScanAvx2<1, 4>},
                                    {ScanAvx2<2, 1>, ScanAvx2<2, 2>, ScanAvx2<2, 4>},
                                    {ScanAvx2<4, 1>, ScanAvx2<4, 2>, ScanAvx2<4, 4>}};
  if (kHaveAvx2) return avx2[slot(na)][slot(nb)];
#endif
#if defined(__SSE2__)
  static const ScanFn sse2[3][3] = {{ScanSse2<1, 1>, ScanSse2<1, 2>, ScanSse2<1, 4>},
                                    {ScanSse2<2, 1>, ScanSse2<2, 2>, ScanSse2<2, 4>},
                                    {ScanSse2<4, 1>, ScanSse2<4, 2>, ScanSse2<4, 4>}};
  return sse2[slot(na)][slot(nb)];
#else
  (void)slot;
  return nullptr;
#endif
}

}  // namespace

TextFinder::TextFinder(int fileNum, const std::vector<TopicEntry>& index,
                       const std::vector<std::string>& names, std::string_view words)
    : fileNum_(fileNum), index_(index), names_(names) {
  const auto& capitals = NameCapitals();
  for (char c : words) folded_ += static_cast<char>(capitals[static_cast<uint8_t>(c)]);
  const size_t m = folded_.size();
  // The prefix function of the words, for the line search.
  fail_.assign(m, 0);
  for (size_t i = 1, j = 0; i < m; ++i) {
    while (j > 0 && folded_[i] != folded_[j]) j = static_cast<size_t>(fail_[j - 1]);
    if (folded_[i] == folded_[j]) ++j;
    fail_[i] = static_cast<int>(j);
  }
  // The two rarest places of the words, and the bytes that fold onto each.
  size_t& offA = probe_.offA;
  size_t& offB = probe_.offB;
  auto commonness = [&](size_t i) { return Commonness(static_cast<uint8_t>(folded_[i])); };
  for (size_t i = 1; i < m; ++i) {
    if (commonness(i) < commonness(offA)) {
      offB = offA;
      offA = i;
    } else if (offB == offA || commonness(i) < commonness(offB)) {
      offB = i;
    }
  }
  int countA = 0, countB = 0;
  for (int byte = 0; m > 0 && byte < 256; ++byte) {
    inA_[byte] = capitals[byte] == static_cast<uint8_t>(folded_[offA]);
    inB_[byte] = capitals[byte] == static_cast<uint8_t>(folded_[offB]);
    if (inA_[byte] && countA++ < 4) probe_.a[countA - 1] = static_cast<uint8_t>(byte);
    if (inB_[byte] && countB++ < 4) probe_.b[countB - 1] = static_cast<uint8_t>(byte);
  }
  // More than four bytes at a place would need another scan; the byte loop does it then.
  if (countA >= 1 && countA <= 4 && countB >= 1 && countB <= 4) {
    for (int j = countA; j < 4; ++j) probe_.a[j] = probe_.a[countA - 1];
    for (int j = countB; j < 4; ++j) probe_.b[j] = probe_.b[countB - 1];
    scan_ = PickScan(countA == 3 ? 4 : countA, countB == 3 ? 4 : countB);
  }
  // A topic is reachable when no earlier topic has its name, letter case aside: its name is
  // the first to get its id in the table.
  reachable_.assign(names_.size(), false);
  NameTable first;
  for (size_t k = 1; k < names_.size(); ++k) {
    const int known = first.Size();
    reachable_[k] = first.Intern(names_[k]) == known && !names_[k].empty();
  }
}

void TextFinder::Start() {
  hasAfter_ = false;
  const int topics = static_cast<int>(index_.size()) - 1;
  stopped_ = carrying_ = skipLf_ = false;
  carry_.clear();
  done_ = folded_.empty() || folded_.size() > forms::kMaxLineBytes || topics < 1;
  if (done_) return;
  k_ = 0;
  nextStart_ = std::max<int64_t>(index_[1].FilePos - 1, 0);
  next_ = countedTo_ = lineStart_ = nextStart_;
  lineNo_ = 1;
}

void TextFinder::StartAfter(const FindHit& after) {
  const int topics = static_cast<int>(index_.size()) - 1;
  Start();
  if (done_ || after.topic < 1 || after.topic > topics) return;
  hasAfter_ = true;
  after_ = after;
  after_.text.clear();
  const int64_t body = std::max<int64_t>(index_[after.topic].FilePos - 1, 0);
  if (after.line < 1 || after.lineStart < body) {
    // From the topic's start: its name is not after the hit, its lines are.
    k_ = after.topic - 1;
    nextStart_ = next_ = countedTo_ = lineStart_ = body;
    lineNo_ = 1;
    return;
  }
  k_ = after.topic;
  nextStart_ = after.topic < topics ? std::max<int64_t>(index_[after.topic + 1].FilePos - 1, body)
                                    : kNoTopic;
  next_ = countedTo_ = lineStart_ = after.lineStart;
  lineNo_ = after.line;
}

void TextFinder::Emit(FindHit& hit) {
  if (stopped_ || (hasAfter_ && !HitBefore(after_, hit))) return;
  if (!(*onHit_)(hit)) stopped_ = true;
}

void TextFinder::EnterTopic(int k) {
  const int topics = static_cast<int>(index_.size()) - 1;
  if (k > topics) {
    nextStart_ = kNoTopic;
    return;
  }
  k_ = k;
  const int64_t start = std::max<int64_t>(index_[k].FilePos - 1, countedTo_);
  countedTo_ = lineStart_ = start;
  lineNo_ = 1;
  nextStart_ = k < topics ? std::max<int64_t>(index_[k + 1].FilePos - 1, start) : kNoTopic;
  if (!reachable_[k]) return;
  const std::string& name = names_[k];
  int at = MatchIn(name);
  if (at < 0) return;
  FindHit hit{k, 0, at + 1, static_cast<int>(folded_.size()), start, name};
  Emit(hit);
}

// Counts the line ends up to the file offset `to` (in the block that starts at base), first
// entering every topic whose body starts at or before it.
void TextFinder::AdvanceTo(const char* block, size_t n, int64_t base, int64_t to) {
  while (!stopped_ && to >= nextStart_) EnterTopic(k_ + 1);
  if (to <= countedTo_) return;
  const char* last = nullptr;
  const int64_t ends =
      CountLineEnds(block + (countedTo_ - base), static_cast<size_t>(to - countedTo_), last);
  countedTo_ = to;
  if (ends == 0) return;
  lineNo_ += ends;
  lineStart_ = base + (last - block) + 1;
  // An LF right after the CR belongs to the line end; it may be the next block's first byte.
  if (lineStart_ - base < static_cast<int64_t>(n)) {
    if (block[lineStart_ - base] == '\n') ++lineStart_;
  } else {
    skipLf_ = true;
  }
}

int TextFinder::MatchIn(std::string_view text) const {
  const auto& capitals = NameCapitals();
  const size_t m = folded_.size();
  size_t j = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(capitals[static_cast<uint8_t>(text[i])]);
    while (j > 0 && c != folded_[j]) j = static_cast<size_t>(fail_[j - 1]);
    if (c == folded_[j] && ++j == m) return static_cast<int>(i + 1 - m);
  }
  return -1;
}

// The line at lineStart_ (its bytes as read, up to its end) is a body line of topic k_.
void TextFinder::ExamineLine(std::string_view bytes) {
  if (k_ < 1 || !reachable_[k_] || lineNo_ > index_[k_].LineCount) return;
  if (hasAfter_ && after_.topic == k_ && lineNo_ <= after_.line) return;
  line_.clear();
  forms::AppendLineBytes(line_, bytes);
  const int at = MatchIn(line_);
  if (at < 0) return;
  const int length = static_cast<int>(folded_.size());
  const int column = ExpandedWidth(line_, static_cast<size_t>(at)) + 1;
  // Past the longest line the viewer keeps, the match is never shown.
  if (column + length - 1 > static_cast<int>(forms::kMaxLineBytes)) return;
  FindHit hit{k_, static_cast<int>(lineNo_), column, length, lineStart_, ExpandTabs(line_)};
  Emit(hit);
}

bool TextFinder::Verify(const uint8_t* p, size_t n, size_t i) const {
  const size_t m = folded_.size();
  if (i + m > n) return false;
  const auto& capitals = NameCapitals();
  for (size_t j = 0; j < m; ++j) {
    if (capitals[p[i + j]] != static_cast<uint8_t>(folded_[j])) {
      verifyWork_ += static_cast<int64_t>(j) + 1;
      return false;
    }
  }
  return true;
}

size_t TextFinder::NextEvent(const uint8_t* p, size_t i, size_t n) const {
  if (scan_) i = scan_(p, i, n, probe_);
  const size_t m = folded_.size();
  for (; i < n; ++i) {
    if (p[i] == 0 || p[i] == kCtrlZ) return i;
    if (i + m <= n && inA_[p[i + probe_.offA]] && inB_[p[i + probe_.offB]]) return i;
  }
  return n;
}

bool TextFinder::Step(const std::function<bool(FindHit&)>& onHit) {
  if (done_) return false;
  onHit_ = &onHit;
  forms::Seek(fileNum_, next_ + 1);
  const std::string_view block = forms::ReadBlock(fileNum_);
  if (block.empty()) {
    Finish();
    return false;
  }
  const auto* p = reinterpret_cast<const uint8_t*>(block.data());
  const size_t n = block.size();
  const int64_t base = next_;
  next_ += static_cast<int64_t>(n);
  verifyWork_ = 0;
  size_t pos = 0;
  if (skipLf_) {
    skipLf_ = false;
    if (p[0] == '\n') {
      pos = 1;
      if (!carrying_) lineStart_ = countedTo_ = base + 1;
    }
  }
  if (carrying_) {
    // The line begun in an earlier block: its bytes up to its end in this one.
    const size_t end = LineEnd(p, pos, n);
    forms::AppendLineBytes(carry_, block.substr(pos, end - pos));
    if (end == n) {
      countedTo_ = base + static_cast<int64_t>(n);
      return true;
    }
    carrying_ = false;
    ExamineLine(carry_);
    carry_.clear();
    if (p[end] == kCtrlZ || stopped_) {
      Finish();
      return false;
    }
    countedTo_ = base + static_cast<int64_t>(end);
    AdvanceTo(block.data(), n, base, countedTo_ + 1);
    pos = static_cast<size_t>(lineStart_ - base);
  }
  // Only the lines that may hold a match, or a NUL or a Ctrl+Z, are looked at one by one;
  // should failed tries grow past a few times the block (words built to defeat the scan),
  // the rest of the block goes line by line.
  bool byLine = false;
  while (!stopped_ && pos < n) {
    const size_t at = byLine ? pos : NextEvent(p, pos, n);
    if (at >= n) break;
    if (!byLine && p[at] != 0 && p[at] != kCtrlZ && !Verify(p, n, at)) {
      pos = at + 1;
      byLine = verifyWork_ > 8 * static_cast<int64_t>(n) + 65536;
      continue;
    }
    AdvanceTo(block.data(), n, base, base + static_cast<int64_t>(at));
    if (stopped_) break;
    const size_t from = static_cast<size_t>(lineStart_ - base);
    const size_t end = LineEnd(p, at, n);
    if (end == n) break;  // the line goes on in the next block
    ExamineLine(block.substr(from, end - from));
    if (p[end] == kCtrlZ) {
      Finish();
      return false;
    }
    AdvanceTo(block.data(), n, base, base + static_cast<int64_t>(end) + 1);
    pos = static_cast<size_t>(lineStart_ - base);
  }
  if (!stopped_) AdvanceTo(block.data(), n, base, base + static_cast<int64_t>(n));
  if (stopped_) {
    done_ = true;
    return false;
  }
  if (lineStart_ < base + static_cast<int64_t>(n)) {
    carrying_ = true;
    carry_.clear();
    forms::AppendLineBytes(carry_, block.substr(static_cast<size_t>(lineStart_ - base)));
  }
  return true;
}

// At the end of the file: the last line if it had no line end, and the names of topics
// whose bodies start there.
void TextFinder::Finish() {
  if (carrying_) {
    carrying_ = false;
    ExamineLine(carry_);
    carry_.clear();
  }
  const int topics = static_cast<int>(index_.size()) - 1;
  while (!stopped_ && k_ < topics) EnterTopic(k_ + 1);
  done_ = true;
}

void TextFinder::Run(const std::function<bool(FindHit&)>& onHit) {
  while (Step(onHit)) {
  }
}

}  // namespace engine
