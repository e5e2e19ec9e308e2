// Parameter-set members of linear formulas: their labels and the code that references
// each coefficient holder, and the default parameter set.
#include "language/frml_parmset.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "language/equation_listing.h"
#include "language/matrix.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "runtime/text/formatter.h"

namespace quob::language {
namespace {

// Adds the coefficient holders of a linear formula to a parameter set, each as a label plus a
// short code record that refers to the holder. AddVectorMembers and AddNamedMembers build the
// label and the operations, and AppendMember writes the record into the entries of the set and its
// position into the members. The default set is created on first request and kept in a static
// slot.
constexpr int kLabelRoom = 33;
// Opcodes that language/frml.cpp also defines have the same values there; keep the two lists in
// step.
constexpr std::int64_t kOpEnd = 0, kOpPushInteger = 4, kOpPushVariable = 6, kOpVectorElement = 613;
constexpr std::int64_t kReferenceMode = 2;

PARMSET*& DefaultSlot() {
  static PARMSET* set = nullptr;
  return set;
}

std::int64_t Word(const void* p) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p)); }

// Label cut to 32 characters, trailing blanks, tabs, 0xA0 and 0xFE removed.
void TrimLabel(char* label) {
  std::size_t n = std::strlen(label);
  if (n > kLabelRoom - 1) n = kLabelRoom - 1;
  auto trailing = [](unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0xFE; };
  while (n > 0 && trailing(static_cast<unsigned char>(label[n - 1]))) --n;
  label[n] = '\0';
}

// One member: its label and its code appended to the entries as a small expression record.
void AppendMember(PARMSET* set, const char* label, std::initializer_list<std::int64_t> ops) {
  ParmsetMember member{};
  std::snprintf(member.label, sizeof member.label, "%s", label);
  runtime::EMemoryHandle& entries = set->Entries();
  // Read before the appends, so it is the index of the first header word of this record.
  member.position = static_cast<std::int64_t>(entries.Count());
  // Header, operations and the closing end word: three operations give a total of 10, with the end
  // word at index 9.
  const auto total = static_cast<std::int64_t>(kMemberCodeHeader + ops.size() + 1);
  const std::int64_t header[kMemberCodeHeader] = {total, total - 1, 0, 0, 0, 0};
  entries.AppendWords(kMemberCodeHeader, header);
  entries.AppendWords(ops.size(), ops.begin());
  entries.AppendWord(kOpEnd);
  set->Members().Append(&member);
}

}  // namespace

PARMSET* DefaultParmset() {
  if (DefaultSlot() == nullptr) DefaultSlot() = PARMSET::Create(-1);
  return DefaultSlot();
}

// Only the pointer is dropped; nothing is deleted here, and the next DefaultParmset call makes a
// new set.
void ResetDefaultParmset() { DefaultSlot() = nullptr; }

void CoefficientVariableName(const char* prefix, std::int64_t i, char name[17]) {
  char text[64];
  // Numbering is 1-based: prefix "beta" with i = 1 becomes "BETA2". The finished name is cut to 16
  // characters.
  std::snprintf(text, sizeof text, "%.16s%ld", prefix, static_cast<long>(i + 1));
  std::size_t n = 0;
  for (; text[n] != '\0' && n < 16; ++n) name[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[n])));
  while (n > 0 && name[n - 1] == ' ') --n;
  name[n] = '\0';
}

void ArrayElementLabel(const MATRIX& array, std::int64_t i, char label[33]) {
  const char* name = array.Name();
  if (array.Shape() == kShapeVector) {
    runtime::FormatString(label, kLabelRoom, "%s(%d)", name, static_cast<int>(i + 1));
  } else if (array.Shape() == kShapeSymmetric || array.Shape() == kShapePacked) {
    // Inverts the row-by-row triangular numbering: i = 4 gives (sqrt(37) - 1) / 2 = 2.54, so r =
    // 2, and the column is 4 - 3 + 1 = 2, labelled (3,2). Adding 5 rather than 1 keeps the root
    // clear of a whole number at the start of a row, where rounding could pick the row before.
    const auto r = static_cast<std::int64_t>((std::sqrt(8.0 * static_cast<double>(i) + 5.0) - 1.0) / 2.0);
    runtime::FormatString(label, kLabelRoom, "%s(%d,%d)", name, static_cast<int>(r + 1),
                          static_cast<int>(i - r * (r + 1) / 2 + 1));
  } else {
    // Elements run down the columns: with 3 rows, i = 4 is (2,2). Taking at least one row avoids a
    // division by zero for an empty array.
    const std::int64_t rows = array.Rows() > 0 ? array.Rows() : 1;
    runtime::FormatString(label, kLabelRoom, "%s(%d,%d)", name, static_cast<int>(i % rows + 1),
                          static_cast<int>(i / rows + 1));
  }
}

void AddVectorMembers(PARMSET* set, MATRIX* vector, const EquationTerm* terms, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) {
    char element[kLabelRoom], term[kLabelRoom], label[kLabelRoom];
    ArrayElementLabel(*vector, i, element);
    EquationTermLabel(terms[i], term, sizeof term);
    // Gives labels such as "B(2)=X{1}". The buffer limits the length, and a cut can leave blanks
    // at the end, which TrimLabel removes.
    runtime::FormatString(label, sizeof label, "%s=%s", element, term);
    TrimLabel(label);
    // Unlike the code from BuildLinear, this stops at the element without fetching its value, so
    // it yields the holder and not a number.
    AppendMember(set, label, {kOpPushVariable, Word(vector), kTypeVectorReal, kOpPushInteger, i + 1, kOpVectorElement});
  }
}

void AddNamedMembers(PARMSET* set, const char* prefix, std::int64_t n) {
  // The type id is the same for all members, so it is interned once before the loop.
  const std::int64_t reference = GetTypeTable().Intern(kCatDescriptor, kReferenceMode, kTypeReal);
  for (std::int64_t i = 0; i < n; ++i) {
    char name[17];
    // BuildLinear forms its names with the same function, which keeps members and formula on the
    // same variables for a given prefix.
    CoefficientVariableName(prefix, i, name);
    void* holder = DeclareGlobalVariable(name, kTypeReal);
    AppendMember(set, name, {kOpPushVariable, Word(holder), reference});
  }
}

}  // namespace quob::language
