#include "engine/name_table.h"

#include "engine/names.h"

namespace engine {

void NameTable::Clear() {
  arena_.clear();
  offsets_.clear();
  slots_.clear();
}

uint64_t NameTable::Hash(std::string_view name) {
  const auto& capitals = NameCapitals();
  uint64_t h = 14695981039346656037ULL;
  for (char c : name) h = (h ^ capitals[static_cast<uint8_t>(c)]) * 1099511628211ULL;
  h ^= h >> 33;  // FNV leaves the low bits, which pick the slot, poorly mixed
  h *= 0xFF51AFD7ED558CCDULL;
  return h ^ (h >> 33);
}

bool NameTable::Equal(const Slot& slot, std::string_view name) const {
  if (slot.length != name.size()) return false;
  const auto& capitals = NameCapitals();
  const char* folded = name.size() <= kInline ? slot.capitals : arena_.data() + offsets_[slot.id];
  for (size_t i = 0; i < name.size(); ++i)
    if (static_cast<uint8_t>(folded[i]) != capitals[static_cast<uint8_t>(name[i])]) return false;
  return true;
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
