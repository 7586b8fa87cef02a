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
bool useAvx2 = kHaveAvx2;
#endif

}  // namespace

bool UseWideScan(bool on) {
#if defined(__x86_64__) || defined(__i386__)
  useAvx2 = on && kHaveAvx2;
  return useAvx2;
#else
  (void)on;
  return false;
#endif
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

// What a check looks for in 64 bytes, one bit a byte: CR, LF and every other byte below 32
// or above 127 ("other"); tabs and the bytes the line rule treats apart (NUL, Ctrl+Z) only
// where there is another byte at all, which most of a help file's chunks do not have.
struct Masks64 {
  uint64_t cr = 0, lf = 0, dot = 0, other = 0, tab = 0, hard = 0;
};

int Popcount64(uint64_t x) {  // without the instruction, which not every processor has
  x -= (x >> 1) & 0x5555555555555555ULL;
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

Masks64 Classify64(const uint8_t* p) {
  Masks64 m;
#if defined(__SSE2__)
  const __m128i crs = _mm_set1_epi8('\r'), lfs = _mm_set1_epi8('\n'), space = _mm_set1_epi8(' ');
  const __m128i dots = _mm_set1_epi8('.');
  __m128i v[4];
  for (int k = 0; k < 4; ++k) {
    v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i cr = _mm_cmpeq_epi8(v[k], crs), lf = _mm_cmpeq_epi8(v[k], lfs);
    // Signed: bytes above 127 are below 32 too.
    const __m128i other = _mm_andnot_si128(_mm_or_si128(cr, lf), _mm_cmplt_epi8(v[k], space));
    const auto shift = 16 * k;
    m.cr |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(cr))) << shift;
    m.lf |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(lf))) << shift;
    m.other |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(other))) << shift;
    m.dot |=
        static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v[k], dots))))
        << shift;
  }
  if (m.other == 0) return m;
  const __m128i tab = _mm_set1_epi8('\t'), nul = _mm_setzero_si128();
  const __m128i ctrlZ = _mm_set1_epi8(static_cast<char>(kCtrlZ));
  for (int k = 0; k < 4; ++k) {
    const __m128i hard = _mm_or_si128(_mm_cmpeq_epi8(v[k], nul), _mm_cmpeq_epi8(v[k], ctrlZ));
    const auto shift = 16 * k;
    m.tab |=
        static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v[k], tab))))
        << shift;
    m.hard |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hard))) << shift;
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
    } else if (c < ' ' || c > 127) {
      m.other |= bit;
      if (c == '\t') m.tab |= bit;
      if (c == 0 || c == kCtrlZ) m.hard |= bit;
    }
  }
#endif
  return m;
}

#if defined(__x86_64__) || defined(__i386__)
// The same with 32-byte steps, for processors that have them.
__attribute__((target("avx2"))) inline Masks64 Classify64Avx2(const uint8_t* p) {
  Masks64 m;
  const __m256i crs = _mm256_set1_epi8('\r'), lfs = _mm256_set1_epi8('\n');
  const __m256i space = _mm256_set1_epi8(' '), dots = _mm256_set1_epi8('.');
  __m256i v[2];
  for (int k = 0; k < 2; ++k) {
    v[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
    const __m256i cr = _mm256_cmpeq_epi8(v[k], crs), lf = _mm256_cmpeq_epi8(v[k], lfs);
    const __m256i other =
        _mm256_andnot_si256(_mm256_or_si256(cr, lf), _mm256_cmpgt_epi8(space, v[k]));
    const auto shift = 32 * k;
    m.cr |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(cr))) << shift;
    m.lf |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(lf))) << shift;
    m.other |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(other))) << shift;
    m.dot |= static_cast<uint64_t>(
                 static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v[k], dots))))
             << shift;
  }
  if (m.other == 0) return m;
  const __m256i tab = _mm256_set1_epi8('\t'), nul = _mm256_setzero_si256();
  const __m256i ctrlZ = _mm256_set1_epi8(static_cast<char>(kCtrlZ));
  for (int k = 0; k < 2; ++k) {
    const __m256i hard =
        _mm256_or_si256(_mm256_cmpeq_epi8(v[k], nul), _mm256_cmpeq_epi8(v[k], ctrlZ));
    const auto shift = 32 * k;
    m.tab |= static_cast<uint64_t>(
                 static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v[k], tab))))
             << shift;
    m.hard |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hard))) << shift;
  }
  return m;
}

struct WideClassifier {
  __attribute__((target("avx2"))) Masks64 operator()(const uint8_t* p) const {
    return Classify64Avx2(p);
  }
};
#endif

struct NarrowClassifier {
  Masks64 operator()(const uint8_t* p) const { return Classify64(p); }
};

}  // namespace

// Goes through the lines from i on 64 bytes at a time, counting their line ends, and hands
// each one that onLine must see straight from the block. Returns the start of the next line
// that has to be collected instead (one that may be a marker line, holds a NUL or a Ctrl+Z,
// is longer than the format allows, or lies in the last bytes of the block, where a line may
// run into the next block and its start would be gone with this one), or n.
template <class Classify>
inline __attribute__((always_inline)) size_t TopicScanner::WalkNotable(const uint8_t* p, size_t n,
                                                                       size_t i) {
  if (i < n && p[i] == '\n' && Before(p, i, 1) == '\r') ++i;  // the end of the line before
  size_t start = i;                                           // of the current line
  // What the current line holds in the chunks before this one.
  bool other = false, hard = false;
  size_t tabs = 0;
  // The last byte of the chunk before was a CR; was an LF right after a CR.
  uint64_t crBefore = 0, crLfBefore = 0;
  for (size_t c = i; start < n; c += 64) {
    if (p[start] == '.' || c + 64 > n) return start;
    const Masks64 m = Classify()(p + c);
    uint64_t from = start > c ? ~uint64_t{0} << (start - c) : ~uint64_t{0};  // the current line's
    const uint64_t afterCr = (m.cr << 1) | crBefore;
    const uint64_t afterCrLf = ((m.lf & afterCr) << 1) | crLfBefore;
    crBefore = m.cr >> 63;
    crLfBefore = (m.lf & afterCr) >> 63;
    // An LF right after a CR belongs to the line end; any other is a byte of the line.
    const uint64_t low = m.other | (m.lf & ~afterCr);
    const uint64_t crs = m.cr & from, tabsHere = m.tab & from;
    const size_t tabsInChunk = tabsHere ? static_cast<size_t>(Popcount64(tabsHere)) : 0;
    // Most chunks hold nothing but plain lines (tabs aside), each shorter than the chunk and
    // with too few tabs to pass the width: only the line that began before the chunk can be
    // too wide, and no line may start with ".".
    if ((((low & ~m.tab) & from) | (m.dot & (afterCr | afterCrLf) & from)) == 0 &&
        !(other || hard) && notableLength >= 63 + 3 * tabsInChunk) {
      if (crs == 0) {
        tabs += tabsInChunk;
        continue;
      }
      const unsigned j = static_cast<unsigned>(__builtin_ctzll(crs));
      const uint64_t firstTabs = tabsHere & ((uint64_t{1} << j) - 1);
      const size_t width = c + j - start + 3 * (tabs + (firstTabs ? Popcount64(firstTabs) : 0));
      if (width <= notableLength) {
        lineEnds_ += Popcount64(crs);
        const unsigned last = 63 - static_cast<unsigned>(__builtin_clzll(crs));
        start = c + last + 1;
        if (start < n && p[start] == '\n') ++start;
        const uint64_t lastTabs = last == 63 ? 0 : tabsHere & (~uint64_t{0} << (last + 1));
        tabs = lastTabs ? static_cast<size_t>(Popcount64(lastTabs)) : 0;
        continue;
      }
    }
    for (uint64_t crs = m.cr & from; crs != 0; crs &= crs - 1) {
      const unsigned j = static_cast<unsigned>(__builtin_ctzll(crs));
      const uint64_t line = from & ((uint64_t{1} << j) - 1);
      const size_t length = c + j - start;
      if (hard || (m.hard & line) || length > forms::kMaxLineBytes) return start;
      const uint64_t lineTabs = m.tab & line;
      // Each tab widens the line by 3 columns at the most.
      const size_t width = length + 3 * (tabs + (lineTabs ? Popcount64(lineTabs) : 0));
      const bool notable = other || (low & ~m.tab & line) || width > notableLength;
      if (notable) {
        lineNumber_ = lineEnds_ + 1;
        onLine(std::string_view(reinterpret_cast<const char*>(p + start), length), false);
      }
      ++lineEnds_;
      start = c + j + 1;
      if (start < n && p[start] == '\n') ++start;
      if (start < n && p[start] == '.') return start;
      from = j == 63 ? 0 : ~uint64_t{0} << (j + 1);
      other = hard = false;
      tabs = 0;
    }
    other = other || (low & ~m.tab & from);
    hard = hard || (m.hard & from);
    if (const uint64_t rest = m.tab & from) tabs += static_cast<size_t>(Popcount64(rest));
  }
  return start < n ? start : n;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) size_t TopicScanner::ScanNotableWide(const uint8_t* p, size_t n,
                                                                     size_t i) {
  return WalkNotable<WideClassifier>(p, n, i);
}
#endif

size_t TopicScanner::ScanNotable(const uint8_t* p, size_t n, size_t i) {
#if defined(__x86_64__) || defined(__i386__)
  if (useAvx2) return ScanNotableWide(p, n, i);
#endif
  return WalkNotable<NarrowClassifier>(p, n, i);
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
