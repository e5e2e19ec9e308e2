// The index of a symbol table: each 16-character name (case ignored) to its entry, in an
// open-addressed table hashed over the whole name, so that a look-up costs the same however
// many names there are and whatever their spelling.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::language {

struct SymbolEntry;

class SymbolIndex {
 public:
  //! The entry of the name or null.
  SymbolEntry* Find(const char* name) const;
  //! Adds the name (not yet in the index) with its entry.
  void Insert(const char* name, SymbolEntry* entry);
  //! Points the name (in the index) at another entry.
  void Move(const char* name, SymbolEntry* entry);
  //! Removes the name (in the index).
  void Erase(const char* name);

 private:
  //! A name upper-cased and blank-padded to 16 bytes, as two words: equal keys are
  //! exactly the names runtime::SameName16 takes as equal.
  struct Key {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key;
    SymbolEntry* entry = nullptr;  //!< null: the slot is free
  };
  static Key KeyOf(const char* name);
  std::size_t Home(const Key& key) const;
  //! The slot holding the key, or the free slot where the probe ended.
  std::size_t Probe(const Key& key) const;
  void Grow();
  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t count_ = 0;
  int shift_ = 64;           // 64 - log2(slots_.size())
};

}  // namespace quob::language
