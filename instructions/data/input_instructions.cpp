// INPUT, READ and ENTER: values into existing variables from a unit or from a card.
#include "instructions/data/input_instructions.h"

#include <cstring>
#include <memory>
#include <vector>

#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "instructions/data/general_input.h"
#include "instructions/data/statement_lines_device.h"
#include "instructions/data/unit_argument.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/block_compiler.h"
#include "interpreter/expression/expression_typing.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/required_open.h"
#include "runtime/text/text_source.h"
#include "runtime/units/unit.h"

namespace quob::datainstr {
namespace {

// Fills existing variables from a unit or from a supplementary card. The two unit instructions
// share one path: clear the status variable, open the unit, create a table reader for the format,
// and let GeneralInput read the parameters, setting the status to 1 only if that succeeds. The
// card instruction bypasses the readers and picks one of three routes, for a variable-length
// vector, a single array or a list of scalars, all of which store through StoreCardValue.
enum InputOption { kInpUNI, kInpVAR, kInpSTA, kInpSIN };
// The enumerators are passed as option numbers, so their order matters: inserting one shifts those
// after it.
enum ReadOption { kReaUNI, kReaVAR, kReaFOR, kReaSTA, kReaSIN, kReaSHE, kReaTOP, kReaLEF, kReaBOT, kReaRIG };
enum EnterOption { kEntVAR, kEntENT, kEntSEQ };

constexpr int kErrorNotOneVector = 1205;
constexpr int kErrorArrayAmongOthers = 1206;
constexpr std::size_t kStringSize = 256;  // a STRING variable's text buffer

// Relies on the format codes within each of the two ranges being consecutive.
constexpr bool ReadableByRead(int code) {
  return (code >= datafiles::kFormatPRN && code <= datafiles::kFormatWKS) ||
         (code >= datafiles::kFormatFree && code <= datafiles::kFormatMatlab);
}

// Clears the variable at once, so any later early return leaves 0 in it. The result is null when
// the option gives no variable, and callers use that to choose between answering and raising an
// error.
std::int64_t* StatusVariable(int option) {
  auto* status = static_cast<std::int64_t*>(transform::OptionObject(option));
  if (status != nullptr) *status = 0;
  return status;
}

// With a status variable a file that does not open leaves it 0 and the program goes on;
// without one the failure is error 1803.
bool OpenForReading(runtime::UNIT* unit, int mode, int code, bool has_status) {
  if (has_status) return unit->Open(mode, code) > 0 && unit->device->State() > 0;
  runtime::OpenUnitOrFail(unit, mode, code);
  return true;
}

// The caller owns the reader. Ownership is released from the base pointer only after the cast has
// been checked, so a reader of another kind is still freed when the report unwinds.
std::unique_ptr<datafiles::ETableRead> TableReader(int code) {
  std::unique_ptr<datafiles::EBaseRead> reader(datafiles::CreateDataReader(code));
  auto* table = dynamic_cast<datafiles::ETableRead*>(reader.get());
  if (table == nullptr) {
    datafiles::ReportFormatNotSupported(code);
    runtime::ReportError(datafiles::kErrorUnknownFormat, "");
  }
  reader.release();
  return std::unique_ptr<datafiles::ETableRead>(table);
}

// A 0-based cell window limit from a 1-based option; the default when not given.
std::int64_t WindowLimit(int option, std::int64_t when_absent) {
  // A first row given as 3 becomes 2.
  return transform::OptionGiven(option) ? transform::OptionInteger(option) - 1 : when_absent;
}

// Formats not named here are read as text lines, where values may flow from one line to the next.
int ReadLayout(int code) {
  switch (code) {
    case datafiles::kFormatFortran: case datafiles::kFormatXLS: case datafiles::kFormatXLSX:
    case datafiles::kFormatWKS: return kInputRows;
    case datafiles::kFormatMatlab: return kInputNamed;
    case datafiles::kFormatBinary: return kInputBinary;
    default: return kInputLines;
  }
}

const interp::ParameterRecord& Parameter(std::int64_t k) { return interp::CurrentParameters().Record(k); }

// Stores one card item into a variable of the type.
void StoreCardValue(std::int64_t type, void* place, const void* value) {
  switch (type) {
    case language::kTypeComplex: std::memcpy(place, value, 16); return;
    case language::kTypeLabel: {
      char* label = static_cast<char*>(place);
      std::memcpy(label, value, 16);
      return;
    }
    case language::kTypeString: {
      const char* text = static_cast<const char*>(value);
      char* out = static_cast<char*>(place);
      std::size_t n = text != nullptr ? std::strlen(text) : 0;
      // Longer text is cut to 255 characters to leave room for the zero; a null text stores an
      // empty string.
      if (n >= kStringSize) n = kStringSize - 1;
      if (n > 0) std::memcpy(out, text, n);
      out[n] = '\0';
      return;
    }
    default: std::memcpy(place, value, 8); return;
  }
}

// The items of a card read as one list: the item's words, or the text a word points to.
const void* CardItemValue(const interp::CardValues& card, std::int64_t k, std::int64_t type) {
  // Items lie one after another, item_words words each: with two words per item, item 3 starts at
  // word 6.
  const std::int64_t* words = card.words.data() + k * card.item_words;
  if (type == language::kTypeString) return reinterpret_cast<const void*>(words[0]);
  return words;
}

// There is no bounds check here: the array must already hold at least card.count elements. Callers
// either dimension it to that count or ask the card for exactly as many items as it has.
void FillFromCard(language::MATRIX* array, const interp::CardValues& card) {
  const std::int64_t type = array->ElementType();
  char* data = static_cast<char*>(array->RawData());
  for (std::int64_t k = 0; k < card.count; ++k)
    StoreCardValue(type, data + k * array->ElementSize(), CardItemValue(card, k, type));
}

void EnterVariableLength() {
  const interp::ParameterRecord& r = Parameter(1);
  if (interp::CurrentParameters().Count() != 1 ||
      language::GetTypeTable().Category(r.type) != language::kCatVector)
    runtime::ReportError(kErrorNotOneVector);
  auto* vector = static_cast<language::MATRIX*>(r.Object());
  // The card is read before the vector is dimensioned, because the number of items on it becomes
  // the length.
  const interp::CardValues card = interp::ReadSupplementaryCard(vector->ElementType(), 0, true);
  language::MATRIX::Dimension(vector, card.count, 1);
  FillFromCard(vector, card);
  if (auto* count = static_cast<std::int64_t*>(transform::OptionObject(kEntENT))) *count = card.count;
}

void EnterArray(language::MATRIX* array) {
  if (array == nullptr) runtime::ReportError(615, 0L, 0L);
  if (array->ElementCount() == 0 || array->RawData() == nullptr) runtime::ReportError(601, array->Name());
  // Here the array's existing size sets how many items are requested, so it must be dimensioned
  // beforehand.
  const interp::CardValues card = interp::ReadSupplementaryCard(array->ElementType(), array->ElementCount(), false);
  FillFromCard(array, card);
}

void EnterScalars() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<std::int64_t> types;
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    // Arrays are refused while the types are collected, before the card is read, so no variable
    // has changed when the error is raised.
    if (interp::IsArrayType(block.Record(k).type)) runtime::ReportError(kErrorArrayAmongOthers);
    types.push_back(block.Record(k).type);
  }
  const std::int64_t seq = transform::OptionInteger(kEntSEQ);
  // The sequence number counts from 1 and the card index from 0: 3 selects index 2, and zero or
  // less selects index 0.
  const std::vector<interp::CardItem> items = interp::NextSupplementaryCard(seq > 0 ? seq - 1 : 0, types);
  // Stops at the shorter list, and an item without a type or value leaves its variable as it was.
  // Items count from 0 but parameter records from 1, hence i + 1.
  for (std::size_t i = 0; i < items.size() && i < types.size(); ++i)
    if (items[i].type != 0 && items[i].value != nullptr)
      StoreCardValue(types[i], Parameter(static_cast<std::int64_t>(i + 1)).Object(), items[i].value);
}

// INPUT run from compiled code without a unit reads the lines compiled after it.
bool InputFromCompiledLines() {
  return interp::GetInterpreterState().mode == interp::kModeRunning && !transform::OptionGiven(kInpUNI);
}

}  // namespace

void InstrINP() {
  std::int64_t* status = StatusVariable(kInpSTA);
  // Declared before the reader so that it is destroyed after it; the reader works on this unit
  // through a plain pointer.
  std::unique_ptr<runtime::UNIT> lines_unit;
  runtime::UNIT* unit = nullptr;
  if (InputFromCompiledLines()) {
    lines_unit = std::make_unique<runtime::UNIT>("INPUT");
    lines_unit->SetDevice(new StatementLinesDevice(interp::StatementSource()));
    unit = lines_unit.get();
  } else {
    unit = UnitArgument(kInpUNI, "INPUT");
  }
  if (!OpenForReading(unit, 0, datafiles::kFormatFree, status != nullptr)) return;
  std::unique_ptr<datafiles::ETableRead> reader = TableReader(datafiles::kFormatFree);
  reader->SetUnit(unit);
  GeneralInput input(*reader, kInputLines);
  // The variable-length switch means the current line here, whereas READ takes every value unless
  // its single-line switch is on too.
  const int length = transform::OptionSwitch(kInpVAR) ? kCurrentLineOnly : kFixedCount;
  // A status variable also turns on may_fail, so a missing value leaves 0 instead of raising error
  // 1839.
  if (input.ReadParameters(status != nullptr, length) && status != nullptr) *status = 1;
}

void InstrREA() {
  const char* keyword = transform::OptionText(kReaFOR);
  const int code = datafiles::FormatCodeFromKeyword(keyword, datafiles::kFormatFree);
  // The format is checked before the unit is opened, so an unsuitable one touches no file.
  if (!ReadableByRead(code)) runtime::ReportError(datafiles::kErrorUnknownFormat, keyword != nullptr ? keyword : "");
  std::int64_t* status = StatusVariable(kReaSTA);
  runtime::UNIT* unit = UnitArgument(kReaUNI, "DATA");
  const int mode = datafiles::FormatOpensUnitBinary(code) ? runtime::kModeBinary : 0;
  if (!OpenForReading(unit, mode, code, status != nullptr)) return;
  std::unique_ptr<datafiles::ETableRead> reader = TableReader(code);
  reader->SetUnit(unit);
  // Sheet, window and query must be set before ReadParameters, which begins by reloading the
  // reader.
  if (const char* sheet = transform::OptionText(kReaSHE)) reader->SetSheet(sheet);
  reader->options.first_row = WindowLimit(kReaTOP, 0);
  reader->options.first_column = WindowLimit(kReaLEF, 0);
  reader->options.last_row = WindowLimit(kReaBOT, datafiles::kEndOfGrid);
  reader->options.last_column = WindowLimit(kReaRIG, datafiles::kEndOfGrid);
  // For this format the keyword text itself is handed to the reader.
  if (code == datafiles::kFormatFortran) reader->SetQuery(keyword);
  GeneralInput input(*reader, ReadLayout(code));
  int length = kFixedCount;
  // The single-line switch has no effect without the variable-length one.
  if (transform::OptionSwitch(kReaVAR)) length = transform::OptionSwitch(kReaSIN) ? kCurrentLineOnly : kAllValues;
  if (input.ReadParameters(status != nullptr, length) && status != nullptr) *status = 1;
}

void InstrENT() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  // With nothing to fill, the card is not read.
  if (block.Count() == 0 || block.Record(1).type == 0) return;
  if (transform::OptionSwitch(kEntVAR)) return EnterVariableLength();
  // The first parameter's type picks the route. An array later in a list of scalars is caught by
  // EnterScalars, and anything after a leading array by the count test below.
  if (!interp::IsArrayType(block.Record(1).type)) return EnterScalars();
  if (block.Count() > 1) runtime::ReportError(kErrorArrayAmongOthers);
  EnterArray(static_cast<language::MATRIX*>(block.Record(1).Object()));
}

}  // namespace quob::datainstr
