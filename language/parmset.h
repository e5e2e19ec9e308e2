// PARMSET: the container of a nonlinear parameter set; the fitting code owns
// the meaning of its member records and entries.
#pragma once
#include <cstdint>

#include "language/object_base.h"

namespace quob::language {

//! What a member's code stands for.
enum ParmsetMemberKind : std::int64_t {
  kMemberFree = 0,        //!< a free parameter: a REAL variable, an array element or an array
  kMemberUpdate = 1,      //!< an assignment run after every store of the free parameters
  kMemberEqual = 2,       //!< constraints on a scalar (2 to 4) or an array (5 to 7) expression
  kMemberAtLeast = 3,
  kMemberAtMost = 4,
  kMemberArrayEqual = 5,
  kMemberArrayAtLeast = 6,
  kMemberArrayAtMost = 7,
};

//! A member: its label and where its code starts in the entries.
struct ParmsetMember {
  char label[33];          //!< at most 32 characters
  std::int64_t position;   //!< index of the member's code in the entries array
  std::int64_t kind = kMemberFree;  //!< a ParmsetMemberKind
  std::int64_t elements = 0;        //!< scalars it stands for (set by the binding's count)
  std::int16_t active = 0;          //!< set when an element of this constraint is active
};

//! Abstract: made as PARMSET_PERM or PARMSET_TEMP (Create, or in place by the variable factory).
class PARMSET : public LanguageObject {
 public:
  static constexpr std::size_t kMemberStep = 100;  //!< initial capacity and growth of the members
  static constexpr std::size_t kEntryStep = 500;   //!< initial capacity and growth of the entries

  PARMSET() = default;
  ~PARMSET() override;

  //! New empty set: owner -1 permanent, otherwise temporary at the current level.
  static PARMSET* Create(int owner);
  //! Creates both arrays when the members array is absent.
  void EnsureLists();
  //! EnsureLists, then both counts 0.
  void Clear();
  //! Appends the other set's entries and copies of its members, their positions moved
  //! past this set's former entries (the other set may be this one; null appends nothing).
  void Append(PARMSET* other);

  bool HasLists() const { return members_ != nullptr; }
  //! Member records (the arrays are made on first use).
  runtime::EMemoryHandle& Members() {
    EnsureLists();
    return *members_;
  }
  //! 8-byte entries (the arrays are made on first use).
  runtime::EMemoryHandle& Entries() {
    EnsureLists();
    return *entries_;
  }

 private:
  runtime::EMemoryHandle* members_ = nullptr;
  runtime::EMemoryHandle* entries_ = nullptr;
};

//! The policy variants.
using PARMSET_PERM = PolicyVariant<PARMSET, runtime::EPermObject>;
using PARMSET_TEMP = PolicyVariant<PARMSET, runtime::ETempObject>;

}  // namespace quob::language
