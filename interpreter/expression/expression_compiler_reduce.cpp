// Reductions of the expression compiler: the code each operand, operator,
// call, subscript and start token emits, and the bookkeeping of operand spans.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "interpreter/expression/expression_compiler.h"
#include "interpreter/expression/expression_compiler_tables.h"
#include "interpreter/expression/opcodes.h"
#include "interpreter/expression/operator_table.h"
#include "language/language_hooks.h"
#include "language/matrix.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

using language::GetTypeTable;
using language::TypeTable;

// Turns parsed operators, names, calls and literals into postfix expression code at the end of the
// shared buffer: operand code first, then the key that consumes it. Reduce pops one operator entry
// and hands it to a handler, which checks the operand entries from the operator's level upward,
// converts them, emits a key and leaves one result entry spanning all that code. Names take two
// steps: they push an address plus a reference entry, and reducing that entry later adds the
// fetch. Operand spans, leaves, deferred records, block marks and the open matrix literal all
// store buffer positions, so words are inserted or cut through InsertWords and EraseWords, which
// keep them in step.
constexpr std::int64_t kDeferredPlaceholder = 9999;

std::int64_t ElementOf(std::int64_t type) { return GetTypeTable().Triple(type).element; }

// The type an undefined name is declared with.
std::int64_t DeclaredType(std::int64_t type) {
  // Generic types such as "any series" or "real matrix of unknown shape" cannot be storage for a
  // new variable, so each maps to one concrete type; other types pass through unchanged.
  switch (type) {
    case language::kTypeFrmlAny: return language::kTypeFrmlReal;
    case language::kTypeSeriesAny: return language::kTypeSeriesReal;
    case language::kTypeMatrixReal: return language::kTypeRectReal;
    case language::kTypeMatrixComplex: return language::kTypeRectComplex;
    default: return type;
  }
}

// ReduceAddressStart tests the key of a finished operator with this: under a constraint start, a
// plain value is accepted if one of these keys made it.
bool IsComparisonConstraint(std::int32_t key) {
  return key == 547 || key == 550 || key == 556 || key == 558 || key == 567 || key == 569;
}

std::string DisplayName(std::int64_t type) {
  char buffer[256] = "";
  GetTypeTable().DisplayName(type, buffer, sizeof buffer);
  return buffer;
}

// OpenMatrix uses this to find the nearest enclosing start token whose expected type can fix a
// literal's element type. Start tokens not listed here are passed over in that search.
bool IsStartToken(std::int32_t t) {
  return t == kTokValueStart || t == kTokAddressStart || t == kTokStart693 ||
         t == kTokFormulaStart || t == kTokKind7Start || t == kTokSequenceStart;
}

}  // namespace

// ---- operands and code -------------------------------------------------------------------

OperandEntry& ExpressionCompiler::PushOperand(std::int64_t type, int form, std::int64_t start) {
  // The stack holds kCompilerStackDepth operands, so the highest usable index is 49; a push beyond
  // that ends in error 133.
  if (operand_top_ + 1 >= kCompilerStackDepth) runtime::ReportParseError(133);
  OperandEntry& op = operands_[++operand_top_];
  // The slot may still hold a popped operand, so it is reset first; otherwise a stale access
  // position, container or linearity would leak into the new one.
  op = OperandEntry{};
  op.type = type;
  op.form = form;
  op.start = start;
  // The span runs from start to the current end of the buffer, so the operand's code has to be
  // emitted before this call. A start of 10 with a buffer of 13 words gives length 3.
  op.length = code_.Size() - start;
  return op;
}

OperandEntry& ExpressionCompiler::Top() {
  if (operand_top_ < 0) runtime::ReportParseError(116, op_top_ >= 0 ? ops_[op_top_].name : "");
  return operands_[operand_top_];
}

// Keeps the operands below level and drops the rest. Just the stack index moves; the dropped
// operands' code stays in the buffer and becomes part of the result pushed next.
void ExpressionCompiler::PopOperandsTo(int level) { operand_top_ = level - 1; }

// Valid while the top operand's code ends at the end of the buffer, because the word goes to the
// buffer's end and the operand's length grows by one to cover it.
void ExpressionCompiler::AppendToTop(std::int64_t word) {
  code_.Emit(word);
  ++Top().length;
}

// Leaves stay sorted by start: entries at or after the new start are discarded first, so code
// rewritten at a position does not leave an older leaf behind.
void ExpressionCompiler::AddLeaf(std::int64_t start, std::int64_t length) {
  while (!leaves_.empty() && leaves_.back().first >= start) leaves_.pop_back();
  leaves_.emplace_back(start, length);
}

// Inserts words and shifts each stored position at or after the insertion point. The owner is the
// operand the words belong to, which decides the case where they land exactly on a span boundary.
void ExpressionCompiler::InsertWords(std::int64_t at, const std::int64_t* words, std::int64_t count,
                                     int owner) {
  code_.Insert(at, words, count);
  for (int j = 0; j <= operand_top_; ++j) {
    OperandEntry& op = operands_[j];
    if (j == owner) {
      // Words put at the owner's end lengthen it, while words put at the start of a non-empty
      // owner push it right and stay outside its span. An owner emptied by EraseWords counts as
      // the first case, so it grows over the new words.
      if (op.start >= at && at != op.start + op.length) op.start += count;
      else op.length += count;
      if (op.access_at >= at) op.access_at += count;
      continue;
    }
    // Another operand that starts exactly at the insertion point moves right, and one that ends
    // exactly there is untouched. Appending a conversion to one operand therefore shifts its right
    // neighbour without widening the left one.
    if (op.start >= at) {
      op.start += count;
      if (op.access_at >= at) op.access_at += count;
    } else if (op.start + op.length > at) {
      op.length += count;
    }
  }
  for (auto& leaf : leaves_)
    if (leaf.first >= at) leaf.first += count;
  // deferred_ mixes placeholder positions with finished code, so the marks pick out the entries
  // that are positions in the main code; shifting any other entry would corrupt a stored block.
  for (std::size_t m : deferred_marks_)
    if (deferred_[m] >= at) deferred_[m] += count;
  for (int i = 0; i <= op_top_; ++i)
    if (ops_[i].mark >= at) ops_[i].mark += count;
  if (matrix_open_ && matrix_start_ >= at) matrix_start_ += count;
}

// Cuts words and moves later positions back. Each operand loses just the part that overlaps the
// cut: with start 10 and length 5, erasing one word at 14 leaves length 4.
void ExpressionCompiler::EraseWords(std::int64_t at, std::int64_t count) {
  code_.Erase(at, count);
  const std::int64_t end = at + count;
  for (int j = 0; j <= operand_top_; ++j) {
    OperandEntry& op = operands_[j];
    if (op.start >= end) op.start -= count;
    else if (op.start + op.length > at) op.length -= std::min(op.start + op.length, end) - std::max(op.start, at);
    // An access key inside the cut no longer exists, so its position is cleared to -1 and
    // ReduceElementStart will refuse the operand.
    if (op.access_at >= end) op.access_at -= count;
    else if (op.access_at >= at) op.access_at = -1;
  }
  // Leaves that began inside the cut are dropped before the later ones are shifted; in the other
  // order a shifted leaf could fall into the erased range and be removed too.
  std::erase_if(leaves_, [&](const auto& leaf) { return leaf.first >= at && leaf.first < end; });
  for (auto& leaf : leaves_)
    if (leaf.first >= end) leaf.first -= count;
  for (std::size_t m : deferred_marks_)
    if (deferred_[m] >= end) deferred_[m] -= count;
  for (int i = 0; i <= op_top_; ++i)
    if (ops_[i].mark >= end) ops_[i].mark -= count;
  if (matrix_open_ && matrix_start_ >= end) matrix_start_ -= count;
}

std::vector<MatchOperand> ExpressionCompiler::MatchList(int from) const {
  std::vector<MatchOperand> list;
  for (int i = from; i <= operand_top_; ++i) list.push_back({operands_[i].type, operands_[i].form});
  return list;
}

// A fetched operand ends in exactly one fetch word, so erasing its last word leaves the code that
// yields the address. Operands in other forms are left as they are.
void ExpressionCompiler::MakeAddress(int operand) {
  OperandEntry& op = operands_[operand];
  if (op.form == kFormFetched || op.form == kFormRefFetched) {
    EraseWords(op.start + op.length - 1, 1);
    op.form = op.form == kFormFetched ? kFormAddress : kFormRefAddress;
  }
}

// Gives an unknown name a global variable and fills in the operand that ReduceLiteral wrote as
// kOpPushTyped, 0, 0. Words 1 and 2 become the variable's pointer and address descriptor, so the
// code keeps its length and no position moves.
void ExpressionCompiler::DeclareUndefined(int operand, std::int64_t type) {
  OperandEntry& op = operands_[operand];
  type = DeclaredType(GetTypeTable().Unwrap(type));
  // Without a concrete type there is nothing to declare, so the name is reported as undefined.
  if (type == 0 || type == language::kTypeAny) UndefinedName(op.name);
  void* value = language::DeclareGlobalVariable(op.name, type);
  code_[op.start + 1] = reinterpret_cast<std::int64_t>(value);
  code_[op.start + 2] = GetTypeTable().AddressDescriptor(type);
  op.type = type;
  op.form = kFormAddress;
}

// Wraps the operand as an inline block: begin word, n, code, end word. The end goes in first, so
// op.length already counts it when n is computed: 3 code words give length 4 and n = 5. The two
// head words end up before op.start, outside the operand's span.
void ExpressionCompiler::WrapInline(int operand) {
  OperandEntry& op = operands_[operand];
  const std::int64_t end_word = kOpLazyEnd;
  InsertWords(op.start + op.length, &end_word, 1, operand);
  const std::int64_t head[2] = {kOpLazyBegin, op.length + 1};  // n word, block and 22
  InsertWords(op.start, head, 2, operand);
}

// Makes one operand fit a wanted type or parameter descriptor, changing its code, type and form as
// needed. Inserted words shift the operands to its right, so callers must reread their positions
// afterwards.
void ExpressionCompiler::ApplyConversion(int operand, std::int64_t to) {
  OperandEntry& op = operands_[operand];
  const std::int64_t code = Convert(op.type, to);
  const std::int64_t base = GetTypeTable().Unwrap(to);
  if (code == kConvertImpossible) TypeMismatchError(to, op.type, true);
  if (code == kConvertAddress) {
    if (op.form == kFormUndefined) DeclareUndefined(operand, base);
    else MakeAddress(operand);
  } else if (code != kConvertNone) {
    // An integer literal becomes a real literal in place: 3 turns into a push of 3.0 with no
    // conversion word. The form stays literal, so a later unary minus can still fold it.
    if (op.form == kFormLiteral && code == kConvIntegerToReal) {
      code_[op.start] = kOpPushReal;
      code_[op.start + 1] = RealWord(static_cast<double>(code_[op.start + 1]));
      op.type = language::kTypeReal;
    } else if (op.form == kFormMatrixLiteral && code == kConvToRectangular) {
      // The literal's matrix object already exists at compile time, so its shape is changed
      // directly and no conversion runs later.
      op.matrix->SetType(language::kShapeRectangular, op.matrix->ElementType());
      op.type = base;
    } else {
      const std::int64_t word = code;
      InsertWords(op.start + op.length, &word, 1, operand);
      // This conversion yields a real rectangular array whatever array type was asked for, so the
      // operand records that type instead of the requested base.
      op.type = code == kConvRealToArray ? language::kTypeRectReal : base;
      op.form = kFormValue;
    }
  }
  // Descriptor kind 9 asks for an argument passed as an inline block. Wrapping comes last so that
  // the conversion word lies inside the block.
  if (DescriptorKind(to) == 9) WrapInline(operand);
}

void ExpressionCompiler::UndefinedName(const char* name) {
  runtime::ReportWarning(111, name);
  // A trial compile skips the hints, since there an unknown name is just a negative answer.
  if (!TrialCompile()) {
    std::vector<language::SimilarName> similar;
    language::GlobalSymbols().FindSimilar(name, &similar);
    // Names from the local table join the global candidates before sorting, so the list is ordered
    // by similarity across both scopes.
    if (language::GetCompileScope().compiling && language::GetCompileScope().local_table != nullptr)
      language::GetCompileScope().local_table->FindSimilar(name, &similar);
    std::sort(similar.begin(), similar.end(),
              [](const auto& a, const auto& b) { return a.similarity > b.similarity; });
    if (!similar.empty()) language::LanguagePrint("Is it possible you meant\n");
    for (const auto& s : similar) language::LanguagePrint("  %s\n", s.name);
    language::LanguagePrint("If the name isn't mistyped, it's possible that you have a poorly formatted instruction\n");
    language::LanguagePrint("Common errors are\n");
    language::LanguagePrint(" * a space before the ( in an option field\n");
    language::LanguagePrint(" * a missing space before = in a SET or FRML\n");
    language::LanguagePrint(" * a missing $ at the end of a long line which continues to the next\n");
  }
  // Leaves by a thrown 0 after the execution state is reset and the error number set, so no caller
  // in this class continues with an undefined operand.
  runtime::ResetExecution();
  runtime::LastErrorNumber = 111;
  throw 0;
}

// Must run before the operands are popped. One -1 operand makes the result -1, and all zeros give
// 0 whatever the key.
int ExpressionCompiler::CombineLinearity(int from, std::int32_t key) const {
  bool any_one_or_two = false;
  for (int i = from; i <= operand_top_; ++i) {
    if (operands_[i].linearity == -1) return -1;
    if (operands_[i].linearity > 0) any_one_or_two = true;
  }
  if (!any_one_or_two) return 0;
  const int a = operands_[from].linearity;
  // Just the first two operands decide the outcome; a single operand is paired with 0.
  const int b = from < operand_top_ ? operands_[from + 1].linearity : 0;
  switch (key) {
    case 468: return 2;
    case 483: return b == 2 ? -1 : 2;
    // Key 494 keeps linearity 1 when a 1 meets a 0, in either order; 1 with 1, or 2 with 0, gives
    // -1.
    case 494: return (a == 1 && b == 0) || (a == 0 && b == 1) ? 1 : -1;
    default: return -1;
  }
}

// Marks a finished operand on the operator stack together with its type. Reducing this entry emits
// nothing.
void ExpressionCompiler::PushResultToken() {
  PushOperator(kTokResult, 0, Top().type);
}

// ---- reductions --------------------------------------------------------------------------

void ExpressionCompiler::Reduce() {
  // The entry is copied, not referenced, because handlers push new operator entries that reuse the
  // slot just popped.
  const OperatorEntry e = ops_[op_top_--];
  switch (e.token) {
    case kTokVariable: case kTokUserFunction: case kTokSlotResult: case kTokSlotParameter:
    case kTokLocal: case kTokLocalOption: case kTokFunctionOption: {
      OperatorEntry copy = e;
      return ReduceName(copy);
    }
    case kTokReference: case kTokExplicitRef: case kTokAtEntry: {
      OperatorEntry copy = e;
      return ReduceReference(copy);
    }
    case kTokReal: case kTokInteger: case kTokString: case kTokUndefined:
      return ReduceLiteral(e);
    case kTokResult: case kTokUnaryPlus: case kTokCallMarker: case kTokCallMarker2:
    case kTokElementStart: case kTokElementDone:
      return;
    case kTokAssign: case kTokPlusAssign: case kTokMinusAssign: case kTokTimesAssign:
    case kTokDivideAssign:
      return ReduceAssignment(e);
    case kTokAmpersand:
      return ReduceAmpersand(e);
    default:
      break;
  }
  const int kind = ClassOf(e.token).kind;
  // By this point the remaining start tokens share class 17, and a type cast ends like a start:
  // both bring one operand to an expected type.
  if (e.token == kTokTypeCast || ClassIndexOf(e.token) == 17) return ReduceStart(e);
  if (kind == kKindBinary || kind == kKindPrefix) return ReduceOperator(e);
  // An entry that has no reduction, neither operand, operator nor start, is reported by its name
  // or, without one, by its token text.
  runtime::ReportParseError(116, e.name[0] != '\0' ? e.name : TokenText(e.token, TokenValue{}).c_str());
}

void ExpressionCompiler::ReduceName(OperatorEntry& e) {
  TypeTable& types = GetTypeTable();
  const std::int64_t at = code_.Size();
  std::int64_t t = e.type;
  // An integer constant is written as its value, not as an address, and no reference entry is
  // pushed, so it is never fetched or assigned through.
  if (t == language::kTypeConstantInteger) {
    code_.Emit(kOpPushTyped);
    code_.Emit(e.value);
    code_.Emit(language::kTypeInteger);
    PushOperand(language::kTypeInteger, kFormValue, at);
    return;
  }
  // Other constants are treated as variables of their element type.
  if (types.Category(t) == language::kCatConstant) t = ElementOf(t);
  switch (e.token) {
    case kTokLocal: case kTokLocalOption:
      code_.Emit(kOpLocalAddress);
      code_.Emit(e.value);
      code_.Emit(types.AddressDescriptor(t));
      break;
    case kTokSlotResult: case kTokSlotParameter: case kTokFunctionOption:
      code_.Emit(kOpPushLocal);
      code_.Emit(e.value);
      AddLeaf(at, 2);
      break;
    default:
      code_.Emit(kOpPushTyped);
      code_.Emit(e.value);
      code_.Emit(types.AddressDescriptor(t));
      break;
  }
  PushOperand(t, kFormAddress, at);
  const bool explicit_ref = e.token == kTokLocalOption || e.token == kTokSlotParameter;
  // The fetch is left to this entry's own reduction. Until then the operand is a bare address that
  // a subscript or an assignment can still use.
  PushOperator(explicit_ref ? kTokExplicitRef : kTokReference, e.value, t);
  std::memcpy(ops_[op_top_].name, e.name, sizeof e.name);
}

void ExpressionCompiler::ReduceReference(OperatorEntry& e) {
  TypeTable& types = GetTypeTable();
  OperandEntry& op = Top();
  const std::int64_t t = op.type;
  const std::int64_t cat = types.Category(t);
  const bool explicit_ref = e.token == kTokExplicitRef;
  // Within formulas and the kind7_ mode a bare series or formula name means its element at the
  // current entry. Explicit references are exempt and keep naming the whole object.
  if ((formula_ || kind7_) && !explicit_ref && (cat == language::kCatSeries || cat == language::kCatFrml)) {
    AppendToTop(kOpPushEntry);
    AppendToTop(ElementAccessKey(t));
    // The access key is the last word at this moment; ReduceElementStart later relies on this
    // position and on the container type to rewrite the access.
    op.access_at = code_.Size() - 1;
    op.container = t;
    op.type = ElementOf(t);
    uses_entry_ = true;
    if (cat == language::kCatFrml) {
      op.form = kFormValue;
      op.linearity = -1;
      return;
    }
    op.form = kFormAddress;
    op.linearity = t == language::kTypeSeriesReal ? 1 : -1;
    // A series element is still an address here, so a second reference entry is pushed to fetch
    // it. For a real series the code grows from the name push to entry, access key and, at the
    // next reduction, the fetch.
    PushOperator(kTokReference, 0, op.type);
    return;
  }
  if (IsContainerType(t)) {
    // Containers are fetched whole with one checked word, which MakeAddress can take off again. An
    // explicit reference adds no word and stays an address.
    if (!explicit_ref) AppendToTop(kOpCheckedFetch);
    op.form = explicit_ref ? kFormRefAddress : kFormFetched;
    return;
  }
  const std::int32_t key = ElementAccessKey(t);
  // Types without an access key get no fetch word, and the form then has to stay an address form;
  // otherwise MakeAddress would erase a word that belongs to the address.
  if (key != 0) AppendToTop(key);
  if (explicit_ref) op.form = key != 0 ? kFormRefFetched : kFormRefAddress;
  else op.form = key != 0 ? kFormFetched : kFormAddress;
}

void ExpressionCompiler::ReduceLiteral(const OperatorEntry& e) {
  const std::int64_t at = code_.Size();
  switch (e.token) {
    case kTokInteger:
      code_.EmitInteger(e.value);
      PushOperand(language::kTypeInteger, kFormLiteral, at);
      break;
    case kTokReal:
      code_.EmitReal(e.real);
      PushOperand(language::kTypeReal, kFormLiteral, at);
      break;
    case kTokString:
      code_.EmitString(e.text);
      PushOperand(language::kTypeString, kFormLiteral, at);
      break;
    default: {
      // An unknown name takes the same three words as a known variable, so DeclareUndefined can
      // fill in the two zeros without moving code. Whether it is declared or rejected depends on
      // the reduction that uses it.
      code_.Emit(kOpPushTyped);
      code_.Emit(0);
      code_.Emit(0);
      OperandEntry& op = PushOperand(language::kTypeAny, kFormUndefined, at);
      std::memcpy(op.name, e.name, sizeof op.name);
      break;
    }
  }
  AddLeaf(at, code_.Size() - at);
}

// Operands from e.level to the top belong to the operator. They are checked, converted from left
// to right and replaced by one value whose code is theirs followed by the key.
void ExpressionCompiler::ReduceOperator(const OperatorEntry& e) {
  if (operand_top_ < e.level) runtime::ReportParseError(116, TokenText(e.token, TokenValue{}).c_str());
  for (int i = e.level; i <= operand_top_; ++i)
    if (operands_[i].form == kFormUndefined) UndefinedName(operands_[i].name);
  OperandEntry& first = operands_[e.level];
  // Minus on a number literal is folded into its value word, so -3 stays a literal with no
  // operator key. A real is decoded, negated and encoded again because the word holds its encoded
  // form.
  if (e.token == kTokUnaryMinus && operand_top_ == e.level && first.form == kFormLiteral &&
      (first.type == language::kTypeInteger || first.type == language::kTypeReal)) {
    std::int64_t& word = code_[first.start + 1];
    word = first.type == language::kTypeInteger ? -word : RealWord(-RealOperand(word));
    return;
  }
  const std::vector<MatchOperand> list = MatchList(e.level);
  const ResolvedKey r = ResolveOperator(e.token, list);
  // Constraint operators resolve like any other, so they are rejected here unless a constraint is
  // being compiled.
  if (r.key == kConvertImpossible || (IsConstraintKey(r.key) && !constraint_))
    runtime::ReportParseError(127);
  for (std::size_t i = 0; i < r.signature.args.size(); ++i)
    ApplyConversion(e.level + static_cast<int>(i), r.signature.args[i]);
  const int linearity = CombineLinearity(e.level, r.key);
  const std::int64_t start = operands_[e.level].start;
  // kConvertNone means the operator needs no code of its own; its operands are still merged into
  // one value.
  if (r.key != kConvertNone) code_.Emit(r.key);
  PopOperandsTo(e.level);
  OperandEntry& result = PushOperand(r.signature.result, kFormValue, start);
  result.linearity = linearity;
  // The key is kept so that ReduceAddressStart can tell a comparison from other values.
  result.key = r.key;
}

// Expects exactly the target at e.level and the value above it. The result spans both and ends in
// the store key, which ReduceAddressStart depends on.
void ExpressionCompiler::ReduceAssignment(const OperatorEntry& e) {
  if (operand_top_ != e.level + 1) runtime::ReportParseError(115);
  OperandEntry& value = operands_[e.level + 1];
  if (value.form == kFormUndefined) UndefinedName(value.name);
  if (operands_[e.level].form == kFormUndefined) {
    // Plain assignment may create its target with the value's type, so x = 3 declares x as an
    // integer. A compound assignment reads the old value first, so an unknown target is an error.
    if (e.token != kTokAssign) UndefinedName(operands_[e.level].name);
    DeclareUndefined(e.level, value.type);
  }
  const ResolvedKey r = ResolveOperator(e.token, MatchList(e.level));
  if (r.key == kConvertImpossible) runtime::ReportParseError(127);
  const std::int64_t type = operands_[e.level].type;
  // A compound assignment stores its result in the target as it is: a target that the
  // operator could only use converted (a series taken as its number) would be overwritten
  // with a value of another type.
  const TypeTable& types = GetTypeTable();
  if (e.token != kTokAssign && !r.signature.args.empty() &&
      types.Unwrap(r.signature.args[0]) != types.Unwrap(type))
    TypeMismatchError(types.Unwrap(r.signature.args[0]), type, true);
  // Just the value is converted; the target has to remain an address to store into.
  if (r.signature.args.size() == 2) ApplyConversion(e.level + 1, r.signature.args[1]);
  const std::int64_t start = operands_[e.level].start;
  code_.Emit(r.key);
  PopOperandsTo(e.level);
  OperandEntry& result = PushOperand(type, kFormAssigned, start);
  result.key = r.key;
}

// Ends a subexpression by fitting its operand to the type the start entry expects. The entry is
// already popped, so ops_[op_top_] is whatever encloses it.
void ExpressionCompiler::ReduceStart(const OperatorEntry& e) {
  if (operand_top_ < e.level) runtime::ReportParseError(116, "the end");
  TypeTable& types = GetTypeTable();
  const std::int64_t base = types.Unwrap(e.type);
  switch (e.token) {
    case kTokLagStart:
      ApplyConversion(operand_top_, language::kTypeInteger);
      AppendToTop(545);
      Top().form = kFormValue;
      return;
    case kTokAddressStart: case kTokStart693: case kTokConstraintStart:
      return ReduceAddressStart(e, base);
    case kTokElementRefStart:
      return ReduceElementStart(e);
    default:
      break;
  }
  OperandEntry& op = Top();
  if (op.form == kFormUndefined) {
    // A type cast and kTokStart691 state a type the name can be declared with; the other starts
    // handled here treat an unknown name as an error.
    if (e.token == kTokTypeCast || e.token == kTokStart691) DeclareUndefined(operand_top_, base);
    else UndefinedName(op.name);
  }
  if (e.token == kTokStringStart && op.type == language::kTypeLabel) {
    AppendToTop(kOpLabelEnd);
  } else if (base != 0 && base != language::kTypeAny) {
    const std::int64_t code = Convert(op.type, e.type);
    // After "=", an array of another shape keeps its own type and gets no conversion code, so the
    // assignment is resolved against the real type. A matrix literal is reshaped to the target's
    // category instead.
    const bool after_assign = e.token == kTokValueStart && op_top_ >= 0 && ops_[op_top_].token == kTokAssign;
    const bool element_context = op_top_ >= 0 && ops_[op_top_].token == kTokElementStart;
    if (after_assign && (code == kConvToSymmetric || code == kConvToRectangular || code == kConvToVector) &&
        IsArrayType(op.type)) {
      if (op.form == kFormMatrixLiteral) op.matrix->SetType(types.Category(base), op.matrix->ElementType());
      op.type = op.form == kFormMatrixLiteral ? base : op.type;
    } else if (element_context && code == kConvertImpossible && IsArrayType(op.type) &&
               Convert(ElementOf(op.type), base) != kConvertImpossible) {
      // Where single elements are expected, a whole array is accepted if its element type
      // converts; the extra word carries the wanted element type.
      AppendToTop(kOpArrayElements);
      AppendToTop(base);
      op.type = base;
    } else {
      ApplyConversion(operand_top_, e.type);
    }
  }
  if (e.token == kTokLazyStart) {
    AppendToTop(kOpLazyEnd);
    // The block's length is known just now, so the word after its begin word is filled in: with
    // mark 10 and 16 words in the buffer it gets 16 - 11 = 5, counting itself, the block and the
    // end word, as in WrapInline.
    code_[e.mark + 1] = code_.Size() - (e.mark + 1);
  }
}

// Leaves an address in place of a value. An address cannot be converted, so the types must be
// equal or compatible.
void ExpressionCompiler::ReduceAddressStart(const OperatorEntry& e, std::int64_t base) {
  OperandEntry& op = Top();
  if (op.form == kFormUndefined) {
    if (e.token == kTokAddressStart) UndefinedName(op.name);
    DeclareUndefined(operand_top_, base);
  }
  if (e.token == kTokConstraintStart && op.form == kFormValue) {
    // A constraint may also be a comparison, which stays a value; values made by other keys end in
    // error 907.
    if (!IsComparisonConstraint(op.key)) runtime::ReportParseError(907);
    return;
  }
  if (op.form == kFormFetched || op.form == kFormRefFetched) {
    MakeAddress(operand_top_);
  } else if (op.form == kFormAssigned) {
    // The store key is the last word of an assignment. It is replaced by kOpKeepAssigned, then
    // written again and followed by kOpDiscard, so a tail of K becomes three words and the operand
    // grows by two.
    const std::int64_t key = code_[code_.Size() - 1];
    code_[code_.Size() - 1] = kOpKeepAssigned;
    AppendToTop(key);
    AppendToTop(kOpDiscard);
  } else if (op.form != kFormAddress && op.form != kFormRefAddress) {
    runtime::ReportParseError(123, DisplayName(base).c_str());
  }
  if (base != 0 && base != language::kTypeAny && op.type != base &&
      !GetTypeTable().IsCompatible(base, op.type))
    TypeMismatchError(base, op.type, true);
}

void ExpressionCompiler::ReduceElementStart(const OperatorEntry& e) {
  OperandEntry& op = Top();
  if (op.access_at < 0 || op.container == 0) runtime::ReportParseError(124);
  MakeAddress(operand_top_);
  // Once the fetch word is gone, the access key must be the very last word; anything after it
  // means the operand is no longer a plain element.
  if (op.access_at != op.start + op.length - 1) runtime::ReportParseError(124);
  const std::int64_t base = GetTypeTable().Unwrap(e.type);
  if (base != language::kTypeAny && base != 0 && base != op.type) TypeMismatchError(base, op.type, true);
  // The access key turns into kOpElementRef followed by the container type, so the element is
  // referred to through its container. The extra word lands at the operand's end and lengthens it.
  code_[op.access_at] = kOpElementRef;
  const std::int64_t container = op.container;
  InsertWords(op.access_at + 1, &container, 1, operand_top_);
  PushOperator(kTokElementDone, 0, 0);
}

// Labels and strings pass through unchanged. In a formula definition, an expression convertible to
// an integer is moved out of the main code into deferred_, leaving a placeholder integer for its
// value.
void ExpressionCompiler::ReduceAmpersand(const OperatorEntry& e) {
  if (operand_top_ < e.level) runtime::ReportParseError(116, "&");
  OperandEntry& op = Top();
  if (op.form == kFormUndefined) UndefinedName(op.name);
  if (op.type == language::kTypeLabel || op.type == language::kTypeString) return;
  if (!formula_definition_ || Convert(op.type, language::kTypeInteger) == kConvertImpossible)
    TypeMismatchError(language::kTypeString, op.type, true);
  ApplyConversion(operand_top_, language::kTypeInteger);
  // The span is read after the conversion, which may have added a word, and the code is copied out
  // before it is erased.
  const std::int64_t start = op.start, length = op.length;
  const std::vector<std::int64_t> cut = code_.Slice(start, length);
  EraseWords(start, length);
  const std::int64_t placeholder[2] = {kOpPushInteger, kDeferredPlaceholder};
  InsertWords(start, placeholder, 2, operand_top_);
  op.start = start;
  op.length = 2;
  op.form = kFormValue;  // not a literal: its value word is written later
  op.type = language::kTypeInteger;
  op.access_at = -1;
  AddLeaf(start, 2);
  // The mark is taken before the position is pushed, so it is the index of that position; later
  // inserts and cuts can then correct it.
  deferred_marks_.push_back(deferred_.size());
  deferred_.push_back(start);
  // Each record is the position, six header words, the cut code and kOpEnd. The first header word
  // is the total size: 3 cut words give kHeaderWords + 4.
  const std::int64_t words = kHeaderWords + length + 1;
  deferred_.insert(deferred_.end(), {words, kHeaderWords + length, 0, 0, 0, 0});
  deferred_.insert(deferred_.end(), cut.begin(), cut.end());
  deferred_.push_back(kOpEnd);
}

// ---- calls, subscripts and matrix literals -------------------------------------------------

void ExpressionCompiler::CloseCall(const OperatorEntry& call, int level) {
  const std::int32_t key = static_cast<std::int32_t>(call.value);
  const int count = operand_top_ - level + 1;
  // The start is read before the conversions because wrapping the first argument moves its own
  // start past the block's head words, which must still belong to the call. A call without
  // arguments starts at the end of the buffer.
  const std::int64_t start = count > 0 ? operands_[level].start : code_.Size();
  for (int i = level; i <= operand_top_; ++i)
    if (operands_[i].form == kFormUndefined) UndefinedName(operands_[i].name);
  std::int64_t result = language::kTypeAny;
  if (key == kOpPercent) {
    // "%" groups: the last argument is its value, the ones before it are dropped.
    if (count == 0) runtime::ReportParseError(127);
    result = Top().type;
    code_.Emit(kOpPercent);
    // The operand is the number of values to drop: three arguments give 2, keeping the last.
    code_.Emit(count - 1);
  } else if (key == kOpIf) {
    if (count != 3) runtime::ReportParseError(127);
    const std::int64_t common = CommonType(operands_[level + 1].type, operands_[level + 2].type);
    if (common < 0) runtime::ReportParseError(127);
    ApplyConversion(level, language::kTypeReal);
    // Both branches are brought to their common type and wrapped as inline blocks, while the
    // condition is an ordinary real value in front of them.
    const std::int64_t lazy = GetTypeTable().Intern(language::kCatDescriptor, 9, common);
    ApplyConversion(level + 1, lazy);
    ApplyConversion(level + 2, lazy);
    code_.Emit(kOpIf);
    result = common;
  } else {
    // %DO has the value of its body's last pass, of the body's type.
    const std::int64_t body_type = key == kOpDo && count == 4 ? GetTypeTable().Unwrap(operands_[level + 3].type) : 0;
    const ResolvedKey r = MatchCall(call.name, call.type, key, MatchList(level));
    if (r.key == kConvertImpossible) runtime::ReportParseError(127);
    for (std::size_t i = 0; i < r.signature.args.size(); ++i)
      ApplyConversion(level + static_cast<int>(i), r.signature.args[i]);
    code_.Emit(r.key);
    result = GetTypeTable().Unwrap(r.signature.result);
    if (body_type > 0 && body_type != language::kTypeAny) result = body_type;
  }
  PopOperandsTo(level);
  OperandEntry& op = PushOperand(result, kFormValue, start);
  op.linearity = -1;
  // This call yields a reference address, so an explicit reference entry is pushed to handle the
  // fetch; other calls end as finished values.
  if (key == 397) {
    op.form = kFormRefAddress;
    PushOperator(kTokExplicitRef, 0, result);
    return;
  }
  PushResultToken();
}

// Calls a function held in an operand: the callee's code lies at call.level with the arguments
// from level upward. Its type supplies the signature, and the result replaces callee and arguments
// together.
void ExpressionCompiler::CloseValueCall(const OperatorEntry& call, int level) {
  Signature s;
  if (!DecodeSignature(call.type, &s)) runtime::ReportParseError(127);
  Signature bound;
  const std::vector<MatchOperand> list = MatchList(level);
  if (!MatchArguments(list, s, true, false, &bound)) runtime::ReportParseError(127);
  for (std::size_t i = 0; i < bound.args.size(); ++i)
    ApplyConversion(level + static_cast<int>(i), bound.args[i]);
  const int count = operand_top_ - level + 1;
  const std::int64_t start = operands_[call.level].start;
  code_.Emit(kOpCallValue);
  // The argument count follows the key and leaves out the callee's own value.
  code_.Emit(count);
  PopOperandsTo(call.level);
  OperandEntry& op = PushOperand(GetTypeTable().Unwrap(bound.result), kFormValue, start);
  op.linearity = -1;
  PushResultToken();
}

// name.level is the container's operand and the operands from level on are the subscripts. The
// result replaces them all as an element address, so the same code serves both for reading and as
// an assignment target.
void ExpressionCompiler::CloseSubscript(const OperatorEntry& name, int level) {
  TypeTable& types = GetTypeTable();
  const int container = name.level;
  const std::int64_t ct = operands_[container].type;
  const std::int64_t cat = types.Category(ct);
  const int count = operand_top_ - level + 1;
  const bool two = cat == language::kCatRectangular || cat == language::kCatSymmetric ||
                   cat == language::kCatPacked;
  const std::int64_t wanted = cat == language::kCatHash ? language::kTypeString : language::kTypeInteger;
  // Rectangular, symmetric and packed arrays need two subscripts and other containers one; a wrong
  // count or an index that cannot be converted leads to the message below.
  bool fits = count == (two ? 2 : 1);
  for (int i = level; fits && i <= operand_top_; ++i) {
    if (operands_[i].form == kFormUndefined) UndefinedName(operands_[i].name);
    fits = Convert(operands_[i].type, wanted) != kConvertImpossible;
  }
  if (!fits) {
    std::string had;
    for (int i = level; i <= operand_top_; ++i) had += (i > level ? "," : "") + DisplayName(operands_[i].type);
    const char* what = cat == language::kCatHash ? "Hash" : cat == language::kCatList ? "List" : "Array";
    const std::string need = DisplayName(wanted);
    language::LanguagePrint("Subscripting Error. Had %s Reference with (%s). Needed (%s)\n", what,
                            had.c_str(), two ? (need + "," + need).c_str() : need.c_str());
    runtime::ReportParseError(127);
  }
  for (int i = level; i <= operand_top_; ++i) ApplyConversion(i, wanted);
  const std::int64_t start = operands_[container].start;
  code_.Emit(ElementAccessKey(ct));
  PopOperandsTo(container);
  OperandEntry& op = PushOperand(ElementOf(ct), kFormAddress, start);
  // Recorded while the access key is the last word, as ReduceElementStart needs. With an explicit
  // subscript no current entry is pushed, so uses_entry_ stays as it was.
  op.access_at = code_.Size() - 1;
  op.container = ct;
  op.linearity = ct == language::kTypeSeriesReal ? 1 : -1;
  if (cat == language::kCatFrml) {
    op.form = kFormValue;
    PushResultToken();
    return;
  }
  PushOperator(kTokReference, 0, op.type);
}

void ExpressionCompiler::OpenMatrix() {
  // One set of matrix_ members describes the open literal, so a literal inside another is refused.
  if (matrix_open_) runtime::ReportParseError(126);
  matrix_elem_ = 0;
  for (int i = op_top_; i >= 0; --i) {
    if (!IsStartToken(ops_[i].token)) continue;
    const std::int64_t expected = GetTypeTable().Unwrap(ops_[i].type);
    // Just the nearest start token counts. If it expects an array, that fixes the element type;
    // otherwise 0 leaves the type to be worked out from the elements.
    if (IsArrayType(expected)) matrix_elem_ = ElementOf(expected);
    break;
  }
  if (matrix_elem_ == language::kTypeAny) matrix_elem_ = 0;
  matrix_ = language::MATRIX::Create(-1);
  matrix_start_ = code_.Size();
  code_.Emit(kOpMatrixLiteral);
  code_.Emit(reinterpret_cast<std::int64_t>(matrix_));
  matrix_open_ = true;
  matrix_row_ = matrix_col_ = matrix_cols_ = 0;
  matrix_type_so_far_ = matrix_elem_;
  PushOperator(kTokMatrixOpen, 0, 0);
  // Elements are operands from this index up, which lets MatrixElement detect a missing one.
  ops_[op_top_].level = operand_top_ + 1;
}

void ExpressionCompiler::MatrixElement() {
  if (operand_top_ < ops_[op_top_].level) runtime::ReportParseError(116, ",");
  OperandEntry& op = Top();
  if (op.form == kFormUndefined) UndefinedName(op.name);
  std::int64_t type = matrix_elem_;
  if (type == 0) {
    // With no fixed type, the first element sets the type and each later one widens it to a common
    // type, or fails when there is none.
    type = matrix_type_so_far_ == 0 ? op.type : CommonType(matrix_type_so_far_, op.type);
    if (type < 0) TypeMismatchError(matrix_type_so_far_, op.type, true);
    matrix_type_so_far_ = type;
  }
  // A literal holds numbers, texts and arrays; other objects (series, formulas, models...)
  // have no element storage that a literal could fill.
  const TypeTable& types = GetTypeTable();
  const std::int64_t category = types.Category(type);
  if (types.IsObjectType(type) && type != language::kTypeString &&
      !(category >= language::kCatVector && category <= language::kCatMatrix))
    TypeMismatchError(language::kTypeReal, type, true);
  ApplyConversion(operand_top_, type);
  // The store takes the element off the operand stack and is followed by zero-based row and
  // column: the third element of the first row writes 0 and 2.
  code_.Emit(kOpStoreElement);
  code_.Emit(matrix_row_);
  code_.Emit(matrix_col_);
  ++matrix_col_;
  // Tracks the widest row, which becomes the column count when the literal closes.
  matrix_cols_ = std::max(matrix_cols_, matrix_col_);
  PopOperandsTo(operand_top_);
}

void ExpressionCompiler::CloseMatrix() {
  TypeTable& types = GetTypeTable();
  const std::int64_t rows = matrix_row_ + 1;
  // An empty literal without an expected type has no element to learn from and becomes real.
  std::int64_t elem = matrix_type_so_far_ != 0 ? matrix_type_so_far_ : language::kTypeReal;
  const bool vector = rows == 1;
  matrix_->SetType(vector ? language::kShapeVector : language::kShapeRectangular, elem);
  // A single row becomes a vector, so one row of three is 3 by 1, while two rows of three are a 2
  // by 3 rectangular array.
  language::MATRIX::Dimension(matrix_, vector ? matrix_cols_ : rows, vector ? 1 : matrix_cols_);
  const std::int64_t type = types.Intern(vector ? language::kCatVector : language::kCatRectangular, elem, 0);
  language::SetObjectName(matrix_, type, "||...||");
  --op_top_;  // the literal's opener
  matrix_open_ = false;
  // Starting at matrix_start_, the span covers the literal's push and all its element stores. The
  // literal form lets a later conversion or assignment still change the shape at compile time.
  OperandEntry& op = PushOperand(type, kFormMatrixLiteral, matrix_start_);
  op.matrix = matrix_;
  PushResultToken();
}

}  // namespace quob::interp
