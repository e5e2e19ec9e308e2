// The built-in function frame: operand views, result arrays, size checks,
// the message names of operators and built-ins, array stores with shape
// conversion, subscript errors.
#include "interpreter/machine/builtin_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/machine/expression_machine.h"
#include "language/matrix.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {
namespace {

using language::MATRIX;

// Several keys may share one name, as 472 and 473 both read "+", so the mapping cannot be turned
// round to find a key from a name.
struct MessageName {
  std::int32_t key;
  const char* name;
};

// The lookup scans from the first row, so the rows need no order; if a key were entered twice, the
// earlier row would win.
constexpr MessageName kMessageNames[] = {
    {472, "+"}, {473, "+"}, {485, "-"}, {486, "-"},
    {500, "*"}, {503, "*"}, {581, ".*"}, {582, "./"},
    {554, "^ or **"}, {511, "~"}, {512, "~~"}, {269, "%BLOCKSPLIT"},
    {268, "%BLOCKDIAG"}, {205, "%BQFACTOR"}, {199, "%CHOL"}, {222, "%COMPRESS"},
    {193, "%CONST"}, {288, "%CORR"}, {212, "%CORRTOCV"}, {287, "%COVAR"},
    {313, "%CXINV"}, {198, "%DECOMP"}, {210, "%DIAG"}, {462, "%DLMGFROMA"},
    {204, "%DLMINIT"}, {254, "%DMULT"}, {255, "%DDIVIDE"}, {286, "%DOT"},
    {207, "%EIGDECOMP"}, {229, "%FILL"}, {197, "%IDENTITY"}, {200, "%GIRFMATRIX"},
    {191, "INV"}, {215, "%KRONID"}, {111, "%LOGDENSITY"}, {114, "%LOGDENSITYCV"},
    {116, "%LOGCONCDENSITYCV"}, {162, "%LOGDIRICHLET"}, {240, "%MATPEEK"}, {241, "%MATPOKE"},
    {217, "%MQFORM"}, {218, "%MQFORMDIAG"}, {460, "%MSPEXPAND"}, {461, "%MSPREDUCE"},
    {196, "%MSCALAR"}, {221, "%NORMSQR"}, {202, "%PSDDIAG"}, {201, "%PSDFACTOR"},
    {203, "%PSDINIT"}, {261, "%PSUBMAT"}, {262, "%PSUBVEC"}, {264, "%PT"},
    {282, "%QFORM"}, {283, "%QFORMD"}, {206, "%QRDECOMP"}, {435, "%RANBETA"},
    {433, "%RANCHISQR"}, {428, "%RAN"}, {432, "%RANGAMMA"}, {451, "%RANGRID"},
    {434, "%RANLOGNORMAL"}, {445, "%RANMAT"}, {452, "%RANMVPOST"}, {454, "%RANMVPOSTHB"},
    {453, "%RANMVPOSTCMOM"}, {455, "%RANMVKRON"}, {456, "%RANMVKRONCMOM"}, {440, "%RANMVT"},
    {446, "%RANSPHERE"}, {437, "%RANT"}, {438, "%RANTRUNCATE"}, {442, "%RANWISHART"},
    {443, "%RANWISHARTF"}, {444, "%RANWISHARTI"}, {274, "%RESHAPE"}, {458, "%RSSCMOM"},
    {397, "%S"}, {465, "%SCOL"}, {459, "%SIGMACMOM"}, {209, "%SOLVE"},
    {464, "%SROW"}, {304, "%SUMC"}, {305, "%SUMR"}, {307, "%TESTDIFF"},
    {290, "%TRACE"}, {431, "%UNIFORM"}, {230, "%UNITV"}, {273, "%VECTORECT"},
    {272, "%VECTOSYMM"}, {298, "%WFRACTILES"}, {258, "%XCOL"}, {256, "%XDIAG"},
    {257, "%XROW"}, {260, "%XSUBVEC"}, {259, "%XSUBMAT"}, {227, "%ZEROS"},
    // Built-ins and operators that report errors by name and were missing above.
    {174, "%QFORMPDF"}, {175, "%QFORMDPDF"}, {436, "%RANDIRICHLET"}, {447, "%RANPERMUTE"},
    {448, "%RANCOMBO"}, {449, "%RANINTEGER"}, {450, "%RANBRANCH"}, {95, "%GRPARM"},
    {104, "%VALID"}, {308, "%SCALAR"}, {309, "%ROWS"}, {310, "%COLS"},
    {311, "%SIZE"}, {312, "%DIMS"}, {466, "%KEYS"}, {208, "%SVDECOMP"},
    {231, "%NULLSPACE"}, {232, "%PERP"}, {233, "%GINV"}, {280, "%LTOUTERXX"},
    {281, "%LTINV"}, {284, "%QFORMINV"}, {291, "%DET"}, {292, "%LOGDETXX"},
    {429, "%RANFLIP"}, {430, "%RANSIGN"}, {228, "%ONES"}, {267, "%BLOCKGLUE"},
    {270, "%VEC"}, {271, "%VECH"}, {370, "%SEQ"}, {226, "%GSORTHO"},
    {314, "%CXADJ"}, {316, "%CXDIAG"}, {317, "%CXSVD"}, {214, "%KRONEKER"},
    {216, "%KRONMULT"}, {234, "%DNN"}, {235, "%DNNINV"}, {236, "%LNN"},
    {237, "%LNNX"}, {238, "%KNN"}, {239, "%SKEWNN"}, {37, "SIN"},
    {39, "COS"}, {41, "TAN"}, {219, "%INNERXX"}, {220, "%OUTERXX"},
    {246, "%PLUS"}, {248, "%MINUS"}, {250, "%LOG"}, {251, "%EXP"},
    {252, "%ABS"}, {253, "%SQRT"}, {285, "%SUM"}, {289, "%AVG"},
    {293, "%MAXVALUE"}, {294, "%MAXINDEX"}, {295, "%MINVALUE"}, {296, "%MININDEX"},
    {371, "%SEQA"}, {372, "%SEQRANGE"}, {107, "%ANNUITY"}, {108, "%PAYMENT"},
    {297, "%FRACTILES"}, {299, "%SORT"}, {300, "%RANKS"}, {301, "%INDEX"},
    {302, "%SORTC"}, {303, "%SORTCL"}, {306, "%BIN"}, {192, "TR"},
    {211, "%CVTOCORR"}, {213, "%STEREO"}, {223, "%SWEEP"}, {224, "%SWEEPTOP"},
    {225, "%SWEEPLIST"}, {278, "%PATCHMAT"}, {279, "%PATCHZERO"}, {242, "%PARMSET"},
    {243, "%PARMSPEEK"}, {244, "%PARMSPOKE"}, {245, "%PARMSLABELS"}, {65, "%CHOICE"},
    {334, "%BESTREP"}, {335, "%MINIMALREP"}, {263, "%XT"}, {265, "%IRFFLATTEN"},
    {266, "%IRFFLATTENX"}, {398, "%L"}, {399, "%SERIESENTRY"}, {400, "%SELSERIES"},
    {439, "%RANMVNORMAL"}, {474, "+"}, {479, "+"}, {480, "+"},
    {481, "+"}, {488, "-"}, {489, "-"}, {490, "-"},
    {491, "-"}, {492, "-"}, {498, "*"}, {499, "*"},
    {509, "/"}, {513, "~\\"}, {583, ".^"},
};

// The values that follow these numbers in a report differ by number: 602 gets four sizes and a
// name, 603 two sizes, a name and the required form, 606 two sizes. Keep the order at each call.
constexpr int kNotConformable = 602;
constexpr int kWrongForm = 603;
constexpr int kIndexOutOfRange = 613;
constexpr int kMatrixToVector = 606;
constexpr int kBadSeriesIndex = 617;

const double kZero = 0.0;  // what a PACKED view reads above its diagonal

// A 1x1 value counts as a vector; an undimensioned 0x0 one does not.
bool IsVectorView(const OperandView& v) { return v.rows == 1 || v.cols == 1; }

// Whether the view's stored elements can be copied straight into a target of the shape.
bool StraightCopy(std::int64_t target_shape, const OperandView& v) {
  // Answers by shape alone. A transposed RECTANGULAR view must have gone through
  // MaterialiseTransposedView first, otherwise its elements would be copied in the wrong order.
  // VECTOR targets can say yes at once because AssignArrayFromView has already reported values
  // with several rows and columns.
  switch (target_shape) {
    case language::kShapeVector: return true;
    case language::kShapeRectangular: return v.shape == language::kShapeRectangular || IsVectorView(v);
    // SYMMETRIC and PACKED storage both hold the lower triangle row by row, which is why the
    // PACKED case below takes either as it stands.
    case language::kShapeSymmetric: return v.shape == language::kShapeSymmetric;
    default: return v.shape == language::kShapeSymmetric || v.shape == language::kShapePacked;
  }
}

// Expects a target already dimensioned to the size of the view. The out pointer runs through the
// target's storage in its own order, while the source is either one contiguous block or is read by
// logical index through OperandElement.
void CopyElements(MATRIX* target, const OperandView& v, bool straight) {
  const std::size_t size = static_cast<std::size_t>(target->ElementSize());
  auto* out = static_cast<char*>(target->RawData());
  if (out == nullptr) return;
  if (straight) {
    const std::int64_t n = language::ElementCountOf(v.rows, v.cols, v.shape == language::kShapeVector
                                                                           ? language::kShapeVector
                                                                           : v.shape);
    if (v.element_type == language::kTypeString) {
      // At most size - 1 characters are copied, so the last byte of each text element stays as the
      // target had it.
      for (std::int64_t k = 0; k < n; ++k)
        std::strncpy(out + k * size, static_cast<const char*>(v.data) + k * size, size - 1);
    } else if (n > 0) {  // an empty value may have no storage at all
      std::memmove(out, v.data, static_cast<std::size_t>(n) * size);
    }
    return;
  }
  if (v.element_type == language::kTypeString) return;  // shape conversions keep fresh texts
  if (target->Shape() == language::kShapeRectangular || target->Shape() == language::kShapeVector) {
    // Column by column, the order of full storage. PACKED elements 1, 2, 3 of a 2x2 value arrive
    // as 1, 2, 0, 3; the same elements stored SYMMETRIC arrive as 1, 2, 2, 3.
    for (std::int64_t j = 0; j < v.cols; ++j)
      for (std::int64_t i = 0; i < v.rows; ++i, out += size) std::memcpy(out, OperandElement(v, i, j), size);
    return;
  }
  // Row by row up to the diagonal, the order OperandElement computes with i * (i + 1) / 2 + j.
  // Whatever a full source holds above its diagonal is dropped.
  for (std::int64_t i = 0; i < v.rows; ++i)
    for (std::int64_t j = 0; j <= i; ++j, out += size) std::memcpy(out, OperandElement(v, i, j), size);
}

}  // namespace

// The view borrows the array's storage, so it must be filled again once the array has been
// dimensioned anew. The no_share field is not set here and keeps what the caller put in it.
bool MatrixOperandView(OperandView* view, MATRIX* array) {
  if (array == nullptr) runtime::ReportError(615, 0L, 0L);
  view->object = array;
  view->data = array->RawData();
  view->shape = array->Shape();
  view->element_type = array->ElementType();
  view->transposed = array->Transposed() ? 1 : 0;
  view->memory_kind = array->MemoryKind();
  // An array without storage is shown as 0x0, and the false result lets callers tell it apart.
  if (view->data == nullptr) {
    view->rows = view->cols = 0;
    return false;
  }
  view->rows = array->Rows();
  view->cols = array->Cols();
  if (view->shape == language::kShapeSymmetric || view->shape == language::kShapePacked) {
    // Transposing does not change the size of a square triangular shape, so the flag is ignored
    // for the sizes.
    view->cols = view->rows;
  } else if (view->shape == language::kShapeVector) {
    // N stored elements read as Nx1, or as 1xN once the transposed flag swaps the two sizes.
    view->cols = 1;
    if (view->transposed) std::swap(view->rows, view->cols);
  } else if (view->transposed) {
    // An array stored 2x3 with the flag set is seen as 3x2; the data itself does not move.
    std::swap(view->rows, view->cols);
  }
  return true;
}

// There is no range check: i and j must lie inside the view's rows and cols.
void* OperandElement(const OperandView& v, std::int64_t i, std::int64_t j) {
  auto* data = static_cast<char*>(v.data);
  // A view without an object is taken to hold 8-byte elements, the size of a REAL.
  const std::int64_t size = v.object ? v.object->ElementSize() : 8;
  std::int64_t k;
  switch (v.shape) {
    // One of the two indices is 0 in a vector, so the larger is the position in either
    // orientation: (3, 0) and (0, 3) both give 3.
    case language::kShapeVector: k = std::max(i, j); break;
    // In a transposed view, cols is the stored row count. For an array stored 2x3 and seen as 3x2,
    // element (2, 1) is at 1 + 2 * 2 = 5, the place of stored element (1, 2).
    case language::kShapeRectangular: k = v.transposed ? j + i * v.cols : i + j * v.rows; break;
    default:
      if (j > i) {
        // The caller gets the address of a shared constant here, so elements above a PACKED
        // diagonal may be read but must never be written.
        if (v.shape == language::kShapePacked) return const_cast<double*>(&kZero);
        // A SYMMETRIC element above the diagonal is found at its mirror: (0, 2) becomes (2, 0),
        // position 3.
        std::swap(i, j);
      }
      k = i * (i + 1) / 2 + j;
  }
  return data + k * size;
}

// Peeks without moving the program counter. Whoever acts on a true answer has to step over the
// store word, as UseAssignmentTarget does.
bool NextWordIsArrayStore() {
  const std::int64_t* pc = ProgramCounter();
  return pc != nullptr && OpcodeOf(*pc) == kKeyArrayStore;
}

std::int64_t ArrayTypeId(std::int64_t shape, std::int64_t element_type) {
  return language::GetTypeTable().Intern(shape, element_type, 0);
}

namespace {

// Matters just for operands marked no_share. The null test on data keeps two arrays without
// storage from being taken for the same one.
bool SharesStorage(const MATRIX* target, const OperandView* v) {
  return v != nullptr && v->no_share &&
         (v->object == target || (v->data != nullptr && v->data == target->RawData()));
}

// Requests with shape 0 or below accept any target. Otherwise the shapes must agree, except that a
// RECTANGULAR result such as 1x5 may go into a VECTOR.
bool TargetShapeFits(const OperandView& r, const MATRIX* target) {
  if (r.shape <= 0 || r.shape == target->Shape()) return true;
  return r.shape == language::kShapeRectangular && target->Shape() == language::kShapeVector &&
         (r.rows == 1 || r.cols == 1);
}

// Step 1: the array the next word stores into; true when taken.
bool UseAssignmentTarget(OperandView* r, OperandView* a, OperandView* b) {
  // Every refusal has to come before the program counter and the stack are changed, because the
  // caller then goes on to find another array and the store still runs.
  if (r->transposed || r->no_share || !NextWordIsArrayStore()) return false;
  // The target's reference lies directly under the slot reserved for the result.
  auto* target = static_cast<MATRIX*>(CurrentSlot()[-1].address);
  // A negative shape asks for the target as it is, so a missing one is an error; for other
  // requests a new array will do.
  if (target == nullptr) {
    if (r->shape < 0) runtime::ReportError(615, 0L, 0L);
    return false;
  }
  if (SharesStorage(target, a) || SharesStorage(target, b) || !TargetShapeFits(*r, target)) return false;
  // Takes over the store: its code word is skipped and the result slot is popped, which leaves the
  // target's own slot on top as the value of the expression.
  ++ProgramCounter();
  EvalStackPop();
  if (r->shape >= 0) {
    // The data pointer is fetched further down, after this call, since a target that was never
    // dimensioned has no storage before it.
    MATRIX::Dimension(target, r->rows, r->cols);
  } else {
    // Here the sizes flow the other way, from the target into the request, so the target must
    // already have storage.
    if (target->RawData() == nullptr) runtime::ReportError(601, target->Name());
    OperandView now;
    MatrixOperandView(&now, target);
    r->rows = now.rows;
    r->cols = now.cols;
  }
  r->object = target;
  r->data = target->RawData();
  r->shape = target->Shape();
  r->memory_kind = target->MemoryKind();
  return true;
}

// Permanent and locked arrays have negative kinds and fail the level test, as do temporaries of a
// lower level than the current one. A null pointer is accepted, so callers with one operand can
// pass null for the other.
bool ReusableOperand(const OperandView* v) {
  return v != nullptr && v->object != nullptr && !v->no_share && v->data != nullptr &&
         v->memory_kind >= runtime::CurrentTempLevel();
}

}  // namespace

// Tries the assignment target first, then a temporary operand, then a new array. In the first two
// cases the result may lie on top of an operand, so a body that still needs old elements after
// writing must set no_share on that operand.
void NewResultMatrix(OperandView* r, OperandView* a, OperandView* b) {
  if (UseAssignmentTarget(r, a, b)) return;
  if (ReusableOperand(a) || ReusableOperand(b)) {
    // The operand's shape and sizes replace those requested without a comparison. An operand that
    // does not have the form of the result must therefore be marked no_share.
    const OperandView& v = ReusableOperand(a) ? *a : *b;
    r->object = v.object;
    r->data = v.data;
    r->shape = v.shape;
    r->rows = v.rows;
    r->cols = v.cols;
    r->transposed = v.transposed;
    r->memory_kind = v.memory_kind;
  } else {
    MATRIX* m = MATRIX::Create(0);
    if (r->shape <= 0) r->shape = language::kShapeRectangular;
    m->SetType(r->shape, language::kTypeReal);
    // For a transposed result the stored sizes are the swapped ones: a request for 3x2 is stored
    // as 2x3 with the flag set.
    if (r->transposed) {
      MATRIX::Dimension(m, r->cols, r->rows);
      m->SetTransposed(true);
    } else {
      MATRIX::Dimension(m, r->rows, r->cols);
    }
    r->object = m;
    r->data = m->RawData();
    r->memory_kind = m->MemoryKind();
  }
  // Not reached when the target was taken, since its slot already describes it.
  EvalSlot* top = CurrentSlot();
  top->address = r->object;
  top->type = ArrayTypeId(r->shape, language::kTypeReal);
}

// A mode outside 0 to 4 leaves fits false and ends in error 602. Modes 3 and 4 may rewrite the
// sizes in both views, so callers must read rows and cols after the check.
void CheckConformable(OperandView* a, OperandView* b, int mode, int key) {
  bool fits = false;
  switch (mode) {
    case 0: fits = a->rows == b->rows && a->cols == b->cols; break;
    case 1:
      fits = (a->rows == b->rows && a->cols == b->cols) ||
             (IsVectorView(*a) && IsVectorView(*b) && a->rows == b->cols && a->cols == b->rows);
      break;
    case 2: fits = a->cols == b->rows; break;
    case 3:
    case 4:
      fits = mode == 3 ? a->rows == b->rows : a->cols == b->cols;
      // Two vectors are turned to lie the same way. In mode 3, 4x1 and 1x6 become 1x4 and 1x6; in
      // mode 4, 3x1 and 1x5 become 3x1 and 5x1. The data can stay put because a vector's elements
      // are contiguous in both orientations.
      if (!fits && IsVectorView(*a) && IsVectorView(*b)) {
        for (OperandView* v : {a, b}) {
          const std::int64_t n = v->rows * v->cols;
          v->rows = mode == 3 ? 1 : n;
          v->cols = mode == 3 ? n : 1;
        }
        fits = true;
      }
      break;
  }
  if (!fits)
    runtime::ReportError(kNotConformable, static_cast<long>(a->rows), static_cast<long>(a->cols),
                         static_cast<long>(b->rows), static_cast<long>(b->cols), OperatorDisplayName(key));
}

const char* OperatorDisplayName(std::int64_t key) {
  for (const MessageName& row : kMessageNames)
    if (row.key == key) return row.name;
  return "Left out of table";
}

void ReportOperandForm(const OperandView& view, int key, const char* form) {
  runtime::ReportError(kWrongForm, static_cast<long>(view.rows), static_cast<long>(view.cols),
                       OperatorDisplayName(key), form);
  throw 0;  // unwinds even when the report only flagged the error
}

void ReportSeriesIndex(bool row, std::int64_t index, int key) {
  runtime::ReportError(kBadSeriesIndex, row ? "Row" : "Column", static_cast<long>(index), OperatorDisplayName(key));
  // Ends the built-in even if the report returns, which the [[noreturn]] declaration depends on.
  throw 0;
}

// Other shapes need no work: vectors are contiguous either way and triangular shapes ignore the
// flag. Afterwards data no longer points into the object's storage, though object still supplies
// the element size.
void MaterialiseTransposedView(OperandView* v) {
  if (v->shape != language::kShapeRectangular || !v->transposed) return;
  const std::size_t size = static_cast<std::size_t>(v->object->ElementSize());
  auto* plain = static_cast<char*>(runtime::MemAllocTempCurrent(static_cast<std::size_t>(v->rows * v->cols), size));
  // The flag must stay set during this loop, because OperandElement uses it to find the source
  // elements.
  for (std::int64_t j = 0; j < v->cols; ++j)
    for (std::int64_t i = 0; i < v->rows; ++i)
      std::memcpy(plain + (i + j * v->rows) * size, OperandElement(*v, i, j), size);
  v->data = plain;
  v->transposed = 0;
  v->memory_kind = 0;
  v->no_share = 0;
}

// The view comes by value, so replacing its data pointer below does not reach the caller.
void AssignArrayFromView(MATRIX* target, OperandView v) {
  // Done first, so that a transposed array assigned to itself already reads from separate memory
  // when the target is dimensioned.
  MaterialiseTransposedView(&v);
  const std::int64_t shape = target->Shape();
  if (shape == language::kShapeVector && v.rows > 1 && v.cols > 1)
    runtime::ReportError(kMatrixToVector, static_cast<long>(v.rows), static_cast<long>(v.cols));
  const bool straight = StraightCopy(shape, v);
  // The value already lies in the target in the right form, so there is nothing to do.
  if (v.data == target->RawData() && straight && v.rows == target->Rows()) return;
  if (v.data == target->RawData()) {  // the value is the target's own storage: copy it first
    // The byte count must be taken before Dimension gives the target its new size.
    const std::size_t bytes = static_cast<std::size_t>(target->DataBytes());
    void* copy = runtime::MemAllocTempBytes(bytes);
    if (bytes > 0) std::memcpy(copy, v.data, bytes);  // an empty array may have no storage
    v.data = copy;
  }
  MATRIX::Dimension(target, v.rows, v.cols);
  CopyElements(target, v, straight);
}

namespace {

// Whether a view's value is a symmetric matrix: stored symmetric or packed, or square with
// (i, j) equal to (j, i) for REAL elements (other element types are not compared). Products
// like X'X formed in full storage may differ in their last bits: pairs within 1e-10 of the
// largest element count as equal. Missing elements must be missing on both sides.
bool HoldsSymmetricValue(const OperandView& v) {
  if (v.shape == language::kShapeSymmetric || v.shape == language::kShapePacked) return true;
  if (v.rows != v.cols) return false;
  if (v.element_type != language::kTypeReal) return true;
  double largest = 0.0;
  for (std::int64_t j = 0; j < v.cols; ++j)
    for (std::int64_t i = 0; i < v.rows; ++i) {
      const double a = OperandReal(v, i, j);
      // Infinite and missing elements are left out, as either would make the tolerance useless.
      if (std::isfinite(a)) largest = std::max(largest, std::fabs(a));
    }
  // With a largest element of 4e6, pairs may differ by 4e-4. An all-zero matrix gives a tolerance
  // of 0 and still passes, because the comparison below includes equality.
  const double tolerance = 1e-10 * largest;
  for (std::int64_t j = 0; j < v.cols; ++j)
    for (std::int64_t i = j + 1; i < v.rows; ++i) {
      const double a = OperandReal(v, i, j), b = OperandReal(v, j, i);
      if (std::isnan(a) || std::isnan(b)) {
        if (!(std::isnan(a) && std::isnan(b))) return false;
      } else if (!(std::fabs(a - b) <= tolerance)) {
        return false;
      }
    }
  return true;
}

// Operand words that follow an internal opcode in the code (5, a string, and 21, a lazy block,
// are sized by their first operand).
int OperandWords(std::int32_t op) {
  // These counts must match what the opcodes consume when they run; a wrong one would make the
  // scan below read an operand as an opcode.
  switch (op) {
    case 3: case 4: case 7: case 9: case 10: case 13: case 24: case 29: return 1;
    case 6: case 8: case 11: return 2;
    default: return 0;
  }
}

// The display name of the built-in that takes the converted argument: the first built-in key
// among the next code words before the end of the expression (the later arguments come first).
const char* ConvertedArgumentUser() {
  // A local copy of the program counter, so the scan does not disturb execution. It gives up after
  // 64 opcodes.
  const std::int64_t* pc = ProgramCounter();
  for (int k = 0; pc != nullptr && k < 64; ++k) {
    const std::int32_t op = OpcodeOf(*pc);
    if (op == 0) break;
    if (op >= kBuiltinFirstKey && op <= kBuiltinLastKey) {
      if (const BuiltinFunctionRow* row = BuiltinRowOfKey(op)) return row->name;
    }
    // A string is its byte length followed by its text in whole 8-byte words: 10 bytes take 1 + 2
    // words. The shared increment below then passes the opcode itself.
    if (op == 5) pc += 1 + (pc[1] + 7) / 8;
    else if (op == 21) pc += pc[1];
    else pc += OperandWords(op);
    ++pc;
  }
  return "an argument";
}

}  // namespace

// The array on top is never changed; the slot is pointed at a converted copy, so a variable passed
// as an argument keeps its shape.
void ConvertArrayShape(int opcode) {
  static constexpr std::int64_t kShapes[] = {language::kShapeSymmetric, language::kShapeRectangular,
                                             language::kShapeVector};
  EvalSlot* s = CurrentSlot();
  auto* m = static_cast<MATRIX*>(s->address);
  // 599, 600 and 601 select entries 0, 1 and 2; another opcode would index outside the table.
  const std::int64_t shape = kShapes[opcode - 599];
  if (m == nullptr) runtime::ReportError(615, 0L, 0L);
  // An array that already has the shape stays in the slot without a copy, unless its transposed
  // flag is set.
  if (m->Shape() == shape && !m->Transposed()) return;
  OperandView view;
  MatrixOperandView(&view, m);
  if (shape == language::kShapeVector && view.rows > 1 && view.cols > 1) {
    runtime::ReportError(kWrongForm, static_cast<long>(view.rows), static_cast<long>(view.cols),
                         ConvertedArgumentUser(), "Nx1 or 1xN");
    throw 0;
  }
  if (shape == language::kShapeSymmetric && !HoldsSymmetricValue(view)) {
    // Keeping the lower triangle would hand the built-in another matrix.
    runtime::ReportError(607, ConvertedArgumentUser(), "SYMMETRIC");
    throw 0;
  }
  const std::int64_t type = ArrayTypeId(shape, m->ElementType());
  MATRIX* copy = MATRIX::CreateOfType(type);
  AssignArrayFromView(copy, view);
  s->address = copy;
  s->type = type;
}

void SubscriptRangeError() {
  const EvalSlot* s = CurrentSlot();
  // Stays empty when the slot names no object. Long names are cut to fit, as snprintf never writes
  // past the buffer.
  char text[80] = "";
  if (const auto* object = static_cast<const language::LanguageObject*>(s->missing_object)) {
    // A second subscript of 0 stands for a reference with one subscript, printed as name(7) rather
    // than name(7,0).
    if (s->second_subscript != 0)
      std::snprintf(text, sizeof text, "out-of-range %s(%ld,%ld)", object->Name(),
                    static_cast<long>(s->first_subscript), static_cast<long>(s->second_subscript));
    else
      std::snprintf(text, sizeof text, "out-of-range %s(%ld)", object->Name(),
                    static_cast<long>(s->first_subscript));
  }
  runtime::ReportError(kIndexOutOfRange, text);
  throw 0;
}

}  // namespace quob::interp
