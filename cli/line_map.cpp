/*
 * Read sorts the bytes of one line into class flags (tab, link marker, LF, byte above 127) and
 * keeps bitmaps of where the start and end markers are, one 64-bit word per 64 bytes. Next and
 * SoleLink answer from those bitmaps for the line read last, so Read must come first for each
 * line. Lines of up to 128 bytes take the AVX-512 path when the processor has it and UseWide
 * allows it; otherwise 16-byte SSE2 steps run, with a byte loop for what is left.
 */
#include "cli/line_map.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/links.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {
namespace {

constexpr auto kStart = static_cast<uint8_t>(engine::kLinkStart);
constexpr auto kEnd = static_cast<uint8_t>(engine::kLinkEnd);

// The flag of each byte value; every byte from 0x80 to 0xFF counts as high, and bytes with no
// class are 0.
constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> t{};
  t['\t'] = kTab;
  t[kStart] = kMarker;
  t[kEnd] = kMarker;
  t['\n'] = kLf;
  for (int b = 0x80; b < 0x100; ++b) t[b] = kHigh;
  return t;
}();

#if defined(__x86_64__) || defined(__i386__)
const bool kHaveWide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
bool useWide = kHaveWide;

// A line of at most 128 bytes in two 64-byte steps, which load only the bytes of the line.
__attribute__((target("avx512f,avx512bw"))) uint8_t ReadShort(const uint8_t* p, size_t size,
                                                              uint64_t* starts, uint64_t* ends) {
  const uint64_t all = ~uint64_t{0};
  // Load masks, one per 64-byte half: a 70-byte line gives all bits, then the low 6 bits; a
  // 40-byte line gives the low 40 bits, then 0.
  const uint64_t in[2] = {size >= 64 ? all : (uint64_t{1} << size) - 1,
                          size >= 128 ? all
                          : size > 64 ? (uint64_t{1} << (size - 64)) - 1
                                      : 0};
  uint64_t s[2], e[2], tabs = 0, lfs = 0, highs = 0;
  for (int w = 0; w < 2; ++w) {
    // An empty mask loads at offset 0, so no byte beyond the line is touched.
    const __m512i v = _mm512_maskz_loadu_epi8(in[w], p + (in[w] ? 64 * w : 0));
    s[w] = _mm512_mask_cmpeq_epi8_mask(in[w], v, _mm512_set1_epi8(static_cast<char>(kStart)));
    e[w] = _mm512_mask_cmpeq_epi8_mask(in[w], v, _mm512_set1_epi8(static_cast<char>(kEnd)));
    tabs |= _mm512_mask_cmpeq_epi8_mask(in[w], v, _mm512_set1_epi8('\t'));
    lfs |= _mm512_mask_cmpeq_epi8_mask(in[w], v, _mm512_set1_epi8('\n'));
    // Bytes outside the mask load as zero, so their sign bits add nothing.
    highs |= _mm512_movepi8_mask(v);
  }
  starts[0] = s[0], starts[1] = s[1], ends[0] = e[0], ends[1] = e[1];
  return static_cast<uint8_t>((s[0] | s[1] | e[0] | e[1] ? kMarker : 0) | (tabs ? kTab : 0) |
                              (lfs ? kLf : 0) | (highs ? kHigh : 0));
}
#endif

}  // namespace

bool LineMap::UseWide(bool on) {
#if defined(__x86_64__) || defined(__i386__)
  useWide = on && kHaveWide;
  return useWide;
#else
  (void)on;
  return false;
#endif
}

uint8_t LineMap::Read(std::string_view line) {
  size_ = line.size();
  // At least two words, so a line of up to 128 bytes always writes both words that SoleLink reads,
  // even when it is empty.
  const size_t words = std::max<size_t>(2, (size_ + 63) / 64);
  // The vectors only grow; words past this line's count keep old bits, which Next never reads.
  if (starts_.size() < words) starts_.resize(words), ends_.resize(words);
  const auto* p = reinterpret_cast<const uint8_t*>(line.data());
#if defined(__x86_64__) || defined(__i386__)
  if (useWide && size_ <= 128) return ReadShort(p, size_, starts_.data(), ends_.data());
#endif
  uint8_t classes = 0;
  for (size_t w = 0; w < words; ++w) {
    const size_t at = 64 * w, count = at < size_ ? std::min<size_t>(64, size_ - at) : 0;
    uint64_t starts = 0, ends = 0;
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i start = _mm_set1_epi8(static_cast<char>(kStart));
    const __m128i end = _mm_set1_epi8(static_cast<char>(kEnd)), space = _mm_set1_epi8(' ');
    // 16 bytes from from, of which the first drop are read already.
    const auto add = [&](size_t from, unsigned drop) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
      const auto bits = [&](__m128i m) {
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m)) >> drop) << k;
      };
      const uint64_t s = bits(_mm_cmpeq_epi8(v, start)), e = bits(_mm_cmpeq_epi8(v, end));
      starts |= s;
      ends |= e;
      // Signed: bytes above 127 are below 32 too. Tabs, LFs and those only when there are any.
      if (bits(_mm_cmplt_epi8(v, space)) & ~(s | e))
        for (size_t j = from + drop; j < from + 16; ++j) classes |= kClasses[p[j]];
    };
    for (; k + 16 <= count; k += 16) add(at + k, 0);
    // The last bytes in a step that ends with the line, over bytes read already.
    if (k < count && size_ >= 16) {
      // For a 70-byte line, word 1 has 6 bytes: the step loads bytes 54 to 69 and drops the first
      // 10, so bytes 64 to 69 land at bits 0 to 5.
      add(size_ - 16, static_cast<unsigned>(16 - (count - k)));
      k = count;
    }
#endif
    for (; k < count; ++k) {
      const uint8_t c = p[at + k];
      classes |= kClasses[c];
      if (c == kStart) starts |= uint64_t{1} << k;
      if (c == kEnd) ends |= uint64_t{1} << k;
    }
    starts_[w] = starts;
    ends_[w] = ends;
    if (starts | ends) classes |= kMarker;
  }
  return classes;
}

size_t LineMap::Next(char marker, size_t from) const {
  if (from >= size_) return std::string_view::npos;
  const std::vector<uint64_t>& bits = marker == engine::kLinkStart ? starts_ : ends_;
  const size_t words = (size_ + 63) / 64;
  size_t w = from / 64;
  // The first word is masked below from: from = 70 starts at word 1 with its low 6 bits cleared.
  for (uint64_t word = bits[w] & (~uint64_t{0} << (from % 64));; word = bits[w]) {
    if (word != 0) return w * 64 + static_cast<size_t>(std::countr_zero(word));
    if (++w == words) return std::string_view::npos;
  }
}

bool LineMap::SoleLink(size_t& start, size_t& end) const {
  if (size_ > 128) return false;
  // Each of the two words holds one marker of its kind, or none.
  const auto one = [](uint64_t a, uint64_t b, size_t& at) {
    const uint64_t bits = a | b;
    // True only for exactly one set bit across the two words.
    if ((a != 0) == (b != 0) || (bits & (bits - 1)) != 0) return false;
    at = static_cast<size_t>(std::countr_zero(bits)) + (a != 0 ? 0 : 64);
    return true;
  };
  // end >= start + 2 keeps at least one byte of text between the markers.
  return one(starts_[0], starts_[1], start) && one(ends_[0], ends_[1], end) && end >= start + 2;
}

}  // namespace cli
