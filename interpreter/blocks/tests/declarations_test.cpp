// DECLARE, LOCAL and DIMENSION, at top level and inside compiled blocks, and DDD's
// comparison of vectors.
#include <cmath>

#include "interpreter/blocks/ddd_instruction.h"
#include "interpreter/testing/block_test_util.h"
#include "language/matrix.h"

namespace quob::interp::testing {
namespace {

using Ints = std::vector<std::int64_t>;
using Errors = std::vector<int>;

class Declarations : public BlockTest {
 protected:
  static language::SymbolEntry Entry(const char* name) {
    language::SymbolEntry entry{};
    language::FindSymbol(name, &entry, 1);
    return entry;
  }
  static language::MATRIX* Array(const char* name) { return static_cast<language::MATRIX*>(Entry(name).value.object); }
};

TEST_F(Declarations, DeclareMakesTypedGlobals) {
  const BlockRun r = RunProgram("declare real a b\ndeclare integer n\ncompute a=2.5,n=4\nprint 10*a+n\n");
  EXPECT_EQ(r.errors, Errors{});
  EXPECT_EQ(r.printed, (Ints{29}));
  EXPECT_EQ(Entry("A").type, language::kTypeReal);
  EXPECT_EQ(Entry("B").kind, language::kSymVariable);
  EXPECT_EQ(Entry("N").type, language::kTypeInteger);
}

TEST_F(Declarations, RedeclaringWithTheSameTypeIsSilentAndWithAnotherIsError101) {
  const BlockRun r = RunProgram("declare real a\ncompute a=3\ndeclare real a\nprint a\ndeclare integer a\nprint 1\n");
  EXPECT_EQ(r.errors, (Errors{101}));
  EXPECT_EQ(r.printed, (Ints{3, 1}));
  EXPECT_EQ(Entry("A").type, language::kTypeReal);
}

TEST_F(Declarations, DeclareWithDimensionsAndDimension) {
  const BlockRun r = RunProgram(
      "declare vector v(4)\ndeclare rectangular m(2,3)\ndeclare symmetric s\ndimension s(3)\n"
      "declare series x\ndimension x(5)\ndimension nosuch(2)\ndeclare vector w\ncompute k=2\n"
      "do i=1,2\n dimension w(k+i)\nend do\n");
  EXPECT_EQ(r.errors, Errors{});
  ASSERT_NE(Array("V"), nullptr);
  EXPECT_EQ(Array("V")->Rows(), 4);
  EXPECT_EQ(Array("M")->Rows(), 2);
  EXPECT_EQ(Array("M")->Cols(), 3);
  EXPECT_EQ(Array("S")->Rows(), 3);
  EXPECT_EQ(Array("S")->Cols(), 3);
  // The dimension inside the loop is evaluated on each pass: the last pass gives 2 + 2.
  EXPECT_EQ(Array("W")->Rows(), 4);
}

TEST_F(Declarations, DeclarationErrors) {
  const struct {
    const char* program;
    int error;
  } cases[] = {
      {"local real a\n", 1003},
      {"declare real 5\n", 103},
      {"declare real a+\n", 119},
      {"declare vector v(3\n", 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    ResetInterpreter(false);
    const BlockRun r = RunProgram(c.program);
    EXPECT_EQ(r.errors, (Errors{c.error}));
  }
}

TEST_F(Declarations, LocalsBelongToTheirProcedure) {
  const BlockRun r = RunProgram(
      "compute c=7\nprocedure p a\n local integer c\n compute c=a*2\n print c\nend\n@p 4\nprint c\n");
  EXPECT_EQ(r.errors, Errors{});
  EXPECT_EQ(r.printed, (Ints{8, 7}));
}

// Expected values worked out by hand from the comparison rules.
TEST(VectorComparison, TolerantLexicographicOrder) {
  const struct {
    std::vector<double> a, b;
    bool greater, less, equal;
  } cases[] = {
      {{1, 0, -1}, {1, 0, -1}, false, false, true},
      {{1, 2}, {1, 1}, true, false, false},
      {{1, 1}, {1, 2}, false, true, false},
      {{1, 1e-12}, {1, 0}, false, false, false},     // within the tolerance, not exactly equal
      {{1}, {1, 0.5}, false, true, false},           // a missing position reads 0
      {{1e100, 5}, {1e100, 3}, false, false, true},  // the end mark stops both
      {{2, 3}, {}, true, false, true},               // an empty b is equal for "="
      {{}, {2}, false, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VectorGreater(c.a.data(), c.a.size(), c.b.data(), c.b.size()), c.greater);
    EXPECT_EQ(VectorLess(c.a.data(), c.a.size(), c.b.data(), c.b.size()), c.less);
    EXPECT_EQ(VectorEqual(c.a.data(), c.a.size(), c.b.data(), c.b.size()), c.equal);
  }
}

}  // namespace
}  // namespace quob::interp::testing

namespace quob::interp::testing {
namespace {

// The overlaid array shares the storage: a change through one shows through the other.
TEST_F(Declarations, OverlayUsesTheStorageInPlace) {
  const BlockRun r = RunProgram(
      "declare vector v(6)\ndeclare rectangular m\ndeclare vector w\n"
      "compute v(3)=7.0\noverlay v(3) with m(2,2)\ncompute m(2,1)=9.0\nprint v(4)\nprint m(1,1)\n"
      "do i=1,2\n overlay v(i) with w(5)\nend do\n"
      "overlay v(4) with w(4)\noverlay v(7) with w(1)\noverlay v(1) with\n");
  EXPECT_EQ(r.printed, (Ints{9, 7}));
  // v(1) and v(2) with w(5) fit; v(4) with w(4) runs past v's end; v(7) is no element.
  EXPECT_EQ(r.errors, (Errors{1028, 609, 303}));
  EXPECT_EQ(Array("M")->Rows(), 2);
  EXPECT_EQ(Array("W")->Rows(), 5);
  EXPECT_EQ(Array("W")->RawData(), static_cast<double*>(Array("V")->RawData()) + 1);
}

// A LOCAL array and an array-valued function's value are dimensioned when the section
// runs, from its own slot.
TEST_F(Declarations, DimensionOfLocalArraysAndFunctionValues) {
  const BlockRun r = RunProgram(
      "procedure p n\n type integer n\n local vector v\n dim v(n)\n compute v(n)=5.0\n print %rows(v)\n"
      " print v(n)\nend\n@p 3\n@p 2\n"
      "function ones n\n type vector ones\n type integer n\n dim ones(n)\n compute ones(n)=9.0\nend\n"
      "declare vector w\ncompute w=ones(4)\nprint %rows(w)\nprint w(4)\n");
  EXPECT_EQ(r.errors, Errors{});
  EXPECT_EQ(r.printed, (Ints{3, 5, 2, 5, 4, 9}));
}

}  // namespace
}  // namespace quob::interp::testing
