// The built-in function table: keys, names, overload forms, signatures, and
// the dispatch of keys to bodies.
#include "interpreter/expression/builtin_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "interpreter/testing/machine_test_util.h"
#include "language/predefined_types.h"
#include "language/type_table.h"

namespace quob::interp {
namespace {

// Checks the built-in function table from three sides: its row order and name lookup, the
// signatures its rows point to, and the calling of bodies by key. Signatures are plain type ids,
// so the tests decode them through the global type table; IdOf finds the id of a composite type
// and ArgumentsOf flattens an argument chain into a vector. The dispatch test changes the shared
// registry of bodies and therefore clears it before and after its work.
TEST(BuiltinTable, RowsAreInKeyOrderWithCutNames) {
  const BuiltinFunctionRow* rows = BuiltinFunctionTable();
  std::set<std::string> names;
  for (int k = 0; k < kBuiltinRowCount; ++k) {
    // Keys must be consecutive, so that a key's distance from the first key is also its row index.
    EXPECT_EQ(rows[k].key, kBuiltinFirstKey + k);
    EXPECT_LE(std::strlen(rows[k].name), 16u) << rows[k].name;
    names.insert(rows[k].name);
  }
  // Keys 27 to 466 span 440 rows, but overload forms repeat a name, which leaves 430 distinct
  // ones. Two long names that became equal when cut to 16 characters would also lower this count.
  EXPECT_EQ(names.size(), 430u);
  EXPECT_STREQ(BuiltinRowOfKey(27)->name, "%IF");
  EXPECT_STREQ(BuiltinRowOfKey(466)->name, "%KEYS");
  EXPECT_EQ(BuiltinRowOfKey(467), nullptr);
}

TEST(BuiltinTable, NamesFoundBySixteenCharactersAndForms) {
  // Here key is the row of the first form, and forms counts the rows from there that share the
  // name. Lookup ignores case and what follows the sixteenth character: "%polysmallestroots" has
  // 18 characters and still reaches key 380, as its cut form does.
  struct Case {
    const char* typed;
    int key;
    int forms;
  } cases[] = {{"sin", 37, 2},          {"%POLYSMALLESTROO", 380, 1}, {"%polysmallestroots", 380, 1},
               {"%LOGTDENSITY", 124, 2}, {"%LOGDENSITY", 111, 2},      {"%KEYS", 466, 1},
               {"%PLUS", 246, 2},        {"%", 29, 1}};
  for (const Case& c : cases) {
    const BuiltinFunctionRow* row = FindBuiltin(c.typed);
    ASSERT_NE(row, nullptr) << c.typed;
    EXPECT_EQ(row->key, c.key) << c.typed;
    EXPECT_EQ(BuiltinFormCount(row), c.forms) << c.typed;
  }
  EXPECT_EQ(FindBuiltin("%NOSUCHFUNCTION"), nullptr);
  EXPECT_EQ(FindBuiltin("%I"), nullptr);  // a prefix is not a name
}

// The signatures read back from the type table as {10, result, arguments}.
TEST(BuiltinTable, SignaturesOfTellingRows) {
  language::TypeTable& t = language::GetTypeTable();
  // In a FUNCTION triple the element is the result type and the extra is the id of the argument
  // chain.
  auto result_of = [&](int key) { return t.Triple(BuiltinRowOfKey(key)->signature).element; };
  auto arg = [&](int key, int k) { return t.ArgType(t.Triple(BuiltinRowOfKey(key)->signature).extra, k); };
  EXPECT_EQ(t.Category(BuiltinRowOfKey(27)->signature), language::kCatFunction);
  EXPECT_EQ(result_of(27), language::kTypeAny);
  EXPECT_EQ(arg(27, 0), language::kTypeReal);
  EXPECT_EQ(result_of(38), language::kTypeReal);
  EXPECT_EQ(result_of(37), language::kTypeMatrixReal);
  EXPECT_EQ(t.Triple(BuiltinRowOfKey(62)->signature).extra, 0);  // %CPUTIME takes nothing
  EXPECT_EQ(result_of(62), language::kTypeInteger);
  EXPECT_EQ(result_of(442), language::kTypeSymReal);
  EXPECT_EQ(arg(442, 0), language::kTypeInteger);
  EXPECT_EQ(arg(442, 1), language::kTypeReal);
  EXPECT_EQ(result_of(124), language::kTypeReal);
  EXPECT_EQ(arg(124, 0), language::kTypeSymReal);
  EXPECT_EQ(arg(124, 1), language::kTypeVectorReal);
}

// The type id of a triple in the type table, -1 when it is not there.
std::int64_t IdOf(std::int64_t category, std::int64_t element, std::int64_t extra = 0) {
  // The scan covers the predefined ids alone, so a type interned later is not found. All three
  // parts must match, including an extra of 0 when the caller gives none.
  const language::TypeTable& t = language::GetTypeTable();
  for (std::int64_t id = 0; id < language::kPredefinedTypeCount; ++id) {
    const language::TypeTriple& x = t.Triple(id);
    if (x.category == category && x.element == element && x.extra == extra) return id;
  }
  return -1;
}

// The argument types of a signature in order, read off its chain of list cells.
std::vector<std::int64_t> ArgumentsOf(std::int64_t signature) {
  const language::TypeTable& t = language::GetTypeTable();
  std::vector<std::int64_t> out;
  // The last argument is stored as a bare id and not in a list cell. For arguments A, B, C the
  // chain is list(A, list(B, C)): the loop collects A and B, then stops with id at C.
  std::int64_t id = t.Triple(signature).extra;
  while (id != 0 && t.Category(id) == language::kCatArgumentList) {
    out.push_back(t.Triple(id).element);
    id = t.Triple(id).extra;
  }
  // An id of 0 here means that the function takes no arguments, so the vector stays empty.
  if (id != 0) out.push_back(id);
  return out;
}

TEST(BuiltinTable, EveryRowIsAFunctionSignature) {
  const language::TypeTable& t = language::GetTypeTable();
  for (int k = 0; k < kBuiltinRowCount; ++k) {
    const BuiltinFunctionRow& row = BuiltinFunctionTable()[k];
    // The range checks are assertions because the category lookup below uses the signature as an
    // id; a bad one ends the test before that lookup.
    ASSERT_GT(row.signature, 0) << row.name << " " << row.key;
    ASSERT_LT(row.signature, language::kPredefinedTypeCount) << row.name;
    EXPECT_EQ(t.Category(row.signature), language::kCatFunction) << row.name << " " << row.key;
  }
}

// Overload forms of one name differ in their signatures, or the compiler could not choose.
TEST(BuiltinTable, OverloadFormsHaveDistinctSignatures) {
  const BuiltinFunctionRow* rows = BuiltinFunctionTable();
  for (int k = 0; k < kBuiltinRowCount;) {
    // The forms of a name lie next to each other, so k always stands on the first form of a group
    // and then jumps over the whole group. Argument lists are compared without the result type:
    // two forms that differ only in their result fail. Keys 246 and 247 pass, since one takes a
    // real matrix and the other a real.
    const int forms = BuiltinFormCount(&rows[k]);
    for (int a = k; a < k + forms; ++a)
      for (int b = a + 1; b < k + forms; ++b)
        EXPECT_NE(ArgumentsOf(rows[a].signature), ArgumentsOf(rows[b].signature)) << rows[a].name;
    k += forms;
  }
}

// Rows of every family against the argument and result types their descriptions state.
TEST(BuiltinTable, SignaturesOfEachFamily) {
  using namespace language;
  const TypeTable& t = GetTypeTable();
  constexpr std::int64_t I = kTypeInteger, R = kTypeReal, C = kTypeComplex, L = kTypeLabel,
                         S = kTypeString, E = kTypeEquation, M = kTypeModel, P = kTypeParmset,
                         VR = kTypeVectorReal, VI = kTypeVectorInteger, RR = kTypeRectReal,
                         RI = kTypeRectInteger, SR = kTypeSymReal, MR = kTypeMatrixReal,
                         MC = kTypeMatrixComplex, VS = kTypeVectorString, SER = kTypeSeriesReal,
                         VRR = kTypeVectorRectReal;
  // These composite types are looked up by their triples. A descriptor keeps its kind in the
  // element and its base type in the extra, so int_ref is kind 3 over INTEGER and lazy is kind 9
  // over ANY. Both serve key 28, as the loop reference and the inline body.
  const std::int64_t pack = IdOf(kCatPacked, R), mat_ser = IdOf(kCatMatrix, SER),
                     rect_rect = IdOf(kCatRectangular, RR), mat_any = IdOf(kCatMatrix, kTypeAny),
                     vec_rect_c = IdOf(kCatVector, kTypeRectComplex),
                     hash = IdOf(kCatHash, kTypeAny), lazy = IdOf(kCatDescriptor, 9, kTypeAny),
                     int_ref = IdOf(kCatDescriptor, 3, I);
  // The args are listed in call order, and an empty list states that the function takes none.
  struct Case {
    int key;
    std::int64_t result;
    std::vector<std::int64_t> args;
  } cases[] = {
      // named in the table's own description
      {28, kTypeAny, {int_ref, I, I, lazy}},
      {127, R, {R, R, R}},
      // computed by the machine
      {48, R, {R, R}},
      {101, R, {R, I}},
      {134, R, {R, I, R}},
      {163, R, {I, R}},
      {174, R, {SR, R}},
      {187, C, {I, I}},
      {322, S, {S, I, I}},
      {336, S, {R, S}},
      {399, R, {SER, I}},
      {447, VI, {I}},
      {466, VS, {hash}},
      {63, R, {}},
      {75, L, {S, I}},
      {244, VR, {P, VR}},
      // construction and reshaping
      {229, RR, {I, I, R}},
      {259, RR, {MR, I, I, I, I}},
      {264, MR, {mat_ser, I, MR}},
      {269, rect_rect, {MR, VI}},
      {273, RR, {VR, I}},
      {267, RR, {rect_rect}},
      // element-wise array forms
      {246, MR, {MR}},
      {247, R, {R}},
      // algebra and fills
      {198, RR, {SR}},
      {280, SR, {pack}},
      {284, R, {SR, VR}},
      {196, MR, {R}},
      {434, R, {R, R}},
      // statistics and sorting
      {298, VR, {VR, VR, VR}},
      {299, IdOf(kCatRectangular, kTypePol), {IdOf(kCatMatrix, kTypePol)}},
      {300, RR, {MR}},
      {302, RR, {MR, I}},
      {312, VI, {mat_any}},
      {306, I, {R, VR}},
      {397, SER, {L}},
      {95, VI, {}},
      {107, R, {R, R, R}},
      // decompositions and complex matrices
      {201, RR, {SR, VI}},
      {207, VRR, {SR}},
      {313, MC, {MC}},
      {317, vec_rect_c, {kTypeRectComplex}},
      // transformations
      {209, VR, {RR, VR}},
      {225, RR, {RR, VI}},
      {212, SR, {SR, VR}},
      // vectorisation matrices
      {234, RR, {I}},
      {239, RR, {I}},
      // multivariate draws
      {453, VR, {SR, R, SR, VR}},
      {456, RR, {SR, SR, SR, RR}},
      {459, SR, {SR, RR}},
      {443, SR, {RR, R}},
      // log densities and integration
      {115, R, {VR, R, SR}},
      {114, R, {SR, SR, R}},
      {427, R, {VR, VR}},
      // state space
      {204, VRR, {RR, SR, RR, VR}},
      {203, SR, {RR, SR}},
      // dates
      {83, I, {I, I, I, I}},
      {90, I, {R, S}},
      {91, I, {R, R, R}},
      {76, VI, {}},
      {79, S, {}},
      // equations
      {339, RI, {E}},
      {347, R, {E, I, VR}},
      {352, E, {I, I}},
      {355, E, {E, SER}},
      // models
      {405, RR, {M, RR}},
      {411, M, {M, I, E}},
      {412, I, {M, SER}},
      {413, L, {M, I}},
      // regressor lists and tables
      {362, I, {RI, I, I}},
      {385, VI, {VI, I, VI}},
      {366, RI, {VI}},
      {358, VR, {I}},
      // last regression
      {391, VI, {}},
      {394, I, {I, I}},
      {395, VS, {}},
      // polynomials
      {376, VR, {VR, VR, I}},
      {378, kTypeVectorComplex, {VR}},
      {380, R, {VR}},
      // series arrays, units and files
      {419, S, {L}},
      {423, S, {S}},
      {463, VI, {L}},
      {465, VI, {mat_ser, I}},
      // reductions, element access and sequences
      {241, RR, {RR, RI, VR}},
      {294, I, {VR}},
      {371, VR, {R, R, I}},
      {290, R, {MR}},
  };
  for (const Case& c : cases) {
    const BuiltinFunctionRow* row = BuiltinRowOfKey(c.key);
    // Stop at a missing row, because the checks below dereference it.
    ASSERT_NE(row, nullptr) << c.key;
    EXPECT_EQ(t.Triple(row->signature).element, c.result) << row->name << " " << c.key;
    // Comparing whole vectors checks the number and the order of the arguments as well as their
    // types.
    EXPECT_EQ(ArgumentsOf(row->signature), c.args) << row->name << " " << c.key;
  }
}

// Body records the key it was called with here, which lets the dispatch test see the call from
// outside.
int last_key = 0;
void Body(int key) { last_key = key; }

TEST(BuiltinDispatch, RegisteredBodiesGetTheirKey) {
  // Start from an empty registry, so that a body registered earlier cannot answer for key 317
  // below.
  ClearBuiltinBodies();
  RegisterBuiltinBodies(313, 316, Body);
  // One body serves the whole range and must receive the key that was called, 314, and not the
  // start of the range, 313.
  CallBuiltinBody(314);
  EXPECT_EQ(last_key, 314);
  EXPECT_EQ(BuiltinBodyOf(317), nullptr);
  // The capture has to exist before the failing call, so that the message is there to be read
  // afterwards.
  testing::MessageCapture capture;
  EXPECT_EQ(testing::ErrorOf([] { CallBuiltinBody(317); }), kBodyMissingError);
  // The error text must name the built-in, so that a user sees which function has no body and not
  // just a key number.
  EXPECT_NE(capture.Last().find("%CXSVD"), std::string::npos) << capture.Last();
  // Body must not stay registered for tests that run later in the same process.
  ClearBuiltinBodies();
}

}  // namespace
}  // namespace quob::interp
