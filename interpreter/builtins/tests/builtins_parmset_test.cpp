// Parameter-set built-ins: labels, values and stores of the free parameters of members
// that refer to REAL variables and to whole arrays, and the default-set copy.
#include <cstring>
#include <string>

#include "interpreter/machine/parmset_parameters.h"
#include "interpreter/testing/builtins_matrix_fixture.h"
#include "interpreter/testing/machine_test_util.h"
#include "language/frml_parmset.h"
#include "language/parmset.h"
#include "language/type_table.h"

namespace quob::interp::testing_support {
namespace {

using language::PARMSET;
using language::ParmsetMember;
using V = std::vector<double>;

// Builds a parameter set by hand, one member record at a time, and checks what built-ins 242 to
// 245 read from it, store through it or copy into a new set. The fixture keeps the set under test
// in set_: Scalar, Array and AddMember extend it, Set pushes it as an operand, and Labels and Peek
// run a built-in and return its result as a vector. Records hold raw addresses of the tests'
// doubles and matrices, so these must outlive each call that uses the set. The order of adding
// members fixes the order of labels, values and stores.
constexpr int kPeek = 243, kPoke = 244, kLabels = 245, kOfDefault = 242;
constexpr std::int64_t kRealAssign = 517;

class ParmsetBodyTest : public MatrixBodyTest {
 protected:
  void SetUp() override {
    MatrixBodyTest::SetUp();
    InstallParmsetBodies();
    // The default set lives outside the fixture, so it is reset here and again in TearDown;
    // otherwise members added by one test would show up in the next.
    language::ResetDefaultParmset();
    set_ = PARMSET::Create(0);
    set_->EnsureLists();
  }
  void TearDown() override {
    language::ResetDefaultParmset();
    MatrixBodyTest::TearDown();
  }
  // A member whose code is the given words between the header and END.
  void AddMember(const char* label, std::int64_t kind, std::vector<std::int64_t> words) {
    testing::CodeBuilder code;
    for (std::int64_t w : words) code.Word(w);
    const std::vector<std::int64_t> record = code.Done();
    ParmsetMember member{};
    std::snprintf(member.label, sizeof member.label, "%s", label);
    // Read before AppendWords grows the list, so that it marks where this member's own record
    // begins.
    member.position = static_cast<std::int64_t>(set_->Entries().Count());
    member.kind = kind;
    set_->Entries().AppendWords(record.size(), record.data());
    set_->Members().Append(&member);
  }
  static std::int64_t RealReference() {
    return language::GetTypeTable().Intern(language::kCatDescriptor, 2, language::kTypeReal);
  }
  static std::int64_t Word(const void* p) { return reinterpret_cast<std::int64_t>(p); }
  // The record refers to the caller's double by address, so a store through the set lands in that
  // variable and a later assignment to it is seen by Peek.
  void Scalar(const char* label, double* holder) { AddMember(label, 0, {6, Word(holder), RealReference()}); }
  void Array(MATRIX* m) { AddMember(m->Name(), 0, {6, Word(m), ArrayTypeId(m->Shape(), m->ElementType())}); }
  void Set(PARMSET* set) { Push(language::kTypeParmset)->address = set; }
  std::vector<std::string> Labels() {
    Set(set_);
    MATRIX* m = ArrayOf(kLabels);
    std::vector<std::string> out;
    // Labels lie in cells of ElementSize bytes; each string is read from the start of its cell up
    // to the terminating zero.
    for (std::int64_t k = 0; k < m->ElementCount(); ++k)
      out.emplace_back(static_cast<const char*>(m->RawData()) + k * m->ElementSize());
    return out;
  }
  V Peek() {
    Set(set_);
    return Stored(ArrayOf(kPeek));
  }
  static MATRIX* Named(MATRIX* m, const char* name) {
    m->SetName(name);
    return m;
  }

  PARMSET* set_ = nullptr;
};

TEST_F(ParmsetBodyTest, ArrayMembersGiveTheirElementsInStorageOrder) {
  double a = 1.5;
  Scalar("A", &a);
  Array(Named(Rect(2, 3, {11, 21, 12, 22, 13, 23}), "R"));
  // A symmetric 3 x 3 matrix has six stored elements, the lower triangle row by row, while the
  // rectangle above runs down its columns. With A that makes 1 + 6 + 6 = 13 parameters.
  Array(Named(Sym(3, {1, 2, 3, 4, 5, 6}), "S"));
  Array(Named(Mat(language::kShapeVector, 1, 0, {}), "E"));  // 1 x 0: no parameters
  using L = std::vector<std::string>;
  EXPECT_EQ(Labels(), (L{"A", "R(1,1)", "R(2,1)", "R(1,2)", "R(2,2)", "R(1,3)", "R(2,3)", "S(1,1)", "S(2,1)",
                         "S(2,2)", "S(3,1)", "S(3,2)", "S(3,3)"}));
  EXPECT_EQ(Peek(), (V{1.5, 11, 21, 12, 22, 13, 23, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ParmsetBodyTest, PokeStoresInOrderThenRunsTheUpdateFormulas) {
  double a = 0, b = 0, copy = 0;
  Scalar("A", &a);
  MATRIX* v = Named(Vec({0, 0}), "V");
  Array(v);
  // copy = b, run after every store; neither counted nor stored into.
  AddMember("", language::kMemberUpdate, {6, Word(&copy), RealReference(), 6, Word(&b), RealReference(), 609, kRealAssign});
  // B follows the update member in the list, yet copy must end as 4. Running the formula at its
  // list position would copy the old b, which is 0.
  Scalar("B", &b);
  for (MATRIX* values : {Vec({1, 2, 3, 4}), Rect(1, 4, {1, 2, 3, 4})}) {  // a column or a row
    a = b = copy = 0;
    Set(set_);
    Arr(values);
    EvalSlot* r = Apply(kPoke);
    EXPECT_EQ(r->address, values);  // the result is the vector itself
    EXPECT_EQ(a, 1);
    EXPECT_EQ(Stored(v), (V{2, 3}));
    EXPECT_EQ(b, 4);
    EXPECT_EQ(copy, 4);
  }
}

TEST_F(ParmsetBodyTest, Errors) {
  double a = 0;
  Scalar("A", &a);
  Array(Named(Vec({0, 0}), "V"));
  struct Case {
    MATRIX* values;
    int error;
  } const cases[] = {
      {Vec({1, 2}), 605},              // three parameters, two values
      {Rect(3, 3, {}), 605},           // nine values
      {Named(MATRIX::CreateOfType(language::kTypeVectorReal), "NODATA"), 601},
  };
  for (const Case& c : cases) {
    Set(set_);
    Arr(c.values);
    EXPECT_EQ(ErrorOf(kPoke), c.error);
  }
  // Added after the loop, so that the count errors above are checked on a set whose members all
  // have storage.
  Array(Named(MATRIX::CreateOfType(language::kTypeRectReal), "UNSET"));  // a member without storage
  Set(set_);
  EXPECT_EQ(ErrorOf(kPeek), 601);
  Set(PARMSET::Create(0));  // never given a member list
  EXPECT_EQ(ErrorOf(kLabels), kParmsetUndefinedError);
}

TEST_F(ParmsetBodyTest, PercentParmsetCopiesTheDefaultSet) {
  MATRIX* empty = nullptr;
  {
    EvalSlot* s = Apply(kOfDefault);  // no default set yet: an empty copy
    ASSERT_EQ(s->type, language::kTypeParmset);
    Set(static_cast<PARMSET*>(s->address));
    empty = ArrayOf(kPeek);
    EXPECT_EQ(empty->ElementCount(), 0);
  }
  language::AddNamedMembers(language::DefaultParmset(), "c", 2);
  EvalSlot* s = Apply(kOfDefault);
  auto* copy = static_cast<PARMSET*>(s->address);
  EXPECT_NE(copy, language::DefaultParmset());
  // Clearing the original exposes a copy that merely shares its lists: the label count below would
  // then no longer be 2.
  language::DefaultParmset()->Clear();  // the copy keeps its own members
  Set(copy);
  MATRIX* labels = ArrayOf(kLabels);
  ASSERT_EQ(labels->ElementCount(), 2);
  EXPECT_STREQ(static_cast<const char*>(labels->RawData()) + labels->ElementSize(), "C2");
}

TEST_F(ParmsetBodyTest, AppendingASetToItselfDoublesItsMembers) {
  double a = 7;
  Scalar("A", &a);
  // Source and target are the same lists, so a loop that rechecked the growing count might never
  // end. Two values of 7 show that just the original member was added, again referring to a.
  set_->Append(set_);
  EXPECT_EQ(Peek(), (V{7, 7}));
}

}  // namespace
}  // namespace quob::interp::testing_support
