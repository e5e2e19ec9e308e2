// The machine's list/array words: conversions 606 and 607 copy between a LIST and an
// array of its element type, and the assignments 527 and 528 reach their bodies.
#include <gtest/gtest.h>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/testing/machine_test_util.h"
#include "language/list.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/type_table.h"

namespace quob::interp {
namespace {

using language::LIST;
using language::MATRIX;
using testing::CodeBuilder;
using testing::ErrorOf;
using testing::Eval;

// The key that SeeKey was last called with; 0 means that no body has run in this test.
int body_key = 0;
// Stands for an assignment body: pops the value, leaves the target as the result.
void SeeKey(int key) {
  body_key = key;
  EvalStackPop();
}

class ListArrayOpcodes : public ::testing::Test {
 protected:
  // No start-up bodies are installed, so an assignment word can only reach what the test itself
  // registers.
  void SetUp() override {
    ResetExpressionMachine();
    ClearBuiltinBodies();
    body_key = 0;
  }
  void TearDown() override { ClearBuiltinBodies(); }

  static MATRIX* Vector(std::initializer_list<double> values) {
    MATRIX* v = MATRIX::Create(0);
    v->SetType(language::kShapeVector, language::kTypeReal);
    // Dimension gives the vector its n rows in one column and returns the start of the data, which
    // is then filled in order.
    auto* data = static_cast<double*>(MATRIX::Dimension(v, static_cast<std::int64_t>(values.size()), 1));
    for (double x : values) *data++ = x;
    return v;
  }
};

TEST_F(ListArrayOpcodes, ArrayAndListConvertBothWays) {
  MATRIX* v = Vector({1.5, -2.0, 4.25});
  auto to_list = CodeBuilder().Value(v, language::kTypeVectorReal).Op(607).Done();
  const std::int64_t list_type = Eval(to_list);
  // A list type has no fixed constant here; it is looked up in the type table by its category and
  // element type.
  EXPECT_EQ(list_type, language::GetTypeTable().Find(language::kCatList, language::kTypeReal, 0));
  auto* list = static_cast<LIST*>(ResultSlot()->address);
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(*static_cast<double*>(list->Element(3)), 4.25);
  static_cast<double*>(v->RawData())[2] = 0.0;  // the list holds its own copy
  EXPECT_EQ(*static_cast<double*>(list->Element(3)), 4.25);

  // The way back starts from the list, whose third element is still 4.25 although the array's was
  // set to 0.0.
  auto to_array = CodeBuilder().Value(list, list_type).Op(606).Done();
  EXPECT_EQ(Eval(to_array), language::kTypeVectorReal);
  auto* back = static_cast<MATRIX*>(ResultSlot()->address);
  ASSERT_EQ(back->Rows(), 3);
  EXPECT_EQ(static_cast<const double*>(back->RawData())[1], -2.0);

  // A null array of a proper type has nothing to copy and is an error, not an empty list.
  auto nothing = CodeBuilder().Value(nullptr, language::kTypeVectorReal).Op(607).Done();
  EXPECT_EQ(ErrorOf([&] { Eval(nothing); }), 615);
}

TEST_F(ListArrayOpcodes, ListAssignmentsFromAndIntoArraysReachTheirBodies) {
  // One body serves both words, as the machine passes it the key it was called for.
  RegisterBuiltinBody(527, SeeKey);
  RegisterBuiltinBody(528, SeeKey);
  LIST* list = LIST::CreateOfType(language::kTypeReal);
  MATRIX* v = Vector({1.0});
  // The target is pushed before the value, so SeeKey's single pop removes the value and leaves the
  // target.
  const struct {
    int key;
    void* target;
    std::int64_t target_type;
    void* value;
    std::int64_t value_type;
  } cases[] = {
      {527, list, language::kTypeListAny, v, language::kTypeVectorReal},
      {528, v, language::kTypeVectorReal, list, language::kTypeListAny},
  };
  // The two keys differ, so a body_key left over from the first case cannot make the second one
  // pass.
  for (const auto& c : cases) {
    auto code = CodeBuilder().Value(c.target, c.target_type).Value(c.value, c.value_type).Op(c.key).Done();
    Eval(code);
    EXPECT_EQ(body_key, c.key);
  }
}

}  // namespace
}  // namespace quob::interp
