// Reading variables from the value cursor of a table reader.
#include "instructions/data/general_input.h"

#include <cstring>
#include <vector>

#include "datafiles/table_reader.h"
#include "interpreter/expression/expression_typing.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/type_display.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::datainstr {
namespace {

// Moves values one at a time from the reader's cursor into the variables listed by the current
// instruction. ReadParameters is the entry: it walks the parameter records and hands each to
// ReadValue, which fetches a scalar through ReadScalar or sends an array by way of ReadArray to
// ReadElements, which returns to ReadValue for its elements. A code of 0 means that a value was
// stored, and ReadParameters decides whether a missing one is an answer or an error. The layout
// mode set at construction governs element order and row changes.
constexpr int kErrorNotOneVector = 1205;
constexpr int kErrorNoValue = 1839;
constexpr int kErrorUnreadableType = 1847;
constexpr int kErrorArrayNotInFile = 1851;
constexpr int kErrorNoArray = 615;
constexpr int kErrorNoData = 601;
constexpr std::size_t kListGrowth = 100;  // the temporary list of a variable-length read grows by this
constexpr std::size_t kStringSize = 256;  // a STRING variable's text buffer

// Must stay in step with the cases of ReadScalar, which reports an error for anything else.
bool IsScalarType(std::int64_t type) {
  return type == language::kTypeInteger || type == language::kTypeReal || type == language::kTypeComplex ||
         type == language::kTypeLabel || type == language::kTypeString;
}

[[noreturn]] void UnreadableType(std::int64_t type) {
  char name[80] = {};
  language::DisplayName(type, name, sizeof name);
  runtime::ReportError(kErrorUnreadableType, "INPUT/READ", name);
  throw 0;  // not reached: the report unwinds
}

// An array that can be read into: it exists and has been dimensioned.
void RequireDimensioned(const language::MATRIX* array) {
  // The second test dereferences the array, so it relies on this report not returning.
  if (array == nullptr) runtime::ReportError(kErrorNoArray, 0L, 0L);
  if (array->ElementCount() == 0 || array->RawData() == nullptr) runtime::ReportError(kErrorNoData, array->Name());
}

void* ElementAt(language::MATRIX* array, std::int64_t k) {
  return static_cast<char*>(array->RawData()) + k * array->ElementSize();
}

}  // namespace

// The place must be large enough for the type: 8 bytes for an integer or real, 16 for a complex or
// label, 256 for a string. Labels and strings go through a local buffer, so a failed read leaves
// the variable untouched.
int GeneralInput::ReadScalar(std::int64_t type, void* place) {
  switch (type) {
    case language::kTypeInteger: return reader_.NextInteger(*static_cast<std::int64_t*>(place));
    case language::kTypeReal: return reader_.NextReal(*static_cast<double*>(place));
    case language::kTypeComplex: {
      auto* pair = static_cast<double*>(place);
      return reader_.NextPair(pair[0], pair[1]);
    }
    case language::kTypeLabel: {
      char name[17] = {};
      const int code = reader_.NextName(name);
      if (code == 0) {
        char* label = static_cast<char*>(place);
        // A label is 16 characters padded with blanks and has no terminating zero: "GDP" is stored
        // as three letters and 13 blanks.
        std::memset(label, ' ', 16);
        std::memcpy(label, name, std::strlen(name));
      }
      return code;
    }
    case language::kTypeString: {
      char text[kStringSize] = {};
      const int code = reader_.NextText(text);
      if (code == 0) std::memcpy(place, text, kStringSize);
      return code;
    }
    default: UnreadableType(type);
  }
}

int GeneralInput::ReadValue(std::int64_t type, void* place, bool single_line) {
  if (interp::IsArrayType(type)) return ReadArray(static_cast<language::MATRIX*>(place)) ? 0 : -2;
  if (!IsScalarType(type)) UnreadableType(type);
  int code = ReadScalar(type, place);
  // At the end of a line the read moves on one row and tries once more; a second -1 goes back to
  // the caller as a failure. With single_line the cursor stays put, which is how a list ends with
  // its line.
  if (code == -1) {
    if (single_line) return -1;
    reader_.NextRow();
    code = ReadScalar(type, place);
  }
  return code;
}

bool GeneralInput::ReadNamedArray(language::MATRIX* array) {
  reader_.SetSheet(array->Name());
  const std::int64_t index = reader_.FindSheet();
  if (index < 0) runtime::ReportError(kErrorArrayNotInFile, array->Name());
  reader_.SelectSheet(index);
  std::int64_t rows = 0, cols = 0;
  reader_.GetDimensions(rows, cols);
  if (!reader_.LoadGridCursor()) return false;
  // The size comes from the file, which is why this path skips RequireDimensioned. A vector gets
  // one column whatever the file's column count.
  language::MATRIX::Dimension(array, rows, array->Shape() == language::kShapeVector ? 1 : cols);
  return ReadElements(array);
}

// Elements in storage order, or by rows where the layout and the shape ask for it.
bool GeneralInput::ReadElements(language::MATRIX* array) {
  const std::int64_t type = array->ElementType();
  const std::int64_t rows = array->Rows();
  // Matrices are stored by columns but laid out by rows in these modes, hence the index i + j *
  // rows: with 3 rows, element (1, 2) goes to position 7.
  if (array->Shape() == language::kShapeRectangular && mode_ != kInputBinary) {
    for (std::int64_t i = 0; i < rows; ++i) {
      for (std::int64_t j = 0; j < array->Cols(); ++j)
        if (ReadValue(type, ElementAt(array, i + j * rows), false) != 0) return false;
      // Drops any cells left on the row. In line mode there is no such step, so a matrix row may
      // run over several lines.
      if (mode_ == kInputRows) reader_.NextRow();
    }
    return true;
  }
  // Only the lower triangle is read, packed by rows: a 3 by 3 matrix takes position 0, then 1 and
  // 2, then 3 to 5, one file row each.
  if (array->Shape() == language::kShapeSymmetric && mode_ == kInputRows) {
    std::int64_t k = 0;
    for (std::int64_t i = 0; i < rows; ++i) {
      for (std::int64_t j = 0; j <= i; ++j)
        if (ReadValue(type, ElementAt(array, k++), false) != 0) return false;
      reader_.NextRow();
    }
    return true;
  }
  for (std::int64_t k = 0; k < array->ElementCount(); ++k)
    if (ReadValue(type, ElementAt(array, k), false) != 0) return false;
  return true;
}

bool GeneralInput::ReadArray(language::MATRIX* array) {
  if (mode_ == kInputNamed) {
    if (array == nullptr) runtime::ReportError(kErrorNoArray, 0L, 0L);
    return ReadNamedArray(array);
  }
  RequireDimensioned(array);
  return ReadElements(array);
}

// One vector parameter takes all the values there are (or those of the current line).
bool GeneralInput::ReadVariableLength(bool single_line) {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  const interp::ParameterRecord& r = block.Record(1);
  if (block.Count() != 1 || language::GetTypeTable().Category(r.type) != language::kCatVector)
    runtime::ReportError(kErrorNotOneVector);
  auto* vector = static_cast<language::MATRIX*>(r.Object());
  const std::int64_t type = vector->ElementType();
  // Elements are collected as raw bytes below, which suits plain values only, so other element
  // types are refused first.
  if (!IsScalarType(type)) UnreadableType(type);
  const std::size_t size = static_cast<std::size_t>(vector->ElementSize());
  std::vector<unsigned char> list;
  std::vector<unsigned char> value(size);
  std::size_t count = 0;
  for (;;) {
    std::memset(value.data(), 0, size);
    if (ReadValue(type, value.data(), single_line) != 0) break;
    // Room is added 100 elements at a time: the first value makes space for 100 and the 101st for
    // 200.
    if (list.size() < (count + 1) * size) list.resize(list.size() + kListGrowth * size);
    std::memcpy(list.data() + count * size, value.data(), size);
    ++count;
    // A vector of strings receives a single element.
    if (type == language::kTypeString) break;
  }
  // Dimensioned only now, when the count is known. Reading no values gives length 0 and still
  // counts as success.
  language::MATRIX::Dimension(vector, static_cast<std::int64_t>(count), 1);
  if (count > 0) std::memcpy(vector->RawData(), list.data(), count * size);
  return true;
}

bool GeneralInput::ReadParameters(bool may_fail, int variable_length) {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  if (block.Count() == 0) return true;
  reader_.Reload();
  if (variable_length != kFixedCount) {
    const bool ok = ReadVariableLength(variable_length == kCurrentLineOnly);
    reader_.NextRow();
    return ok;
  }
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    const interp::ParameterRecord& r = block.Record(k);
    // A record without a type is passed over and uses up no value.
    if (r.type == 0) continue;
    if (ReadValue(r.type, r.Object(), false) != 0) {
      // Parameters read before the missing one keep their new values.
      if (may_fail) return false;
      runtime::ReportError(kErrorNoValue, static_cast<int>(k));
    }
  }
  reader_.NextRow();
  return true;
}

}  // namespace quob::datainstr
