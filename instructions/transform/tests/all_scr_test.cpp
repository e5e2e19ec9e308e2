// ALL and SCR: the numbered series and equations share one block per kind, which "%X",
// "%COEFF" and SCR's array view without copying; the blocks go at reset.
#include "instructions/transform/all_scr.h"

#include "estimation/least_squares/result_storage.h"
#include "instructions/transform/tests/transform_test_util.h"
#include "instructions/transform/transform_handlers.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/equation_tables.h"
#include "language/matrix.h"
#include "language/sample.h"
#include "language/series_tables.h"
#include "language/symbol_table.h"

namespace quob::transform::testing {
namespace {

// Checks shared storage by writing through one view and reading through the other: a series entry
// against a cell of "%X" or of SCR's array, an equation's coefficient against a cell of "%COEFF".
// The fixture resets the equation tables around each test, so equation numbers start afresh. Other
// tests cover requests that are refused, where the tables must stay as they were, and the options
// of ALL that go to the result storage.
class AllScrTest : public TransformTest {
 protected:
  void SetUp() override {
    TransformTest::SetUp();
    language::ResetEquationTables();
  }
  void TearDown() override {
    language::ResetEquationTables();
    TransformTest::TearDown();
  }
  // Gives null for an unknown name. The object belongs to the symbol table, so the tests don't
  // delete it.
  static language::MATRIX* ReservedMatrix(const char* name) {
    language::SymbolEntry entry{};
    if (!language::FindSymbol(name, &entry, 0)) return nullptr;
    return static_cast<language::MATRIX*>(entry.value.object);
  }
  // Takes row and column from 1 and finds the cell by column. In a matrix of 4 rows, At(m, 3, 2)
  // is element 2 + 4 = 6. The reference lets a test write into the shared block.
  static double& At(language::MATRIX* m, std::int64_t i, std::int64_t j) {
    return static_cast<double*>(m->RawData())[(i - 1) + (j - 1) * m->Rows()];
  }
};

TEST_F(AllScrTest, AllSharesOneBlockBetweenTheSeriesAndPercentX) {
  // The count doubles as the number of the next series, so the three new ones are first, first + 1
  // and first + 2.
  const std::int64_t first = language::RealSeriesCount();
  AllocateWork(3, 4, 0, 0);
  language::MATRIX* x = ReservedMatrix("%X");
  ASSERT_NE(x, nullptr);
  // Rows are entries and columns are series, which makes each series one contiguous run of the
  // block.
  EXPECT_EQ(x->Rows(), 4);
  EXPECT_EQ(x->Cols(), 3);
  EXPECT_TRUE(x->HoldsOutsideData());
  language::SERIES* second = language::GetSeriesByNumber(first + 1);
  EXPECT_STREQ(second->Name(), ("No Label(" + std::to_string(first + 1) + ")").c_str());
  EXPECT_TRUE(IsNA(At(x, 2, 2)));
  *static_cast<double*>(language::SERIES::EntryAddress(second, 3)) = 5.0;
  // Entry 3 of the second series is row 3 of column 2. The next two statements check the opposite
  // direction, from matrix to series.
  EXPECT_EQ(At(x, 3, 2), 5.0);
  At(x, 4, 3) = -1.0;
  EXPECT_EQ(language::GetSeriesByNumber(first + 2)->Value(4), -1.0);
  EXPECT_EQ(language::GetSampleState().default_length, 4);
  EXPECT_EQ(language::SharedStorageCount(), 1u);
}

TEST_F(AllScrTest, EquationsShareCoefficientAndTermBlocks) {
  // The address is kept to show that "%X" isn't even reallocated, which comparing its dimensions
  // wouldn't reveal.
  const void* before = ReservedMatrix("%X")->RawData();
  AllocateWork(0, 10, 2, 3);  // no series: "%X" is left alone
  EXPECT_EQ(ReservedMatrix("%X")->RawData(), before);
  language::MATRIX* coeff = ReservedMatrix("%COEFF");
  // Here rows are terms and columns are equations: room for 3 terms in each of 2 equations.
  ASSERT_EQ(coeff->Rows(), 3);
  ASSERT_EQ(coeff->Cols(), 2);
  ASSERT_EQ(language::EquationTableCount(), 2);
  language::EQUATION* e1 = language::GetEquationByNumber(1);
  language::EQUATION* e2 = language::GetEquationByNumber(2);
  EXPECT_TRUE(e2->borrowed_lists);
  EXPECT_EQ(e2->capacity, 3);
  // The equations' lists lie one after the other, so equation 2 begins 3 places after equation 1
  // in both blocks.
  EXPECT_EQ(e2->terms, e1->terms + 3);
  EXPECT_EQ(e2->coefficients, static_cast<double*>(coeff->RawData()) + 3);
  EXPECT_TRUE(IsNA(At(coeff, 1, 2)));
  e2->SetSize(3);  // fits the room: still the shared block
  e2->Coefficients()[2] = 0.75;
  EXPECT_EQ(At(coeff, 3, 2), 0.75);
  EXPECT_TRUE(Messages().empty());
  e1->SetSize(4);  // beyond the room: own lists after warning 809, the neighbour untouched
  EXPECT_FALSE(e1->borrowed_lists);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("Equation 1 had borrowed"), std::string::npos) << Messages()[0];
  e1->Coefficients()[0] = 9.0;
  // The write to equation 1 went to its own list, so its former column in the block is still
  // missing.
  EXPECT_TRUE(IsNA(At(coeff, 1, 1)));
  EXPECT_EQ(At(coeff, 3, 2), 0.75);
}

// With room for 2 terms, the equation of size 2 moves in with its contents, and the one of size 5
// keeps its own lists.
TEST_F(AllScrTest, AllMovesAnExistingEquationIntoTheRoomWhenItFits) {
  language::EQUATION* fits = language::GetEquationByNumber(1);
  language::EQUATION* too_long = language::GetEquationByNumber(2);
  fits->SetSize(2);
  fits->terms[1] = {language::GetConstantSeries(), 4};
  fits->coefficients[1] = 2.5;
  too_long->SetSize(5);
  // Kept to show below that the longer equation still uses the very same array, not a copy.
  double* own = too_long->coefficients;
  AllocateWork(0, 10, 2, 2);
  language::MATRIX* coeff = ReservedMatrix("%COEFF");
  EXPECT_TRUE(fits->borrowed_lists);
  EXPECT_EQ(fits->size, 2);
  EXPECT_EQ(fits->terms[1].lag, 4);
  EXPECT_EQ(At(coeff, 2, 1), 2.5);
  EXPECT_FALSE(too_long->borrowed_lists);
  EXPECT_EQ(too_long->coefficients, own);
}

TEST_F(AllScrTest, ScrArrayViewsTheSeriesBothWays) {
  language::ResetSampleState();
  language::MATRIX* view = language::MATRIX::Create(-1);
  view->SetType(language::kShapeRectangular, language::kTypeReal);
  const std::int64_t before = CreateScratchSeries(3, 5, 8, view);
  // The result is the number just before the first new series, so the three are before + 1 to
  // before + 3. The count is one past the last number, hence the difference of 4.
  EXPECT_EQ(before, language::RealSeriesCount() - 4);
  EXPECT_EQ(language::GetSampleState().default_length, 8);  // no default length yet: the end
  // Entries 5 to 8 make 4 rows, so row r of the array is entry r + 4.
  EXPECT_EQ(view->Rows(), 4);
  EXPECT_EQ(view->Cols(), 3);
  language::SERIES* third = language::GetSeriesByNumber(before + 3);
  EXPECT_EQ(third->StorageFirst(), 5);
  At(view, 2, 3) = 42.0;  // row 2 is entry 6
  EXPECT_EQ(third->Value(6), 42.0);
  *static_cast<double*>(language::SERIES::EntryAddress(language::GetSeriesByNumber(before + 1), 8)) = 3.0;
  EXPECT_EQ(At(view, 4, 1), 3.0);
  // Releasing a series keeps the block the array views; reset frees it.
  third->FreeData(false);
  EXPECT_EQ(At(view, 2, 3), 42.0);
  // Deleting the array doesn't free the block either: the count stays at 1 until the language
  // state is reset.
  DeleteObject(view);
  EXPECT_EQ(language::SharedStorageCount(), 1u);
  language::ResetLanguageState();
  EXPECT_EQ(language::SharedStorageCount(), 0u);
}

TEST_F(AllScrTest, ScrWithoutSeriesOrEndOfRange) {
  // Supplies the end of the range that the first call omits. After the reset further down there is
  // none, and the same omission becomes error 513.
  language::GetSampleState().default_length = 12;
  const std::int64_t next = language::RealSeriesCount();
  // With no series requested, the result is still the number before the next series.
  EXPECT_EQ(CreateScratchSeries(0, kNotGiven, kNotGiven), next - 1);
  EXPECT_EQ(language::SharedStorageCount(), 0u);
  language::ResetSampleState();
  EXPECT_EQ(ErrorOf([] { CreateScratchSeries(2, 1, kNotGiven); }), 513);
  EXPECT_EQ(language::RealSeriesCount(), next);
}

TEST_F(AllScrTest, BlocksPastTheAddressSpaceAreOutOfMemory) {
  // 2^40 by 2^40 is 2^80 cells, and that product would wrap to 0 in 64 bits. A size computed
  // without an overflow check would look tiny instead of impossible.
  const std::int64_t series = language::RealSeriesCount(), huge = std::int64_t{1} << 40;
  EXPECT_EQ(ErrorOf([&] { AllocateWork(huge, huge, 0, 0); }), 1504);
  EXPECT_EQ(language::RealSeriesCount(), series);  // nothing made before the block
  EXPECT_EQ(ErrorOf([&] { AllocateWork(0, 10, huge, huge); }), 1504);
  // The equation tables must not have grown when the coefficient block is refused.
  EXPECT_EQ(language::EquationTableCount(), 0);
  EXPECT_EQ(ErrorOf([&] { CreateScratchSeries(huge, 1, huge); }), 1504);
  EXPECT_EQ(language::RealSeriesCount(), series);
}

TEST_F(AllScrTest, AllStoresRegAndCmoInTheResultStorageRecords) {
  estimation::ResetResultStorage();
  const int number = InstructionNumberOf("ALL");
  interp::CurrentInstruction().number = number;
  // Plays one ALL instruction and returns its error code, 0 for none. Defaults are reloaded on
  // every run, so an option given in one run doesn't carry over to the next.
  auto run = [&](std::int64_t reg, std::int64_t cmo) {
    interp::LoadOptionDefaults(interp::CurrentOptions(), interp::InstructionRowOf(number).option_count,
                               interp::FirstOptionDescriptor(number));
    const std::int64_t values[] = {reg, cmo};
    // REG and CMO are options 0 and 1, in the order of values. For kNotGiven the loaded default
    // stays and the option is marked as not given.
    for (int k = 0; k < 2; ++k) {
      interp::CurrentOptions()[k].given = values[k] != kNotGiven;
      if (values[k] != kNotGiven) interp::CurrentOptions()[k].value = values[k];
    }
    interp::CurrentParameters().Clear();
    interp::ParameterRecord& length = interp::CurrentParameters().HandOut();
    length.type = language::kTypeInteger;
    length.value[0] = 6;
    return ErrorOf(InstrALL);
  };
  EXPECT_EQ(run(20, 12), 0);
  EXPECT_EQ(estimation::GetResultStorage().regression, 20);
  EXPECT_EQ(estimation::GetResultStorage().cross_moments, 12);
  EXPECT_EQ(run(kNotGiven, 3), 0);  // an option not given leaves its record alone
  EXPECT_EQ(estimation::GetResultStorage().regression, 20);
  EXPECT_EQ(estimation::GetResultStorage().cross_moments, 3);
  // The negative unit is refused before the record changes, so the 20 of the first run survives.
  EXPECT_EQ(run(-1, kNotGiven), 1502);
  EXPECT_EQ(estimation::GetResultStorage().regression, 20);
  // The two clearing calls are independent: each sets its own record to 0 and leaves the other.
  estimation::ClearRegressionStorage();
  EXPECT_EQ(estimation::GetResultStorage().regression, 0);
  EXPECT_EQ(estimation::GetResultStorage().cross_moments, 3);
  estimation::ClearCrossMomentStorage();
  EXPECT_EQ(estimation::GetResultStorage().cross_moments, 0);
}

}  // namespace
}  // namespace quob::transform::testing
