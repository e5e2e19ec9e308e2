// WRITE drives a table writer cell by cell: each scalar a row of its own, each array a row per
// matrix row (or, in the binary format, its elements in storage order).
#include "instructions/data/write_instruction.h"

#include <cstring>
#include <memory>

#include "datafiles/base_copy.h"
#include "datafiles/format_codes.h"
#include "datafiles/writer_factory.h"
#include "instructions/data/unit_argument.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/expression/expression_typing.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/required_open.h"
#include "runtime/units/unit.h"

namespace quob::datainstr {
namespace {

// InstrWRI settles the format, opens the unit and gives it to the table writer, then passes each
// parameter to a WriteProcessor. The processor holds the current row and column and turns values
// into cell calls on that writer, so rows run on from one parameter to the next. Arrays are
// unfolded recursively until scalar elements are reached. The writer must have its unit, and a
// Fortran format its text, before the first cell, and EndBody has to follow the last one.
enum WriteOption { kUNI, kFOR, kSKI };

// These are closed ranges of format codes, so a code added inside one of them becomes writable
// without a change here.
constexpr bool WritableByWrite(int code) {
  return (code >= datafiles::kFormatPRN && code <= datafiles::kFormatTSD) ||
         (code >= datafiles::kFormatXLS && code <= datafiles::kFormatWKS) || code == datafiles::kFormatHTML ||
         (code >= datafiles::kFormatFree && code <= datafiles::kFormatFortran);
}

// Decides both for parameters and for array elements whether a value can go straight to
// WriteProcessor::Cell.
bool IsScalarType(std::int64_t type) {
  return type == language::kTypeInteger || type == language::kTypeReal || type == language::kTypeComplex ||
         type == language::kTypeLabel || type == language::kTypeString;
}

//! Writes cells at the current row and column of a table writer.
class WriteProcessor {
 public:
  // The writer is kept by reference and must outlive the processor.
  WriteProcessor(datafiles::ETableCopy& writer, bool text, bool skip) : writer_(writer), text_(text), skip_(skip) {}
  virtual ~WriteProcessor() = default;

  virtual void IntegerCell(std::int64_t value) { writer_.IntegerCell(row_, column_++, value); }
  virtual void RealCell(double value) { writer_.NumberCell(row_, column_++, value, nullptr); }
  virtual void ComplexCell(const double* pair) {
    writer_.NumberCell(row_, column_, pair[0], nullptr);
    writer_.NumberCell(row_, column_ + 1, pair[1], nullptr);
    // A complex value fills two neighbouring cells. Starting at column 3 it takes 3 and 4, and the
    // next value goes to 5.
    column_ += 2;
  }
  virtual void StringCell(const char* text) { writer_.TextCell(row_, column_++, text); }
  virtual void LabelCell(const char* label) {
    // A label is 16 characters with no terminator of its own; the extra zero byte supplies one.
    char shortened[17] = {};
    std::memcpy(shortened, label, 16);
    writer_.LabelCell(row_, column_++, shortened);
  }

  //! One value of a scalar type from its place.
  void Cell(std::int64_t type, const void* place) {
    // The default branch treats the place as text, so callers have to rule out non-scalar types
    // with IsScalarType first.
    switch (type) {
      case language::kTypeInteger: return IntegerCell(*static_cast<const std::int64_t*>(place));
      case language::kTypeReal: return RealCell(*static_cast<const double*>(place));
      case language::kTypeComplex: return ComplexCell(static_cast<const double*>(place));
      case language::kTypeLabel: return LabelCell(static_cast<const char*>(place));
      default: return StringCell(static_cast<const char*>(place));
    }
  }
  //! A scalar on a line of its own.
  void Scalar(std::int64_t type, const void* place) {
    BeginRow();
    Cell(type, place);
    writer_.EndRow(row_);
  }
  //! An array of scalars, or of arrays written one after another; other elements are not written.
  void Array(const language::MATRIX* array);

 private:
  void BeginRow() {
    // The first row is 0 and later ones count up. started_ is needed because row_ is 0 both before
    // and during the first row.
    row_ = started_ ? row_ + 1 : 0;
    started_ = true;
    column_ = 0;
    writer_.BeginRow(row_);
  }
  const void* Element(const language::MATRIX* array, std::int64_t k) const {
    // Steps in bytes by the element size, which serves scalar elements and nested arrays alike.
    // The index is not checked.
    return static_cast<const char*>(array->RawData()) + k * array->ElementSize();
  }
  void ArrayRows(const language::MATRIX* array);

  datafiles::ETableCopy& writer_;
  std::int64_t row_ = 0;
  std::int64_t column_ = 0;
  bool started_ = false;
  // False for the binary format, where arrays are written without row calls.
  bool text_;
  bool skip_;
};

void WriteProcessor::ArrayRows(const language::MATRIX* array) {
  const std::int64_t type = array->ElementType();
  const std::int64_t rows = array->Rows();
  // Binary output takes the elements in storage order and opens no rows, so column_ keeps rising
  // through the array.
  if (!text_) {
    for (std::int64_t k = 0; k < array->ElementCount(); ++k) Cell(type, Element(array, k));
    return;
  }
  // A vector is written as a column, one element to a row, so its element count sets the number of
  // rows.
  for (std::int64_t i = 0; i < (array->Shape() == language::kShapeVector ? array->ElementCount() : rows); ++i) {
    BeginRow();
    switch (array->Shape()) {
      case language::kShapeVector: Cell(type, Element(array, i)); break;
      case language::kShapeSymmetric: case language::kShapePacked:
        // Symmetric and packed arrays store the lower triangle row by row, row i starting at
        // i(i+1)/2. Row 2 starts at 3, so its element j = 1 is at 4. Row i gets i + 1 cells and
        // the mirrored half is not written.
        for (std::int64_t j = 0; j <= i; ++j) Cell(type, Element(array, i * (i + 1) / 2 + j));
        break;
      default:
        // Full matrices are stored by column. With 3 rows, the element in row 1 and column 2 is at
        // 1 + 2 * 3 = 7.
        for (std::int64_t j = 0; j < array->Cols(); ++j) Cell(type, Element(array, i + j * rows));
        break;
    }
    writer_.EndRow(row_);
  }
}

// Calls itself for arrays of arrays, so the checks below apply at each depth. The code after the
// null test uses the array and counts on ReportError not returning.
void WriteProcessor::Array(const language::MATRIX* array) {
  if (array == nullptr) runtime::ReportError(615, 0L, 0L);
  // Both conditions are needed: an array that has data storage but no elements passes and writes
  // nothing.
  if (array->RawData() == nullptr && array->ElementCount() == 0) runtime::ReportError(601, array->Name());
  const std::int64_t type = array->ElementType();
  if (IsScalarType(type)) return ArrayRows(array);
  if (!interp::IsArrayType(type)) return;
  for (std::int64_t k = 0; k < array->ElementCount(); ++k) {
    Array(static_cast<const language::MATRIX*>(Element(array, k)));
    // Where the writer makes a block break, the row number moves on by 2 to keep step. After row 4
    // it becomes 6, and the next array starts at row 7. The break also follows the last element.
    if (skip_ && writer_.BlockBreak()) row_ += 2;
  }
}

std::unique_ptr<datafiles::ETableCopy> TableWriter(int code) {
  std::unique_ptr<datafiles::EBaseCopy> writer = datafiles::CreateDataWriter(code);
  // Both pointers refer to one object, so the cast is tested while writer still owns it. Releasing
  // before the test would leave an object of another kind without an owner.
  auto* table = dynamic_cast<datafiles::ETableCopy*>(writer.get());
  if (table == nullptr) runtime::ReportError(datafiles::kErrorUnknownFormat, "");
  writer.release();
  return std::unique_ptr<datafiles::ETableCopy>(table);
}

// The value place of a scalar parameter: the text of a STRING, the record's words otherwise.
const void* ScalarPlace(const interp::ParameterRecord& r) {
  // A string's record refers to its characters through the object pointer, and a null one is
  // written as empty text. Other scalars lie in the record itself, so their place is valid as long
  // as the parameter block is.
  if (r.type == language::kTypeString) return r.Object() != nullptr ? r.Object() : "";
  return r.value;
}

}  // namespace

void InstrWRI() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  // Without parameters the handler leaves before the unit is looked up or opened, so no file is
  // created.
  if (block.Count() == 0) return;
  const char* keyword = transform::OptionText(kFOR);
  const int code = datafiles::FormatCodeFromKeyword(keyword, datafiles::kFormatFree);
  // The format is checked ahead of the open, so an unsuitable keyword does not touch an existing
  // file.
  if (!WritableByWrite(code)) runtime::ReportError(datafiles::kErrorUnknownFormat, keyword != nullptr ? keyword : "");
  std::unique_ptr<datafiles::ETableCopy> writer = TableWriter(code);
  runtime::UNIT* unit = UnitArgument(kUNI, "OUTPUT");
  const bool binary = datafiles::FormatOpensUnitBinary(code);
  const int mode = runtime::kModeWrite | runtime::kModeCreate | (binary ? runtime::kModeBinary : 0);
  runtime::OpenUnitOrFail(unit, mode, code);
  writer->unit = unit;
  // Here the keyword is the Fortran format itself, so its text is handed on to lay out the cells.
  if (code == datafiles::kFormatFortran) writer->SetFormat(keyword);
  writer->SetSize(0, 0);
  WriteProcessor processor(*writer, code != datafiles::kFormatBinary, transform::OptionSwitch(kSKI));
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    const interp::ParameterRecord& r = block.Record(k);
    if (r.type == 0) break;
    // Parameters that are neither scalars nor arrays are passed over without an error.
    if (IsScalarType(r.type)) processor.Scalar(r.type, ScalarPlace(r));
    else if (interp::IsArrayType(r.type)) processor.Array(static_cast<const language::MATRIX*>(r.Object()));
  }
  writer->EndBody();
}

}  // namespace quob::datainstr
