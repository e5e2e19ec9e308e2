// The "Equation Listing" report of an equation.
#include <gtest/gtest.h>

#include <string>

#include "language/equation.h"
#include "language/equation_listing.h"
#include "language/equation_tables.h"
#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "runtime/memory/memory_manager.h"

namespace quob::language {
namespace {

// Builds the report for a small equation and reads it back cell by cell: a heading row, a row of
// column titles, then one row per term. Make supplies the same two terms each time, and only the
// dependent series varies, which changes the title and the heading. Text and Cell are the two ways
// the tests read a cell.
class EquationListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLanguageHooks();
    ResetLanguageState();
    ResetEquationTables();
    InstallEquationValueHooks();
    runtime::PushTemp();
    x = SERIES::Create(-1);
    x->SetName("X");
    RegisterSeries(x);
    y = SERIES::Create(-1);
    y->SetName("Y");
    RegisterSeries(y);
  }
  // The temporary level pushed in SetUp is popped here before the tables and hooks are reset.
  void TearDown() override {
    runtime::MemPopTemp();
    ResetEquationTables();
    ResetLanguageHooks();
  }
  EQUATION* Make(SERIES* dependent) {
    EQUATION* e = EQUATION::Create(0);
    e->SetSize(2);
    e->terms[0] = {GetConstantSeries(), 0};
    e->terms[1] = {x, 1};
    e->coefficients[0] = 2.5;
    e->coefficients[1] = -0.5;
    e->dependent = dependent;
    return e;
  }
  static std::string Text(const SPREADREPORT& r, std::int64_t row, std::int64_t col) {
    CellRecord cell;
    if (!r.GetCell(row, col, cell)) return "<none>";
    return cell.text;
  }
  static CellRecord Cell(const SPREADREPORT& r, std::int64_t row, std::int64_t col) {
    CellRecord cell;
    r.GetCell(row, col, cell);
    return cell;
  }
  SERIES *x = nullptr, *y = nullptr;
};

TEST_F(EquationListingTest, ListsTermsUnderTheDependentVariable) {
  SPREADREPORT* r = BuildEquationListing(*Make(y));
  EXPECT_STREQ(r->Title(), "Equation: Y");
  EXPECT_FALSE(r->PrintTitle());
  EXPECT_EQ(Text(*r, 0, 0), "Dependent Variable Y");
  // The mask is compared with itself so that both bits must be set, while other flags may vary.
  EXPECT_EQ(Cell(*r, 0, 0).flags & 0x24u, 0x24u);
  EXPECT_EQ(Text(*r, 1, 1), "Variable");
  EXPECT_EQ(Text(*r, 1, 2), "Coeff");
  EXPECT_EQ(Cell(*r, 1, 2).flags & 0x4008u, 0x4008u);
  struct Row {
    const char* number;
    const char* label;
    double coefficient;
  };
  char constant_name[17];
  // The constant's label is asked for rather than written out, so the test does not depend on its
  // spelling.
  SeriesNameOf(GetConstantSeries(), constant_name);
  const Row rows[] = {{"1.", constant_name, 2.5}, {"2.", "X{1}", -0.5}};
  for (std::int64_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Text(*r, 2 + i, 0), rows[i].number);
    EXPECT_EQ(Text(*r, 2 + i, 1), rows[i].label);
    const CellRecord c = Cell(*r, 2 + i, 2);
    EXPECT_EQ(c.Type(), kCellReal);
    EXPECT_DOUBLE_EQ(c.value.real, rows[i].coefficient);
  }
  // Two heading rows and two terms leave the current row at 4, just below the last term.
  EXPECT_EQ(r->CurrentRow(), 4);
  StyleRecord label_style;
  r->GetColumnStyle(1, label_style);
  EXPECT_GE(label_style.width, 16);
  StyleRecord number_style;
  r->GetColumnStyle(0, number_style);
  EXPECT_GE(number_style.width, 4);
}

TEST_F(EquationListingTest, WithoutDependentVariable) {
  SPREADREPORT* r = BuildEquationListing(*Make(nullptr));
  EXPECT_STREQ(r->Title(), "Equation Listing");
  EXPECT_EQ(Text(*r, 0, 0), "No dependent variable");
  const CellRecord head = Cell(*r, 0, 0);
  EXPECT_NE(head.flags & kFlagSpan, 0u);
  // Without a dependent variable the layout is unchanged: the second term is still in row 3.
  EXPECT_EQ(Text(*r, 3, 1), "X{1}");
}

}  // namespace
}  // namespace quob::language
