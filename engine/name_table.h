#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Topic names found without regard to case (by NameCapitals, as lookup compares them) in
// constant time: each distinct name gets an id, from 0 in the order the names were added. A
// short name is kept in its slot, so that a lookup touches one cache line, which Prefetch
// can ask for ahead of time.
class NameTable {
 public:
  void Clear();
  static uint64_t Hash(std::string_view name);
  // The id of name, adding it when no equal name is in the table yet.
  int Intern(std::string_view name) { return Intern(name, Hash(name)); }
  int Intern(std::string_view name, uint64_t hash);
  // The id of name, or -1 when no equal name is in the table.
  int Find(std::string_view name) const;
  // Brings the slot where a name of this hash is looked for into the cache.
  void Prefetch(uint64_t hash) const;
  int Size() const { return static_cast<int>(offsets_.size()); }

 private:
  static constexpr size_t kInline = 16;
  // Aligned to its size, so that a slot never straddles two cache lines.
  struct alignas(32) Slot {
    uint64_t hash = 0;
    int32_t id = -1;
    uint32_t length = 0;
    char capitals[kInline] = {};  // the name's capitals when it is short enough
  };
  bool Equal(const Slot& slot, std::string_view name) const;
  // The slot that holds name, or the empty slot where it belongs.
  size_t Find(std::string_view name, uint64_t hash) const;
  void Grow();

  std::string arena_;              // the capitals of the longer names
  std::vector<uint32_t> offsets_;  // by id: where a longer name's capitals are in arena_
  std::vector<Slot> slots_;        // a power of two in size, at most half full
};

}  // namespace engine
