// GSET: element assignments per entry into series of INTEGER and array elements, masks,
// range defaults and errors.
#include "instructions/transform/series/gset_instruction.h"
#include "instructions/transform/tests/transform_test_util.h"
#include "language/matrix.h"
#include "language/type_table.h"
#include "runtime/text/text_source.h"

namespace quob::transform::testing {
namespace {

// Runs GsetSeries on formula text and reads the stored elements directly, since the series hold
// integers or arrays instead of reals.
class GsetTest : public TransformTest {
 protected:
  // Interns the type "series of element" and declares a global variable of it, so each test can
  // choose its own element type.
  static language::SERIES* Declare(const char* name, std::int64_t element) {
    const std::int64_t type = language::GetTypeTable().Intern(language::kCatSeries, element, 0);
    return static_cast<language::SERIES*>(language::DeclareGlobalVariable(name, type));
  }
  // The source is a local that lives until GsetSeries returns, which lets the text be read again
  // for each entry.
  static void Gset(language::SERIES* s, std::int64_t start, std::int64_t end, const char* text,
                   const GsetOptions& options = {}) {
    runtime::StringSource source(text);
    GsetSeries(s, start, end, source, options);
  }
  // Reads raw storage as a 64-bit integer, so it is valid only for a series declared with
  // kTypeInteger and an entry that is stored.
  static std::int64_t IntegerAt(const language::SERIES* s, std::int64_t entry) {
    return *static_cast<const std::int64_t*>(language::SERIES::EntryAddress(s, entry));
  }
};

TEST_F(GsetTest, EachIncludedEntryReceivesItsOwnValue) {
  language::SERIES* si = Declare("SI", language::kTypeInteger);
  ASSERT_EQ(ErrorOf([&] { Gset(si, 1, 4, "10*T"); }), 0) << (Messages().empty() ? "" : Messages().back());
  EXPECT_EQ((std::vector<std::int64_t>{IntegerAt(si, 1), IntegerAt(si, 2), IntegerAt(si, 3), IntegerAt(si, 4)}),
            (std::vector<std::int64_t>{10, 20, 30, 40}));
  // Entries the sample formula excludes keep their values; T is restored afterwards.
  language::GetInterpreterCells().current_entry = 77;
  GsetOptions sampled;
  // The sample is 0 at entry 2, which keeps 20 from the first run. Entry 4 lies outside 1..3 and
  // keeps 40.
  sampled.sample = Lambda([](std::int64_t t) { return t == 2 ? 0.0 : 1.0; });
  Gset(si, 1, 3, "-1", sampled);
  EXPECT_EQ((std::vector<std::int64_t>{IntegerAt(si, 1), IntegerAt(si, 2), IntegerAt(si, 3), IntegerAt(si, 4)}),
            (std::vector<std::int64_t>{-1, 20, -1, 40}));
  // 77 is outside the range used, so finding it again shows that T was put back and not left at
  // the last entry, 3.
  EXPECT_EQ(language::GetInterpreterCells().current_entry, 77);
}

TEST_F(GsetTest, ArrayElementsAreAssignedWholeAndTheRangeDefaultsToTheSmpl) {
  language::GetSampleState().default_length = 5;
  language::GetSampleState().smpl_start = 4;
  language::GetSampleState().smpl_end = 5;
  // With the flag on, omitted ends take the SMPL range 4..5 and not 1..5.
  language::GetSampleState().smpl_set = true;
  language::SERIES* sr = Declare("SR", language::kTypeRectReal);
  ASSERT_EQ(ErrorOf([&] { Gset(sr, kNotGiven, kNotGiven, "||T, 2*T||"); }), 0)
      << (Messages().empty() ? "" : Messages().back());
  const auto* m = static_cast<const language::MATRIX*>(language::SERIES::EntryAddress(sr, 5));
  ASSERT_NE(m->RawData(), nullptr);
  ASSERT_EQ(m->ElementCount(), 2);
  // The formula gives a 1 by 2 array; at entry 5, T and 2*T are 5 and 10.
  EXPECT_EQ(static_cast<const double*>(m->RawData())[0], 5.0);
  EXPECT_EQ(static_cast<const double*>(m->RawData())[1], 10.0);
  EXPECT_EQ(static_cast<const language::MATRIX*>(language::SERIES::EntryAddress(sr, 4))->ElementCount(), 2);
  // Storage ends at the last entry assigned.
  EXPECT_EQ(sr->StorageLast(), 5);
}

// Each call breaks one rule: no usable end, no target, an inverted range, and a start before entry
// 1.
TEST_F(GsetTest, Errors) {
  language::SERIES* si = Declare("SJ", language::kTypeInteger);
  EXPECT_EQ(ErrorOf([&] { Gset(si, kNotGiven, kNotGiven, "T"); }), 513);  // no end, no default length
  EXPECT_EQ(ErrorOf([&] { Gset(nullptr, 1, 4, "T"); }), 403);
  EXPECT_EQ(ErrorOf([&] { Gset(si, 4, 2, "T"); }), 511);
  EXPECT_EQ(ErrorOf([&] { Gset(si, 0, 3, "T"); }), 505);
}

}  // namespace
}  // namespace quob::transform::testing
