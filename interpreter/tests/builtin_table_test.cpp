// The built-in function table: keys, names, overload forms, signatures, and
// the dispatch of keys to bodies.
#include "interpreter/builtin_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "interpreter/tests/machine_test_util.h"
#include "language/type_table.h"

namespace quob::interp {
namespace {

// Checks the built-in function table from several sides, then the separate registry that sends
// keys to bodies. Rows must follow one another by key without gaps, typed names must lead to the
// right key and number of overload forms, and signatures are type numbers that the shared type
// table takes apart. The dispatch test needs no table setup, but clears the registered bodies
// before and after itself, because they outlive a single test.
TEST(BuiltinTable, RowsAreInKeyOrderWithCutNames) {
  const BuiltinFunctionRow* rows = BuiltinFunctionTable();
  std::set<std::string> names;
  for (int k = 0; k < kBuiltinRowCount; ++k) {
    EXPECT_EQ(rows[k].key, kBuiltinFirstKey + k);
    EXPECT_LE(std::strlen(rows[k].name), 16u) << rows[k].name;
    names.insert(rows[k].name);
  }
  // Names are fewer than rows: keys 27 to 466 alone make 440 rows, so at least ten of them repeat
  // a name that the set already holds.
  EXPECT_EQ(names.size(), 430u);
  EXPECT_STREQ(BuiltinRowOfKey(27)->name, "%IF");
  EXPECT_STREQ(BuiltinRowOfKey(466)->name, "%KEYS");
  EXPECT_EQ(BuiltinRowOfKey(467), nullptr);
}

TEST(BuiltinTable, NamesFoundBySixteenCharactersAndForms) {
  struct Case {
    const char* typed;
    int key;
    int forms;
  } cases[] = {{"sin", 37, 2},          {"%POLYSMALLESTROO", 380, 1}, {"%polysmallestroots", 380, 1},
               {"%LOGTDENSITY", 124, 2}, {"%LOGDENSITY", 111, 2},      {"%KEYS", 466, 1},
               {"%PLUS", 246, 2},        {"%", 29, 1}};
  // Key 380 is reached both by its 16-character name and by an 18-character lower-case spelling,
  // so letter case and characters past the sixteenth must not matter.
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
  // In a function type's triple, element is the result type and extra is the argument list that
  // ArgType indexes from 0; an extra of 0 means no arguments.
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

int last_key = 0;
void Body(int key) { last_key = key; }

TEST(BuiltinDispatch, RegisteredBodiesGetTheirKey) {
  ClearBuiltinBodies();
  RegisterBuiltinBodies(313, 316, Body);
  CallBuiltinBody(314);
  EXPECT_EQ(last_key, 314);
  // 317 is the first key past the registered range 313 to 316, so calling it must raise the
  // missing-body error with the function's name in the message.
  EXPECT_EQ(BuiltinBodyOf(317), nullptr);
  testing::MessageCapture capture;
  EXPECT_EQ(testing::ErrorOf([] { CallBuiltinBody(317); }), kBodyMissingError);
  EXPECT_NE(capture.Last().find("%CXSVD"), std::string::npos) << capture.Last();
  ClearBuiltinBodies();
}

}  // namespace
}  // namespace quob::interp
