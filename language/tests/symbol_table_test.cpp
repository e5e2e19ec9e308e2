// Symbol tables: lookup rules, declarations, redeclaration, the usage
// diagnostics, name suggestions and the reserved variables.
#include "language/symbol_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "language/language_hooks.h"
#include "language/language_reset.h"
#include "language/matrix.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/tests/test_support.h"
#include "language/type_table.h"
#include "runtime/missing_value.h"

namespace quob::language {
namespace {

using testing::ErrorNumberOf;

// Checks symbol tables both through the process-wide functions, such as DeclareGlobalVariable,
// DeclareSymbol and FindSymbol, and through small EHashTable objects local to a test. The fixture
// rebuilds the language state before each test and sends the print hook into g_printed and
// g_prints, which the usage test reads to see what was reported and how often. Tests that replace
// other shared state, such as the compile scope or the error callback, put it back themselves.
std::string g_printed;
int g_prints = 0;
// Stores the format string as it stands and ignores the arguments, so expected texts hold "%s"
// where a name would appear.
void CapturePrint(const char* format, va_list) {
  g_printed += format;
  ++g_prints;
}

class SymbolTableTest : public ::testing::Test {
 protected:
  // The capture hook goes in after both resets so that they cannot displace it, and the text and
  // counter are cleared last so that a test starts from zero prints.
  void SetUp() override {
    ResetLanguageHooks();
    ResetLanguageState();
    GetLanguageHooks().print = CapturePrint;
    g_printed.clear();
    g_prints = 0;
  }
  void TearDown() override { ResetLanguageHooks(); }
};

TEST_F(SymbolTableTest, NamesCountSixteenCharactersWithoutCase) {
  auto* x = static_cast<double*>(DeclareGlobalVariable("ABCDEFGHIJKLMNOP", kTypeReal));
  SymbolEntry e;
  ASSERT_TRUE(FindSymbol("abcdefghijklmnop", &e, 1));
  EXPECT_EQ(e.value.object, x);
  // A blank-padded stored name equals the same name followed by a NUL.
  EXPECT_TRUE(FindSymbol("ABCDEFGHIJKLMNOP ", &e, 1));
  // Fifteen letters do not match the sixteen-letter name: the last stored character counts too,
  // and a prefix is not enough.
  EXPECT_FALSE(FindSymbol("ABCDEFGHIJKLMNO", &e, 1));
  EXPECT_FALSE(runtime::IsValidValue(*x));  // a new REAL cell reads as missing
}

TEST_F(SymbolTableTest, ChainsHoldNamesOfTheSameBucket) {
  EHashTable table(1);  // every name in one bucket
  SymbolValue v{};
  bool created = false;
  for (const char* n : {"A", "B", "C"}) table.Enter(n, kSymVariable, kTypeReal, v, false, &created);
  v.code = 7;
  // Entering an existing name replaces its kind, type and value in place. "C" follows "B" in the
  // chain, so finding it afterwards shows that the link survived the update.
  table.Enter("B", kSymLocal, kTypeInteger, v, false, &created);
  EXPECT_FALSE(created);
  SymbolEntry e;
  ASSERT_NE(table.Find("B", &e), nullptr);
  EXPECT_EQ(e.kind, kSymLocal);
  EXPECT_EQ(e.value.code, 7);
  EXPECT_NE(table.Find("C"), nullptr);
  EXPECT_EQ(table.Find("D"), nullptr);
}

// The names a table lists, in its order.
std::string Listing(const EHashTable& table) {
  std::string names;
  table.ForEach([&names](const SymbolEntry& e) {
    // Sixteen name characters and the terminating NUL.
    char trimmed[17];
    runtime::CopyName16Trim(trimmed, e.name);
    names += std::string(trimmed) + " ";
  });
  return names;
}

TEST_F(SymbolTableTest, RemovingKeepsTheChainsOrderAndEveryOtherName) {
  // Bucket by byte sum mod 3: "B" (66) and "E" (69) in bucket 0, "C" in 1, "A" (65), "D",
  // "G" and "J" (74) in 2.
  EHashTable table(3);
  bool created = false;
  for (const char* n : {"A", "B", "C", "D", "E", "G", "J"}) table.Enter(n, kSymVariable, kTypeReal, {}, false, &created);
  // The listing goes bucket by bucket and, within a bucket, in order of entry, which is why "B"
  // and "E" come before "A".
  EXPECT_EQ(Listing(table), "B E C A D G J ");
  struct Case {
    const char* removed;
    const char* listing;
  };
  // The removals add up: each listing assumes that the rows above it have already been carried out
  // on the same table.
  const Case cases[] = {
      {"A", "B E C D G J "},  // a chain's first entry takes over its successor
      {"J", "B E C D G "},    // its last entry
      {"D", "B E C G "},      // the first, whose successor is the last
      {"C", "B E G "},        // the bucket's only entry: the bucket is empty
      {"Q", "B E G "},        // not there
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.Remove(c.removed), std::string(c.removed) != "Q") << c.removed;
    EXPECT_EQ(Listing(table), c.listing) << c.removed;
    EXPECT_EQ(table.Find(c.removed), nullptr) << c.removed;
  }
  // New names go to the end of their chains again, also where the last one went.
  for (const char* n : {"J", "D", "C"}) table.Enter(n, kSymVariable, kTypeReal, {}, false, &created);
  // Only "G" was left in bucket 2, so "J" and "D" follow it in the order they are entered now,
  // while "C" starts the empty bucket 1 afresh.
  EXPECT_EQ(Listing(table), "B E C G J D ");
  for (const char* n : {"B", "C", "D", "E", "G", "J", "g", "j"}) EXPECT_NE(table.Find(n), nullptr) << n;
}

TEST_F(SymbolTableTest, ManyNamesAreFoundAfterRemovalsInAnyOrder) {
  // S1 ... S70000 once fell into a few buckets of the byte sum; the index finds each.
  EHashTable table(500);
  bool created = false;
  const int n = 70000;
  for (int k = 1; k <= n; ++k) {
    SymbolValue v;
    // The number in the name is also its value, so the last loop can tell the right entry from
    // another one of the same chain.
    v.code = k;
    table.Enter(("S" + std::to_string(k)).c_str(), kSymVariable, kTypeReal, v, false, &created);
    ASSERT_TRUE(created);
  }
  // Names were entered with a capital S and are removed with a small one, so removal has to ignore
  // case as lookup does.
  for (int k = 3; k <= n; k += 3) ASSERT_TRUE(table.Remove(("s" + std::to_string(k)).c_str()));
  int listed = 0;
  table.ForEach([&listed](const SymbolEntry&) { ++listed; });
  // 70000 / 3 gives 23333 removed names, which leaves 46667 to be listed.
  EXPECT_EQ(listed, n - n / 3);
  for (int k = 1; k <= n; ++k) {
    SymbolEntry* e = table.Find(("S" + std::to_string(k)).c_str());
    if (k % 3 == 0) {
      ASSERT_EQ(e, nullptr) << k;
    } else {
      ASSERT_NE(e, nullptr) << k;
      ASSERT_EQ(e->value.code, k);
    }
  }
}

TEST_F(SymbolTableTest, NamesWithBytesAbove127StayInsideTheTable) {
  // Signed characters once summed to a negative bucket, read before the table's start.
  EHashTable table(7);
  SymbolValue v{};
  bool created = false;
  // The T ends the escape before it because it is not a hexadecimal digit; a letter from A to F
  // there would be read as part of the escape.
  const char high[] = "\xc3\xa9T\xc3\xa9";
  ASSERT_EQ(table.Find(high), nullptr);
  table.Enter(high, kSymVariable, kTypeReal, v, false, &created);
  EXPECT_TRUE(created);
  EXPECT_NE(table.Find(high), nullptr);
}

TEST_F(SymbolTableTest, RedeclarationRules) {
  auto* first = DeclareGlobalVariable("X", kTypeReal);
  // The same type gives back the same cell, so pointers from the first declaration stay usable; a
  // different type raises error 101 instead.
  EXPECT_EQ(DeclareGlobalVariable("X", kTypeReal), first);
  EXPECT_EQ(ErrorNumberOf([] { DeclareGlobalVariable("X", kTypeSeriesReal); }), 101);
  // Declaring again with kind 624 and the same type updates the value in place.
  SymbolValue other;
  other.object = DeclareGlobalVariable("Y", kTypeReal);
  DeclareSymbol("X", kSymVariable, kTypeReal, other, 1);
  SymbolEntry e;
  ASSERT_TRUE(FindSymbol("X", &e, 1));
  EXPECT_EQ(e.value.object, other.object);
  // Kind 718 reads as absent.
  DeclareSymbol("NOPROC", kSymNotProcedure, kTypeVoid, SymbolValue{}, 1);
  EXPECT_FALSE(FindSymbol("NOPROC", &e, 0));
}

TEST_F(SymbolTableTest, GlobalUseInsideAProcedureIsReportedOnce) {
  DeclareGlobalVariable("X", kTypeReal);
  EHashTable local(40);
  CompileScope& scope = GetCompileScope();
  // The scope keeps only a pointer to this table, which lives on the stack, so the scope is
  // replaced at the end of the test.
  scope.local_table = &local;
  scope.compiling = true;
  scope.usage_check = true;
  scope.line = 4;
  std::strcpy(scope.procedure_name, "MYPROC");
  SymbolEntry e;
  ASSERT_TRUE(FindSymbol("X", &e, 0));
  EXPECT_EQ(g_prints, 1);
  EXPECT_NE(g_printed.find("Using %s as %s"), std::string::npos);
  // The entry carries the scope's current line, 4, as the place where the name was used.
  EXPECT_EQ(e.line, 4);
  ASSERT_TRUE(FindSymbol("X", &e, 0));
  ASSERT_TRUE(FindSymbol("%NOBS", &e, 0));  // reserved names never trigger it
  EXPECT_EQ(g_prints, 1);
  // A local found first records its line.
  DeclareSymbol("L", kSymLocal, kTypeReal, SymbolValue{}, 2);
  scope.line = 9;
  ASSERT_TRUE(FindSymbol("L", &e, 0));
  EXPECT_EQ(local.Find("L")->line, 9);
  DeclareSymbol("UNUSED", kSymLocal, kTypeReal, SymbolValue{}, 2);
  g_printed.clear();
  local.ReportUnused("MYPROC");
  // Exactly one format was printed: "L" is left out because the lookup above recorded a line for
  // it, while "UNUSED" was declared but never looked up.
  EXPECT_EQ(g_printed, "%s, %28t%s Declared as %s. Not Used\n");
  GetCompileScope() = CompileScope{};
}

// A replaced letter counts as one deletion and one insertion. GDP and GNP have m = 3 and D = 2,
// giving (2/3)^0.45 = 0.833; X and Y have m = 1 and D = 2, so the base is 0 and so is the score.
TEST_F(SymbolTableTest, SimilarityScores) {
  struct Case {
    const char *a, *b;
    double similarity;
  };
  // s = ((m - D/2)/m)^(0.15 m), m the mean length, D insertions + deletions.
  const Case cases[] = {
      {"MYSERIES", "MYSERIE", std::pow(7.0 / 7.5, 0.15 * 7.5)},
      {"GDP", "GNP", std::pow(2.0 / 3.0, 0.45)},
      {"X", "Y", 0.0},
      {"ABC", "ABC", 1.0},
      {"", "ABC", 0.0},
      {"KITTEN", "SITTING", std::pow((6.5 - 2.5) / 6.5, 0.15 * 6.5)},
  };
  for (const Case& c : cases) EXPECT_NEAR(NameSimilarity(c.a, c.b), c.similarity, 1e-12) << c.a << "/" << c.b;
  EXPECT_NEAR(NameSimilarity("MYSERIES", "MYSERIE"), 0.925, 5e-4);
  EXPECT_NEAR(NameSimilarity("GDP", "GNP"), 0.833, 5e-4);
}

TEST_F(SymbolTableTest, FindSimilarSuggestsCloseNames) {
  DeclareGlobalVariable("MYSERIES", kTypeSeriesReal);
  DeclareGlobalVariable("GDP", kTypeReal);
  std::vector<SimilarName> out;
  GlobalSymbols().FindSimilar("MYSERIE", &out);
  // Exactly one result means that neither GDP nor a reserved name counts as close to MYSERIE.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_STREQ(out[0].name, "MYSERIES");
  out.clear();
  // GDP scores 0.833 against GNP, the lowest score these cases need accepted; raising the cut-off
  // above it would lose this suggestion.
  GlobalSymbols().FindSimilar("GNP", &out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_STREQ(out[0].name, "GDP");
  out.clear();
  GlobalSymbols().FindSimilar("%NOBZ", &out);  // reserved names are candidates too
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const SimilarName& s) { return std::strcmp(s.name, "%NOBS") == 0; }));
}

TEST_F(SymbolTableTest, ReservedVariablesAreDeclared) {
  EXPECT_EQ(kReservedVariableCount, 125);
  struct Case {
    const char* name;
    std::int64_t type;
  };
  const Case cases[] = {
      {"%BETA", kTypeVectorReal},      {"%NOBS", kTypeInteger},     {"T", kTypeInteger},
      {"CONSTANT", kTypeConstantInteger}, {"%XX", kTypeSymReal},    {"%Z", kTypeRectComplex},
      {"%THEIL", kTypeVectorRectReal}, {"%RESIDS", kTypeSeriesReal}, {"%NULL", kTypeConstantVoid},
      {"%RSS", kTypeReal},             {"TO", kTypeConstantInteger}, {"%X", kTypeRectReal},
  };
  for (const Case& c : cases) {
    SymbolEntry e;
    ASSERT_TRUE(FindSymbol(c.name, &e, 1)) << c.name;
    EXPECT_EQ(e.type, c.type) << c.name;
    EXPECT_EQ(e.kind, kSymVariable);
    EXPECT_TRUE(e.system);
  }
  SymbolEntry e;
  FindSymbol("%MVGAVGE", &e, 1);
  // Here the number is held in value.code itself, whereas the variables checked further down hold
  // the address of their storage in value.object.
  EXPECT_EQ(e.value.code, -32762);
  FindSymbol("%GARCHV", &e, 1);
  EXPECT_EQ(e.value.code, -32760);
  FindSymbol("TO", &e, 1);
  EXPECT_EQ(e.value.code, -32766);
  FindSymbol("%RESIDS", &e, 1);
  // The table entry and the direct accessor must lead to the same object, otherwise a program and
  // the library would see different residuals.
  EXPECT_EQ(e.value.object, SpecialSeries(kSeriesResiduals));
  FindSymbol("T", &e, 1);
  EXPECT_EQ(e.value.object, &GetInterpreterCells().current_entry);
  FindSymbol("%BETA", &e, 1);
  EXPECT_STREQ(static_cast<MATRIX*>(e.value.object)->Name(), "%BETA");
}

TEST_F(SymbolTableTest, ReservedSetters) {
  SetReservedScalar("%RSS", 2.5);
  // The explicit 64-bit type matches the INTEGER cell, which is read back as std::int64_t below.
  SetReservedScalar("%NOBS", std::int64_t{42});
  SymbolEntry e;
  FindSymbol("%RSS", &e, 1);
  EXPECT_EQ(*static_cast<double*>(e.value.object), 2.5);
  FindSymbol("%NOBS", &e, 1);
  EXPECT_EQ(*static_cast<std::int64_t*>(e.value.object), 42);
  SetReservedScalar("%BETA", 1.0);  // a VECTOR: nothing stored
  FindSymbol("%BETA", &e, 1);
  auto* beta = static_cast<MATRIX*>(e.value.object);
  EXPECT_EQ(beta->RawData(), nullptr);

  const double values[] = {1, 2, 3, 4, 5, 6};
  SetReservedArray("%XX", 3, 3, values);
  FindSymbol("%XX", &e, 1);
  auto* xx = static_cast<MATRIX*>(e.value.object);
  EXPECT_EQ(xx->ElementCount(), 6);
  // A symmetric 3 by 3 matrix stores 3 * 4 / 2 = 6 values, row by row up to the diagonal. Element
  // (1,3) is the same as (3,1), which comes after the 1 + 2 values of the first two rows and is
  // therefore the fourth.
  EXPECT_EQ(*static_cast<double*>(MATRIX::SymmetricElementAddress(xx, 1, 3)), 4.0);

  double outside[] = {7, 8};
  SetReservedMatrix("%BETA", 2, 1, outside);
  // The matrix refers to the caller's array and makes no copy, so the array has to live as long as
  // the matrix is read.
  EXPECT_EQ(beta->RawData(), outside);
  EXPECT_TRUE(beta->HoldsOutsideData());

  runtime::ErrorCallback old = runtime::SetErrorCallback(testing::CaptureMessage);
  // The captured text is static and shared by the tests in the program, so it is emptied before
  // use.
  testing::CapturedMessages().clear();
  SetReservedScalar("%NOSUCH", 1.0);
  runtime::SetErrorCallback(old);
  EXPECT_EQ(testing::CapturedMessages(), "Program Error - %NOSUCH not Defined\n");
}

}  // namespace
}  // namespace quob::language
