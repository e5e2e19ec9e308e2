// Test fixture for the array built-in bodies: builds arrays, pushes arguments,
// calls a key's body, reads the result's value and the reference values.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/testing/machine_test_util.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"

namespace quob::interp::testing_support {

using language::MATRIX;
inline const double NA = runtime::MissingValue();

//! Reference values written by tests/fixtures/make_matrix_builtins.py: label -> rows, cols, values.
struct Reference {
  std::int64_t rows = 0, cols = 0;
  std::vector<double> values;  //!< column-major; complex values as (re, im) pairs
};
//! Reads a reference file of the fixtures folder: one "label rows cols values..." per line.
inline std::map<std::string, Reference> ReadReferences(const char* file_name) {
  std::map<std::string, Reference> t;
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/interpreter/testing/fixtures/" + file_name);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    Reference r;
    fields >> name >> r.rows >> r.cols;
    for (double x; fields >> x;) r.values.push_back(x);
    t[name] = r;
  }
  return t;
}
inline const Reference& Expected(const std::string& label) {
  static const std::map<std::string, Reference> table = ReadReferences("matrix_builtins.txt");
  return table.at(label);
}

class MatrixBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetExpressionMachine();
    ClearBuiltinBodies();
    InstallMatrixBodies();
    runtime::PushTemp();
    runtime::LastErrorNumber = 0;
  }
  void TearDown() override {
    ProgramCounter() = nullptr;
    runtime::MemPopTemp();
    ResetExpressionMachine();
    ClearBuiltinBodies();
  }
  //! A REAL array of the shape holding the values in storage order (owner -1: a permanent variable).
  static MATRIX* Mat(std::int64_t shape, std::int64_t rows, std::int64_t cols, std::vector<double> values,
                     int owner = 0) {
    MATRIX* m = MATRIX::Create(owner);
    m->SetType(shape, language::kTypeReal);
    m->SetName("M");
    auto* d = static_cast<double*>(MATRIX::Dimension(m, rows, cols));
    for (std::size_t k = 0; k < values.size() && k < static_cast<std::size_t>(m->ElementCount()); ++k) d[k] = values[k];
    return m;
  }
  static MATRIX* Rect(std::int64_t rows, std::int64_t cols, std::vector<double> v) {
    return Mat(language::kShapeRectangular, rows, cols, std::move(v));
  }
  static MATRIX* Vec(std::vector<double> v) {
    const auto n = static_cast<std::int64_t>(v.size());
    return Mat(language::kShapeVector, n, 1, std::move(v));
  }
  static MATRIX* Sym(std::int64_t n, std::vector<double> packed) {
    return Mat(language::kShapeSymmetric, n, n, std::move(packed));
  }
  static MATRIX* IntArray(std::int64_t type, std::int64_t rows, std::int64_t cols, std::vector<std::int64_t> v) {
    MATRIX* m = MATRIX::CreateOfType(type);
    auto* d = static_cast<std::int64_t*>(MATRIX::Dimension(m, rows, cols));
    for (std::size_t k = 0; k < v.size(); ++k) d[k] = v[k];
    return m;
  }
  EvalSlot* Push(std::int64_t type) {
    EvalSlot* s = EvalStackPush();
    std::memset(s, 0, sizeof *s);
    s->type = type;
    return s;
  }
  void Arr(MATRIX* m) { Push(ArrayTypeId(m->Shape(), m->ElementType()))->address = m; }
  void Int(std::int64_t n) { Push(language::kTypeInteger)->integer = n; }
  void Real(double x) { Push(language::kTypeReal)->real = x; }
  //! Pushes a target array and makes the next code word the store into it.
  void Target(MATRIX* target) {
    Arr(target);
    store_[0] = kKeyArrayStore;
    ProgramCounter() = store_;
  }
  //! Makes the next code word the given one (an END word follows it).
  void NextWord(std::int64_t word) {
    store_[0] = word;
    ProgramCounter() = store_;
  }
  //! Calls the key's body; the result is the only slot left.
  EvalSlot* Apply(int key) {
    CallBuiltinBody(key);
    EXPECT_EQ(EvalStackTop(), 0) << "key " << key;
    EvalSlot* result = CurrentSlot();
    EvalStackSetTop(-1);  // the next call starts on an empty stack; the slot keeps its value
    ProgramCounter() = nullptr;
    return result;
  }
  MATRIX* ArrayOf(int key) { return static_cast<MATRIX*>(Apply(key)->address); }
  double RealOf(int key) {
    EvalSlot* s = Apply(key);
    EXPECT_EQ(s->type, language::kTypeReal) << "key " << key;
    return s->real;
  }
  //! The value of an array, column-major (rows x cols as the language sees it).
  static std::vector<double> Values(MATRIX* m, std::int64_t* rows = nullptr, std::int64_t* cols = nullptr) {
    OperandView v;
    MatrixOperandView(&v, m);
    if (rows) *rows = v.rows;
    if (cols) *cols = v.cols;
    std::vector<double> out;
    for (std::int64_t j = 0; j < v.cols; ++j)
      for (std::int64_t i = 0; i < v.rows; ++i) out.push_back(OperandReal(v, i, j));
    return out;
  }
  static std::vector<double> Stored(MATRIX* m) {
    const auto* d = static_cast<const double*>(m->RawData());
    return std::vector<double>(d, d + m->ElementCount());
  }
  //! The error number the key's body raises (0 when none), with its text.
  int ErrorOf(int key, std::string* text = nullptr) {
    testing::MessageCapture capture;
    const int error = testing::ErrorOf([&] { CallBuiltinBody(key); });
    if (text) *text = capture.Last();
    EvalStackSetTop(-1);
    ProgramCounter() = nullptr;
    return error;
  }
  //! Compares an array with a reference label.
  static void ExpectMatches(MATRIX* m, const std::string& label, double tolerance = 1e-10) {
    const Reference& ref = Expected(label);
    std::int64_t rows = 0, cols = 0;
    const std::vector<double> got = Values(m, &rows, &cols);
    ASSERT_EQ(rows, ref.rows) << label;
    ASSERT_EQ(cols, ref.cols) << label;
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], ref.values[k], tolerance) << label << " @" << k;
  }

 private:
  std::int64_t store_[2] = {kKeyArrayStore, 0};
};

//! The A, B, C, D, v and w arrays of the reference script.
inline std::vector<double> kA = {4, 1, 2, 1, 3, 0, 2, 0, 5};
inline std::vector<double> kB = {1, 3, 5, 2, 4, 6};
inline std::vector<double> kC = {2, 0, -1, 3};
inline std::vector<double> kD = {2, 0, 1, 1, 3, 0, 0, 1, 4};

}  // namespace quob::interp::testing_support
