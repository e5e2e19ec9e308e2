// Expression typing: conversion codes, common types, element-access keys,
// operator overload resolution in two passes and built-in overload chains.
#include "interpreter/expression/expression_typing.h"

#include <gtest/gtest.h>

#include "interpreter/expression/operator_table.h"
#include "interpreter/testing/compiler_test_util.h"

namespace quob::interp {
namespace {

using namespace language;  // type ids

class ExpressionTypingTest : public testing::CompilerTest {
 protected:
  std::int64_t Desc(std::int64_t kind, std::int64_t base) { return Descriptor(kind, base); }
};

TEST_F(ExpressionTypingTest, ConversionCodes) {
  // Code 1 means that the value can be used as it stands, and the other codes name a conversion to
  // be emitted. Direction matters: a rectangular array becomes a vector by 601, a vector a
  // rectangular array by 600.
  const struct {
    std::int64_t from, to, code;
  } cases[] = {
      {kTypeInteger, kTypeReal, 588},
      {kTypeConstantInteger, kTypeInteger, 587},
      {kTypeReal, kTypeComplex, 596},
      {kTypeLabel, kTypeString, 593},
      {kTypeString, kTypeLabel, 594},
      {kTypeReal, kTypeAny, 1},
      {kTypeSeriesReal, kTypeAny, 595},
      {kTypeSeriesReal, kTypeInteger, 595},
      {kTypeInteger, kTypeSeriesReal, 590},
      {kTypeReal, kTypeRectReal, 598},
      {kTypeRectReal, kTypeVectorReal, 601},
      {kTypeVectorReal, kTypeRectReal, 600},
      {kTypeRectReal, kTypeSymReal, 599},
      {kTypeRectReal, kTypeMatrixReal, 1},
      {kTypeRectReal, kTypeMatrixComplex, 602},
      {kTypeEquation, kTypeModel, 604},
      {kTypeFrmlReal, kTypeModel, 605},
      {kTypeListAny, 400, 606},
      {400, kTypeListAny, 607},
      {kTypeLabel, kTypeReal, kConvertImpossible},
      {kTypeString, kTypeInteger, kConvertImpossible},
  };
  for (const auto& k : cases) EXPECT_EQ(Convert(k.from, k.to), k.code) << k.from << " -> " << k.to;
  EXPECT_EQ(ConversionTable().size(), static_cast<std::size_t>(kConversionRowCount));
}

TEST_F(ExpressionTypingTest, AddressDescriptorsAcceptOnlyCodeFreeConversions) {
  // An address must refer to the variable's own storage, so it is accepted where the value needs
  // no conversion. INTEGER to REAL needs code 588, which makes a new value, and therefore fails as
  // an address. Kind 9 asks for a value, so there the same pair converts.
  EXPECT_EQ(Convert(kTypeReal, Desc(2, kTypeReal)), kConvertAddress);
  EXPECT_EQ(Convert(kTypeInteger, Desc(3, kTypeReal)), kConvertImpossible);
  EXPECT_EQ(Convert(kTypeRectReal, Desc(2, kTypeMatrixReal)), kConvertAddress);
  EXPECT_EQ(Convert(kTypeInteger, Desc(9, kTypeReal)), 588);  // a lazy argument converts as a value
}

// A container of ANY takes a container of any element, an alternative takes either of its
// members; neither lets anything else through.
TEST_F(ExpressionTypingTest, ContainersOfAnyAndAlternativesTakeWhatTheyName) {
  TypeTable& types = GetTypeTable();
  const std::int64_t series_rect = types.Intern(kCatSeries, kTypeRectReal, 0);
  // This alternative reads as an array of real series or an array of integers. Interning returns
  // the type's id, so composed types can stand in the table next to the fixed ones.
  const std::int64_t series_array = types.Intern(
      kCatAlternative, types.Intern(kCatMatrix, kTypeSeriesReal, 0), types.Intern(kCatMatrix, kTypeInteger, 0));
  const std::int64_t model_like = 424;  // element or array of MODEL or EQUATION or FRML[REAL]
  // The element must fit as well as the container. A vector of integers and a rectangular array of
  // series each match one side of series_array, but an array of reals matches neither, and a
  // vector of complex series fails because its element is not a real series.
  const struct {
    std::int64_t from, to, code;
  } cases[] = {
      {kTypeFrmlReal, kTypeFrmlAny, 1},
      {kTypeFrmlReal, Desc(3, kTypeFrmlAny), kConvertAddress},
      {series_rect, Desc(0, kTypeSeriesAny), 1},
      {kTypeSeriesComplex, kTypeSeriesAny, 1},
      {kTypeEquation, model_like, 1},
      {kTypeModel, model_like, 1},
      {kTypeFrmlReal, model_like, 1},
      {kTypeRectSeriesReal, series_array, 1},
      {kTypeVectorInteger, series_array, 1},
      {kTypeVectorSeriesReal, series_array, 1},
      {kTypeRectReal, series_array, kConvertImpossible},
      {types.Intern(kCatVector, kTypeSeriesComplex, 0), series_array, kConvertImpossible},
      {kTypeReal, model_like, kConvertImpossible},
      {kTypeSeriesReal, model_like, kConvertImpossible},
      {kTypeFrmlReal, kTypeSeriesAny, kConvertImpossible},
      {kTypeSeriesReal, kTypeSeriesComplex, kConvertImpossible},
      {kTypeVectorReal, types.Intern(kCatList, kTypeInteger, 0), kConvertImpossible},
  };
  for (const auto& k : cases)
    EXPECT_EQ(Convert(k.from, k.to), k.code) << k.from << " -> " << k.to;
}

TEST_F(ExpressionTypingTest, CommonTypes) {
  // The order of the operands does not matter, and the result may be the type of neither: a vector
  // and a symmetric array meet in the rectangular one. A pair without a common type, such as
  // STRING and INTEGER, gives -1.
  const struct {
    std::int64_t a, b, common;
  } cases[] = {
      {kTypeInteger, kTypeReal, kTypeReal},    {kTypeReal, kTypeInteger, kTypeReal},
      {kTypeReal, kTypeComplex, kTypeComplex}, {kTypeInteger, kTypeInteger, kTypeInteger},
      {kTypeLabel, kTypeString, kTypeString},  {kTypeString, kTypeLabel, kTypeString},
      {kTypeString, kTypeInteger, -1},         {kTypeVectorReal, kTypeSymReal, kTypeRectReal},
  };
  for (const auto& k : cases) EXPECT_EQ(CommonType(k.a, k.b), k.common) << k.a << ", " << k.b;
}

TEST_F(ExpressionTypingTest, ElementAccessKeysByContainerType) {
  // These are the keys that close a variable reference in compiled code, for example 609 after a
  // REAL address or 614 after a rectangular array and its two subscripts. Symmetric and packed
  // arrays share 615, and 0 means that the type has no access key.
  const struct {
    std::int64_t type;
    std::int32_t key;
  } cases[] = {
      {kTypeInteger, 608},     {kTypeReal, 609},         {kTypeComplex, 610},    {kTypeLabel, 611},
      {kTypeString, 612},      {kTypeVectorReal, 613},   {kTypeRectReal, 614},   {kTypeSymReal, 615},
      {kTypePackedReal, 615},  {kTypeSeriesReal, 616},   {kTypeFrmlReal, 617},   {kTypeHashAny, 618},
      {kTypeListAny, 619},     {kTypeEquation, 0},
  };
  for (const auto& k : cases) EXPECT_EQ(ElementAccessKey(k.type), k.key) << k.type;
}

TEST_F(ExpressionTypingTest, OperatorResolutionTriesCompatibilityBeforeConversion) {
  // The args column holds the types of the chosen row, not those of the operands. INTEGER + REAL
  // fits no row as it stands, so the second pass converts and settles on the REAL row 468. A
  // rectangular array passes as MATRIX[REAL] without any conversion.
  const struct {
    std::int32_t token;
    std::vector<std::int64_t> operands;
    std::int32_t key;
    std::vector<std::int64_t> args;
  } cases[] = {
      {kTokPlus, {kTypeInteger, kTypeInteger}, 467, {kTypeInteger, kTypeInteger}},
      {kTokPlus, {kTypeInteger, kTypeReal}, 468, {kTypeReal, kTypeReal}},
      {kTokPlus, {kTypeString, kTypeInteger}, 470, {kTypeString, kTypeInteger}},
      {kTokTimes, {kTypeReal, kTypeRectReal}, 498, {kTypeReal, kTypeMatrixReal}},
      {kTokTimes, {kTypeInteger, kTypeComplex}, 495, {kTypeReal, kTypeComplex}},  // row order decides
      {kTokUnaryMinus, {kTypeReal}, 543, {kTypeReal}},
      {kTokGe, {kTypeRectReal, kTypeReal}, 558, {kTypeMatrixReal, kTypeReal}},
      {kTokPower, {kTypeRectReal, kTypeInteger}, 554, {kTypeMatrixReal, kTypeInteger}},
  };
  for (const auto& k : cases) {
    std::vector<MatchOperand> ops;
    // The second member tells what kind of operand it is; 0 is a plain value, as the test of
    // address arguments below shows.
    for (std::int64_t t : k.operands) ops.push_back({t, 0});
    const ResolvedKey r = ResolveOperator(k.token, ops);
    EXPECT_EQ(r.key, k.key) << k.token;
    EXPECT_EQ(r.signature.args, k.args) << k.token;
  }
}

TEST_F(ExpressionTypingTest, TypeVariableBindsToTheOperandsElement) {
  const std::int64_t list_real = GetTypeTable().Intern(kCatList, kTypeReal, 0);
  const MatchOperand ops[] = {{list_real, 0}, {list_real, 0}};
  // The row for joining lists leaves its element type open. Matching two LIST[REAL] operands fixes
  // it to REAL, so the signature returned has the concrete type as its result and not the open
  // one.
  const ResolvedKey r = ResolveOperator(kTokPlus, ops);
  EXPECT_EQ(r.key, 479);
  EXPECT_EQ(r.signature.result, list_real);
}

TEST_F(ExpressionTypingTest, NoMatchPrintsTheOperandTypes) {
  const MatchOperand unary[] = {{kTypeString, 0}};
  // A failed match returns kConvertImpossible and prints the reason without throwing, so raising
  // the error is left to the caller. One operand and two operands get differently worded messages.
  EXPECT_EQ(ResolveOperator(kTokUnaryMinus, unary).key, kConvertImpossible);
  EXPECT_NE(testing::PrintedText().find("Can't Apply - to STRING\n"), std::string::npos) << testing::PrintedText();
  const MatchOperand binary[] = {{kTypeLabel, 0}, {kTypeReal, 0}};
  EXPECT_EQ(ResolveOperator(kTokDivide, binary).key, kConvertImpossible);
  EXPECT_NE(testing::PrintedText().find("Can't Interpret LABEL / REAL\n"), std::string::npos);
}

TEST_F(ExpressionTypingTest, BuiltinChainsAreTriedFromTheLastRow) {
  SymbolEntry sin;
  ASSERT_TRUE(FindSymbol("SIN", &sin, 1));
  EXPECT_EQ(sin.kind, kSymBuiltin);
  // The symbol carries the first row's key, 37, for matrices, while the REAL row is 38. Since the
  // search begins at the last row, REAL and INTEGER settle on 38, and arrays fall through to 37.
  // The message below lists the possibilities in that same order.
  EXPECT_EQ(sin.value.code, 37);
  EXPECT_EQ(GetTypeTable().Category(sin.type), kCatOverloadSet);
  const struct {
    std::int64_t operand;
    std::int32_t key;
  } cases[] = {{kTypeReal, 38}, {kTypeInteger, 38}, {kTypeRectReal, 37}, {kTypeVectorReal, 37}};
  for (const auto& k : cases) {
    const MatchOperand op[] = {{k.operand, 0}};
    EXPECT_EQ(MatchCall("SIN", sin.type, sin.value.code, op).key, k.key) << k.operand;
  }
  const MatchOperand bad[] = {{kTypeString, 0}};
  EXPECT_EQ(MatchCall("SIN", sin.type, sin.value.code, bad).key, kConvertImpossible);
  EXPECT_NE(testing::PrintedText().find("Can't Find Match for SIN(STRING). Possibilities are SIN(REAL) "
                                        "SIN(MATRIX[REAL])\n"),
            std::string::npos)
      << testing::PrintedText();
}

TEST_F(ExpressionTypingTest, AddressArgumentsTakeVariablesOnly) {
  Signature s;
  s.result = kTypeReal;
  s.args = {Desc(3, kTypeReal)};
  Signature bound;
  // The argument asks for an address that may also declare a name (kind 3). The second member of
  // each operand is 0 for a value, 2 for a variable and -1 for an undefined name. A value has no
  // storage to point at and is refused; an undefined name is accepted although it has no type yet.
  const MatchOperand value[] = {{kTypeReal, 0}};
  const MatchOperand variable[] = {{kTypeReal, 2}};
  const MatchOperand undefined[] = {{kTypeAny, -1}};
  EXPECT_FALSE(MatchArguments(value, s, true, false, &bound));
  EXPECT_TRUE(MatchArguments(variable, s, true, false, &bound));
  EXPECT_TRUE(MatchArguments(undefined, s, true, false, &bound));
}

TEST_F(ExpressionTypingTest, MismatchErrorNamesBothTypes) {
  runtime::LastErrorNumber = 0;
  // The error arrives as a thrown int, with its number in LastErrorNumber. That is why the number
  // is reset first: 122 must come from this call.
  EXPECT_THROW(TypeMismatchError(kTypeReal, kTypeString, true), int);
  EXPECT_EQ(runtime::LastErrorNumber, 122);
}

TEST_F(ExpressionTypingTest, OperatorTablesHaveTheirRows) {
  EXPECT_EQ(OperatorTable().size(), static_cast<std::size_t>(kOperatorRowCount));
  EXPECT_EQ(OperatorNames().size(), static_cast<std::size_t>(kOperatorNameCount));
  EXPECT_STREQ(OperatorDisplayName(kTokGe), ">= or .GE.");
  // every key 467 to 586 appears, in ascending order of first appearance
  int next = 467;
  // Rows may repeat a key, so next moves on only when the awaited key turns up. If 500 were
  // absent, next would stay at 500; reaching 587 shows that all 120 keys were met in order.
  for (const OperatorRow& row : OperatorTable())
    if (row.key == next) ++next;
  EXPECT_EQ(next, 587);
}

}  // namespace
}  // namespace quob::interp
