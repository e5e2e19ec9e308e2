// Type table: find, insert and intern of type triples; argument walking.
#include "language/type_table.h"

#include <cstring>
#include <memory>

#include "runtime/text/name16.h"

namespace quob::language {

namespace {

constexpr TypeTriple kNoType{-1, -1, -1};
constexpr int kMaxTypeDepth = 256;  // guards the walks against malformed triples

bool Equal(const TypeTriple& a, const TypeTriple& b) {
  return a.category == b.category && a.element == b.element && a.extra == b.extra;
}

}  // namespace

TypeTable::TypeTable() : slots_(kInitialSlots, Slot{kNoType, -1, -1}) {
  triples_.reserve(500);
  for (const TypeTriple& t : kPredefinedTypes) Intern(t.category, t.element, t.extra);
}

std::int64_t TypeTable::Hash(const TypeTriple& t) const {
  // Unsigned products wrap instead of overflowing; for ids (small, non-negative)
  // this is the signed product.
  const auto product = static_cast<std::uint64_t>(t.category + 11) *
                       static_cast<std::uint64_t>(t.element + 13) *
                       static_cast<std::uint64_t>(t.extra + 17);
  const std::int64_t h = static_cast<std::int64_t>(product) % SlotCount();
  return h < 0 ? h + SlotCount() : h;
}

// Linear probe from the hash: the id when found, else -1 with *stop the empty slot.
std::int64_t TypeTable::Probe(const TypeTriple& t, std::int64_t hash, std::int64_t* stop) const {
  const std::int64_t n = SlotCount();
  for (std::int64_t i = 0, s = hash; i < n; ++i, s = (s + 1) % n) {
    const Slot& slot = slots_[s];
    if (slot.hash == -1) {
      *stop = s;
      return -1;
    }
    if (slot.hash == hash && Equal(slot.triple, t)) return slot.id;
  }
  *stop = -1;  // unreachable: the index never fills
  return -1;
}

std::int64_t TypeTable::Find(std::int64_t category, std::int64_t element, std::int64_t extra) {
  const TypeTriple t{category, element, extra};
  last_find_ = t;
  last_hash_ = Hash(t);
  return Probe(t, last_hash_, &last_free_slot_);
}

std::int64_t TypeTable::Insert(std::int64_t category, std::int64_t element, std::int64_t extra) {
  const TypeTriple t{category, element, extra};
  // Insert is only meaningful right after a failed Find of the same triple;
  // anything else is repaired by finding again, so no duplicate id arises.
  if (!Equal(t, last_find_) || last_free_slot_ < 0) {
    const std::int64_t id = Find(category, element, extra);
    if (id >= 0) return id;
  }
  // Keep the index at most three quarters full so probes stay short and always end.
  if ((Count() + 1) * 4 > SlotCount() * 3) {
    Rehash(SlotCount() * 2);
    Find(category, element, extra);
  }
  const std::int64_t id = Count();
  triples_.push_back(t);
  slots_[last_free_slot_] = Slot{t, id, last_hash_};
  last_find_ = kNoType;
  last_free_slot_ = -1;
  return id;
}

std::int64_t TypeTable::Intern(std::int64_t category, std::int64_t element, std::int64_t extra) {
  const std::int64_t id = Find(category, element, extra);
  return id >= 0 ? id : Insert(category, element, extra);
}

void TypeTable::Rehash(std::int64_t slot_count) {
  slots_.assign(slot_count, Slot{kNoType, -1, -1});
  for (std::int64_t id = 0; id < Count(); ++id) {
    std::int64_t stop = -1;
    const std::int64_t hash = Hash(triples_[id]);
    Probe(triples_[id], hash, &stop);
    slots_[stop] = Slot{triples_[id], id, hash};
  }
  last_find_ = kNoType;
  last_free_slot_ = -1;
}

const TypeTriple& TypeTable::Triple(std::int64_t id) const {
  return IsValid(id) ? triples_[id] : kNoType;
}

std::int64_t TypeTable::Unwrap(std::int64_t id) const {
  const TypeTriple& t = Triple(id);
  return t.category == kCatDescriptor ? t.extra : id;
}

std::int64_t TypeTable::ArgType(std::int64_t id, std::int64_t k) const {
  for (int depth = 0; depth < kMaxTypeDepth; ++depth) {
    id = Unwrap(id);
    const TypeTriple& t = Triple(id);
    if (t.category != kCatArgumentList) return id;
    if (k <= 0) return Unwrap(t.element);
    id = t.extra;
    --k;
  }
  return -1;
}

void TypeTable::DeclareTypeName(const char* name, std::int64_t id) {
  NamedType entry;
  runtime::PackName16Upper(entry.name, name);
  entry.id = id;
  for (NamedType& n : named_types_)
    if (std::memcmp(n.name, entry.name, 16) == 0) {
      n.id = id;
      return;
    }
  named_types_.push_back(entry);
}

std::int64_t TypeTable::FindTypeName(const char* name) const {
  char key[16];
  runtime::PackName16Upper(key, name);
  for (const NamedType& n : named_types_)
    if (std::memcmp(n.name, key, 16) == 0) return n.id;
  return -1;
}

namespace {
std::unique_ptr<TypeTable>& TableHolder() {
  static std::unique_ptr<TypeTable> table;
  return table;
}
}  // namespace

TypeTable& GetTypeTable() {
  if (!TableHolder()) TableHolder() = std::make_unique<TypeTable>();
  return *TableHolder();
}

void ResetTypeTable() { TableHolder() = std::make_unique<TypeTable>(); }

}  // namespace quob::language
