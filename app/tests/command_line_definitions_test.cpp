// Command-line definitions become global constants: INTEGER, REAL or STRING by the value.
#include <gtest/gtest.h>

#include <cstring>

#include "interpreter/reader/command_line_definitions.h"
#include "language/language_reset.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "language/type_table.h"

namespace quob::interp {
namespace {

using language::SymbolEntry;

// The definition list is held apart from the language state: a reset drops the symbols but keeps
// the list, as the last test here shows. So the fixture empties both before a test and clears the
// list again after it.
class Definitions : public ::testing::Test {
 protected:
  void SetUp() override {
    language::ResetLanguageState();
    ClearCommandLineDefinitions();
  }
  void TearDown() override { ClearCommandLineDefinitions(); }

  // The entry is filled through the pointer, and its fields mean something just when the result is
  // true; on a miss the tests look at the result alone.
  static bool Find(const char* name, SymbolEntry* entry) { return language::GlobalSymbols().Find(name, entry) != nullptr; }
  // A defined name has a constant type interned over its basic type, not the basic type itself.
  // Interning the same triple again must give the same number, which lets the tests compare types
  // with a plain equality.
  static std::int64_t Constant(std::int64_t basic) {
    return language::GetTypeTable().Intern(language::kCatConstant, basic, 0);
  }
};

TEST_F(Definitions, ValueFormChoosesTheType) {
  struct Case {
    const char* text;
    const char* name;
    std::int64_t basic;
    std::int64_t integer;
    double real;
    const char* string;
  };
  // A bare name counts as integer 1. The whole value must read as a number to become one, so 12abc
  // stays a string, and quotes are dropped even inside a value: it's is stored as its.
  const Case cases[] = {
      {"X", "X", language::kTypeInteger, 1, 0, nullptr},
      {"n=7", "N", language::kTypeInteger, 7, 0, nullptr},
      {"NEG=-12", "NEG", language::kTypeInteger, -12, 0, nullptr},
      {"r=2.5", "R", language::kTypeReal, 0, 2.5, nullptr},
      {"E=1e-3", "E", language::kTypeReal, 0, 1e-3, nullptr},
      {"  spaced  =3", "SPACED", language::kTypeInteger, 3, 0, nullptr},
      {"S='abc'", "S", language::kTypeString, 0, 0, "abc"},
      {"F=\"My File.csv\"", "F", language::kTypeString, 0, 0, "My File.csv"},
      {"U=12abc", "U", language::kTypeString, 0, 0, "12abc"},
      {"EMPTY=", "EMPTY", language::kTypeString, 0, 0, ""},
      {"%my_v$=it's", "%MY_V$", language::kTypeString, 0, 0, "its"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(ApplyCommandLineDefinition(c.text));
    SymbolEntry entry{};
    ASSERT_TRUE(Find(c.name, &entry));
    EXPECT_EQ(entry.kind, language::kSymVariable);
    EXPECT_EQ(entry.type, Constant(c.basic));
    EXPECT_EQ(entry.system, 1);
    // An integer is held in the entry itself, while a real or a string is reached through the
    // object pointer; the type decides which member may be read.
    if (c.basic == language::kTypeInteger) {
      EXPECT_EQ(entry.value.code, c.integer);
    } else if (c.basic == language::kTypeReal) {
      EXPECT_DOUBLE_EQ(*static_cast<double*>(entry.value.object), c.real);
    } else {
      // For "EMPTY=" this also demands a real empty string, since a null pointer does not compare
      // equal to "".
      EXPECT_STREQ(static_cast<const char*>(entry.value.object), c.string);
    }
  }
}

TEST_F(Definitions, MalformedNamesDefineNothing) {
  // Blanks around a name are trimmed, so "  =3" is left with no name, but a blank inside one, as
  // in "X Y=1", is refused.
  for (const char* text : {"", "=5", "A-B=1", "X Y=1", "1X=2", "NAME(1)=2", "  =3", "A.B"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ApplyCommandLineDefinition(text));
  }
  SymbolEntry entry{};
  // A and X are the leading parts of the refused "A-B=1" and "X Y=1"; finding either would mean a
  // name had been cut short and defined.
  EXPECT_FALSE(Find("A", &entry));
  EXPECT_FALSE(Find("X", &entry));
}

TEST_F(Definitions, ReservedNamesKeepTheirMeaning) {
  SymbolEntry before{};
  ASSERT_TRUE(Find("%BETA", &before));
  EXPECT_FALSE(ApplyCommandLineDefinition("%BETA=text"));
  EXPECT_FALSE(ApplyCommandLineDefinition("CONSTANT=5"));
  EXPECT_FALSE(ApplyCommandLineDefinition("t=5"));
  SymbolEntry after{};
  ASSERT_TRUE(Find("%BETA", &after));
  EXPECT_EQ(after.type, before.type);
  // The same object address shows that the old value was not replaced; the type alone would not
  // prove it.
  EXPECT_EQ(after.value.object, before.value.object);
}

TEST_F(Definitions, ListIsAppliedInOrderAndAgainAfterEveryReset) {
  AddCommandLineDefinition("X=1");
  AddCommandLineDefinition("Y=two");
  AddCommandLineDefinition("X=3.5");  // a later definition of a name replaces the earlier one
  // An overlong text is cut to kDefinitionSize - 1 characters, not refused, so it still counts as
  // the fourth entry.
  AddCommandLineDefinition(std::string(300, 'L'));
  ASSERT_EQ(CommandLineDefinitions().size(), 4u);
  EXPECT_EQ(CommandLineDefinitions()[3].size(), kDefinitionSize - 1);
  // The second pass adds nothing to the list, so finding X and Y again proves that applying does
  // not use the list up and that the reset leaves it alone.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ApplyCommandLineDefinitions();
    SymbolEntry x{}, y{};
    ASSERT_TRUE(Find("X", &x));
    EXPECT_EQ(x.type, Constant(language::kTypeReal));
    EXPECT_DOUBLE_EQ(*static_cast<double*>(x.value.object), 3.5);
    ASSERT_TRUE(Find("Y", &y));
    EXPECT_STREQ(static_cast<const char*>(y.value.object), "two");
    language::ResetLanguageState();
    EXPECT_FALSE(Find("X", &x));
  }
}

}  // namespace
}  // namespace quob::interp
