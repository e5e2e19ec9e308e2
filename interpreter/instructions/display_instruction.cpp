// DISPLAY: reading its items, the line builder, and the items compiled into blocks.
#include "interpreter/instructions/display_instruction.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/blocks/compiled_runner.h"
#include "interpreter/instructions/display_objects.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation_listing.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/text/name16.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/standard_units.h"
#include "runtime/text/text_source.h"
#include "runtime/units/required_open.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::interp {
namespace {

constexpr int kBadPicture = 1204;
constexpr int kNullArray = 615;
constexpr int kArrayWithoutData = 601;
constexpr int kUnreadableExpression = 620;
constexpr int kNotAvailable = 308;
constexpr int kDisplayNumber = 30;
constexpr int kItemContext = 0;  // an item ends at a blank

// Options of DISPLAY, in the order of its option list.
enum DisplayOption { kOptSto = 0, kOptUni = 1, kOptHol = 2, kOptDel = 3, kOptWid = 4 };

// Record codes of the items compiled into a block (a code below 2 starts a position).
enum DisplayRecord : std::int64_t { kRecPicture = 2, kRecPictureExpression = 3, kRecValue = 4, kRecItemsEnd = 5 };

// Marks the items that DISPLAY compiled itself, after its instruction record.
constexpr std::int64_t kCompiledItemsMark = 0x444953504C415931;

// The DEL option counts from 1, so choice 3 is the comma.
constexpr char kDelimiters[] = {' ', '\t', ',', ';'};

// One line shared by the whole instruction. It outlives the statement, which is how a held line is
// continued by the next DISPLAY.
DisplayLineBuilder line;

// ---------------------------------------------------------------- number pictures

bool EndsPicture(int c) {
  // A negative character, the end of the input, also ends a picture.
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ';' || c < 0;
}

std::string ReadPictureText(runtime::TextSource& source) {
  std::string text;
  for (int c = source.GetChar();; c = source.GetChar()) {
    if (EndsPicture(c)) {
      // The end mark goes back to the source, where it may also end the statement.
      source.UngetChar(c);
      return text;
    }
    text.push_back(static_cast<char>(c));
  }
}

// ---------------------------------------------------------------- formatting values

void PlaceText(const char* text) { DisplayPlace(text, static_cast<int>(std::strlen(text))); }

// Trailing blanks go first, so a text of blanks is already empty when leading ones are counted.
void TrimBlanks(char* text, bool leading) {
  std::size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
  if (!leading) return;
  std::size_t first = 0;
  while (text[first] == ' ') ++first;
  // The ranges overlap, hence memmove; the extra byte carries the terminator along.
  std::memmove(text, text + first, n - first + 1);
}

void ShowInteger(std::int64_t v) {
  char text[64];
  // "%Ld" takes the whole 64-bit value ("%ld" is the 32-bit form).
  if (line.width >= 1) runtime::FormatString(text, sizeof text, "%*Ld", line.width, static_cast<long long>(v));
  else runtime::FormatString(text, sizeof text, "%Ld", static_cast<long long>(v));
  PlaceText(text);
}

// The width selects the form: 0 is the free form, negative means fixed decimals without padding,
// positive means a padded field. With precision 2, 3.14159 shows as "3.14" at width -1 and as "
// 3.14" at width 6.
void ShowReal(double v) {
  // Fixed notation can be long: 1e308 has 309 digits before the point.
  char text[400];
  if (line.width == 0) {
    runtime::FormatString(text, sizeof text, "%13.5lg", v);
    // Leading blanks are kept, so free-form numbers still line up in columns.
    TrimBlanks(text, false);
  } else if (line.width < 0) {
    runtime::FormatString(text, sizeof text, "%.*lf", line.precision, v);
  } else {
    runtime::FormatString(text, sizeof text, "%*.*lf", line.width, line.precision, v);
  }
  PlaceText(text);
}

// Reads two consecutive doubles and follows the same three width cases as a real.
void ShowComplex(const double* v) {
  char text[800];
  if (line.width == 0) {
    runtime::FormatString(text, sizeof text, "%11.5Zg", v);
    // Unlike a real, a free-form complex number loses its leading blanks too.
    TrimBlanks(text, true);
  } else if (line.width < 0) {
    runtime::FormatString(text, sizeof text, "%.*Zf", line.precision, v);
  } else {
    runtime::FormatString(text, sizeof text, "%*.*Zf", line.width, line.precision, v);
  }
  PlaceText(text);
}

void ShowLabel(const char* label) {
  char text[runtime::kNameBufferSize];
  runtime::CopyName16Trim(text, label);
  PlaceText(text);
}

// Puts the message into the line as ordinary text instead of raising an error, so the remaining
// items are still shown.
void ShowCannot(std::int64_t type) {
  char name[200] = "";
  language::GetTypeTable().DisplayName(type, name, sizeof name);
  char text[300];
  runtime::FormatString(text, sizeof text, "DISPLAY cannot show %s", name);
  PlaceText(text);
}

// An equation shows its listing on lines of its own.
void ShowEquation(const language::EQUATION* equation) {
  if (equation == nullptr) return;
  // Text already in the line has to be printed before the listing, or it would come out after it.
  DisplayFlush(true);
  language::PrintEquationListing(*equation);
  // Starts a fresh line for later items while the picture stays in force.
  DisplayReset(false);
}

// ---------------------------------------------------------------- arrays

// The value of one element as an evaluator would hold it.
const void* ElementValue(const language::MATRIX& m, const void* place, std::int64_t words[2]) {
  // Objects and strings lie in the array itself, so their value is the address of the element.
  // Other elements are copied into words, at most 16 bytes, the size of a complex number.
  if (language::GetTypeTable().IsObjectType(m.ElementType())) {
    words[0] = reinterpret_cast<std::int64_t>(place);
    return words;
  }
  if (m.ElementType() == language::kTypeString) {
    words[0] = reinterpret_cast<std::int64_t>(place);
    return words;
  }
  std::memcpy(words, place, static_cast<std::size_t>(std::min<std::int64_t>(m.ElementSize(), 16)));
  return words;
}

void ShowElement(const language::MATRIX& m, const void* place) {
  // Zeroed so that an element shorter than 16 bytes leaves no undefined words behind.
  std::int64_t words[2] = {0, 0};
  DisplayValue(m.ElementType(), ElementValue(m, place, words));
}

const char* LinearElement(const language::MATRIX& m, std::int64_t k) {
  return static_cast<const char*>(m.RawData()) + k * m.ElementSize();
}

// One output line per row: the pending text first, then the row's elements.
void ShowRows(const language::MATRIX& m) {
  // These shapes show the lower triangle: row 3 has three elements.
  const bool symmetric = m.Shape() == language::kShapeSymmetric || m.Shape() == language::kShapePacked;
  // The address functions take a non-const pointer; the elements are only read.
  auto* array = const_cast<language::MATRIX*>(&m);
  for (std::int64_t i = 1; i <= m.Rows(); ++i) {
    // For the first row this prints text that stood before the array. For later rows it prints
    // nothing, because the flush after the previous row has marked the line as written.
    DisplayFlush(true);
    DisplayReset(false);
    const std::int64_t last = symmetric ? i : m.Cols();
    for (std::int64_t j = 1; j <= last; ++j)
      ShowElement(m, symmetric ? language::MATRIX::SymmetricElementAddress(array, i, j)
                               : language::MATRIX::RectElementAddress(array, i, j));
    DisplayFlush(true);
  }
}

void ShowArray(const language::MATRIX* m) {
  if (m == nullptr) runtime::ReportError(kNullArray, 0L, 0L);
  const std::int64_t count = language::ElementCountOf(m->Rows(), m->Cols(), m->Shape());
  // Missing data is an error only when the shape calls for elements.
  if (count > 0 && m->RawData() == nullptr) runtime::ReportError(kArrayWithoutData, m->Name());
  // A vector's elements continue the current line; other shapes go through ShowRows and get lines
  // of their own.
  if (m->Shape() == language::kShapeVector) {
    for (std::int64_t k = 0; k < count; ++k) ShowElement(*m, LinearElement(*m, k));
    return;
  }
  ShowRows(*m);
  DisplayReset(false);
}

// ---------------------------------------------------------------- items

bool CompileItem(runtime::TextSource& source, std::int64_t type) {
  // The code lands in the shared buffer, so it must be evaluated or copied into the block before
  // the next item is compiled.
  if (!GlobalExpressionCompiler().Compile(type, kItemContext, &source))
    runtime::ReportParseError(kUnreadableExpression);
  return true;
}

// Evaluates expression code; the result's type id (the value is in the result slot).
std::int64_t Evaluate(std::int64_t* code) {
  std::int64_t type = 0;
  EvalExpr(&type, code);
  return type;
}

// The picture stays in force for the following items until another one or a full reset replaces
// it.
void ApplyPictureText(const char* text) { ParseDisplayPicture(text, &line.width, &line.precision); }

void ApplyPictureResult(std::int64_t type) {
  const EvalSlot* slot = ResultSlot();
  // A result that is not a string, or a null one, acts as an empty picture, which gives width 0
  // and precision 0, the free form.
  const char* text = type == language::kTypeString && slot->address != nullptr
                         ? static_cast<const char*>(slot->address) : "";
  ApplyPictureText(text);
}

void ApplyPosition(bool sticky, bool relative, int alignment, std::int64_t type) {
  const EvalSlot* slot = ResultSlot();
  // The flag is only switched on here; a full reset switches it off.
  if (sticky) line.sticky = true;
  line.alignment = alignment;
  // A sticky position is always relative. "@@10" therefore steps by 10 from the last position and
  // puts values at columns 11, 21 and 31.
  line.relative = relative || line.sticky;
  // A real position is truncated toward zero.
  line.target = type == language::kTypeReal ? static_cast<std::int64_t>(slot->real) : slot->integer;
}

// Shows an evaluated result; several values left by the evaluator are shown one by one.
void ApplyValueResult(std::int64_t type) {
  // An element list has no single value in the result slot, so its elements are taken one at a
  // time until none is left.
  if (type != kTypeElementList) {
    DisplayValue(type, ResultSlot()->words);
    return;
  }
  EvalSlot element{};
  while (TakeArrayElement(&element)) DisplayValue(element.type, element.words);
}

// The codes are those DisplayPlace switches on; 0 means no mark was written, and the character is
// then left unread.
int AlignmentOf(int c) {
  switch (c) {
    case '<': return 1;
    case '>': return 2;
    case '^': return 3;
    case '.': return 4;
    default: return 0;
  }
}

// What one written item is: its code, and for a position its flags.
struct ItemHead {
  // An item without marks is a value. Code 0 stands for a position, and the flags below matter for
  // that case alone.
  std::int64_t code = kRecValue;
  bool sticky = false;
  bool relative = false;
  int alignment = 0;
};

// Reads the marks in front of an item (picture, "&", at signs and alignment); the
// expression, when the item has one, is left for the caller to compile.
ItemHead ReadItemHead(runtime::TextSource& source, std::string* picture) {
  ItemHead head;
  const int c = source.PeekNonBlank();
  // A literal picture is complete in itself, so no expression follows it.
  if (c == '#' || c == '*') {
    head.code = kRecPicture;
    *picture = ReadPictureText(source);
    return head;
  }
  if (c == '&') {
    source.GetChar();
    head.code = kRecPictureExpression;
    return head;
  }
  if (c != '@') return head;
  source.GetChar();
  head.code = 0;
  // The second at sign must follow the first directly; a blank between them is not skipped.
  if (source.PeekChar() == '@') {
    source.GetChar();
    head.sticky = true;
  }
  head.alignment = AlignmentOf(source.PeekChar());
  if (head.alignment != 0) source.GetChar();
  // The sign is peeked at, not consumed: it makes the position relative and is then compiled as
  // part of the expression, so "@-3" evaluates to -3.
  const int sign = source.PeekNonBlank();
  head.relative = sign == '+' || sign == '-';
  return head;
}

std::int64_t ExpectedTypeOf(const ItemHead& head) {
  if (head.code == kRecPictureExpression) return language::kTypeString;
  if (head.code == kRecValue) return language::kTypeAny;
  return language::kTypeInteger;
}

void RunItemNow(runtime::TextSource& source) {
  std::string picture;
  const ItemHead head = ReadItemHead(source, &picture);
  if (head.code == kRecPicture) {
    ApplyPictureText(picture.c_str());
    return;
  }
  CompileItem(source, ExpectedTypeOf(head));
  // Evaluated straight away, before another item can reuse the shared buffer.
  const std::int64_t type = Evaluate(SharedCodeBuffer().Data());
  if (head.code == kRecPictureExpression) ApplyPictureResult(type);
  else if (head.code == kRecValue) ApplyValueResult(type);
  else ApplyPosition(head.sticky, head.relative, head.alignment, type);
}

void CompileItemInto(CompilerStatus& block, runtime::TextSource& source) {
  std::string picture;
  const ItemHead head = ReadItemHead(source, &picture);
  if (head.code == kRecPicture) {
    int width = 0, precision = 0;
    // A literal picture is parsed while the block is compiled, so a bad one is reported then and
    // the runner just loads two numbers.
    ParseDisplayPicture(picture.c_str(), &width, &precision);
    block.Emit(kRecPicture);
    block.Emit(width);
    block.Emit(precision);
    return;
  }
  CompileItem(source, ExpectedTypeOf(head));
  if (head.code == 0) {
    // The sticky flag doubles as the record code, 0 or 1, followed by the relative flag and the
    // alignment. "@@+5" emits 1, 1, 0 and then its expression. DisplayRunCompiled reads the words
    // in this order.
    block.Emit(head.sticky ? 1 : 0);
    block.Emit(head.relative ? 1 : 0);
    block.Emit(head.alignment);
  } else {
    block.Emit(head.code);
  }
  block.EmitExpression();
}

// ---------------------------------------------------------------- the instruction

const OptionRecord& Option(int k) { return CurrentOptions()[k]; }

void UnitNameOf(char* name) {
  // Written in the statement or set by DEFAULT.
  if (const void* unit = OptionObject(kOptUni)) {
    runtime::CopyName16Trim(name, static_cast<const char*>(unit));
    return;
  }
  // Used when neither the statement nor a default names a unit.
  std::strcpy(name, "OUTPUT");
}

void OpenDisplayUnit() {
  char name[runtime::kNameBufferSize];
  UnitNameOf(name);
  runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), name, runtime::kFindOrCreate);
  // The alias is resolved first, so the mode test and the opening below apply to the unit that is
  // really written.
  unit = runtime::ResolveUnitAlias(unit);
  if (Option(kOptUni).given && Option(kOptUni).value != 0 && unit != nullptr && !(unit->mode & runtime::kModeFixed)) {
    // A file unit of the program's choosing is written from its start (created or emptied
    // when first opened); one that cannot be opened is an error, not lost output. Fixed
    // units (the screen, windows) are written as they are.
    runtime::OpenUnitOrFail(unit, runtime::kModeWrite | runtime::kModeCreate, runtime::kTextFileType);
    line.unit = unit;
    return;
  }
  // A unit that cannot be opened leaves the pointer null; the line is still built, but
  // DisplayFlush prints nothing.
  line.unit = unit != nullptr && unit->Open(runtime::kModeWrite, runtime::kTextFileType) > 0 ? unit : nullptr;
}

// Ends the instruction: holds the line, stores it, or prints it.
void DisplayEnd() {
  line.buffer[line.length] = '\0';
  // HOLD returns before the reset, so text, length, picture and position survive for the next
  // DISPLAY.
  if (Option(kOptHol).value != 0) return;
  const OptionRecord& sto = Option(kOptSto);
  if (sto.given && sto.value != 0) {
    // The STO option's value is the address of the string that receives the line.
    char* target = reinterpret_cast<char*>(sto.value);
    // Text starts at index 1 of the buffer, so the copy skips index 0 and takes at most 255
    // characters.
    runtime::CopyStringN(target, line.buffer + 1, kDisplayLineSize - 1);
  } else {
    DisplayFlush(false);
  }
  // A full reset, so the picture and the sticky position do not carry over to the next DISPLAY.
  DisplayReset(true);
}

// The options' text "(...)" right after the instruction word, read unevaluated; after a
// blank a parenthesis begins the first item.
std::string ReadOptionText(runtime::TextSource& source) {
  std::string text;
  if (source.PeekChar() != '(') return text;
  int depth = 0;
  // Holds the quote character while inside quoted text, where parentheses are not counted: in
  // (UNIT='a)b') the first ")" does not end the options.
  int quote = 0;
  for (;;) {
    const int c = source.GetChar();
    if (c < 0 || c == '\n' || c == '\r') {
      // A line that ends before the closing parenthesis returns what was read so far.
      source.UngetChar(c);
      return text;
    }
    text.push_back(static_cast<char>(c));
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return text;
    }
  }
}

// Inside a block being compiled: an instruction record holding only the options' text (the
// runner evaluates them each time), the mark, then one record per item and the end code.
void CompileDisplay(runtime::TextSource& source) {
  CompilerStatus* block = CurrentCompiler();
  if (block == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  const std::string options = ReadOptionText(source);
  // Dividing and adding 1 leaves room for at least one zero byte as terminator: 5 characters take
  // 1 word, 8 take 2 and an empty text takes 1.
  const std::int64_t words = static_cast<std::int64_t>(options.size()) / 8 + 1;
  block->Emit(kDisplayNumber);
  block->Emit(words);
  // Kept as an index, because the resize on the next line can move the vector's storage.
  const std::int64_t at = block->Size();
  block->code.resize(static_cast<std::size_t>(at + words), 0);
  std::memcpy(block->code.data() + at, options.data(), options.size());
  block->Emit(kCompiledItemsMark);
  while (!AtStatementEnd(source)) CompileItemInto(*block, source);
  block->Emit(kRecItemsEnd);
}

}  // namespace

DisplayLineBuilder& GetDisplayLine() { return line; }

void DisplayReset(bool full) {
  // Items may be placed at any column, so the gaps between them must already be blanks.
  std::memset(line.buffer, ' ', sizeof line.buffer);
  line.column = 1;
  // Length is the index just past the text; 1 means an empty line.
  line.length = 1;
  line.written = false;
  // With a sticky position the target survives the reset, so items keep their spacing after a line
  // wrap. Otherwise offset 0 from column 1 puts the next item at the start of the line.
  if (!line.sticky) {
    line.target = 0;
    line.relative = true;
  }
  if (!full) return;
  line.width = 0;
  line.precision = 0;
  // Cleared after the test above, so a full reset on a sticky line still leaves the old target.
  // DisplayBegin's own reset of the empty line then clears it.
  line.sticky = false;
  line.alignment = 0;
}

void DisplayBegin() {
  // A held line continues: the terminator written by DisplayEnd becomes a blank again, or the text
  // would stop there.
  if (line.length > 1) line.buffer[line.length] = ' ';
  else DisplayReset(true);
  OpenDisplayUnit();
  const std::int64_t width = Option(kOptWid).value;
  // A width outside 1 to 255 means the full 255 columns.
  line.max_width = width >= 1 && width <= 255 ? static_cast<int>(width) : 255;
  const std::int64_t choice = Option(kOptDel).value;
  // Choices outside 1 to 4 fall back to a blank.
  line.delimiter = choice >= 1 && choice <= 4 ? kDelimiters[choice - 1] : ' ';
}

// A line is printed at most once: after a flush it counts as written, and text placed later is not
// printed until DisplayReset clears the flag. With only_if_text an empty line is suppressed;
// without it a blank line comes out.
void DisplayFlush(bool only_if_text) {
  line.buffer[line.length] = '\0';
  if (!line.written && line.unit != nullptr && (!only_if_text || line.length > 1))
    runtime::FormatToUnit(line.unit, "%s\n", line.buffer + 1);
  line.written = true;
}

void DisplayPlace(const char* text, int length) {
  length = std::clamp(length, 0, kDisplayLineSize - 1);
  // After text in columns 1 to 5, column is 6. The usual offset 1 gives 7 and leaves column 6 for
  // the delimiter, while an offset of -3 gives -3 + 6 + 1 = 4.
  std::int64_t b = line.target;
  if (line.relative) b = b + line.column + (b < 0 ? 1 : 0);
  else if (b < 0) b = 0;
  // Stored before the alignment is applied, so sticky steps are measured from the requested
  // column, not from where the text happens to begin.
  line.column = static_cast<int>(std::clamp<std::int64_t>(b, -kDisplayLineSize, kDisplayLineSize));
  b = line.column;
  // For "3.14" at column 10: code 2 starts at 6 and ends at 9, code 3 starts at 8, code 4 starts
  // at 9 with the point in column 10, code 1 starts at 9.
  switch (line.alignment) {
    case 2: b -= length; break;
    case 3: b -= (length + 1) / 2; break;
    case 4: {
      const char* point = static_cast<const char*>(std::memchr(text, '.', static_cast<std::size_t>(length)));
      // Text without a point is placed as if the point followed its last character, so whole
      // numbers line up with decimals.
      b -= point != nullptr ? point - text : length;
      break;
    }
    case 1: b -= 1; break;
    default: break;
  }
  int start = b <= 0 ? 1 : static_cast<int>(b);
  // With a maximum of 80, ten characters fit at column 69 but move to a new line at 70. An item
  // already at the left edge is not moved, since a new line would give it no more room.
  if (length + start >= line.max_width && b > 1) {
    DisplayFlush(false);
    // A partial reset: the picture and a sticky position stay in force on the new line.
    DisplayReset(false);
    start = 1;
  }
  // Text that would run past the buffer is cut at its end.
  // Columns 1 to 255 hold text; the terminator follows.
  if (start > kDisplayLineSize - 1) start = kDisplayLineSize - 1;
  if (length + start > kDisplayLineSize) length = kDisplayLineSize - start;
  std::memcpy(line.buffer + start, text, static_cast<std::size_t>(length));
  line.length = length + start;
  // The delimiter stands just past the text. A flush puts the terminator over it, so it does not
  // show at the end of a line.
  line.buffer[line.length] = line.delimiter;
  // Leaves column, target and alignment as they are, so the next item repeats the same step.
  if (line.sticky) return;
  line.column = line.length;
  line.relative = true;
  line.alignment = 0;
  // One column on from the end of this item, which leaves the delimiter visible between the two.
  line.target = 1;
}

void DisplayValue(std::int64_t type, const void* value) {
  const language::TypeTable& types = language::GetTypeTable();
  // Done first, because the category test and the switch below compare the underlying type.
  type = types.Unwrap(type);
  // Scalars lie in the words themselves; arrays, strings, equations and other objects are reached
  // through the address in the first word.
  const auto* words = static_cast<const std::int64_t*>(value);
  const std::int64_t category = types.Category(type);
  // Relies on the array categories having consecutive numbers from kCatVector to kCatPacked.
  if (category >= language::kCatVector && category <= language::kCatPacked) {
    ShowArray(reinterpret_cast<const language::MATRIX*>(words[0]));
    return;
  }
  switch (type) {
    case language::kTypeVoid: PlaceText("##undefined##"); return;
    case language::kTypeInteger: ShowInteger(words[0]); return;
    case language::kTypeReal: {
      double v;
      // Copies the bits, because the word is typed as an integer and must not be converted.
      std::memcpy(&v, words, sizeof v);
      ShowReal(v);
      return;
    }
    case language::kTypeComplex: ShowComplex(reinterpret_cast<const double*>(words)); return;
    case language::kTypeLabel: ShowLabel(reinterpret_cast<const char*>(words)); return;
    case language::kTypeString: {
      const char* text = reinterpret_cast<const char*>(words[0]);
      // A null string still takes a place in the line, as an empty text.
      PlaceText(text != nullptr ? text : "");
      return;
    }
    case language::kTypeEquation: ShowEquation(reinterpret_cast<const language::EQUATION*>(words[0])); return;
    default:
      if (!DisplayObjectValue(type, reinterpret_cast<const void*>(words[0]))) ShowCannot(type);
      return;
  }
}

// Walks the records written by CompileDisplay from the running block's program counter up to the
// end code, leaving the counter just past it. Line state is changed through the same Apply
// functions that top-level items use.
void DisplayRunCompiled() {
  CompiledSource* running = TopCompiled();
  if (running == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  std::vector<std::int64_t>& words = running->section->words;
  for (;;) {
    const std::int64_t code = words[static_cast<std::size_t>(running->pc++)];
    if (code == kRecItemsEnd) return;
    if (code == kRecPicture) {
      line.width = static_cast<int>(words[static_cast<std::size_t>(running->pc)]);
      line.precision = static_cast<int>(words[static_cast<std::size_t>(running->pc + 1)]);
      running->pc += 2;
      continue;
    }
    bool sticky = false, relative = false;
    int alignment = 0;
    // Codes 0 and 1 are positions, and the code itself is the sticky flag.
    if (code < kRecPicture) {
      sticky = code != 0;
      relative = words[static_cast<std::size_t>(running->pc)] != 0;
      alignment = static_cast<int>(words[static_cast<std::size_t>(running->pc + 1)]);
      running->pc += 2;
    }
    std::int64_t* expression = words.data() + running->pc;
    // The first word of expression code is its length. The counter moves on before the evaluation,
    // so it already stands at the next record.
    running->pc += expression[0];
    const std::int64_t type = Evaluate(expression);
    if (code == kRecPictureExpression) ApplyPictureResult(type);
    else if (code == kRecValue) ApplyValueResult(type);
    else ApplyPosition(sticky, relative, alignment, type);
  }
}

// "####.##" gives width 7 and precision 2, "###" gives 3 and 0, "*.###" gives -1 and 3, and "*" or
// an empty picture gives 0 and 0. The width of -1 tells ShowReal to use fixed decimals without
// padding.
void ParseDisplayPicture(const char* picture, int* width, int* precision) {
  bool star = false, point = false, after_star = false;
  int integer_digits = 0, fraction_digits = 0;
  for (const char* p = picture; *p != '\0'; ++p) {
    // Remembers that the previous character was the star, so that "*#" is refused; after a star
    // only a point may follow.
    const bool directly_after_star = after_star;
    after_star = false;
    // One star at most, and only at the very beginning.
    if (*p == '*' && !star && !point && integer_digits == 0) {
      star = after_star = true;
    } else if (*p == '#' && !directly_after_star) {
      ++(point ? fraction_digits : integer_digits);
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      runtime::ReportError(kBadPicture, picture);
    }
  }
  if (!point) {
    *width = star ? 0 : integer_digits;
    *precision = 0;
  } else if (star) {
    *width = -1;
    *precision = fraction_digits;
  } else {
    *width = integer_digits + fraction_digits + 1;
    *precision = fraction_digits;
  }
  // A field wider than the line could not be placed, so the width is capped at 255.
  if (*width > kDisplayLineSize - 1) *width = kDisplayLineSize - 1;
}

void InstrDIS() {
  InterpreterState& state = GetInterpreterState();
  if (state.mode == kModeCompiling) {
    CompileDisplay(StatementSource());
    return;
  }
  if (state.mode == kModeRunning) {
    CompiledSource* running = TopCompiled();
    // The mark shows that the words ahead are item records; without it they must not be read as
    // such.
    if (running == nullptr || running->section->Word(running->pc) != kCompiledItemsMark)
      runtime::ReportError(kNotAvailable, "DISPLAY");
    // Steps over the mark, so the counter stands at the first item record.
    ++running->pc;
    DisplayBegin();
    DisplayRunCompiled();
    DisplayEnd();
    return;
  }
  runtime::TextSource& source = StatementSource();
  // Unit, width and delimiter must be set before the first item, because placing text may already
  // wrap and print a line.
  DisplayBegin();
  while (!AtStatementEnd(source)) RunItemNow(source);
  DisplayEnd();
}

}  // namespace quob::interp
