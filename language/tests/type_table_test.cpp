// Type table: the predefined ids and their display names, interning, probing,
// growth of the hash index, argument walking and written types.
#include "language/type_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "language/tests/test_support.h"
#include "language/type_display.h"
#include "language/type_text_parser.h"

namespace quob::language {
namespace {

using testing::ErrorNumberOf;

// Checks the type table from three sides: triples of category, element and extra that are interned
// and found again, display texts made from ids, and ids parsed from written types. The fixture
// resets the one process-wide table before each test, so it holds the 476 predefined types and the
// first new type gets id 476. Several tests rely on that number. Parser cases are mostly compared
// by display text, so a fault in the display code can fail them too.
class TypeTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTypeTable(); }
  TypeTable& table() { return GetTypeTable(); }
  std::string Display(std::int64_t id) {
    // The buffer must start as an empty string because DisplayName appends to the text it finds
    // there.
    char buffer[256] = "";
    return DisplayName(id, buffer, sizeof buffer);
  }
};

TEST_F(TypeTableTest, PredefinedIdsAndDisplayNames) {
  EXPECT_EQ(table().Count(), 476);
  // Several ids share a text, for example 24 and 45 both read SERIES[REAL], so a display name does
  // not identify a type.
  const std::pair<int, const char*> cases[] = {
      {0, "VOID"},
      {5, "STRING"},
      {8, "PARMSETSCALAR"},
      {13, "CONSTANT[INTEGER]"},
      {14, "FRML[REAL]"},
      {24, "SERIES[REAL]"},
      {28, "VECTOR[RECTANGULAR[REAL]]"},
      {33, "SERIES[SYMMETRIC[REAL]]"},
      {34, "ANY"},
      {39, "ANY"},
      {45, "SERIES[REAL]"},
      {52, "Element/Array[REAL]"},
      {62, "REAL/Real Array/Constraint"},
      {67, "FUNCTION(REAL,ANY,ANY)-->ANY"},
      {72, "FUNCTION(ANY)-->ANY"},
      {76, "POINTER[ANY]"},
      {88, "FUNCTION(VOID)-->INTEGER"},
      {200, "MATRIX[SERIES[REAL]] or MATRIX[INTEGER]"},
      {220, "PACKED[REAL]"},
      {354, "HASH[ANY]"},
      {398, "LIST[ANY]"},
      {411, "CONSTANT[VOID]"},
      {422, "EQUATION or FRML[REAL]"},
      {423, "MODEL or EQUATION or FRML[REAL]"},
      {453, "HASH[RECTANGULAR[REAL]]"},
      {464, "SERIES[REAL] or VECTOR[SERIES[REAL]]"},
      {465, "INTEGER or VECTOR[REAL]"},
      {475, "FUNCTION(Variable/Array Element[VECTOR[REAL]],Variable/Array "
            "Element[SYMMETRIC[REAL]])-->REAL"},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(Display(id), name) << "id " << id;
}

TEST_F(TypeTableTest, PredefinedTriplesAreDistinctAndFoundWithoutInsertion) {
  std::set<std::tuple<std::int64_t, std::int64_t, std::int64_t>> seen;
  for (int id = 0; id < kPredefinedTypeCount; ++id) {
    const TypeTriple& t = kPredefinedTypes[id];
    // The insertion reports false for a triple already seen. Two equal rows would leave one id
    // that Find could never return.
    EXPECT_TRUE(seen.insert({t.category, t.element, t.extra}).second) << "duplicate at " << id;
    EXPECT_EQ(table().Find(t.category, t.element, t.extra), id);
  }
  EXPECT_EQ(table().Find(6, 2, 0), 24);
  // For a basic type the element is a kind number and not an id: REAL has 2 for both, but ANY is
  // kind 13 with id 34.
  EXPECT_EQ(table().Find(0, 13, 0), 34);
  EXPECT_EQ(table().Intern(0, 2, 0), 2);
  EXPECT_EQ(table().Count(), 476);
}

TEST_F(TypeTableTest, InternedTypesLastUntilTheNextReset) {
  const std::int64_t vsc = table().Intern(kCatVector, kTypeSeriesComplex, 0);
  EXPECT_EQ(vsc, 476);
  EXPECT_EQ(table().Intern(kCatVector, kTypeSeriesComplex, 0), 476);
  EXPECT_EQ(Display(vsc), "VECTOR[SERIES[COMPLEX]]");
  ResetTypeTable();
  EXPECT_EQ(table().Find(kCatVector, kTypeSeriesComplex, 0), -1);
  // Numbering starts again after a reset, so 476 now stands for a LIST where it was a VECTOR
  // before; an id kept across a reset may mean another type.
  EXPECT_EQ(table().Intern(kCatList, kTypeString, 0), 476);
}

TEST_F(TypeTableTest, CollidingTriplesAreBothFound) {
  // Two new triples whose hash ((c+11)(e+13)(x+17) mod 2000) is the same.
  auto hash = [](std::int64_t c, std::int64_t e, std::int64_t x) {
    return ((c + 11) * (e + 13) * (x + 17)) % 2000;
  };
  // With c = 1 and x = 0 the hash is 204 * (e + 13) mod 2000. It is 652 for e = 1000 and next
  // repeats 500 further on, so the loop stops at e = 1500.
  const std::int64_t e1 = 1000, target = hash(1, e1, 0);
  std::int64_t e2 = e1 + 1;
  while (hash(1, e2, 0) != target) ++e2;
  // Neither 1000 nor 1500 is the id of a type in the table; Intern takes the numbers as plain
  // keys.
  const std::int64_t a = table().Intern(1, e1, 0);
  const std::int64_t b = table().Intern(1, e2, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(table().Find(1, e1, 0), a);
  EXPECT_EQ(table().Find(1, e2, 0), b);
}

TEST_F(TypeTableTest, IndexGrowsInsteadOfFilling) {
  for (std::int64_t e = 0; e < 3000; ++e) table().Intern(kCatList, 10000 + e, 7);
  EXPECT_EQ(table().Count(), 3476);
  // More slots than types means that free slots remain, also after 3000 insertions.
  EXPECT_GT(table().SlotCount(), 3476);
  // Growing the index must not renumber types, since ids are stored inside other triples.
  for (std::int64_t e = 0; e < 3000; ++e) ASSERT_EQ(table().Find(kCatList, 10000 + e, 7), 476 + e);
  EXPECT_EQ(table().Find(kCatList, 99999, 7), -1);
  EXPECT_EQ(table().Find(6, 2, 0), 24);
}

TEST_F(TypeTableTest, InsertWithoutAPrecedingFindMakesNoDuplicate) {
  // A lookup of another triple comes first, so Insert would go wrong here if it trusted the place
  // where the last search ended.
  table().Find(kCatVector, kTypeSeriesComplex, 0);
  const std::int64_t id = table().Insert(kCatHash, kTypeReal, 0);  // not the triple found
  EXPECT_EQ(table().Find(kCatHash, kTypeReal, 0), id);
  EXPECT_EQ(table().Insert(kCatHash, kTypeReal, 0), id);
  EXPECT_EQ(table().Insert(6, 2, 0), 24);
}

TEST_F(TypeTableTest, ArgTypeWalksTheArgumentList) {
  const std::int64_t rest = table().Intern(kCatArgumentList, kTypeInteger, kTypeAny);
  // A list is a chain: the element is one argument and the extra is the rest. The last extra, here
  // ANY, answers for position 2 and for each position after it.
  const std::int64_t list = table().Intern(kCatArgumentList, kTypeInteger, rest);
  EXPECT_EQ(Display(list), "INTEGER,INTEGER,ANY");
  const std::int64_t expected[] = {kTypeInteger, kTypeInteger, kTypeAny, kTypeAny, kTypeAny};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(table().ArgType(list, k), expected[k]) << k;
  // A type that is not a list answers with itself at any position.
  EXPECT_EQ(table().ArgType(kTypeReal, 3), kTypeReal);
  EXPECT_EQ(table().ArgType(62, 0), kTypeReal);  // a descriptor is unwrapped
}

TEST_F(TypeTableTest, DisplayIsCutAtTheBuffer) {
  char buffer[8] = "x:";
  // Of the 8 bytes, 2 hold the text already there and 1 the NUL, which leaves room for 5 letters.
  EXPECT_STREQ(DisplayName(28, buffer, sizeof buffer), "x:VECTO");
  EXPECT_EQ(Display(99999), "");
}

TEST_F(TypeTableTest, CompatibilityAndDerivedTypes) {
  struct Case {
    std::int64_t wanted, given;
    bool compatible;
  };
  const std::int64_t vector_any = table().Intern(kCatVector, kTypeAny, 0);
  // Types of one container category are judged by their elements, so VECTOR[REAL] and
  // VECTOR[COMPLEX] fail on REAL against COMPLEX. SERIES is not an array category and does not
  // match a VECTOR even when both hold REAL.
  const Case cases[] = {
      {kTypeReal, kTypeReal, true},         {kTypeReal, kTypeAny, true},
      {kTypeReal, kTypeInteger, false},     {kTypeVectorReal, vector_any, true},
      {kTypeVectorReal, kTypeRectReal, true},  // arrays with compatible elements
      {kTypeVectorReal, kTypeVectorComplex, false},
      {kTypeSeriesReal, kTypeSeriesComplex, false},
      {kTypeSeriesReal, 464, true},           // an alternative that holds it
      {kTypeListAny, 398, true},              {72, 74, false},
      {kTypeSeriesReal, kTypeVectorReal, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(table().IsCompatible(c.wanted, c.given), c.compatible)
        << Display(c.wanted) << " <- " << Display(c.given);
  EXPECT_TRUE(table().IsObjectType(kTypeSeriesReal));
  EXPECT_TRUE(table().IsObjectType(kTypeEquation));
  EXPECT_FALSE(table().IsObjectType(kTypeReal));
  EXPECT_FALSE(table().IsObjectType(72));
  const std::int64_t pointer = table().PointerType(kTypeVectorReal);
  // The pointer type takes the element of the type given, so VECTOR[REAL] yields a pointer to
  // REAL; the reference type below drops the SERIES in the same way.
  EXPECT_EQ(pointer, table().Find(kCatPointer, kTypeReal, 0));
  EXPECT_EQ(Display(table().ReferenceType(kTypeSeriesReal)), "Variable/Array Element[REAL]");
  // Only basic types are wrapped in a descriptor; a container comes back unchanged.
  EXPECT_EQ(table().AddressDescriptor(kTypeReal), table().Find(kCatDescriptor, 2, kTypeReal));
  EXPECT_EQ(table().AddressDescriptor(kTypeVectorReal), kTypeVectorReal);
  // The innermost ANY is replaced and the levels around it are interned again, which leads to the
  // predefined id and not to a second VECTOR[REAL].
  EXPECT_EQ(table().SubstituteAny(vector_any, kTypeReal), kTypeVectorReal);
  EXPECT_EQ(table().SubstituteAny(kTypeSeriesAny, kTypeComplex), kTypeSeriesComplex);
  EXPECT_EQ(table().SubstituteAny(kTypeVectorReal, kTypeComplex), kTypeVectorReal);
}

TEST_F(TypeTableTest, TypeTextsAreRead) {
  // Three-letter keys and full names are read alike in either case, and a SERIES or VECTOR without
  // brackets gets REAL elements.
  const std::pair<const char*, const char*> cases[] = {
      {"SERIES", "SERIES[REAL]"},
      {"SER[INT]", "SERIES[INTEGER]"},
      {"VECTOR[SERIES]", "VECTOR[SERIES[REAL]]"},
      {"REC[SER[REA]]", "RECTANGULAR[SERIES[REAL]]"},
      {"RECTANGULAR[SERIES[REAL]]", "RECTANGULAR[SERIES[REAL]]"},
      {"integer", "INTEGER"},
      {"cve", "VECTOR[COMPLEX]"},
      {"FUNCTION[REAL](REAL,VECTOR*)", "FUNCTION(REAL,Variable/Array Element[VECTOR[REAL]])-->REAL"},
      {"FUN[INT]()", "FUNCTION(VOID)-->INTEGER"},
  };
  for (const auto& [text, display] : cases) {
    TypeText source{text};
    EXPECT_EQ(Display(ParseTypeText(table(), source)), display) << text;
  }
  TypeText source{"FUNCTION[REAL](REAL,VECTOR*)"};
  const TypeTriple t = table().Triple(ParseTypeText(table(), source));
  EXPECT_EQ(t.category, kCatFunction);
  EXPECT_EQ(t.element, kTypeReal);
  // Find adds nothing, so these lookups succeed only if the parser interned the descriptors
  // itself: 0 marks the plain argument and 3 the one written with a star.
  EXPECT_EQ(t.extra, table().Find(kCatArgumentList, table().Find(16, 0, kTypeReal),
                                  table().Find(16, 3, kTypeVectorReal)));
}

TEST_F(TypeTableTest, DeclaredTypeNamesComeBeforeKeys) {
  // The name begins like the key SER, so reading it as the declared type shows that whole names
  // are tried first, without regard to case.
  table().DeclareTypeName("seriesbank", kTypeVectorSeriesReal);
  TypeText source{"SERIESBANK"};
  EXPECT_EQ(ParseTypeText(table(), source), kTypeVectorSeriesReal);
  TypeText nested{"LIST[SeriesBank]"};
  EXPECT_EQ(Display(ParseTypeText(table(), nested)), "LIST[VECTOR[SERIES[REAL]]]");
}

TEST_F(TypeTableTest, MalformedSpecificationsAreParseErrors) {
  // An unknown name gives 109 alone but 108 before a bracket, and a missing name gives 103. A text
  // accepted by mistake would show up as 0.
  const std::pair<const char*, long> cases[] = {
      {"XYZ", 109}, {"XYZ[REAL]", 108}, {"VEC[REAL", 110}, {"", 103},
      {"[REAL]", 103}, {"FUN[REAL]REAL", 120}, {"FUN[REAL](REAL", 120},
  };
  for (const auto& [text, number] : cases) {
    TypeText source{text};
    EXPECT_EQ(ErrorNumberOf([&] { ParseTypeText(table(), source); }), number) << text;
  }
}

}  // namespace
}  // namespace quob::language
