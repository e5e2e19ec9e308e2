// PARMSET creation, emptying, appending and deletion of its two arrays.
#include "language/parmset.h"

#include <cstdint>
#include <vector>

namespace quob::language {

// Manages the two handles of a parameter set, which are created together on first use in the set's
// own memory and deleted with it. Members refer to their code by index into the entries, so
// appending has to move those positions along with the entries.
PARMSET::~PARMSET() {
  DeleteHandle(members_);
  DeleteHandle(entries_);
}

PARMSET* PARMSET::Create(int owner) { return NewObject<PARMSET>(owner); }

void PARMSET::EnsureLists() {
  if (members_ != nullptr) return;
  members_ = NewReservedHandle(*this, sizeof(ParmsetMember), kMemberStep);
  entries_ = NewReservedHandle(*this, 8, kEntryStep);
}

void PARMSET::Clear() {
  EnsureLists();
  members_->SetCount(0);
  entries_->SetCount(0);
}

void PARMSET::Append(PARMSET* other) {
  EnsureLists();
  if (other == nullptr || !other->HasLists()) return;
  // Taken before the entries grow: with 3 entries already here, an appended member at position 2
  // moves to 5.
  const auto shift = static_cast<std::int64_t>(entries_->Count());
  // Copies first: appending a set to itself grows the arrays being read.
  const auto* words = static_cast<const std::uint64_t*>(other->entries_->Data());
  const std::vector<std::uint64_t> code(words, words + other->entries_->Count());
  std::vector<ParmsetMember> members(other->members_->Count());
  for (std::size_t k = 0; k < members.size(); ++k)
    members[k] = *static_cast<const ParmsetMember*>(other->members_->At(k));
  // Entries go in ahead of the members whose positions point at them.
  if (!code.empty()) entries_->AppendWords(code.size(), code.data());
  for (ParmsetMember& member : members) {
    member.position += shift;
    members_->Append(&member);
  }
}

}  // namespace quob::language
