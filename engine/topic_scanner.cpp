#include "engine/topic_scanner.h"

#include <algorithm>
#include <cstring>

#include "forms/files/file_services.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

bool IsMarkerLine(std::string_view line) {
  size_t end = line.size();
  while (end > 0 && line[end - 1] == ' ') --end;
  return line.substr(0, end) == ".TOPIC:";
}

uint8_t TopicScanner::Before(const uint8_t* p, size_t i, size_t back) const {
  if (i >= back) return p[i - back];
  return back - i == 1 ? prev1_ : prev2_;
}

namespace {

constexpr uint8_t kCtrlZ = 26;

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) int64_t SumBytes(__m256i acc) {
  __m256i sums = _mm256_sad_epu8(acc, _mm256_setzero_si256());
  return _mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
         _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3);
}

// The 32-byte form of the loop in ScanFor, for processors that have it. Sets found when it
// stopped at a candidate rather than at the last whole 32 bytes.
__attribute__((target("avx2,popcnt"))) size_t ScanAvx2(const uint8_t* p, size_t n, size_t i,
                                                       int64_t& lineEnds, bool& found) {
  const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
  const __m256i dot = _mm256_set1_epi8('.'), nul = _mm256_setzero_si256();
  const __m256i ctrlZ = _mm256_set1_epi8(static_cast<char>(kCtrlZ));
  __m256i acc = _mm256_setzero_si256();
  int pending = 0;
  found = false;
  while (i + 32 <= n) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i - 1));
    __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i - 2));
    __m256i isCr = _mm256_cmpeq_epi8(v, cr);
    __m256i afterCr = _mm256_andnot_si256(_mm256_cmpeq_epi8(v, lf), _mm256_cmpeq_epi8(v1, cr));
    __m256i afterCrLf = _mm256_and_si256(_mm256_cmpeq_epi8(v1, lf), _mm256_cmpeq_epi8(v2, cr));
    __m256i lead = _mm256_or_si256(_mm256_cmpeq_epi8(v, dot), _mm256_cmpeq_epi8(v, nul));
    __m256i cand = _mm256_or_si256(_mm256_and_si256(lead, _mm256_or_si256(afterCr, afterCrLf)),
                                   _mm256_cmpeq_epi8(v, ctrlZ));
    auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(cand));
    if (mask != 0) {
      int j = __builtin_ctz(mask);
      uint32_t crs = static_cast<uint32_t>(_mm256_movemask_epi8(isCr)) &
                     static_cast<uint32_t>((uint64_t{1} << j) - 1);
      lineEnds += SumBytes(acc) + __builtin_popcount(crs);
      found = true;
      return i + j;
    }
    acc = _mm256_sub_epi8(acc, isCr);
    if (++pending == 255) {
      lineEnds += SumBytes(acc);
      acc = _mm256_setzero_si256();
      pending = 0;
    }
    i += 32;
  }
  lineEnds += SumBytes(acc);
  return i;
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
const bool kHaveAvx512 =
    kHaveAvx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
bool useAvx2 = kHaveAvx2;
int notableWidth = kHaveAvx512 ? 64 : kHaveAvx2 ? 32 : 16;
#endif

}  // namespace

int UseScanWidth(int bytes) {
#if defined(__x86_64__) || defined(__i386__)
  useAvx2 = bytes >= 32 && kHaveAvx2;
  notableWidth = bytes >= 64 && kHaveAvx512 ? 64 : useAvx2 ? 32 : 16;
  return notableWidth;
#else
  (void)bytes;
  return 16;
#endif
}

bool UseWideScan(bool on) {
  return UseScanWidth(on ? 32 : 16) >= 32;
}

// Skips ordinary lines from i, counting line ends, up to the next line start that may hold
// a marker (its first byte is "." or a NUL, which the line rule drops) or a Ctrl+Z, which
// ends the file. Returns n when there is neither.
size_t TopicScanner::ScanFor(const uint8_t* p, size_t n, size_t i) {
  auto scalarStep = [&](size_t j) {
    if (p[j] == kCtrlZ) return true;
    uint8_t b1 = Before(p, j, 1), b2 = Before(p, j, 2);
    bool start = b1 == '\r' ? p[j] != '\n' : (b1 == '\n' && b2 == '\r');
    return start && (p[j] == '.' || p[j] == 0);
  };
  for (; i < n && i < 2; ++i) {
    if (scalarStep(i)) return i;
    if (p[i] == '\r') ++lineEnds_;
  }
#if defined(__x86_64__) || defined(__i386__)
  if (useAvx2) {
    bool found = false;
    i = ScanAvx2(p, n, i, lineEnds_, found);
    if (found) return i;
  }
#endif
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  const __m128i dot = _mm_set1_epi8('.'), nul = _mm_setzero_si128();
  const __m128i ctrlZ = _mm_set1_epi8(static_cast<char>(kCtrlZ));
  __m128i acc = _mm_setzero_si128();
  int pending = 0;
  auto flush = [&] {
    __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
    lineEnds_ += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    acc = _mm_setzero_si128();
    pending = 0;
  };
  while (i + 16 <= n) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
    __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 2));
    __m128i isCr = _mm_cmpeq_epi8(v, cr);
    __m128i afterCr = _mm_andnot_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v1, cr));
    __m128i afterCrLf = _mm_and_si128(_mm_cmpeq_epi8(v1, lf), _mm_cmpeq_epi8(v2, cr));
    __m128i lead = _mm_or_si128(_mm_cmpeq_epi8(v, dot), _mm_cmpeq_epi8(v, nul));
    __m128i cand = _mm_or_si128(_mm_and_si128(lead, _mm_or_si128(afterCr, afterCrLf)),
                                _mm_cmpeq_epi8(v, ctrlZ));
    int mask = _mm_movemask_epi8(cand);
    if (mask != 0) {
      flush();
      int j = __builtin_ctz(static_cast<unsigned>(mask));
      unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(isCr)) & ((1u << j) - 1);
      lineEnds_ += __builtin_popcount(crs);
      return i + j;
    }
    acc = _mm_sub_epi8(acc, isCr);
    if (++pending == 255) flush();
    i += 16;
  }
  flush();
#endif
  for (; i < n; ++i) {
    if (scalarStep(i)) return i;
    if (p[i] == '\r') ++lineEnds_;
  }
  return n;
}

namespace {

// What a check looks for in 64 bytes, one bit a byte: CR, LF, ".", tabs and every other byte
// below 32 or above 127 ("other").
struct Masks64 {
  uint64_t cr = 0, lf = 0, dot = 0, tab = 0, other = 0;
};

// The first and the last set bit: the number of zero bits below and above it, 64 for none.
unsigned Trailing(uint64_t x) {
  return x ? static_cast<unsigned>(__builtin_ctzll(x)) : 64;
}
unsigned Leading(uint64_t x) {
  return x ? static_cast<unsigned>(__builtin_clzll(x)) : 64;
}

int Popcount64(uint64_t x) {  // without the instruction, which not every processor has
  x -= (x >> 1) & 0x5555555555555555ULL;
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

#if defined(__SSE2__)
uint64_t Bits16(__m128i v, int k) {
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(v))) << (16 * k);
}
#endif

// Classifies 64 bytes 16 at a time where the processor has SSE2, else one byte at a time.
class NarrowClassifier {
 public:
  static int Count(uint64_t x) { return Popcount64(x); }
  Masks64 operator()(const uint8_t* p) const {
    Masks64 m;
#if defined(__SSE2__)
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const __m128i cr = _mm_cmpeq_epi8(v, cr_), lf = _mm_cmpeq_epi8(v, lf_);
      const __m128i tab = _mm_cmpeq_epi8(v, tab_);
      // Signed: bytes above 127 are below 32 too.
      const __m128i other =
          _mm_andnot_si128(_mm_or_si128(_mm_or_si128(cr, lf), tab), _mm_cmplt_epi8(v, space_));
      m.cr |= Bits16(cr, k);
      m.lf |= Bits16(lf, k);
      m.tab |= Bits16(tab, k);
      m.other |= Bits16(other, k);
      m.dot |= Bits16(_mm_cmpeq_epi8(v, dot_), k);
    }
#else
    for (int k = 0; k < 64; ++k) {
      const uint8_t c = p[k];
      const uint64_t bit = uint64_t{1} << k;
      if (c == '.') m.dot |= bit;
      if (c == '\r') {
        m.cr |= bit;
      } else if (c == '\n') {
        m.lf |= bit;
      } else if (c == '\t') {
        m.tab |= bit;
      } else if (c < ' ' || c > 127) {
        m.other |= bit;
      }
    }
#endif
    return m;
  }

  // The bytes of 64 that the line rule treats apart: NUL and Ctrl+Z.
  uint64_t Hard(const uint8_t* p) const {
    uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i nul = _mm_setzero_si128(), ctrlZ = _mm_set1_epi8(static_cast<char>(kCtrlZ));
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      bits |= Bits16(_mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, ctrlZ)), k);
    }
#else
    for (int k = 0; k < 64; ++k) bits |= uint64_t{p[k] == 0 || p[k] == kCtrlZ} << k;
#endif
    return bits;
  }

#if defined(__SSE2__)
 private:
  const __m128i cr_ = _mm_set1_epi8('\r'), lf_ = _mm_set1_epi8('\n');
  const __m128i tab_ = _mm_set1_epi8('\t'), dot_ = _mm_set1_epi8('.');
  const __m128i space_ = _mm_set1_epi8(' ');
#endif
};

#if defined(__x86_64__) || defined(__i386__)
#define VANTREL_AVX2 __attribute__((target("avx2,popcnt")))
#define VANTREL_AVX512 __attribute__((target("avx512f,avx512bw,popcnt")))

VANTREL_AVX2 inline uint64_t Bits32(__m256i v, int k) {
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(v))) << (32 * k);
}

// The same with 32-byte steps and the processor's own bit count.
class WideClassifier {
 public:
  VANTREL_AVX2 WideClassifier()
      : cr_(_mm256_set1_epi8('\r')),
        lf_(_mm256_set1_epi8('\n')),
        tab_(_mm256_set1_epi8('\t')),
        dot_(_mm256_set1_epi8('.')),
        space_(_mm256_set1_epi8(' ')) {}
  VANTREL_AVX2 static int Count(uint64_t x) { return __builtin_popcountll(x); }
  VANTREL_AVX2 Masks64 operator()(const uint8_t* p) const {
    Masks64 m;
    for (int k = 0; k < 2; ++k) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
      const __m256i cr = _mm256_cmpeq_epi8(v, cr_), lf = _mm256_cmpeq_epi8(v, lf_);
      const __m256i tab = _mm256_cmpeq_epi8(v, tab_);
      const __m256i other = _mm256_andnot_si256(_mm256_or_si256(_mm256_or_si256(cr, lf), tab),
                                                _mm256_cmpgt_epi8(space_, v));
      m.cr |= Bits32(cr, k);
      m.lf |= Bits32(lf, k);
      m.tab |= Bits32(tab, k);
      m.other |= Bits32(other, k);
      m.dot |= Bits32(_mm256_cmpeq_epi8(v, dot_), k);
    }
    return m;
  }
  VANTREL_AVX2 uint64_t Hard(const uint8_t* p) const {
    const __m256i nul = _mm256_setzero_si256();
    const __m256i ctrlZ = _mm256_set1_epi8(static_cast<char>(kCtrlZ));
    uint64_t bits = 0;
    for (int k = 0; k < 2; ++k) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
      bits |= Bits32(_mm256_or_si256(_mm256_cmpeq_epi8(v, nul), _mm256_cmpeq_epi8(v, ctrlZ)), k);
    }
    return bits;
  }

 private:
  const __m256i cr_, lf_, tab_, dot_, space_;
};

// The same in one 64-byte step, each comparison giving its mask at once.
class WidestClassifier {
 public:
  VANTREL_AVX512 WidestClassifier()
      : cr_(_mm512_set1_epi8('\r')),
        lf_(_mm512_set1_epi8('\n')),
        tab_(_mm512_set1_epi8('\t')),
        dot_(_mm512_set1_epi8('.')),
        space_(_mm512_set1_epi8(' ')) {}
  VANTREL_AVX512 static int Count(uint64_t x) { return __builtin_popcountll(x); }
  VANTREL_AVX512 Masks64 operator()(const uint8_t* p) const {
    Masks64 m;
    const __m512i v = _mm512_loadu_si512(p);
    m.cr = _mm512_cmpeq_epi8_mask(v, cr_);
    m.lf = _mm512_cmpeq_epi8_mask(v, lf_);
    m.tab = _mm512_cmpeq_epi8_mask(v, tab_);
    m.dot = _mm512_cmpeq_epi8_mask(v, dot_);
    m.other = _mm512_cmplt_epi8_mask(v, space_) & ~(m.cr | m.lf | m.tab);
    return m;
  }
  VANTREL_AVX512 uint64_t Hard(const uint8_t* p) const {
    const __m512i v = _mm512_loadu_si512(p);
    return _mm512_testn_epi8_mask(v, v) |
           _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(kCtrlZ)));
  }

 private:
  const __m512i cr_, lf_, tab_, dot_, space_;
};
#endif

// A line that a check must see, found in a block: where it starts, its length and its number.
struct NotableLine {
  size_t start, length;
  int64_t number;
};

// Where a walk through the 64-byte chunks of a block stands: the next chunk, the start of the
// current line and what it holds in the chunks before (tabs, a byte a check must see, one the
// line rule treats apart), the line ends counted, whether the chunk before ended in a CR or in
// an LF right after a CR, and the lines found for a check since they were last handed over.
struct Walk {
  static constexpr size_t kMostFound = 128;  // room for the lines of two chunks at the least
  size_t c = 0, start = 0, tabs = 0;
  int64_t lineEnds = 0;
  uint64_t crBefore = 0, crLfBefore = 0;
  bool other = false, hard = false;
  bool stopped = false;  // at start, a line that must be collected
  size_t found = 0;
  NotableLine lines[kMostFound];
};

// Goes through the chunks of a block from w.c on, counting their line ends and noting the lines
// that a check must see, until its room for them is nearly full, a line must be collected
// (w.stopped), or less than a chunk is left. Most chunks hold nothing but plain lines, each
// shorter than the chunk: only the line that began before the chunk can be wider than width,
// and no line may start with "."; their line ends are only counted.
template <class Classifier>
void WalkChunks(const uint8_t* p, size_t n, size_t width, Walk& w) {
  const Classifier classify;
  size_t c = w.c, start = w.start, tabs = w.tabs;
  int64_t lineEnds = w.lineEnds;
  uint64_t crBefore = w.crBefore, crLfBefore = w.crLfBefore;
  bool other = w.other, hard = w.hard;
  for (; c + 64 <= n; c += 64) {
    const Masks64 m = classify(p + c);
    const uint64_t afterCr = (m.cr << 1) | crBefore;
    const uint64_t endLf = m.lf & afterCr;  // an LF right after a CR belongs to the line end
    const uint64_t lineStarts = afterCr | (endLf << 1) | crLfBefore;
    crBefore = m.cr >> 63;
    crLfBefore = endLf >> 63;
    start += (start == c) & endLf;  // past the LF of a line end at the end of the chunk before
    // Any other LF is a byte of its line, and one a check must see.
    const uint64_t low = m.other | (m.lf ^ endLf);
    // The width of the line that ends first in the chunk, each tab widening it by 3 columns
    // at the most, and the most that a line that starts in the chunk can have.
    const size_t tabsInChunk = static_cast<size_t>(Classifier::Count(m.tab));
    const uint64_t beforeCr = (m.cr - 1) & ~m.cr;
    const size_t first =
        c + Trailing(m.cr) - start + 3 * (tabs + Classifier::Count(m.tab & beforeCr));
    const size_t inside = 63 + 3 * tabsInChunk;
    if (!other && (low | (m.dot & lineStarts)) == 0 && std::max(first, inside) <= width) {
      lineEnds += Classifier::Count(m.cr);
      // The line after the last line end of the chunk (past its LF when that is in the chunk).
      const unsigned last = 63 - Leading(m.cr | 1);
      const size_t next = c + last + 1 + ((endLf >> last >> 1) & 1);
      const size_t nextTabs = static_cast<size_t>(Classifier::Count((m.tab >> last) >> 1));
      start = m.cr ? next : start;
      tabs = m.cr ? nextTabs : tabs + tabsInChunk;
      continue;
    }
    // The lines of the chunk one by one.
    w.stopped = start >= c && p[start] == '.';
    if (w.stopped) break;
    const uint64_t hardBits = classify.Hard(p + c);
    uint64_t from = start > c ? ~uint64_t{0} << (start - c) : ~uint64_t{0};  // the current line's
    for (uint64_t rest = m.cr & from; rest != 0; rest &= rest - 1) {
      const unsigned j = static_cast<unsigned>(__builtin_ctzll(rest));
      const uint64_t line = from & ((uint64_t{1} << j) - 1);
      const size_t length = c + j - start;
      w.stopped = hard || (hardBits & line) || length > forms::kMaxLineBytes;
      if (w.stopped) break;
      const size_t lineWidth = length + 3 * (tabs + Classifier::Count(m.tab & line));
      // Noted without a branch: lines to hand over and others come in no order.
      w.lines[w.found] = NotableLine{start, length, lineEnds + 1};
      w.found += other || (low & line) != 0 || lineWidth > width;
      ++lineEnds;
      start = c + j + 1;
      if (start < n && p[start] == '\n') ++start;
      w.stopped = start < n && p[start] == '.';
      if (w.stopped) break;
      from = j == 63 ? 0 : ~uint64_t{0} << (j + 1);
      other = hard = false;
      tabs = 0;
    }
    if (w.stopped) break;
    other = other || (low & from);
    hard = hard || (hardBits & from);
    tabs += static_cast<size_t>(Classifier::Count(m.tab & from));
    if (w.found > Walk::kMostFound - 64) {  // no room for the lines of another chunk
      c += 64;
      break;
    }
  }
  w.c = c, w.start = start, w.tabs = tabs, w.lineEnds = lineEnds;
  w.crBefore = crBefore, w.crLfBefore = crLfBefore;
  w.other = other, w.hard = hard;
}

// The classifiers with their walk, each a function of its own so that its loop keeps its
// values in registers.
__attribute__((noinline)) void WalkNarrow(const uint8_t* p, size_t n, size_t width, Walk& w) {
  WalkChunks<NarrowClassifier>(p, n, width, w);
}

#if defined(__x86_64__) || defined(__i386__)
VANTREL_AVX2 __attribute__((noinline, flatten)) void WalkWide(const uint8_t* p, size_t n,
                                                              size_t width, Walk& w) {
  WalkChunks<WideClassifier>(p, n, width, w);
}

VANTREL_AVX512 __attribute__((noinline, flatten)) void WalkWidest(const uint8_t* p, size_t n,
                                                                  size_t width, Walk& w) {
  WalkChunks<WidestClassifier>(p, n, width, w);
}
#endif

}  // namespace

// A marker line at i and the name line after it, taken straight from the block when both lie
// whole in it and the name is plain (no NUL, no Ctrl+Z, not too long): reports them and moves
// i to the line after the name. False leaves them to be collected.
bool TopicScanner::TakeTopic(const uint8_t* p, size_t n, size_t& i) {
  constexpr std::string_view kMarker = ".TOPIC:";
  size_t k = i + kMarker.size();
  if (k >= n || std::memcmp(p + i, kMarker.data(), kMarker.size()) != 0) return false;
  while (k < n && p[k] == ' ') ++k;
  if (k >= n || p[k] != '\r') return false;
  size_t name = k + 1;
  if (name < n && p[name] == '\n') ++name;
  const size_t limit = std::min(n, name + forms::kMaxLineBytes + 1);
  size_t end = name;
  while (end < limit && p[end] != '\r' && p[end] != 0 && p[end] != kCtrlZ) ++end;
  // The name's CR, and the byte after it, which tells whether an LF belongs to it.
  if (end + 1 >= limit || p[end] != '\r') return false;
  markerAt_ = lineEnds_;
  lineNumber_ = markerAt_ + 1;
  if (onMarker && !onMarker(markerAt_ - bodyStart_)) {
    stopped_ = true;
    return true;
  }
  lineEnds_ += 2;
  const size_t next = end + 1 + (p[end + 1] == '\n' ? 1 : 0);
  nameMissing_ = false;
  lineNumber_ = markerAt_ + 2;
  line_.assign(reinterpret_cast<const char*>(p + name), end - name);
  if (onName) onName(std::move(line_), base_ + static_cast<int64_t>(next) + 1);
  line_.clear();
  bodyStart_ = lineEnds_;
  i = next;
  return true;
}

// Goes through the lines from i as WalkLines does, and takes a marker line and its name line
// straight from the block where it can. Returns where a line has to be collected, or n.
size_t TopicScanner::ScanNotable(const uint8_t* p, size_t n, size_t i) {
  for (;;) {
    i = WalkLines(p, n, i);
    if (i >= n || p[i] != '.' || !TakeTopic(p, n, i) || stopped_) return i;
  }
}

// Goes through the lines from i on 64 bytes at a time, counting their line ends, and hands
// each one that onLine must see straight from the block. Returns the start of the next line
// that has to be collected instead (one that may be a marker line, holds a NUL or a Ctrl+Z,
// is longer than the format allows, or lies in the last bytes of the block, where a line may
// run into the next block and its start would be gone with this one), or n.
size_t TopicScanner::WalkLines(const uint8_t* p, size_t n, size_t i) {
  if (i < n && p[i] == '\n' && Before(p, i, 1) == '\r') ++i;  // the end of the line before
  if (i < n && p[i] == '.') return i;
  auto walk = WalkNarrow;
#if defined(__x86_64__) || defined(__i386__)
  if (notableWidth == 64) walk = WalkWidest;
  if (notableWidth == 32) walk = WalkWide;
#endif
  Walk w;
  w.c = w.start = i;
  w.lineEnds = lineEnds_;
  for (;;) {
    walk(p, n, notableLength, w);
    for (size_t k = 0; k < w.found; ++k) {
      lineNumber_ = w.lines[k].number;
      onLine(
          std::string_view(reinterpret_cast<const char*>(p + w.lines[k].start), w.lines[k].length),
          false);
    }
    w.found = 0;
    lineEnds_ = w.lineEnds;
    if (w.stopped) return w.start;
    if (w.c + 64 > n) {
      if (w.start == w.c && w.crBefore && w.c < n && p[w.c] == '\n') ++w.start;
      return w.start;
    }
  }
}

// Adds the bytes of the line being collected up to its CR. Returns the index after the CR
// (ended true), the index of a Ctrl+Z (ended false, atEnd_ set), or n when the line goes
// on in the next block.
size_t TopicScanner::Collect(const uint8_t* p, size_t n, size_t i, bool& ended) {
  const void* cr = std::memchr(p + i, '\r', n - i);
  size_t end = cr ? static_cast<const uint8_t*>(cr) - p : n;
  if (const void* z = std::memchr(p + i, kCtrlZ, end - i)) {
    end = static_cast<const uint8_t*>(z) - p;
    cr = nullptr;
    atEnd_ = true;
  }
  if (forms::AppendLineBytes(line_, {reinterpret_cast<const char*>(p + i), end - i})) cut_ = true;
  ended = cr != nullptr;
  if (!ended) return atEnd_ ? end : n;
  ++lineEnds_;
  return end + 1;
}

// A collected line is complete and the byte at nextPos (1-based) begins the next line.
bool TopicScanner::LineDone(int64_t nextPos) {
  cut_ = false;
  if (mode_ == Mode::AfterName) {
    lineNumber_ = markerAt_ + (nameMissing_ ? 1 : 2);
    if (onName) onName(std::move(line_), nextPos);
    line_.clear();
    bodyStart_ = lineEnds_;
    mode_ = Mode::Scan;
  } else if (mode_ == Mode::AfterMarker) {
    line_.clear();
    nameFrom_ = nextPos;
    mode_ = Mode::Name;
  } else {
    line_.clear();
    mode_ = Mode::Scan;
  }
  return true;
}

bool TopicScanner::Feed(std::string_view block) {
  if (stopped_ || atEnd_) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(block.data());
  size_t n = block.size(), i = 0;
  while (i < n && !stopped_ && !atEnd_) {
    switch (mode_) {
      case Mode::Scan:
        i = onLine ? ScanNotable(p, n, i) : ScanFor(p, n, i);
        if (i < n && p[i] == kCtrlZ) {
          atEnd_ = true;
        } else if (i < n) {
          markerAt_ = lineEnds_;
          mode_ = Mode::Marker;
        }
        break;
      case Mode::Marker:
      case Mode::Name: {
        bool ended = false;
        i = Collect(p, n, i, ended);
        if (!ended) break;
        if (mode_ == Mode::Name) {
          mode_ = Mode::AfterName;
        } else if (IsMarkerLine(line_)) {
          lineNumber_ = markerAt_ + 1;
          if (onMarker && !onMarker(markerAt_ - bodyStart_)) stopped_ = true;
          mode_ = Mode::AfterMarker;
        } else {
          HandOver();
          mode_ = Mode::AfterLine;
        }
        break;
      }
      default:  // just after a collected line's CR: an LF there belongs to it
        if (p[i] == kCtrlZ) {
          atEnd_ = true;
          break;
        }
        if (p[i] == '\n') ++i;
        LineDone(base_ + static_cast<int64_t>(i) + 1);
        break;
    }
  }
  if (atEnd_) n = i;  // nothing after a Ctrl+Z belongs to the file
  if (n >= 2) {
    prev1_ = p[n - 1], prev2_ = p[n - 2];
  } else if (n == 1) {
    prev2_ = prev1_, prev1_ = p[0];
  }
  base_ += static_cast<int64_t>(n);
  return !stopped_ && !atEnd_;
}

void TopicScanner::HandOver() {
  if (!onLine) return;
  lineNumber_ = markerAt_ + 1;
  onLine(line_, cut_);
}

int64_t TopicScanner::Finish() {
  int64_t end = base_ + 1;
  if (stopped_) return 0;
  switch (mode_) {
    case Mode::Marker:  // the last line has no CR
      if (IsMarkerLine(line_)) {
        lineNumber_ = markerAt_ + 1;
        if (onMarker && !onMarker(markerAt_ - bodyStart_)) return 0;
        mode_ = Mode::Name;
        line_.clear();
        cut_ = false;
        nameFrom_ = end;
      } else {
        HandOver();
        return lineEnds_ - bodyStart_ + 1;
      }
      [[fallthrough]];
    case Mode::Name:
      nameMissing_ = end == nameFrom_;  // the file ends right after a marker line
      mode_ = Mode::AfterName;
      LineDone(end);
      return 0;
    case Mode::AfterMarker:  // a marker line ends the file: its topic has no name line
      LineDone(end);
      mode_ = Mode::AfterName;
      nameMissing_ = true;
      LineDone(end);
      return 0;
    case Mode::AfterName:
      LineDone(end);
      return 0;
    case Mode::AfterLine:
      return lineEnds_ - bodyStart_;
    case Mode::Scan:
      break;
  }
  bool endsWithLineEnd = prev1_ == '\r' || (prev1_ == '\n' && prev2_ == '\r');
  return lineEnds_ - bodyStart_ + (endsWithLineEnd ? 0 : 1);
}

}  // namespace engine
