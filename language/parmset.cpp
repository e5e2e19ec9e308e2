// PARMSET creation, emptying and deletion of its two arrays.
#include "language/parmset.h"

namespace quob::language {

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

}  // namespace quob::language
