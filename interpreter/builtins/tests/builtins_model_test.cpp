// Model built-ins and operators: the largest root against numpy's eigenvalues,
// "~" and "+", member lookups and the member index check.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/testing/equation_body_fixture.h"
#include "language/equation.h"
#include "language/equation_tables.h"
#include "language/frml.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/list.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/parmset.h"
#include "language/predefined_types.h"
#include "language/series_tables.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {
namespace {

using language::EQUATION;
using language::EquationTerm;
using language::MATRIX;
using language::MODEL;
using language::SERIES;

// Gives each test two fresh series and a small two-equation model built from them.
class ModelBodyTest : public testing_support::EquationBodyFixture {
 protected:
  void SetUp() override {
    // The base fixture has to be set up before any series is created.
    EquationBodyFixture::SetUp();
    y1 = NewSeries("Y1");
    y2 = NewSeries("Y2");
  }
  static SERIES* NewSeries(const char* name) { return language::testing::NamedSeries(name); }
  // Builds a model with two equations, each on lags 1 and 2 of both series, through the join
  // operator itself. The coefficients follow the order of the terms, so the first equation has 0.5
  // on the first lag of Y1 and -0.1 on the second lag of Y2.
  MODEL* Var2() {
    Push(language::kTypeEquation, Make(y1, {{y1, 1}, {y2, 1}, {y1, 2}, {y2, 2}}, {0.5, 0.1, 0.2, -0.1}));
    Push(language::kTypeEquation, Make(y2, {{y1, 1}, {y2, 1}, {y1, 2}, {y2, 2}}, {0.3, 0.4, 0.05, 0.1}));
    return static_cast<MODEL*>(Apply(514)->address);
  }
  SERIES *y1 = nullptr, *y2 = nullptr;
};

TEST_F(ModelBodyTest, CompanionAndLargestRootMatchNumpy) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/interpreter/testing/fixtures/model_roots.txt");
  // Stops the test if the reference file cannot be opened; the reads below would otherwise leave
  // values that mean nothing.
  ASSERT_TRUE(in.good());
  double root = 0, element[16];
  in >> root;
  for (double& v : element) in >> v;
  MODEL* m = Var2();
  Push(language::kTypeModel, m);
  auto* c = static_cast<MATRIX*>(Apply(410)->address);
  // Two series with two lags each give a companion matrix of order 2 * 2 = 4.
  ASSERT_EQ(c->Rows(), 4);
  const auto* d = static_cast<const double*>(c->RawData());
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(d[i + 4 * j], element[4 * i + j]) << i << "," << j;
  // The model is pushed a second time because the first call has used up its operand.
  Push(language::kTypeModel, m);
  EXPECT_NEAR(Apply(415)->real, root, 1e-12);
}

TEST_F(ModelBodyTest, JoiningKeepsOrderAndLeavesVariablesAlone) {
  EQUATION* e1 = Make(y1, {{y1, 1}}, {0.5});
  EQUATION* e2 = Make(y2, {{y2, 1}}, {0.4});
  // An equation without a dependent variable may join a model as well.
  EQUATION* e3 = Make(nullptr, {{y1, 2}}, {0.1});
  Push(language::kTypeEquation, e1);
  Push(language::kTypeEquation, e2);
  auto* m = static_cast<MODEL*>(Apply(514)->address);
  Push(language::kTypeModel, m);
  Push(language::kTypeEquation, e3);
  auto* three = static_cast<MODEL*>(Apply(515)->address);
  ASSERT_EQ(three->count, 3);
  EXPECT_EQ(three, m);  // a temporary model takes the equation in place
  EXPECT_EQ(three->members[2].object, e3);
  // Created with -1, as a variable rather than a temporary. Joining to it has to build a new
  // model, so the variable stays at 3 members while the result has 4.
  MODEL* variable = MODEL::Create(-1);
  variable->Append(*m);
  Push(language::kTypeModel, variable);
  Push(language::kTypeEquation, e3);
  auto* joined = static_cast<MODEL*>(Apply(515)->address);
  EXPECT_NE(joined, variable);
  EXPECT_EQ(variable->count, 3);
  EXPECT_EQ(joined->count, 4);
  // m has three members by now, because the equation was appended to it in place above. Joining it
  // to itself therefore gives 3 + 3 = 6.
  Push(language::kTypeModel, m);
  Push(language::kTypeModel, m);
  EXPECT_EQ(static_cast<MODEL*>(Apply(475)->address)->count, 6);  // duplicates kept
}

TEST_F(ModelBodyTest, MemberLookups) {
  MODEL* m = Var2();
  SERIES* other = NewSeries("Z");
  Push(language::kTypeModel, m);
  Push(language::kTypeSeriesReal, y2);
  // Positions count from 1, which leaves 0 free to say that no equation has the series as its
  // dependent variable.
  EXPECT_EQ(Apply(412)->integer, 2);
  Push(language::kTypeModel, m);
  Push(language::kTypeSeriesReal, other);
  EXPECT_EQ(Apply(412)->integer, 0);
  Push(language::kTypeModel, m);
  PushInt(0);
  EvalSlot* label = Apply(413);
  // Labels are fixed fields of 16 characters padded with blanks, so the length is given explicitly
  // instead of relying on a closing zero. Position 0 gives an all-blank label and no error.
  EXPECT_EQ(std::string(label->label, 16), std::string(16, ' '));
  Push(language::kTypeModel, m);
  PushInt(1);
  EXPECT_EQ(std::string(Apply(413)->label, 16), "Y1" + std::string(14, ' '));
  Push(language::kTypeModel, m);
  auto* deps = static_cast<MATRIX*>(Apply(402)->address);
  // The result lists the dependent variables by series number; the second entry belongs to the
  // second equation.
  EXPECT_EQ(static_cast<const std::int64_t*>(deps->RawData())[1], y2->Number());
}

TEST_F(ModelBodyTest, MemberEquationIsACheckedCopy) {
  MODEL* m = Var2();
  // Adds a formula as the third member, so that the model has a position that exists but holds no
  // equation.
  m->SetFormulaMember(-1, language::FRML::Create(0), nullptr);
  Push(language::kTypeModel, m);
  PushInt(1);
  auto* copy = static_cast<EQUATION*>(Apply(408)->address);
  // Writing into the result must not reach the model: its first coefficient is still 0.5
  // afterwards.
  copy->coefficients[0] = 99.0;
  EXPECT_EQ(m->members[0].Equation()->coefficients[0], 0.5);
  // Position 0 is below the range, 4 is above it and 3 is the formula. All three give the same
  // error 803.
  for (std::int64_t k : {0, 3, 4}) {
    Push(language::kTypeModel, m);
    PushInt(k);
    EXPECT_EQ(ErrorOf(408), 803) << k;
  }
}

// A parameter set of members labelled by the texts, each with a three-word code.
language::PARMSET* SetOf(std::initializer_list<const char*> labels) {
  language::PARMSET* p = language::PARMSET::Create(0);
  for (const char* label : labels) {
    language::ParmsetMember m{};
    std::strcpy(m.label, label);
    // The position is the offset of the member's code in the shared entry array, so it must be
    // taken before the code is appended. The first member gets 0 and the second 3.
    m.position = static_cast<std::int64_t>(p->Entries().Count());
    p->Entries().AppendV(std::int64_t{3}, std::int64_t{label[0]}, std::int64_t{0});
    p->Members().Append(&m);
  }
  return p;
}

TEST_F(ModelBodyTest, ParmsetAssignmentReplacesTheMembers) {
  language::PARMSET* target = SetOf({"OLD"});
  language::PARMSET* value = SetOf({"A", "B"});
  // The target is pushed before the value, and the assignment leaves the target itself as its
  // result.
  Push(language::kTypeParmset, target);
  Push(language::kTypeParmset, value);
  EvalSlot* s = Apply(525);
  EXPECT_EQ(s->address, target);
  EXPECT_EQ(s->type, language::kTypeParmset);
  ASSERT_EQ(target->Members().Count(), 2u);
  ASSERT_EQ(target->Entries().Count(), 6u);
  const auto* b = static_cast<const language::ParmsetMember*>(target->Members().At(1));
  EXPECT_STREQ(b->label, "B");
  // The entries must be copied along with the members: B's code starts at offset 3, and its second
  // word, at offset 4, holds the first character of the label.
  EXPECT_EQ(static_cast<const std::int64_t*>(target->Entries().Data())[b->position + 1], 'B');
  Push(language::kTypeParmset, target);  // a set assigned to itself keeps its members
  Push(language::kTypeParmset, target);
  Apply(525);
  EXPECT_EQ(target->Members().Count(), 2u);
}

TEST_F(ModelBodyTest, ListAssignmentsFromListsAndArrays) {
  language::LIST* from = language::LIST::CreateOfType(language::kTypeReal);
  for (double v : {1.5, 2.5}) {
    language::ValueRecord r{};
    r.type = language::kTypeReal;
    r.real = v;
    from->AppendValue(r);
  }
  language::LIST* to = language::LIST::CreateOfType(language::kTypeReal);
  Push(language::kTypeListAny, to);
  Push(language::kTypeListAny, from);
  Apply(526);
  ASSERT_EQ(to->Count(), 2);
  // List elements are numbered from 1, so this is the last of the two.
  EXPECT_EQ(*static_cast<double*>(to->Element(2)), 2.5);

  // The vector has no dimensions yet; the assignment gives it one row for each list element.
  MATRIX* v = MATRIX::CreateOfType(language::kTypeVectorReal);
  Push(language::kTypeVectorReal, v);
  Push(language::kTypeListAny, from);
  Apply(528);
  ASSERT_EQ(v->Rows(), 2);
  EXPECT_EQ(static_cast<const double*>(v->RawData())[1], 2.5);

  // Changes the first element so that the assignment back to the list can be told apart from the
  // 1.5 already stored there.
  static_cast<double*>(v->RawData())[0] = 9.0;
  Push(language::kTypeListAny, to);
  Push(language::kTypeVectorReal, v);
  Apply(527);
  EXPECT_EQ(*static_cast<double*>(to->Element(1)), 9.0);

  MATRIX* integers = MATRIX::CreateOfType(language::kTypeVectorInteger);
  Push(language::kTypeVectorInteger, integers);
  Push(language::kTypeListAny, from);
  EXPECT_EQ(ErrorOf(528), 603);  // the elements would not fit the array
}

}  // namespace
}  // namespace quob::interp
