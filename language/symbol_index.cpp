// The index of a symbol table: linear probing over a power-of-two table kept at most half
// full, Fibonacci hashing of the name's two words, and deletion by shifting back the entries
// after the freed slot (so that no probe meets a gap it should have passed).
#include "language/symbol_index.h"

#include <cstring>

#include "runtime/text/name16.h"
#include "runtime/text/string_utils.h"

namespace quob::language {

SymbolIndex::Key SymbolIndex::KeyOf(const char* name) {
  char packed[runtime::kNameLength];
  bool ended = name == nullptr;
  for (std::size_t i = 0; i < runtime::kNameLength; ++i) {
    if (!ended && name[i] == '\0') ended = true;
    packed[i] = ended ? ' ' : runtime::AsciiUpper(name[i]);
  }
  Key key;
  std::memcpy(&key.low, packed, 8);
  std::memcpy(&key.high, packed + 8, 8);
  return key;
}

std::size_t SymbolIndex::Home(const Key& key) const {
  std::uint64_t h = key.low * 0x9E3779B97F4A7C15ULL;
  h ^= (key.high + (h >> 29)) * 0xC2B2AE3D27D4EB4FULL;
  h ^= h >> 32;
  return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ULL) >> shift_);
}

std::size_t SymbolIndex::Probe(const Key& key) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(key);
  while (slots_[i].entry != nullptr && !(slots_[i].key == key)) i = (i + 1) & mask;
  return i;
}

SymbolEntry* SymbolIndex::Find(const char* name) const {
  if (count_ == 0) return nullptr;
  return slots_[Probe(KeyOf(name))].entry;
}

void SymbolIndex::Insert(const char* name, SymbolEntry* entry) {
  if (2 * (count_ + 1) > slots_.size()) Grow();
  const Key key = KeyOf(name);
  Slot& slot = slots_[Probe(key)];
  slot.key = key;
  slot.entry = entry;
  ++count_;
}

void SymbolIndex::Move(const char* name, SymbolEntry* entry) {
  if (count_ == 0) return;
  Slot& slot = slots_[Probe(KeyOf(name))];
  if (slot.entry != nullptr) slot.entry = entry;
}

void SymbolIndex::Erase(const char* name) {
  if (count_ == 0) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t gap = Probe(KeyOf(name));
  if (slots_[gap].entry == nullptr) return;
  // Each later slot of the run moves into the gap unless its home lies cyclically in
  // (gap, slot], where a probe from its home reaches it without passing the gap.
  for (std::size_t i = (gap + 1) & mask; slots_[i].entry != nullptr; i = (i + 1) & mask) {
    const std::size_t home = Home(slots_[i].key);
    const bool reachable = gap <= i ? (gap < home && home <= i) : (gap < home || home <= i);
    if (reachable) continue;
    slots_[gap] = slots_[i];
    gap = i;
  }
  slots_[gap] = Slot{};
  --count_;
}

void SymbolIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  const std::size_t size = old.empty() ? 16 : 2 * old.size();
  slots_.assign(size, Slot{});
  shift_ = 64;
  for (std::size_t s = size; s > 1; s >>= 1) --shift_;
  for (const Slot& slot : old)
    if (slot.entry != nullptr) slots_[Probe(slot.key)] = slot;
}

}  // namespace quob::language
