#include "engine/name_table.h"

#include <bit>
#include <cstring>

#include "engine/names.h"

namespace engine {

void NameTable::Clear() {
  arena_.clear();
  offsets_.clear();
  slots_.clear();
}

namespace {

// Eight bytes of text in one word in the order of the text, the first byte lowest.
uint64_t Load8(const char* text) {
  uint64_t word;
  std::memcpy(&word, text, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Up to eight bytes of text from at, in one word (zeros after the end of the text).
uint64_t Word(const char* text, size_t size, size_t at) {
  const size_t left = size - at;
  if (left >= 8) return Load8(text + at);
  if (size >= 8) return Load8(text + size - 8) >> (8 * (8 - left));  // some bytes read before
  uint64_t word = 0;
  for (size_t k = 0; k < left; ++k) word |= uint64_t{static_cast<uint8_t>(text[at + k])} << (8 * k);
  return word;
}

// The NameCapitals of the bytes of a word, one byte at a time.
__attribute__((noinline)) uint64_t CapitalsOfEach(uint64_t word) {
  const auto& capitals = NameCapitals();
  uint64_t out = 0;
  for (int k = 0; k < 64; k += 8) out |= uint64_t{capitals[(word >> k) & 0xFF]} << k;
  return out;
}

// The NameCapitals of the bytes of a word: the letters of eight ASCII bytes in one step.
uint64_t Capitals(uint64_t word) {
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  if (word & kHigh) [[unlikely]]
    return CapitalsOfEach(word);
  // A byte from 'a' to 'z' gets its high bit from the first sum but not from the second.
  const uint64_t lower = (word + 0x1F1F1F1F1F1F1F1FULL) & ~(word + 0x0505050505050505ULL) & kHigh;
  return word - (lower >> 2);
}

}  // namespace

uint64_t NameTable::Hash(std::string_view name) {
  const size_t size = name.size();
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ size;
  for (size_t at = 0; at < size; at += 8)
    h = (h ^ Capitals(Word(name.data(), size, at))) * 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;  // the slot is picked by the low bits, which the products leave poorly mixed
  h *= 0xC4CEB9FE1A85EC53ULL;
  return h ^ (h >> 33);
}

bool NameTable::Equal(const Slot& slot, std::string_view name) const {
  const size_t size = name.size();
  if (slot.length != size) return false;
  const char* folded = size <= kInline ? slot.capitals : arena_.data() + offsets_[slot.id];
  uint64_t differ = 0;
  for (size_t at = 0; at < size; at += 8)
    differ |= Word(folded, size, at) ^ Capitals(Word(name.data(), size, at));
  return differ == 0;
}

size_t NameTable::Find(std::string_view name, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.id < 0 || (slot.hash == hash && Equal(slot, name))) return i;
  }
}

void NameTable::Prefetch(uint64_t hash) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
}

void NameTable::Grow() {
  std::vector<Slot> slots(slots_.empty() ? 64 : slots_.size() * 2);
  const size_t mask = slots.size() - 1;
  for (const Slot& slot : slots_) {
    if (slot.id < 0) continue;
    size_t i = slot.hash & mask;
    while (slots[i].id >= 0) i = (i + 1) & mask;
    slots[i] = slot;
  }
  slots_ = std::move(slots);
}

int NameTable::Find(std::string_view name) const {
  if (slots_.empty()) return -1;
  return slots_[Find(name, Hash(name))].id;
}

int NameTable::Intern(std::string_view name, uint64_t hash) {
  if ((offsets_.size() + 1) * 2 > slots_.size()) Grow();
  Slot& slot = slots_[Find(name, hash)];
  if (slot.id >= 0) return slot.id;
  const auto& capitals = NameCapitals();
  slot.hash = hash;
  slot.id = static_cast<int32_t>(offsets_.size());
  slot.length = static_cast<uint32_t>(name.size());
  offsets_.push_back(static_cast<uint32_t>(arena_.size()));
  char* to = slot.capitals;
  if (name.size() > kInline) {
    arena_.resize(arena_.size() + name.size());
    to = arena_.data() + offsets_.back();
  }
  for (size_t i = 0; i < name.size(); ++i)
    to[i] = static_cast<char>(capitals[static_cast<uint8_t>(name[i])]);
  return slot.id;
}

}  // namespace engine
