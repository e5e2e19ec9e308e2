// Array construction and reshaping built-ins: arrays of a given size, diagonal
// and vector forms, extraction, placement, diagonal scaling, row selection,
// block matrices and integer sequences.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "numerics/random_samplers.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

using language::MATRIX;
using namespace mx;

// Builds, cuts up and reassembles arrays for the expression machine. The bodies check one-based
// arguments, turn them into zero-based offsets, copy the operand's values to temporary storage
// where the result might reuse its memory, and only then ask for the result and fill it. Block
// bodies go through BlockView and CopyBlock to reach matrices held as elements of a grid. Most
// results are left in the current slot, but Place changes its first operand, and BlockSplit
// carries out the store into the target itself.
enum Key : int {
  kIdentity = 197, kDiag = 210, kZeros = 227, kOnes = 228, kFill = 229, kUnitv = 230,
  kDmult = 254, kDdivide = 255, kXdiag = 256, kXrow = 257, kXcol = 258, kXsubmat = 259,
  kXsubvec = 260, kPsubmat = 261, kPsubvec = 262, kBlockglue = 267, kBlockdiag = 268,
  kBlocksplit = 269, kVec = 270, kVech = 271, kVectosymm = 272, kVectorect = 273,
  kReshape = 274, kCompress = 222, kSeq = 370, kRanmat = 445, kRansphere = 446,
};

void RequireSize(std::int64_t n, int key) {
  // Zero is allowed and gives an empty array; only negative sizes are refused.
  if (n < 0) ReportBadArgument(OperatorDisplayName(key));
}

// %IDENTITY, %ZEROS, %ONES, %FILL, %UNITV, %RANMAT, %RANSPHERE.
void SizedArray(int key) {
  const int args = key == kIdentity || key == kRansphere ? 1 : key == kFill ? 3 : 2;
  EvalSlot* s = Arguments(args);
  std::int64_t rows = s[0].integer, cols = args >= 2 ? s[1].integer : 1;
  if (key == kIdentity) cols = rows;
  // The second argument of %UNITV is the position of the one, not a column count, so the value
  // read into cols above is replaced before it is checked.
  if (key == kUnitv || key == kRansphere) cols = 1;
  RequireSize(rows, key);
  RequireSize(cols, key);
  const double fill = key == kFill ? s[2].real : 0.0;
  const std::int64_t unit = key == kUnitv ? s[1].integer : 0;
  // The position is one-based and must be tested here, because it is later used directly as an
  // index in d[unit - 1].
  if (key == kUnitv && (unit < 1 || unit > rows)) ReportRange("Subscript", unit, key);
  OperandView r = NewRealResult(rows, cols, 0);
  const std::int64_t n = StoredCount(r);
  double* d = Cells(r);
  if (n == 0) return;
  switch (key) {
    case kOnes: for (std::int64_t k = 0; k < n; ++k) d[k] = 1.0; break;
    case kFill: for (std::int64_t k = 0; k < n; ++k) d[k] = fill; break;
    case kRanmat: numerics::RandomNormals(d, n); break;
    // Independent normals have no preferred direction, so scaling them to length one gives a
    // random point on the unit sphere. Draws of 3 and 4 would have ss = 25 and become 0.6 and 0.8.
    case kRansphere: {
      numerics::RandomNormals(d, n);
      double ss = 0.0;
      for (std::int64_t k = 0; k < n; ++k) ss += d[k] * d[k];
      const double scale = 1.0 / std::sqrt(ss);
      for (std::int64_t k = 0; k < n; ++k) d[k] *= scale;
      break;
    }
    default:
      // Zeroing is all that %ZEROS needs; %IDENTITY and %UNITV then put their ones on top of it.
      ZeroResult(r);
      if (key == kIdentity)
        for (std::int64_t i = 0; i < std::min(r.rows, r.cols); ++i) PutReal(r, i, i, 1.0);
      if (key == kUnitv) d[unit - 1] = 1.0;
  }
}

// The request shape of a result that is open but cannot go into a VECTOR target.
std::int64_t OpenShapeUnlessVectorTarget() {
  if (!NextWordIsArrayStore()) return 0;
  const auto* target = static_cast<const MATRIX*>(CurrentSlot()[-1].address);
  return target != nullptr && target->Shape() == language::kShapeVector ? std::int64_t{language::kShapeRectangular} : std::int64_t{0};
}

void Diag(int key) {
  EvalSlot* s = Arguments(1);
  OperandView v = ViewOf(s[0]);
  RequireVector(v, key);
  v.no_share = 1;
  const std::int64_t n = std::max(v.rows, v.cols);
  // The values are taken out before the result is requested, since the result may occupy the
  // storage that holds the vector.
  double* values = PlainCopy(v);
  OperandView r = NewRealResult(n, n, OpenShapeUnlessVectorTarget(), &v);
  ZeroResult(r);
  for (std::int64_t k = 0; k < n; ++k) PutReal(r, k, k, values[k]);
}

// %VECTORECT, %VECTOSYMM.
void VectorToMatrix(int key) {
  EvalSlot* s = Arguments(2);
  OperandView v = ViewOf(s[0]);
  const std::int64_t rows = s[1].integer;
  RequireVector(v, key);
  v.no_share = 1;
  const std::int64_t n = std::max(v.rows, v.cols);
  if (rows <= 0) ReportBadArgument(key == kVectorect ? "%vectorect(a,<<rows>>)" : "%vectosymm(a,<<rows>>)");
  const bool rect = key == kVectorect;
  // The division rounds down, so surplus elements are dropped. Seven elements in 2 rows give 3
  // columns and use 6, while a symmetric result with 3 rows needs 3 * 4 / 2 = 6 elements.
  const std::int64_t cols = rect ? n / rows : rows;
  const std::int64_t needed = rect ? rows * cols : rows * (rows + 1) / 2;
  if (needed > n) ReportSizes(v.rows, v.cols, rows, cols, key);  // too few elements to fill the result
  double* values = PlainCopy(v);
  OperandView r = NewRealResult(rows, cols, rect ? language::kShapeRectangular : language::kShapeSymmetric, &v,
                                nullptr, true);
  // The elements go in storage order: down the columns for a rectangular result, along the stored
  // triangle for a symmetric one.
  std::memcpy(r.data, values, static_cast<std::size_t>(needed) * sizeof(double));
}

// %XDIAG, %XROW, %XCOL, %XSUBMAT, %XSUBVEC.
void Extract(int key) {
  const int args = key == kXdiag ? 1 : key == kXsubmat ? 5 : key == kXsubvec ? 3 : 2;
  EvalSlot* s = Arguments(args);
  OperandView m = ViewOf(s[0]);
  m.no_share = 1;
  // The window starts as the whole matrix and each key narrows the sides it names, so %XROW keeps
  // all columns and %XCOL all rows.
  std::int64_t r0 = 0, r1 = m.rows - 1, c0 = 0, c1 = m.cols - 1;
  switch (key) {
    case kXrow: r0 = r1 = s[1].integer - 1; break;
    case kXcol: c0 = c1 = s[1].integer - 1; break;
    case kXsubmat: r0 = s[1].integer - 1, r1 = s[2].integer - 1, c0 = s[3].integer - 1, c1 = s[4].integer - 1; break;
    // The subvector is read from the first column by row number, which is why the column checks
    // below leave this key out.
    case kXsubvec: r0 = s[1].integer - 1, r1 = s[2].integer - 1, c0 = c1 = 0; break;
    default: break;
  }
  if (key != kXdiag) {
    // The offsets are zero-based by now, so 1 is added back to report the subscript as the user
    // wrote it.
    if (r0 < 0 || r1 < r0) ReportRange("Row", r0 + 1, key);
    if (r1 >= m.rows) ReportRange("Row", r1 + 1, key);
    if (key != kXsubvec && (c0 < 0 || c1 < c0)) ReportRange("Column", c0 + 1, key);
    if (key != kXsubvec && c1 >= m.cols) ReportRange("Column", c1 + 1, key);
  }
  if (key == kXdiag) {
    // The diagonal of a matrix that is not square ends at its shorter side: a 2 x 5 operand gives
    // two elements.
    const std::int64_t n = std::min(m.rows, m.cols);
    OperandView r = NewRealResult(n, 1, language::kShapeVector, &m);
    for (std::int64_t k = 0; k < n; ++k) Cells(r)[k] = OperandReal(m, k, k);
    return;
  }
  const std::int64_t rows = r1 - r0 + 1, cols = c1 - c0 + 1;
  OperandView r = NewRealResult(rows, cols, key == kXsubvec ? language::kShapeVector : language::kShapeRectangular,
                                &m);
  double* d = Cells(r);
  // The output pointer just advances, so the loops must run down the rows within each column to
  // match the layout of the result.
  for (std::int64_t j = 0; j < cols; ++j)
    for (std::int64_t i = 0; i < rows; ++i) *d++ = OperandReal(m, r0 + i, c0 + j);
}

// The stored elements in storage order of the value (column-major for RECTANGULAR).
void StoredElements(const OperandView& v, double* out) {
  // A transposed rectangular view has its cells stored in the other order, so it is read element
  // by element through the view. Other cases can be copied as a block.
  if (v.shape == language::kShapeRectangular && v.transposed) {
    for (std::int64_t j = 0; j < v.cols; ++j)
      for (std::int64_t i = 0; i < v.rows; ++i) *out++ = OperandReal(v, i, j);
    return;
  }
  std::memcpy(out, v.data, static_cast<std::size_t>(StoredCount(v)) * sizeof(double));
}

// %VEC, %VECH, %RESHAPE.
void Restack(int key) {
  const bool reshape = key == kReshape;
  EvalSlot* s = Arguments(reshape ? 3 : 1);
  OperandView m = ViewOf(s[0]);
  m.no_share = 1;
  // The count covers stored elements only: a symmetric 3 x 3 matrix has 6, not 9. %VEC and %VECH
  // stack that many, and the dimensions of %RESHAPE must multiply to exactly that number.
  const std::int64_t n = StoredCount(m);
  std::int64_t rows = n, cols = 1;
  if (reshape) {
    rows = s[1].integer, cols = s[2].integer;
    if (rows < 0 || cols < 0 || rows * cols != n) {
      char form[48];
      std::snprintf(form, sizeof form, "Number of Elements=%ld", static_cast<long>(n));
      OperandView wanted;
      wanted.rows = rows, wanted.cols = cols;
      ReportOperandForm(wanted, key, form);
    }
  }
  auto* values = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  // Copied to temporary storage first because the result may take over the memory of the operand.
  if (n > 0) StoredElements(m, values);
  OperandView r = NewRealResult(rows, cols, reshape ? language::kShapeRectangular : language::kShapeVector, &m);
  if (n > 0) std::memcpy(r.data, values, static_cast<std::size_t>(n) * sizeof(double));
}

// %PSUBMAT, %PSUBVEC: the first argument is changed and stays the result.
void Place(int key) {
  const bool matrix = key == kPsubmat;
  EvalSlot* s = Arguments(matrix ? 4 : 3);
  OperandView m = ViewOf(s[0]);
  const std::int64_t r = s[1].integer, c = matrix ? s[2].integer : 1;
  OperandView w = ViewOf(s[matrix ? 3 : 2]);
  if (!matrix) {
    const std::int64_t n = StoredCount(w);
    // A vector offers its full length in either direction, while another layout is limited to its
    // number of rows.
    const std::int64_t room = m.shape == language::kShapeVector ? std::max(m.rows, m.cols) : m.rows;
    if (r < 1) ReportRange("Subscript", r, key);
    // The last position to be written is r + n - 1. Three values placed at 4 in a vector of 5
    // would reach 6, which is reported before anything is changed.
    if (room < r + n - 1) ReportRange("Subscript", r + n - 1, key);
    double* values = PlainCopy(w);  // W may share V's storage
    for (std::int64_t k = 0; k < n; ++k) Cells(m)[r - 1 + k] = values[k];
    return;
  }
  if (r < 1 || m.rows < r + w.rows - 1) ReportRange("Row", r < 1 ? r : r + w.rows - 1, key);
  if (c < 1 || m.cols < c + w.cols - 1) ReportRange("Col", c < 1 ? c : c + w.cols - 1, key);
  // The block is copied before the first write, as it may overlap the matrix that is being
  // changed.
  double* values = PlainCopy(w);
  for (std::int64_t j = 0; j < w.cols; ++j)
    for (std::int64_t i = 0; i < w.rows; ++i) PutReal(m, r - 1 + i, c - 1 + j, values[i + j * w.rows]);
}

// %DMULT, %DDIVIDE.
void DiagonalScale(int key) {
  EvalSlot* s = Arguments(2);
  OperandView m = ViewOf(s[0]), v = ViewOf(s[1]);
  // The scaling vector needs one row for each column of the matrix.
  if (v.rows != m.cols) ReportSizes(m.rows, m.cols, v.rows, v.cols, key);
  m.no_share = v.no_share = 1;
  double* scale = PlainCopy(v);
  double* values = PlainCopy(m);
  OperandView r = NewRealResult(m.rows, m.cols, language::kShapeRectangular, &m, &v, true);
  for (std::int64_t j = 0; j < m.cols; ++j) {
    // One factor serves a whole column. Division is done as multiplication by the reciprocal, so a
    // divisor of 4 gives 0.25.
    const double f = key == kDmult ? scale[j] : 1.0 / scale[j];
    for (std::int64_t i = 0; i < m.rows; ++i) Cells(r)[i + j * m.rows] = values[i + j * m.rows] * f;
  }
}

void Compress(int key) {
  EvalSlot* s = Arguments(2);
  OperandView m = ViewOf(s[0]), v = ViewOf(s[1]);
  if (v.rows != m.rows) ReportSizes(m.rows, m.cols, v.rows, v.cols, key);
  m.no_share = v.no_share = 1;
  const double* keep = Cells(v);
  std::int64_t selected = 0;
  // Rows whose selector is missing or zero are dropped. Selectors 1, 0, missing and 2 give a count
  // of 2.
  for (std::int64_t i = 0; i < m.rows; ++i) selected += runtime::IsValidValue(keep[i]) && keep[i] != 0.0;
  double* values = PlainCopy(m);
  OperandView r = NewRealResult(selected, m.cols, language::kShapeRectangular, &m, &v, true);
  for (std::int64_t i = 0, k = 0; i < m.rows; ++i) {
    // This test must match the one used for counting, because selected is also the column stride
    // of the result. In the example, rows 0 and 3 land in rows 0 and 1.
    if (!runtime::IsValidValue(keep[i]) || keep[i] == 0.0) continue;
    for (std::int64_t j = 0; j < m.cols; ++j) Cells(r)[k + j * selected] = values[i + j * m.rows];
    ++k;
  }
}

OperandView BlockView(const OperandView& grid, std::int64_t a, std::int64_t b) {
  OperandView v;
  MatrixOperandView(&v, static_cast<MATRIX*>(OperandElement(grid, a, b)));
  return v;
}

// Writes straight into the cells, so r must be a rectangular result stored by columns. There is no
// bounds check: callers must have sized r to hold the block at the zero-based offsets.
void CopyBlock(const OperandView& r, const OperandView& block, std::int64_t top, std::int64_t left) {
  for (std::int64_t j = 0; j < block.cols; ++j)
    for (std::int64_t i = 0; i < block.rows; ++i) Cells(r)[top + i + (left + j) * r.rows] = OperandReal(block, i, j);
}

void BlockGlue(int) {
  EvalSlot* s = Arguments(1);
  OperandView grid = ViewOf(s[0]);
  std::int64_t height = 0, width = 0;
  // The first column of the grid sets the row heights and the first row sets the column widths.
  // The loop after this holds the other blocks to those sizes before the result is created.
  for (std::int64_t a = 0; a < grid.rows; ++a) height += BlockView(grid, a, 0).rows;
  for (std::int64_t b = 0; b < grid.cols; ++b) width += BlockView(grid, 0, b).cols;
  for (std::int64_t a = 0; a < grid.rows; ++a)
    for (std::int64_t b = 0; b < grid.cols; ++b) {
      const OperandView block = BlockView(grid, a, b);
      if (block.rows != BlockView(grid, a, 0).rows || block.cols != BlockView(grid, 0, b).cols)
        runtime::ReportError(615, static_cast<long>(block.rows), static_cast<long>(block.cols));
    }
  OperandView r = NewRealResult(height, width, language::kShapeRectangular, nullptr, nullptr, true);
  // The offset advances before the index, so it adds the height of the blocks just placed. Heights
  // 2 and 3 start at rows 0 and 2.
  for (std::int64_t a = 0, top = 0; a < grid.rows; top += BlockView(grid, a, 0).rows, ++a)
    for (std::int64_t b = 0, left = 0; b < grid.cols; left += BlockView(grid, 0, b).cols, ++b)
      CopyBlock(r, BlockView(grid, a, b), top, left);
}

void BlockDiag(int key) {
  EvalSlot* s = Arguments(1);
  OperandView list = ViewOf(s[0]);
  RequireVector(list, key);
  const std::int64_t count = StoredCount(list);
  std::int64_t height = 0, width = 0;
  for (std::int64_t k = 0; k < count; ++k) {
    const OperandView block = BlockView(list, k, 0 * k);
    height += block.rows, width += block.cols;
  }
  OperandView r = NewRealResult(height, width, language::kShapeRectangular, nullptr, nullptr, true);
  // The copies below touch only the blocks themselves, so the space around them has to be cleared
  // first. Blocks of 2 x 2 and 1 x 3 make a 3 x 5 result with the second one starting at (2,2).
  ZeroResult(r);
  for (std::int64_t k = 0, top = 0, left = 0; k < count; ++k) {
    const OperandView block = BlockView(list, k, 0);
    CopyBlock(r, block, top, left);
    top += block.rows, left += block.cols;
  }
}

void BlockSplit(int key) {
  EvalSlot* s = Arguments(2);
  // The pieces are built directly in the assignment target, so the call needs an array store as
  // the next word.
  if (!NextWordIsArrayStore()) runtime::ReportError(604, OperatorDisplayName(key));
  OperandView m = ViewOf(s[0]), sizes = ViewOf(s[1]);
  const std::int64_t k = StoredCount(sizes);
  const auto* size = static_cast<const std::int64_t*>(sizes.data);
  std::int64_t total = 0;
  for (std::int64_t a = 0; a < k; ++a) {
    if (size[a] < 0) ReportBadArgument(OperatorDisplayName(key));
    total += size[a];
  }
  // One list of sizes splits both rows and columns, so the matrix must be square with a side equal
  // to their sum.
  if (m.rows != total || m.cols != total) ReportSizes(m.rows, m.cols, total, total, key);
  auto* target = static_cast<MATRIX*>(s[-1].address);
  if (target == nullptr) runtime::ReportError(615, 0L, 0L);
  double* values = PlainCopy(m);  // the target may hold M itself
  // The store is done by this body, so the program counter moves past the store word and one slot
  // is popped. The target is still reached through s[-1], since s was set before the pop.
  ++ProgramCounter();
  EvalStackPop();
  const std::int64_t target_type = s[-1].type;
  MATRIX::Dimension(target, k, k);
  for (std::int64_t b = 0, left = 0; b < k; left += size[b], ++b)
    for (std::int64_t a = 0, top = 0; a < k; top += size[a], ++a) {
      auto* block = static_cast<MATRIX*>(ObjectElement(target, a + b * k));
      // With sizes 2 and 1, block (1,0) is 1 x 2 and is read from row 2, columns 0 and 1 of the
      // copy, whose column stride is total.
      auto* d = static_cast<double*>(MATRIX::Dimension(block, size[a], size[b]));
      for (std::int64_t j = 0; j < size[b]; ++j)
        for (std::int64_t i = 0; i < size[a]; ++i) d[i + j * size[a]] = values[top + i + (left + j) * total];
    }
  SetArrayResult(target, target_type);
}

void Seq(int) {
  EvalSlot* s = Arguments(2);
  const std::int64_t a = s[0].integer, b = s[1].integer;
  // Both ends are included and the direction follows from their order, so there is at least one
  // element. From 5 to 2 the step is -1 and n is 4, which gives 5, 4, 3, 2.
  const std::int64_t step = b >= a ? 1 : -1, n = (b >= a ? b - a : a - b) + 1;
  MATRIX* out = NewArrayOfType(language::kTypeVectorInteger, n, 1);
  auto* d = static_cast<std::int64_t*>(out->RawData());
  for (std::int64_t k = 0; k < n; ++k) d[k] = a + k * step;
  SetArrayResult(out, language::kTypeVectorInteger);
}

constexpr bodies::BodyRow kRows[] = {
    {kIdentity, SizedArray}, {kZeros, SizedArray}, {kOnes, SizedArray}, {kFill, SizedArray},
    {kUnitv, SizedArray}, {kRanmat, SizedArray}, {kRansphere, SizedArray}, {kDiag, Diag},
    {kVectorect, VectorToMatrix}, {kVectosymm, VectorToMatrix}, {kXdiag, Extract}, {kXrow, Extract},
    {kXcol, Extract}, {kXsubmat, Extract}, {kXsubvec, Extract}, {kVec, Restack}, {kVech, Restack},
    {kReshape, Restack}, {kPsubmat, Place}, {kPsubvec, Place}, {kDmult, DiagonalScale},
    {kDdivide, DiagonalScale}, {kCompress, Compress}, {kBlockglue, BlockGlue}, {kBlockdiag, BlockDiag},
    {kBlocksplit, BlockSplit}, {kSeq, Seq},
};

}  // namespace

void InstallMatrixConstructionBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp
