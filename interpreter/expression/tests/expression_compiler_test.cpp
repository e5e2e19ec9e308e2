// The expression compiler: code emitted for key constructs, precedence,
// contexts, assignments, literals, and the numbered errors of bad input.
#include "interpreter/expression/expression_compiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "interpreter/builtins/builtin_dispatch.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/expression/opcodes.h"
#include "interpreter/expression/expression_compiler_tables.h"
#include "interpreter/testing/compiler_test_util.h"
#include "language/matrix.h"

namespace quob::interp {
namespace {

using testing::Compiled;
using language::kTypeInteger;
using language::kTypeReal;
using language::kTypeAny;

// Each test starts from these names, and the listings and errors below depend on their types. A
// and B are plain REAL variables, M needs two subscripts, V one, and S is a series. A name that is
// neither declared here nor built in, such as ABC, counts as undefined.
class ExpressionCompilerTest : public testing::CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    Declare("A", kTypeReal);
    Declare("B", kTypeReal);
    Declare("N", kTypeInteger);
    Declare("M", language::kTypeRectReal);
    Declare("V", language::kTypeVectorReal);
    Declare("S", language::kTypeSeriesReal);
    Declare("L", language::kTypeLabel);
  }
};

TEST_F(ExpressionCompilerTest, IntegerLiteralRecordWithHeaderAndLeafSpan) {
  const Compiled c = Compile("5", kTypeInteger);
  ASSERT_TRUE(c.complete);
  // Word 0 is the record's length, 11, and word 1 the index of its end word, 8. The header takes
  // six words, so the code starts at index 6 with the push opcode 4 and its value 5. The end
  // opcode 0 stands at index 8, and the closing pair 6, 2 is the span of the literal: first word
  // 6, two words long.
  const std::vector<std::int64_t> expected = {11, 8, 0, 0, 0, 0, 4, 5, 0, 6, 2};
  EXPECT_EQ(c.words, expected);
}

TEST_F(ExpressionCompilerTest, StringLiteralIsPaddedToWholeWords) {
  const Compiled c = Compile("\"abc\"", language::kTypeString);
  ASSERT_TRUE(c.complete);
  ASSERT_GE(c.words.size(), 10u);
  EXPECT_EQ(c.words[6], kOpPushString);
  EXPECT_EQ(c.words[7], 4);
  char bytes[8];
  std::memcpy(bytes, &c.words[8], 8);
  // Both strings are built with an explicit length of 8, since construction from a plain C string
  // would stop at the first zero byte and leave the padding unchecked. Three letters and five zero
  // bytes fill one word, so the end opcode follows directly at index 9.
  EXPECT_EQ(std::string(bytes, 8), std::string("abc\0\0\0\0\0", 8));
  EXPECT_EQ(c.words[9], kOpEnd);
}

struct ListingCase {
  const char* text;
  const char* listing;
};

// Precedence, literal folding, conversions and element access as emitted code.
TEST_F(ExpressionCompilerTest, EmittedCodeForKeyConstructs) {
  // Operands are emitted before their operator, so the order of the keys shows the grouping.
  // 2**3**2 pushes all three numbers before the first 551 and so groups from the right, while
  // A-B-1 subtracts once before 1 is pushed. The negation 543 comes after the power in -A**B but
  // before the product in -A*B. A literal is converted while compiling (REAL 1 in 1+2.5), whereas
  // the variable in N+2.5 needs key 588 in the code.
  const ListingCase cases[] = {
      {"2**3**2", "INT 2 | INT 3 | INT 2 | KEY 551 | KEY 551"},
      {"A-B-1", "TYPED A 43 | KEY 609 | TYPED B 43 | KEY 609 | KEY 483 | REAL 1 | KEY 483"},
      {"-A**B", "TYPED A 43 | KEY 609 | TYPED B 43 | KEY 609 | KEY 552 | KEY 543"},
      {"-A*B", "TYPED A 43 | KEY 609 | KEY 543 | TYPED B 43 | KEY 609 | KEY 494"},
      {".NOT. A == B", "TYPED A 43 | KEY 609 | TYPED B 43 | KEY 609 | KEY 547 | KEY 576"},
      {"-3", "INT -3"},
      {"-2.5", "REAL -2.5"},
      {"1+2", "INT 1 | INT 2 | KEY 467"},
      {"1+2.5", "REAL 1 | REAL 2.5 | KEY 468"},
      {"N+2.5", "TYPED N 42 | KEY 608 | KEY 588 | REAL 2.5 | KEY 468"},
      {"SIN(A)", "TYPED A 43 | KEY 609 | SIN(38)"},
      {"SIN(M)", "TYPED M 16 | FETCH | SIN(37)"},
      {"M(1,2)", "TYPED M 16 | INT 1 | INT 2 | KEY 614 | KEY 609"},
      {"V(N)", "TYPED V 15 | TYPED N 42 | KEY 608 | KEY 613 | KEY 609"},
      {"S(3)", "TYPED S 24 | INT 3 | KEY 616 | KEY 609"},
      {"1:2:3", "INT 1 | INT 2 | INT 3 | KEY 584"},
      {"((((1))))", "INT 1"},
      {"N+=1", "TYPED N 42 | INT 1 | KEY 530"},
      {"A=B=2", "TYPED A 43 | TYPED B 43 | REAL 2 | KEY 518 | KEY 518"},
      {"%IF(A>0,1,2.5)",
       "TYPED A 43 | KEY 609 | REAL 0 | KEY 560 | BLOCK 4 | REAL 1 | ENDBLOCK | BLOCK 4 | REAL 2.5 | "
       "ENDBLOCK | %IF"},
      {"N = 1, N = 2", "TYPED N 42 | INT 1 | KEY 517 | SEP | TYPED N 42 | INT 2 | KEY 517"},
      {"%(1,\"a\")", "INT 1 | STR \"a\" | % 1"},  // drops the one slot under the last argument
  };
  for (const ListingCase& k : cases) {
    // The checks are EXPECT, not ASSERT, so one bad row does not hide the rows after it, and the
    // source text in the message tells which row failed.
    const Compiled c = Compile(k.text);
    EXPECT_EQ(c.error, 0) << k.text;
    EXPECT_EQ(c.Listing(), k.listing) << k.text;
  }
}

// The context number decides which characters end an expression, so the same text can stop at
// different places: "A +B" leaves " +B" in context 0 but is read to its end in context 1.
struct ContextCase {
  const char* text;
  int context;
  const char* rest;  // what is left for the caller
};

TEST_F(ExpressionCompilerTest, ContextTerminatorsEndTheExpressionAndStayUnread) {
  // A terminator counts only outside parentheses. In context 0 the blank inside SIN(A +B) is
  // passed over and the one after the call ends the expression. In contexts 3 and 5 the comma in
  // %IDIV(N,N) separates arguments, and the next one is left over as ",C".
  const ContextCase cases[] = {
      {"A +B", 0, " +B"},          {"SIN(A +B) C", 0, " C"}, {"A +B", 1, ""},
      {"%IDIV(N,N),C", 5, ",C"},   {"A<<B", 6, "<<B"},      {"A>>B", 6, ">>B"},
      {"A),B", 3, "),B"},          {"%IDIV(N,N),C", 3, ",C"}, {"A=B", 2, "=B"},
      {"1:2 X", 10, ":2 X"},        {"A,B", 7, ",B"},         {"A;B", 1, ";B"},
      // Blanks before the first token never end it, also where a blank ends the expression.
      {" A +B", 0, " +B"},         {"  7 X", 0, " X"},      {" A<<B", 6, "<<B"},
      {" 1:2", 10, ":2"},          {" A,B", 7, ",B"},
  };
  for (const ContextCase& k : cases) {
    const Compiled c = Compile(k.text, language::kTypeAny, k.context);
    EXPECT_TRUE(c.complete) << k.text << " error " << c.error;
    EXPECT_EQ(c.rest, k.rest) << k.text << " in context " << k.context;
  }
}

// The text is a std::string because two of the rows are built at run time. Context 1 is the
// default, so a row names a context only when it needs another one.
struct ErrorCase {
  std::string text;
  int error;
  int context = 1;
};

// Bad program text ends in a numbered error, never a crash.
TEST_F(ExpressionCompilerTest, BadInputEndsInNumberedErrors) {
  // Both built texts must run into a size limit, error 133. The 60 parentheses are also unclosed,
  // yet the result is not 120, so the limit has to be noticed while reading, before the end of the
  // text. The call with 60 arguments is otherwise well formed, so its size alone is the cause.
  std::string deep(60, '(');
  deep += "1";
  std::string many_args = "%(";
  for (int i = 0; i < 60; ++i) many_args += i == 0 ? "1" : ",1";
  many_args += ")";
  // Near neighbours must keep their own numbers: a missing ")" gives 120 and a surplus one 121,
  // while SIN without "(" gives 107. An unclosed comment swallows the rest of the text and so ends
  // like the empty expression, with 116. Type mismatches in operators, calls and subscripts share
  // 127.
  const ErrorCase cases[] = {
      {"", 116},
      {"1 2", 117},
      {"A+*B", 116},
      {"(1", 120},
      {"1)", 121},
      {"SIN(A", 120},
      {"ABC+1", 111},
      {"\"abc", 102},
      {"A+#", 119},
      {"A+\xE9", 119},
      {deep, 133},
      {many_args, 133},
      {"\"a\"*M", 127},
      {"SIN(\"a\")", 127},
      {"M(1)", 127},
      {"SIN A", 107},
      {"A|B", 134},
      {"||1,||2||,3||", 126},
      {"3=4", 115},
      {"[REAL A", 110},
      {"M >= 0.0", 127},
      {"&A", 122},
      {"&&!&&&&&&\xADT", 116, 7},
      {"/* an unclosed comment", 116},
  };
  for (const ErrorCase& k : cases) {
    const Compiled c = Compile(k.text.c_str(), language::kTypeAny, k.context);
    EXPECT_EQ(c.error, k.error) << k.text;
  }
}

TEST_F(ExpressionCompilerTest, MismatchMessagesGoToTheOutputBeforeTheError) {
  EXPECT_EQ(Compile("\"a\"*M").error, 127);
  EXPECT_NE(testing::PrintedText().find("Can't Interpret STRING * RECTANGULAR[REAL]"), std::string::npos)
      << testing::PrintedText();
  // Printed text piles up from one compile to the next, so it is cleared before each new case.
  // Otherwise a search could be satisfied by an earlier message.
  testing::PrintedText().clear();
  EXPECT_EQ(Compile("SIN(\"a\")").error, 127);
  // The searched text stops at the opening of the second possibility, so the argument type printed
  // there is not fixed by this test.
  EXPECT_NE(testing::PrintedText().find("Can't Find Match for SIN(STRING). Possibilities are SIN(REAL) SIN("),
            std::string::npos)
      << testing::PrintedText();
  testing::PrintedText().clear();
  EXPECT_EQ(Compile("M(1)").error, 127);
  EXPECT_NE(testing::PrintedText().find("Subscripting Error. Had Array Reference with (INTEGER). Needed "
                                        "(INTEGER,INTEGER)"),
            std::string::npos)
      << testing::PrintedText();
}

TEST_F(ExpressionCompilerTest, UndefinedNameSuggestsCloseNames) {
  Declare("GDPGROWTH", kTypeReal);
  // The misspelt name differs from the declared one in its last two letters being swapped, which
  // is close enough to be suggested. The error is still 111, as for a name without any near match.
  EXPECT_EQ(Compile("GDPGROWHT+1").error, 111);
  EXPECT_NE(testing::PrintedText().find("Is it possible you meant\n  GDPGROWTH\n"), std::string::npos)
      << testing::PrintedText();
  EXPECT_NE(testing::PrintedText().find(" * a missing $ at the end of a long line"), std::string::npos);
}

TEST_F(ExpressionCompilerTest, AssignmentToANewNameDeclaresItWithTheRightSidesType) {
  // Compiling alone declares the name; nothing is run here. These are ASSERTs because the lookups
  // below need the declarations to have gone through. NEWI becomes INTEGER since both operands of
  // 1+2 are integers.
  ASSERT_EQ(Compile("NEWR = 2.5").error, 0);
  ASSERT_EQ(Compile("NEWM = M").error, 0);
  ASSERT_EQ(Compile("NEWI = 1+2").error, 0);
  const struct {
    const char* name;
    std::int64_t type;
  } expected[] = {{"NEWR", kTypeReal}, {"NEWM", language::kTypeRectReal}, {"NEWI", kTypeInteger}};
  for (const auto& e : expected) {
    language::SymbolEntry entry;
    ASSERT_TRUE(language::FindSymbol(e.name, &entry, 1)) << e.name;
    EXPECT_EQ(entry.kind, language::kSymVariable);
    EXPECT_EQ(entry.type, e.type) << e.name;
  }
  // a cast in front of the new name gives its type instead
  ASSERT_EQ(Compile("[REAL] NEWC = 1").error, 0);
  language::SymbolEntry entry;
  ASSERT_TRUE(language::FindSymbol("NEWC", &entry, 1));
  EXPECT_EQ(entry.type, kTypeReal);
}

TEST_F(ExpressionCompilerTest, MatrixLiteralShapeFollowsItsRows) {
  // A single row gives a vector, so ||1,2,3|| has 3 rows and 1 column. With several rows the
  // longest sets the width: ||1,2,3|4|| is 2 by 3, although its second row has one element.
  const struct {
    const char* text;
    std::int64_t rows, cols, shape;
  } cases[] = {
      {"||1,2,3||", 3, 1, language::kShapeVector},
      {"||1,2|3,4||", 2, 2, language::kShapeRectangular},
      {"||1,2,3|4||", 2, 3, language::kShapeRectangular},
  };
  for (const auto& k : cases) {
    const Compiled c = Compile(k.text);
    ASSERT_EQ(c.error, 0) << k.text;
    ASSERT_EQ(c.words[6], kOpMatrixLiteral);
    // The code word after the opcode holds the address of the matrix itself, so the test looks at
    // the object that the code refers to, not at a copy.
    const auto* m = reinterpret_cast<const language::MATRIX*>(c.words[7]);
    EXPECT_EQ(m->Rows() * m->Cols(), k.rows * k.cols) << k.text;
    EXPECT_EQ(m->Shape(), k.shape) << k.text;
  }
  // the expected element type wins over the elements' own
  const Compiled c = Compile("||1,2||", language::kTypeRectReal);
  ASSERT_EQ(c.error, 0);
  // The listing is cut at its first bar, which leaves out the leading instruction and compares
  // just the element stores. The integers 1 and 2 arrive as REAL because a real array was asked
  // for, and go to row 0, columns 0 and 1.
  EXPECT_EQ(c.Listing().substr(c.Listing().find('|')), "| REAL 1 | MSET 0 0 | REAL 2 | MSET 0 1");
}

TEST_F(ExpressionCompilerTest, FormulaContextSubscriptsSeriesByTheCurrentEntry) {
  const Compiled c = Compile("S+S{1}", Descriptor(4, kTypeReal), 8);
  ASSERT_EQ(c.error, 0);
  // Both uses of S end in the element access 616 and the real fetch 609, but their subscripts
  // differ. The bare S takes ENTRY, the current entry, while S{1} pushes the lag 1 and has key 545
  // work out the subscript.
  EXPECT_EQ(c.Listing(),
            "FRML | TYPED S 24 | ENTRY | KEY 616 | KEY 609 | TYPED S 24 | INT 1 | KEY 545 | KEY 616 | "
            "KEY 609 | KEY 468");
  EXPECT_EQ(c.words[kHeaderUsesEntry], 1);
  EXPECT_EQ(c.words[kHeaderLinear], 1);
}

TEST_F(ExpressionCompilerTest, BracesOutsideFormulasAreBlockMarkersOrEnds) {
  // Where an operand is expected, a brace alone compiles to a marker integer. After a finished
  // operand, as in A{B}, it ends the expression instead and stays unread for the caller.
  EXPECT_EQ(Compile("{").Listing(), "INT -32763");
  EXPECT_EQ(Compile("}").Listing(), "INT -32764");
  const Compiled c = Compile("A{B}");
  EXPECT_EQ(c.Listing(), "TYPED A 43 | KEY 609");
  EXPECT_EQ(c.rest, "{B}");
}

TEST_F(ExpressionCompilerTest, LagOfASeriesGivenByNumber) {
  // N is an INTEGER variable holding a series number, so its value is fetched (608) and turned
  // into a series (590) before the lag applies. A is REAL, which has no such reading, so its brace
  // is left over and gives 117.
  const Compiled c = Compile("N{2}", Descriptor(4, kTypeReal), 8);
  ASSERT_EQ(c.error, 0);
  EXPECT_EQ(c.Listing(), "FRML | TYPED N 42 | KEY 608 | KEY 590 | INT 2 | KEY 545 | KEY 616 | KEY 609");
  EXPECT_EQ(Compile("A{2}", Descriptor(4, kTypeReal), 8).error, 117);
}

TEST_F(ExpressionCompilerTest, LinearityFlagOfFormulaBodies) {
  const struct {
    // A sum, difference or constant multiple of series counts as linear, and so does a constant
    // alone. S*S and SIN(S) do not, nor does S+T, where T is the entry variable and not a series.
    const char* text;
    std::int64_t linear;
  } cases[] = {{"2*S", 1}, {"S-S{1}", 1}, {"S*S", 0}, {"S+T", 0}, {"SIN(S)", 0}, {"3", 1}};
  for (const auto& k : cases) {
    const Compiled c = Compile(k.text, Descriptor(4, kTypeReal), 8);
    ASSERT_EQ(c.error, 0) << k.text;
    EXPECT_EQ(c.words[kHeaderLinear], k.linear) << k.text;
  }
  // The flag belongs to formula bodies: the same text that gives 1 in context 8 gives 0 in context
  // 1.
  EXPECT_EQ(Compile("2*S", Descriptor(4, kTypeReal), 1).words[kHeaderLinear], 0);
}

TEST_F(ExpressionCompilerTest, DeferredAmpersandLeavesAPlaceholderAndACompleteCode) {
  GlobalExpressionCompiler();
  const Compiled c = Compile("S+&N", Descriptor(4, kTypeReal), 8);
  ASSERT_EQ(c.error, 0);
  EXPECT_EQ(c.Listing(), "FRML | TYPED S 24 | ENTRY | KEY 616 | KEY 609 | INT 9999 | KEY 588 | KEY 468");
  const std::vector<std::int64_t>& d = GlobalExpressionCompiler().Deferred();
  // The deferred list starts with the position of the placeholder in the main code. A complete
  // record of its own follows: six header words, four code words and an end word.
  ASSERT_EQ(d.size(), 1u + 6 + 4 + 1);
  EXPECT_EQ(c.words[d[0]], kOpPushInteger);
  EXPECT_EQ(c.words[d[0] + 1], 9999);
  EXPECT_EQ(d[1], 11);  // its length
  EXPECT_EQ(d[2], 10);  // its end word
  // Positions inside the deferred record count from d[1], so its code starts at d[7]. The typed
  // push of N takes three words, d[7] to d[9], and the integer fetch 608 follows at d[10].
  EXPECT_EQ(d[7], kOpPushTyped);
  EXPECT_EQ(d[10], 608);
  EXPECT_EQ(d[11], kOpEnd);
}

TEST_F(ExpressionCompilerTest, AddressAndElementStarts) {
  // The first argument of Descriptor selects what the caller wants. With 2 it is an address, so A
  // is pushed without the fetch 609, and 1+A fails because a sum has no address. With 5 it is an
  // element of an array, so V(2) ends in ELREF and the plain variable A is refused.
  EXPECT_EQ(Compile("A", Descriptor(2, kTypeReal)).Listing(), "TYPED A 43");
  EXPECT_EQ(Compile("1+A", Descriptor(2, kTypeReal)).error, 123);
  EXPECT_EQ(Compile("V(2)", Descriptor(5, kTypeReal)).Listing(), "TYPED V 15 | INT 2 | ELREF 15");
  EXPECT_EQ(Compile("A", Descriptor(5, kTypeReal)).error, 124);
  EXPECT_EQ(Compile("V(2) X", Descriptor(5, kTypeReal), 1).error, 117);
  // an undefined name under the declaring address start becomes a variable of the base type
  ASSERT_EQ(Compile("FRESH", Descriptor(3, kTypeReal)).error, 0);
  language::SymbolEntry entry;
  EXPECT_TRUE(language::FindSymbol("FRESH", &entry, 1));
}

TEST_F(ExpressionCompilerTest, ConstraintStartAcceptsComparisonsOnly) {
  // This same text gives error 127 under the plain start in the error table above; here it
  // compiles, because the descriptor asks for a constraint. A + 1 is a sound expression but no
  // comparison, hence its separate error 907.
  EXPECT_EQ(Compile("M >= 0.0", Descriptor(10, kTypeAny)).Listing(), "TYPED M 16 | FETCH | REAL 0 | KEY 558");
  EXPECT_EQ(Compile("A <= 1", Descriptor(10, kTypeAny)).Listing(), "TYPED A 43 | KEY 609 | REAL 1 | KEY 567");
  EXPECT_EQ(Compile("A + 1", Descriptor(10, kTypeAny)).error, 907);
}

TEST_F(ExpressionCompilerTest, StringContextReadsBareWordsAndLabels) {
  Compiled c = Compile("abc def", Descriptor(6, language::kTypeString), 0);
  EXPECT_EQ(c.Listing(), "STR \"abc\"");
  EXPECT_EQ(c.rest, " def");
  c = Compile("&L", Descriptor(6, language::kTypeString), 0);
  // The address descriptor of LABEL is asked of the type table, not written as a number like the
  // 43 of REAL. The listing then shows the label being fetched (611) and its content taken, not
  // the name L.
  const std::int64_t label_address = language::GetTypeTable().AddressDescriptor(language::kTypeLabel);
  EXPECT_EQ(c.Listing(), "TYPED L " + std::to_string(label_address) + " | KEY 611 | LABEL");
}

TEST_F(ExpressionCompilerTest, LongLinesGrowTheSharedBuffer) {
  std::string text = "1";
  for (int i = 0; i < 3000; ++i) text += "+1";
  const Compiled c = Compile(text.c_str(), kTypeInteger);
  ASSERT_EQ(c.error, 0);
  // There are 3001 literals of two words and 3000 additions of one word after the six header
  // words, which puts the end word at 9008. A correct position also shows that the code written
  // before the buffer grew was kept.
  EXPECT_EQ(c.words[kHeaderEnd], 6 + 3001 * 2 + 3000);
  EXPECT_GT(SharedCodeBuffer().Capacity(), CodeBuffer::kInitialCapacity);
}

TEST_F(ExpressionCompilerTest, TrialCompileReportsWithoutPrinting) {
  EXPECT_TRUE(TryCompileExpression(language::kTypeAny, "A+1"));
  EXPECT_FALSE(TryCompileExpression(language::kTypeAny, "A+"));
  EXPECT_FALSE(TryCompileExpression(language::kTypeAny, "NOSUCHNAME"));
  EXPECT_EQ(testing::PrintedText().find("Is it possible"), std::string::npos);
  // The trial mode must be off again after failed trials as well, or later compiles would go on
  // leaving out their messages.
  EXPECT_FALSE(TrialCompile());
}

}  // namespace
}  // namespace quob::interp

namespace quob::interp {
namespace {

// Compiled code run by the machine: the values are the closed forms of the expressions.
class CompiledCodeRunsTest : public testing::CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    ResetExpressionMachine();
    // Bodies are cleared before they are installed, so each test runs with exactly the standard
    // set. TearDown removes them again before the base class cleans up.
    ClearBuiltinBodies();
    InstallBuiltinBodies();
  }
  void TearDown() override {
    ClearBuiltinBodies();
    CompilerTest::TearDown();
  }
  //! Compiles and evaluates; returns the result slot (null on any error).
  const EvalSlot* Run(const char* text, std::int64_t* type) {
    Compiled c = Compile(text);
    if (c.error != 0 || !c.complete) return nullptr;
    // The number is reset so that, if evaluation throws, the value a test prints comes from this
    // run. Evaluation reports errors by throwing an int, which becomes a null result here.
    runtime::LastErrorNumber = 0;
    try {
      EvalExpr(type, c.words.data());
    } catch (int) {
      return nullptr;
    }
    // The caller gets a pointer into the machine, not a copy, so it should read the slot before
    // evaluating anything else.
    return ResultSlot();
  }
};

TEST_F(CompiledCodeRunsTest, ArithmeticFollowsPrecedence) {
  // Declare returns the address of the variable's storage. Writing through it gives N the value
  // that the compiled code will fetch, without running an assignment first.
  auto* n = static_cast<std::int64_t*>(Declare("N", language::kTypeInteger));
  *n = 7;
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"2**3**2", 512.0}, {"-2**2", -4.0},  {"2*3+4*5", 26.0},   {"(2+3)*4", 20.0},
      {"10-4-3", 3.0},    {"1+2.5*2", 6.0}, {"N/2", 3.0},        {"N/2.0", 3.5},
      {"-N+1", -6.0},     {"%IF(N>5,1.5,2)", 1.5}, {"%IF(N<5,1.5,2)", 2.0},
  };
  for (const auto& k : cases) {
    std::int64_t type = -1;
    const EvalSlot* r = Run(k.text, &type);
    ASSERT_NE(r, nullptr) << k.text << " error " << runtime::LastErrorNumber;
    // The type set by EvalExpr tells which member of the slot is filled. N/2 with N at 7 comes
    // back as the integer 3, while N/2.0 comes back as the real 3.5; both are then compared as
    // doubles.
    const double value = type == language::kTypeInteger ? static_cast<double>(r->integer) : r->real;
    EXPECT_DOUBLE_EQ(value, k.value) << k.text;
  }
}

TEST_F(CompiledCodeRunsTest, AssignmentsStoreIntoVariables) {
  auto* a = static_cast<double*>(Declare("A", language::kTypeReal));
  auto* n = static_cast<std::int64_t*>(Declare("N", language::kTypeInteger));
  std::int64_t type = -1;
  // The parts run from left to right and each sees the stores before it: A becomes 2, N becomes 3,
  // and A*N stores 6. The next run adds 4 to the stored 3, which shows that values outlast a
  // single evaluation.
  ASSERT_NE(Run("A = 2, N = 3, A = A*N", &type), nullptr) << runtime::LastErrorNumber;
  EXPECT_DOUBLE_EQ(*a, 6.0);
  EXPECT_EQ(*n, 3);
  ASSERT_NE(Run("N += 4", &type), nullptr) << runtime::LastErrorNumber;
  EXPECT_EQ(*n, 7);
}

}  // namespace
}  // namespace quob::interp
