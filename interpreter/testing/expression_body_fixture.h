// Test fixture for the date, polynomial, draw, density, state-space and
// series/unit bodies: scalar and array operands pushed by hand, the body of a
// key called, and the array it leaves read back.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/machine/builtin_frame.h"
#include "interpreter/builtins/expression_bodies.h"
#include "interpreter/testing/scalar_body_fixture.h"
#include "language/matrix.h"
#include "numerics/random_generator.h"

namespace quob::interp::testing_support {

class ExpressionBodyTest : public ScalarBodyTest {
 protected:
  void SetUp() override {
    ScalarBodyTest::SetUp();
    InstallExpressionBodies();
    numerics::ResetRandomGenerator(20260101);
  }
  //! Pushes a REAL array of the shape; values are the logical elements row by row.
  language::MATRIX* Array(std::int64_t shape, std::int64_t rows, std::int64_t cols, std::vector<double> rowwise) {
    language::MATRIX* m = language::MATRIX::Create(0);
    m->SetType(shape, language::kTypeReal);
    auto* d = static_cast<double*>(language::MATRIX::Dimension(m, rows, shape == language::kShapeVector ? 1 : cols));
    for (std::int64_t i = 0; i < rows; ++i)
      for (std::int64_t j = 0; j < cols; ++j) {
        const double x = rowwise[static_cast<std::size_t>(i * cols + j)];
        if (shape == language::kShapeSymmetric) {
          if (j <= i) d[i * (i + 1) / 2 + j] = x;
        } else {
          d[i + j * rows] = x;
        }
      }
    EvalSlot* s = Push(ArrayTypeId(shape, language::kTypeReal));
    s->address = m;
    return m;
  }
  void Vec(std::vector<double> v) { Array(language::kShapeVector, static_cast<std::int64_t>(v.size()), 1, v); }
  void Rect(std::int64_t r, std::int64_t c, std::vector<double> v) { Array(language::kShapeRectangular, r, c, v); }
  void Sym(std::int64_t n, std::vector<double> v) { Array(language::kShapeSymmetric, n, n, v); }
  //! Calls the key's body, checks that one slot is left and empties the stack; the slot stays readable.
  EvalSlot* Apply(int key) override {
    EvalSlot* s = ScalarBodyTest::Apply(key);
    ResetEvalStack();
    return s;
  }
  //! The array a body left, as its logical elements row by row with its dimensions.
  struct Result {
    std::int64_t rows = 0, cols = 0, shape = 0;
    std::vector<double> values;
    double At(std::int64_t i, std::int64_t j) const { return values[static_cast<std::size_t>(i * cols + j)]; }
  };
  Result ArrayOf(int key) {
    EvalSlot* s = Apply(key);
    Result r;
    OperandView v;
    MatrixOperandView(&v, static_cast<language::MATRIX*>(s->address));
    r.rows = v.rows, r.cols = v.cols, r.shape = v.shape;
    for (std::int64_t i = 0; i < v.rows; ++i)
      for (std::int64_t j = 0; j < v.cols; ++j) r.values.push_back(OperandReal(v, i, j));
    return r;
  }
  //! Runs the key's body and returns the error number it raised (0 when none); empties the stack.
  int ErrorOfKey(int key) {
    runtime::LastErrorNumber = 0;
    int error = 0;
    try {
      CallBuiltinBody(key);
    } catch (int) {
      error = static_cast<int>(runtime::LastErrorNumber);
    }
    ResetEvalStack();
    return error;
  }
};

//! Rows of a CSV fixture file under tests/fixtures (the header line skipped).
inline std::vector<std::vector<std::string>> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/interpreter/testing/fixtures/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) cells.push_back(cell);
    if (!cells.empty()) rows.push_back(cells);
  }
  return rows;
}

//! Numbers separated by blanks.
inline std::vector<double> Numbers(const std::string& text) {
  std::vector<double> v;
  std::stringstream ss(text);
  double x;
  while (ss >> x) v.push_back(x);
  return v;
}

}  // namespace quob::interp::testing_support
