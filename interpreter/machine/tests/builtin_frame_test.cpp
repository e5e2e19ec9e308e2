// The built-in frame: operand views, size checks, message names, result
// arrays, array stores with shape conversion, subscript errors, user calls.
#include "interpreter/machine/builtin_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/testing/machine_test_util.h"
#include "language/matrix.h"
#include "language/predefined_types.h"

namespace quob::interp {
namespace {

using language::MATRIX;

// A temporary array of the shape holding 1, 2, 3, ... in storage order.
MATRIX* Counting(std::int64_t shape, std::int64_t rows, std::int64_t cols, const char* name = "M") {
  MATRIX* m = MATRIX::Create(0);
  m->SetType(shape, language::kTypeReal);
  m->SetName(name);
  auto* d = static_cast<double*>(MATRIX::Dimension(m, rows, cols));
  // The bound is the stored element count, not rows times columns: a 3 x 3 symmetric or packed
  // array holds 6 elements.
  for (std::int64_t k = 0; k < m->ElementCount(); ++k) d[k] = k + 1.0;
  return m;
}

class FrameTest : public ::testing::Test {
 protected:
  // The machine's state is global, and a test that provokes an error can leave slots on the stack
  // for the next one.
  void SetUp() override { ResetExpressionMachine(); }
};

TEST_F(FrameTest, ViewsReadLogicalElements) {
  MATRIX* rect = Counting(language::kShapeRectangular, 2, 3);  // column-major 2 x 3
  // The flag changes how the array is read and leaves the storage as it is.
  rect->SetTransposed(true);                                    // reads as 3 x 2
  OperandView v;
  ASSERT_TRUE(MatrixOperandView(&v, rect));
  EXPECT_EQ(v.rows, 3);
  EXPECT_EQ(v.cols, 2);
  // Column-major storage puts (0, 2) of the 2 x 3 array at index 0 + 2 * 2 = 4, which holds 5.
  EXPECT_DOUBLE_EQ(OperandReal(v, 2, 0), 5.0);  // stored (0, 2)
  EXPECT_DOUBLE_EQ(OperandReal(v, 0, 1), 2.0);  // stored (1, 0)
  MATRIX* sym = Counting(language::kShapeSymmetric, 3, 3);  // rows 1 | 2 3 | 4 5 6
  MatrixOperandView(&v, sym);
  // Element (2, 1) is at index 2 * 3 / 2 + 1 = 4, which holds 5. The next line reads the mirrored
  // element and must find the same one.
  EXPECT_DOUBLE_EQ(OperandReal(v, 2, 1), 5.0);
  EXPECT_DOUBLE_EQ(OperandReal(v, 1, 2), 5.0);
  MATRIX* packed = Counting(language::kShapePacked, 3, 3);
  MatrixOperandView(&v, packed);
  // A packed array stores the lower triangle only, so an element above the diagonal reads as 0 and
  // is not mirrored.
  EXPECT_DOUBLE_EQ(OperandReal(v, 1, 2), 0.0);
  EXPECT_DOUBLE_EQ(OperandReal(v, 2, 1), 5.0);
  MATRIX* empty = MATRIX::Create(0);
  EXPECT_FALSE(MatrixOperandView(&v, empty));
  // The view still described the 3 x 3 packed array, so 0 rows shows that a refused operand also
  // resets it.
  EXPECT_EQ(v.rows, 0);
}

TEST_F(FrameTest, ConformabilityModes) {
  // Mode 0 wants equal dimensions and mode 2 wants a's columns to equal b's rows, as in 2 x 3 with
  // 3 x 5. Modes 1, 3 and 4 are each pinned by one pair of vectors that fits and one pair that
  // does not.
  struct Case {
    std::int64_t ar, ac, br, bc;
    int mode;
    bool fits;
  } cases[] = {{2, 3, 2, 3, 0, true}, {2, 3, 3, 2, 0, false}, {1, 4, 4, 1, 1, true}, {2, 3, 3, 2, 1, false},
               {2, 3, 3, 5, 2, true}, {2, 3, 2, 3, 2, false}, {1, 4, 4, 1, 3, true}, {2, 3, 3, 3, 3, false},
               {4, 1, 1, 4, 4, true}, {2, 3, 2, 4, 4, false}};
  for (const Case& c : cases) {
    OperandView a, b;
    a.rows = c.ar, a.cols = c.ac, b.rows = c.br, b.cols = c.bc;
    const int error = testing::ErrorOf([&] { CheckConformable(&a, &b, c.mode, 472); });
    EXPECT_EQ(error, c.fits ? 0 : 602) << c.mode << " " << c.ar << "x" << c.ac;
  }
  OperandView a, b;
  a.rows = 2, a.cols = 2, b.rows = 3, b.cols = 3;
  testing::MessageCapture capture;
  testing::ErrorOf([&] { CheckConformable(&a, &b, 0, 472); });
  // The operator's name in the message comes from key 472, which stands for "+" in the
  // MessageNames table.
  EXPECT_NE(capture.Last().find("for +"), std::string::npos) << capture.Last();
}

TEST_F(FrameTest, MessageNames) {
  struct Case {
    int key;
    const char* name;
  } cases[] = {{472, "+"}, {503, "*"}, {554, "^ or **"}, {287, "%COVAR"}, {116, "%LOGCONCDENSITYCV"},
               {111, "%LOGDENSITY"}, {191, "INV"}, {216, "%KRONMULT"}, {449, "%RANINTEGER"}, {427, "Left out of table"}};
  for (const Case& c : cases) EXPECT_STREQ(OperatorDisplayName(c.key), c.name) << c.key;
}

TEST_F(FrameTest, StoresConvertBetweenShapes) {
  MATRIX* rect = Counting(language::kShapeRectangular, 3, 3);  // (i, j) = 1 + i + 3j
  // The target starts as 1 x 1, so the store has to give it the source's dimensions. The source is
  // not symmetric, with (1, 0) = 2 but (0, 1) = 4, so the result shows which triangle was taken.
  MATRIX* sym = Counting(language::kShapeSymmetric, 1, 1);
  OperandView v;
  MatrixOperandView(&v, rect);
  AssignArrayFromView(sym, v);
  const double* s = static_cast<const double*>(sym->RawData());
  const double lower[] = {1, 2, 5, 3, 6, 9};  // (1,1) (2,1) (2,2) (3,1) (3,2) (3,3)
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(s[k], lower[k]) << k;
  rect->SetTransposed(true);
  MatrixOperandView(&v, rect);
  AssignArrayFromView(sym, v);
  // The pointer is fetched again because a store may replace the target's storage.
  s = static_cast<const double*>(sym->RawData());
  // Read transposed, logical (2, 1) is stored (1, 2) = 1 + 1 + 3 * 2 = 8, so the stored upper
  // triangle now arrives.
  const double upper[] = {1, 4, 5, 7, 8, 9};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(s[k], upper[k]) << k;

  MATRIX* vec = Counting(language::kShapeVector, 1, 1);
  // A 2 x 3 array has no single row or column and cannot become a vector, whereas the 1 x 5 row
  // below turns into 5 elements.
  MatrixOperandView(&v, Counting(language::kShapeRectangular, 2, 3));
  testing::MessageCapture capture;
  EXPECT_EQ(testing::ErrorOf([&] { AssignArrayFromView(vec, v); }), 606);
  EXPECT_NE(capture.Last().find("2 x 3"), std::string::npos) << capture.Last();
  MatrixOperandView(&v, Counting(language::kShapeRectangular, 1, 5));
  AssignArrayFromView(vec, v);
  EXPECT_EQ(vec->ElementCount(), 5);
  EXPECT_DOUBLE_EQ(static_cast<const double*>(vec->RawData())[4], 5.0);
}

TEST_F(FrameTest, ResultGoesIntoAssignmentTargetUnlessItIsAnOperand) {
  MATRIX* target = MATRIX::Create(-1);
  target->SetType(language::kShapeRectangular, language::kTypeReal);
  MATRIX::Dimension(target, 2, 2);
  void* storage = target->RawData();
  MATRIX* a = Counting(language::kShapeRectangular, 2, 2);
  // NewResultMatrix looks at the instruction the program counter stands on; an array store there
  // lets it build the result directly in the assignment target.
  const std::int64_t code[] = {kKeyArrayStore, 0};
  for (bool operand_is_target : {false, true}) {
    ResetExpressionMachine();
    // The order of the pushes matters: the target lies below the operand, as it does when an
    // assignment is evaluated.
    EvalStackPush()->address = target;
    EvalSlot* arg = EvalStackPush();
    arg->address = operand_is_target ? target : a;
    ProgramCounter() = code;
    OperandView va, request;
    MatrixOperandView(&va, static_cast<MATRIX*>(arg->address));
    // TemporaryOperandIsReused leaves this unset and gets its operand back as the result. Here it
    // is set, so that the target is the choice under test.
    va.no_share = 1;
    request.shape = language::kShapeRectangular, request.rows = 2, request.cols = 2;
    NewResultMatrix(&request, &va, nullptr);
    if (operand_is_target) {
      // Filling the target while it is still being read as an operand would overwrite values yet
      // to be used, so the result gets its own array and the store stays pending.
      EXPECT_NE(request.object, target);
      EXPECT_EQ(ProgramCounter(), code);
    } else {
      EXPECT_EQ(request.object, target);
      EXPECT_EQ(request.data, storage);  // dimensioned alike: the storage is kept
      // The store is already taken care of, so the counter moves past it and the machine will not
      // carry it out again.
      EXPECT_EQ(ProgramCounter(), code + 1);
      EXPECT_EQ(EvalStackTop(), 0);
    }
  }
  language::DeleteObject(target);
}

TEST_F(FrameTest, TemporaryOperandIsReused) {
  MATRIX* a = Counting(language::kShapeRectangular, 2, 2);
  EvalStackPush()->address = a;
  OperandView va, request;
  MatrixOperandView(&va, a);
  request.shape = language::kShapeRectangular, request.rows = 2, request.cols = 2;
  // No array store follows, so there is no target to build in, and the temporary operand of the
  // right size supplies the result.
  const std::int64_t code[] = {0};
  ProgramCounter() = code;
  NewResultMatrix(&request, &va, nullptr);
  EXPECT_EQ(request.object, a);
  EXPECT_EQ(CurrentSlot()->type, language::kTypeRectReal);
}

TEST_F(FrameTest, SubscriptErrorTexts) {
  MATRIX* v = Counting(language::kShapeVector, 5, 1, "V");
  MATRIX* m = Counting(language::kShapeRectangular, 3, 2, "M");
  struct Case {
    MATRIX* array;
    std::int64_t i, j;
    const char* text;
  } cases[] = {{v, 7, 0, "out-of-range V(7)"}, {m, 4, 2, "out-of-range M(4,2)"}};
  for (const Case& c : cases) {
    // The previous case ended in an error with its slot still pushed.
    ResetExpressionMachine();
    EvalSlot* s = EvalStackPush();
    // SubscriptRangeError takes no arguments and reads the array and subscripts from the current
    // slot. A second subscript of 0 gives the one-subscript form, V(7).
    s->missing_object = c.array, s->first_subscript = c.i, s->second_subscript = c.j;
    testing::MessageCapture capture;
    EXPECT_EQ(testing::ErrorOf([] { SubscriptRangeError(); }), 613);
    EXPECT_NE(capture.Last().find(c.text), std::string::npos) << capture.Last();
  }
}

// A function f(x, m) with REAL x copied and array m by reference: sets x to 99,
// writes m(1) = 42 and returns x + 1.
std::int64_t locals[12];
double x_storage, return_storage;
// Each local takes three words, with its type in the first and its address in the second. The
// formals x and m therefore start at words 0 and 3.
const std::int64_t formals[] = {0, 3};
// The 6 is the word where the return value's local starts, and the 2 is the number of formals.
UserFunctionCode function_code{locals, 6, 2, formals, nullptr};
void Runner(UserFunctionCode* code) {
  *reinterpret_cast<double*>(code->locals[1]) = 99.0;
  // The test sets only the type of this local, in word 3. The call itself must put the address of
  // the caller's array into word 4.
  auto* m = reinterpret_cast<MATRIX*>(code->locals[4]);
  static_cast<double*>(m->RawData())[0] = 42.0;
  *reinterpret_cast<double*>(code->locals[7]) = 99.0 + 1.0;
}

TEST_F(FrameTest, UserFunctionBindsByValueAndByReference) {
  locals[0] = language::kTypeReal, locals[1] = reinterpret_cast<std::int64_t>(&x_storage);
  locals[3] = language::kTypeVectorReal;
  locals[6] = language::kTypeReal, locals[7] = reinterpret_cast<std::int64_t>(&return_storage);
  // The runner is a global hook, so the previous one is kept and put back at the end for other
  // tests.
  CompiledFunctionRunner previous = SetCompiledFunctionRunner(Runner);
  UserFunction f{&function_code};
  double caller_x = 5.0;
  MATRIX* m = Counting(language::kShapeVector, 3, 1);
  // The function comes first, then its arguments in order; opcode 24 makes the call and the word
  // after it gives the argument count.
  auto code = testing::CodeBuilder()
                  .Value(&f, 83)
                  .Real(caller_x)
                  .Value(m, language::kTypeVectorReal)
                  .Op(24)
                  .Word(2)
                  .Done();
  EXPECT_EQ(testing::Eval(code), language::kTypeReal);
  EXPECT_DOUBLE_EQ(ResultSlot()->real, 100.0);
  EXPECT_DOUBLE_EQ(caller_x, 5.0);
  // The array is bound by reference, so the 42 written in Runner shows in the caller's array.
  EXPECT_DOUBLE_EQ(static_cast<double*>(m->RawData())[0], 42.0);
  // A function without code can be pushed like any other; error 1025 comes when it is called.
  UserFunction undefined{nullptr};
  auto bad = testing::CodeBuilder().Value(&undefined, 83).Real(1.0).Op(24).Word(1).Done();
  EXPECT_EQ(testing::ErrorOf([&] { testing::Eval(bad); }), 1025);
  SetCompiledFunctionRunner(previous);
}

}  // namespace
}  // namespace quob::interp
