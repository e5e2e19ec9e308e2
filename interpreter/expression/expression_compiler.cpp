// The expression compiler's driver: starting a compile, reading tokens, the
// special handling of brackets, assignments and separators, and the generic
// precedence step.
#include "interpreter/expression/expression_compiler.h"

#include <cstring>
#include <memory>

#include "interpreter/expression/expression_compiler_tables.h"
#include "interpreter/expression/opcodes.h"
#include "language/type_text_parser.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

using language::GetTypeTable;

// Compiles an expression in one pass by operator precedence, writing code as it reads. One stack
// holds pending operators, names and open brackets; the other describes operands whose code is
// already in the buffer. Compile sets up the start entries, then passes each token through Handle,
// which settles its meaning and gives it to a special handler or to the precedence step, and
// Finish fills the header. Errors must leave through ReportParseError, because the code behind
// such calls relies on it not returning: Precedence, for one, would loop forever.
constexpr std::int64_t kBraceOpenLiteral = -32763;
constexpr std::int64_t kBraceCloseLiteral = -32764;
constexpr std::size_t kMaxTypeTextChars = 255;

std::unique_ptr<ExpressionCompiler>& GlobalSlot() {
  static std::unique_ptr<ExpressionCompiler> compiler;
  return compiler;
}

// Kept between compiles, so that Compile called with a null source goes on reading from the source
// used last.
runtime::TextSource*& LastSource() {
  static runtime::TextSource* source = nullptr;
  return source;
}

// The brackets that can be pending on the operator stack. Start entries are left out, so
// AtTopLevel still holds inside a sequence or an assigned value.
bool IsOpener(std::int32_t t) {
  return t == kTokOpen || t == kTokCallOpen || t == kTokBraceOpen || t == kTokOpen647 ||
         t == kTokSubscriptOpen || t == kTokMatrixOpen || t == kTokRowOpen;
}

int SilentCallback(const char*) { return 0; }

}  // namespace

// The buffer is shared, so a separate compiler object does not protect code compiled earlier.
ExpressionCompiler::ExpressionCompiler() : code_(SharedCodeBuffer()) { deferred_.reserve(100); }

ExpressionCompiler& GlobalExpressionCompiler() {
  if (!GlobalSlot()) GlobalSlot() = std::make_unique<ExpressionCompiler>();
  return *GlobalSlot();
}

// References obtained earlier from GlobalExpressionCompiler dangle after this, and the next
// Compile has to be given a source.
void ResetExpressionCompiler() {
  GlobalSlot() = std::make_unique<ExpressionCompiler>();
  LastSource() = nullptr;
}

// A trial whose messages are silenced: an int exception and a lexical error both give false. The
// callback and the trial flag are put back on either path. The trial writes into the shared
// buffer, so code still needed from there must be copied first.
bool TryCompileExpression(std::int64_t expected_type, const char* text) {
  runtime::StringSource source(text);
  const runtime::ErrorCallback previous = runtime::SetErrorCallback(&SilentCallback);
  const bool previous_trial = TrialCompile();
  TrialCompile() = true;
  bool ok = false;
  try {
    ExpressionCompiler compiler;
    ok = compiler.Compile(expected_type, 1, &source);
  } catch (int) {
    ok = false;
  }
  TrialCompile() = previous_trial;
  runtime::SetErrorCallback(previous);
  return ok;
}

// Gives false only for a lexical error, and then Finish has not run, so the header words are still
// 0. Handle ends the loop by way of done_, not by its return value.
bool ExpressionCompiler::Compile(std::int64_t expected_type, int context, runtime::TextSource* source) {
  if (source != nullptr) LastSource() = source;
  source_ = LastSource();
  if (source_ == nullptr) runtime::ProgramBug(__FILE__, __LINE__);
  context_ = context;
  Start(expected_type);
  ExpressionLexer lexer(source_, context_);
  while (!done_) {
    const int first = ReadFirst();
    TokenValue value;
    const std::int32_t token = lexer.NextToken(first, &value, ops_[op_top_].token);
    if (token == kTokLexError) return false;
    if (token == kTokSkip) continue;
    Handle(token, value);
  }
  Finish();
  return true;
}

// Resets all state of the previous compile, which may have been left halfway by an error, then
// pushes the entries that stand for the expected type.
void ExpressionCompiler::Start(std::int64_t expected_type) {
  code_.Start();
  leaves_.clear();
  deferred_.clear();
  deferred_marks_.clear();
  op_top_ = -1;
  operand_top_ = -1;
  uses_entry_ = no_reuse_ = done_ = false;
  at_start_ = true;
  destination_word_ = -1;
  matrix_open_ = false;
  matrix_ = nullptr;
  terminator_.clear();
  // The bottom entry of every compile; a closing bracket that gets down to it has no partner and
  // is reported as 121.
  PushOperator(kTokStart, 0, 0);
  language::TypeTable& types = GetTypeTable();
  std::int64_t kind = DescriptorKind(expected_type);
  // The outer entry keeps the wrapped type, while everything above it is compiled for the
  // unwrapped one.
  if (kind == 8) {
    PushOperator(kTokElementStart, 0, expected_type);
    expected_type = types.Unwrap(expected_type);
    kind = DescriptorKind(expected_type);
  }
  const std::int32_t start = StartTokenOfKind(kind);
  expected_ = expected_type;
  formula_ = start == kTokFormulaStart;
  kind7_ = start == kTokKind7Start;
  constraint_ = start == kTokConstraintStart;
  formula_definition_ = context_ == 8;
  if (formula_ || kind7_) code_.Emit(kOpFormulaFrame);
  // Here the value goes to a destination that is not in the text, so the code starts as if "target
  // =" had been read. The 0 reserves the word for the target's address, and destination_word_
  // remembers its index: 7 when the record starts at word 6. A REAL in context 8 takes the
  // ordinary path below instead.
  if (context_ == 9 || (context_ == 8 && types.Unwrap(expected_type) != language::kTypeReal)) {
    const std::int64_t target = types.Unwrap(expected_type);
    const std::int64_t at = code_.Size();
    destination_word_ = at + 1;
    code_.Emit(kOpPushTyped);
    code_.Emit(0);
    code_.Emit(types.AddressDescriptor(target));
    PushOperand(target, kFormAddress, at);
    PushOperator(kTokAssign, 0, 0);
    ops_[op_top_].level = operand_top_;
    PushOperator(kTokSequenceStart, 0, target);
    // The lowest entry that belongs to the expression itself. HandleComma does not reduce below
    // it, and the brace handling uses it to tell whether an item has begun.
    base_start_ = op_top_;
    return;
  }
  PushOperator(start, 0, expected_type);
  base_start_ = op_top_;
  if (start == kTokLazyStart) {
    // mark is the index of the opcode; the 0 behind it reserves its operand word at mark + 1.
    ops_[op_top_].mark = code_.Size();
    code_.Emit(kOpLazyBegin);
    code_.Emit(0);
  }
}

// Gives the lexer the first character of a token. Blanks are skipped unless one may end the
// expression here or a string is being read; in a string, line continuation is switched off for
// this read as well.
int ExpressionCompiler::ReadFirst() {
  const bool old = source_->SetContinuation(ops_[op_top_].token != kTokStringStart);
  int c = source_->GetChar();
  // Blanks before the first token are skipped in every context: a blank that ends the
  // expression can only follow something ("DO I = 1, 20, 7" reads the step after ", ").
  const bool blank_ends = ContextEndsAtBlank(context_) && AtTopLevel() && !at_start_;
  at_start_ = false;
  if (!blank_ends && ops_[op_top_].token != kTokStringStart)
    while (c == ' ' || c == '\t' || c == runtime::kNonBreakingSpace || c == runtime::kStartMarker)
      c = source_->GetChar();
  if (c == runtime::kStartMarker) c = ' ';
  source_->SetContinuation(old);
  return c;
}

// Looks through the whole stack, because operators and start entries may lie above a bracket that
// is still open.
bool ExpressionCompiler::AtTopLevel() const {
  for (int i = op_top_; i >= 0; --i)
    if (IsOpener(ops_[i].token)) return false;
  return true;
}

void ExpressionCompiler::Finish() {
  // The token that ended the expression goes back into the source, so the caller reads it next.
  if (!terminator_.empty()) source_->PushString(terminator_.c_str());
  const OperandEntry* last = operand_top_ >= 0 ? &operands_[operand_top_] : nullptr;
  // The end index must be taken before the end opcode is written, and the total length after the
  // leaf spans. A lone real constant fills words 6 and 7: the end index is 8 and the length 9, or
  // 11 with one leaf span.
  code_[kHeaderEnd] = code_.Size();
  code_.Emit(kOpEnd);
  for (const auto& [start, length] : leaves_) {
    code_.Emit(start);
    code_.Emit(length);
  }
  code_[kHeaderLength] = code_.Size();
  code_[kHeaderMode] = 0;
  code_[kHeaderUsesEntry] = uses_entry_ ? 1 : 0;
  // Set only for a REAL formula definition whose last operand has a linearity other than -1;
  // anything that set no_reuse_, such as an entry variable, rules it out.
  const bool linear = formula_definition_ && GetTypeTable().Unwrap(expected_) == language::kTypeReal &&
                      !no_reuse_ && last != nullptr && last->linearity != -1;
  code_[kHeaderLinear] = linear ? 1 : 0;
}

bool ExpressionCompiler::Handle(std::int32_t token, TokenValue& value) {
  if (value.entry_variable) uses_entry_ = no_reuse_ = true;
  token = Retoken(token, value);
  switch (token) {
    case kTokOpen:
      // True means that the parenthesis opened a call or a subscript and is dealt with; otherwise
      // it is a grouping one and goes through Generic.
      if (HandleOpenParen()) return false;
      break;
    case kTokBraceOpen:
      HandleBrace();
      return false;
    case kTokBracketOpen:
      HandleBracket();
      return false;
    case kTokAssign: case kTokPlusAssign: case kTokMinusAssign: case kTokTimesAssign:
    case kTokDivideAssign:
      HandleAssignment(token);
      return false;
    case kTokBraceClose:
      // With nothing read yet, the brace is an item of its own and becomes an integer literal. The
      // blank is put back so that the next character read separates it from what follows.
      if (!formula_ && op_top_ <= base_start_ && operand_top_ < 0) {
        TokenValue literal;
        literal.value = kBraceCloseLiteral;
        source_->UngetChar(' ');
        Generic(kTokInteger, literal);
        return false;
      }
      // Outside formulas a brace with no open bracket belongs to the surrounding text: it ends the
      // expression and is handed back by Finish.
      if (!formula_ && AtTopLevel()) {
        terminator_.assign(1, '}');
        return HandleCloser(kTokEnd);
      }
      return HandleCloser(token);
    case kTokClose: case kTokEnd: case kTokMatrixClose: case kTokRowClose:
      return HandleCloser(token);
    case kTokComma:
      HandleComma();
      return false;
    case kTokMatrixOpen:
      CheckAdjacency(token, "||");
      OpenMatrix();
      return false;
    case kTokDateColon:
      CheckAdjacency(token, ":");
      // In "a:b:c" the second colon first reduces what was read for b. If the first colon is then
      // on top, it is turned into the three-part form instead of a second operator being pushed.
      ReduceWhile(ClassOf(token).incoming);
      if (ops_[op_top_].token == kTokDateColon) {
        ops_[op_top_].token = kTokDate3;
        return false;
      }
      Precedence(token, value);
      return false;
    case kTokBracketClose: case kTokShift: case kTokArrow: case kTokRowOpen:
      runtime::ReportParseError(116, TokenText(token, value).c_str());
      break;
    default:
      break;
  }
  Generic(token, value);
  return false;
}

// Decides what a token means from its position: whether it ends the expression in this context,
// and whether a sign or bar follows a finished operand.
std::int32_t ExpressionCompiler::Retoken(std::int32_t token, TokenValue& value) {
  const bool top_level = AtTopLevel();
  const int top_kind = ClassOf(ops_[op_top_].token).kind;
  // True when a binary operator could follow the top entry. So the minus in "a-b" is binary, while
  // the one in "a*-b" is a sign.
  const bool binary_fits = Adjacency(top_kind, kKindBinary) == 0;
  auto ends = [&](std::int32_t t) {
    terminator_ = TokenText(t, value);
    return kTokEnd;
  };
  // Tested before the depth, so in this context the token ends the expression even inside
  // brackets.
  if (token == kTokShift && context_ == 6) return ends(token);
  // A comma inside brackets, as in "f(a,b)", must stay a separator, so these tokens end the
  // expression only outside them.
  if (top_level && !matrix_open_) {
    if (token == kTokAssign && context_ == 2) return ends(token);
    if ((token == kTokComma || token == kTokClose) && context_ == 3) return ends(token);
    if (token == kTokComma && (context_ == 5 || context_ == 7)) return ends(token);
    if (token == kTokDateColon && context_ == 10) return ends(token);
  }
  if (token == kTokPlus) return binary_fits ? kTokPlus : kTokUnaryPlus;
  if (token == kTokMinus) return binary_fits ? kTokMinus : kTokUnaryMinus;
  // In "||1,2|3,4||" the first double bar has no matrix open and opens one, the single bar after 2
  // ends a row, and the last double bar follows an operand and closes the matrix.
  if (token == kTokDoubleBar) return binary_fits && matrix_open_ ? kTokMatrixClose : kTokMatrixOpen;
  if (token == kTokBar) {
    if (!matrix_open_) runtime::ReportParseError(134);
    return binary_fits ? kTokRowClose : kTokRowOpen;
  }
  return token;
}

// Decides from the entry before the parenthesis whether it starts a call, a call through a
// function value or a subscript. For these it pushes the opener and returns true.
bool ExpressionCompiler::HandleOpenParen() {
  OperatorEntry* top = &ops_[op_top_];
  if (top->token == kTokAtEntry) top->token = kTokExplicitRef;
  switch (top->token) {
    case kTokVariable: case kTokSlotResult: case kTokSlotParameter: case kTokLocal:
    case kTokLocalOption: case kTokUserFunction: case kTokFunctionOption:
      // The name must be reduced first, since only its result shows whether it can be called or
      // subscripted. Reduce can change the top entry, so top is read again.
      Reduce();
      top = &ops_[op_top_];
      break;
    case kTokUndefined:
      UndefinedName(top->name);
    default:
      break;
  }
  language::TypeTable& types = GetTypeTable();
  if (top->token == kTokBuiltin) {
    top->token = kTokBuiltinCall;
    PushOperator(kTokCallOpen, 0, 0);
    // The index the first argument will get. HandleCloser passes it on, so that the call can tell
    // its arguments from operands below them.
    ops_[op_top_].level = operand_top_ + 1;
    PushOperator(kTokCallMarker, 0, 0);
    return true;
  }
  const bool reference = top->token == kTokReference || top->token == kTokExplicitRef;
  if (reference && types.Category(top->type) == language::kCatFunction) {
    Reduce();  // the function object's value, then its call
    PushOperator(kTokValueCall, 0, Top().type);
    // The function value is itself an operand, at this level; the arguments start one above it.
    ops_[op_top_].level = operand_top_;
    PushOperator(kTokCallOpen, 0, 0);
    ops_[op_top_].level = operand_top_ + 1;
    PushOperator(kTokCallMarker, 0, 0);
    return true;
  }
  const bool result = top->token == kTokResult && operand_top_ >= 0;
  if ((reference || result) && IsContainerType(result ? Top().type : top->type)) {
    const std::int64_t type = result ? Top().type : top->type;
    // Subscripting works on the container and not on its fetched value, so the fetch, the last
    // word of the operand's code, is taken out.
    if (result && Top().form == kFormFetched) EraseWords(Top().start + Top().length - 1, 1);
    const std::int64_t cat = types.Category(type);
    top->token = cat == language::kCatHash ? kTokHashName : cat == language::kCatList ? kTokListName
                                                                                   : kTokArrayName;
    top->type = type;
    top->level = operand_top_;
    if (reference) {
      // the reference itself stays the container operand: its code is already written
      top->level = operand_top_;
    }
    PushOperator(kTokSubscriptOpen, 0, 0);
    ops_[op_top_].level = operand_top_ + 1;
    return true;
  }
  return false;
}

// Outside formulas a brace is a literal or the end of the expression; inside them it opens a lag
// on a series, a formula or a series number.
void ExpressionCompiler::HandleBrace() {
  OperatorEntry& top = ops_[op_top_];
  if (!formula_) {
    // Only a brace that opens an item is the brace literal of a regressor list; one that
    // follows a name ends the name's item ("x{1}" is x, {, 1, }).
    if (op_top_ <= base_start_ && operand_top_ < 0) {
      TokenValue literal;
      literal.value = kBraceOpenLiteral;
      source_->UngetChar(' ');
      Generic(kTokInteger, literal);
      return;
    }
    terminator_.assign(1, '{');
    HandleCloser(kTokEnd);
    return;
  }
  // Noted before Reduce, which may replace the top entry and its token.
  const bool name = top.token == kTokReference || top.token == kTokExplicitRef ||
                    top.token == kTokAtEntry || top.token == kTokVariable;
  if (top.token == kTokVariable || top.token == kTokLocal || top.token == kTokSlotParameter ||
      top.token == kTokSlotResult)
    Reduce();
  OperatorEntry& named = ops_[op_top_];
  const std::int64_t cat = GetTypeTable().Category(named.type);
  if (name && (cat == language::kCatSeries || cat == language::kCatFrml)) {
    named.token = kTokArrayName;
    named.level = operand_top_;
    PushOperator(kTokBraceOpen, 0, 0);
    ops_[op_top_].level = operand_top_ + 1;
    PushOperator(kTokLagStart, 0, language::kTypeInteger);
    // A lagged value is relative to the current entry, so the code depends on it.
    uses_entry_ = true;
    return;
  }
  // an INTEGER just read is a series number: the lag applies to that series
  bool reduced = false;
  while (ClassOf(ops_[op_top_].token).kind == kKindOperand && ops_[op_top_].token != kTokArrayName) {
    Reduce();
    reduced = true;
  }
  // Only an INTEGER can be taken as a series number; an operand of another type, or a brace with
  // no operand before it, ends in error 117.
  if (reduced && operand_top_ >= 0 && Top().type == language::kTypeInteger) {
    ApplyConversion(operand_top_, language::kTypeSeriesReal);
    PushOperator(kTokArrayName, 0, language::kTypeSeriesReal);
    ops_[op_top_].level = operand_top_;
    PushOperator(kTokBraceOpen, 0, 0);
    ops_[op_top_].level = operand_top_ + 1;
    PushOperator(kTokLagStart, 0, language::kTypeInteger);
    uses_entry_ = true;
    return;
  }
  runtime::ReportParseError(117, "{");
}

// Collects the raw text up to the matching bracket, counting nested ones: "[VEC[SERIES]]" gives
// "VEC[SERIES]". The text must end on the same line and have at most 255 characters. The type then
// acts as a cast on what follows.
void ExpressionCompiler::HandleBracket() {
  std::string text;
  int depth = 1;
  for (;;) {
    const int c = source_->GetChar();
    if (c == '\n' || c == runtime::kEndOfInput || c == 0 || text.size() > kMaxTypeTextChars)
      runtime::ReportParseError(110, text.c_str());
    if (c == '[') ++depth;
    if (c == ']' && --depth == 0) break;
    text.push_back(static_cast<char>(c));
  }
  language::TypeText type_text{text.c_str()};
  const std::int64_t type = language::ParseTypeText(GetTypeTable(), type_text);
  TokenValue value;
  value.type = type;
  Generic(kTokTypeCast, value);
}

void ExpressionCompiler::HandleAssignment(std::int32_t token) {
  CheckAdjacency(token, TokenText(token, TokenValue{}).c_str());
  // The left side must be complete before it can serve as the target.
  ReduceWhile(ClassOf(token).incoming);
  if (operand_top_ < 0) runtime::ReportParseError(115);
  OperandEntry& target = Top();
  // Bound before the push, so it names the entry below the assignment, where a cast would be.
  const OperatorEntry& below = ops_[op_top_];
  PushOperator(token, 0, 0);
  ops_[op_top_].level = operand_top_;
  // A target that was read as a value is turned back into an address, as the assignment needs a
  // place to store into.
  if (target.form == kFormFetched || target.form == kFormRefFetched) MakeAddress(operand_top_);
  if (target.form == kFormAddress || target.form == kFormRefAddress) {
    // Carries the target's type, for which the right side is compiled.
    PushOperator(kTokValueStart, 0, target.type);
    return;
  }
  // Only a plain "=" may introduce a new name; a compound assignment would need an old value and
  // ends in error 115.
  if (target.form == kFormUndefined && token == kTokAssign) {
    if (below.token == kTokTypeCast) {
      // the cast names the new variable's type: it applies to the target, not the value
      const std::int64_t cast = below.type;
      // For "[INTEGER] n = 3" the assignment entry overwrites the cast entry, so the cast is used
      // up by the declaration of n and is not applied to 3.
      ops_[op_top_ - 1] = ops_[op_top_];
      --op_top_;
      DeclareUndefined(operand_top_, cast);
      PushOperator(kTokValueStart, 0, cast);
    }
    return;
  }
  runtime::ReportParseError(115);
}

void ExpressionCompiler::HandleComma() {
  if (ops_[op_top_].token == kTokElementDone) runtime::ReportParseError(130);
  CheckAdjacency(kTokComma, ",");
  // Finishes the item before the comma, but stops at the enclosing bracket or start entry, which
  // the next item still needs.
  while (op_top_ > base_start_ && !IsOpener(ops_[op_top_].token) &&
         ClassOf(ops_[op_top_].token).stack > 0)
    Reduce();
  const std::int32_t top = ops_[op_top_].token;
  // Arguments and subscripts stay separate operands, so there is nothing to emit between them.
  if (top == kTokCallOpen || top == kTokSubscriptOpen) return;
  if (top == kTokMatrixOpen) return MatrixElement();
  if (top == kTokSequenceStart) {
    // In a sequence the value before the comma is converted and then discarded at run time; the
    // next item gets a fresh start entry.
    Reduce();  // converts the finished value
    code_.Emit(kOpDiscard);
    PopOperandsTo(operand_top_);
    PushOperator(kTokSequenceStart, 0, expected_);
    return;
  }
  if (top == kTokValueStart || top == kTokFormulaStart || top == kTokKind7Start) {
    // Copied because Reduce uses up the start entry, and the next item needs one of the same token
    // and type.
    const OperatorEntry start = ops_[op_top_];
    Reduce();
    code_.Emit(kOpSeparator);
    PopOperandsTo(operand_top_);
    PushOperator(start.token, start.value, start.type);
    return;
  }
  if (IsOpener(top)) runtime::ReportParseError(120, ClosingText(top));
  runtime::ReportParseError(116, ",");
}

// Completes everything back to the innermost opener, checks that the two match, and finishes the
// group. Returns true only for the end of the expression.
bool ExpressionCompiler::HandleCloser(std::int32_t token) {
  if (ops_[op_top_].token == kTokElementDone && token != kTokEnd) runtime::ReportParseError(130);
  CheckAdjacency(token, token == kTokEnd ? "the end" : ClosingText(token));
  ReduceWhile(0);
  OperatorEntry opener = ops_[op_top_];
  // The matrix opener stays on the stack from row to row; a row's end stores its last element and
  // moves to column 0 of the next row.
  if (token == kTokRowClose || token == kTokMatrixClose) {
    if (opener.token != kTokMatrixOpen) runtime::ReportParseError(120, ClosingText(opener.token));
    MatrixElement();
    if (token == kTokRowClose) {
      ++matrix_row_;
      matrix_col_ = 0;
      return false;
    }
    CloseMatrix();
    return false;
  }
  // Error 120 names the closer that an open bracket still lacks, as at the end of "(a"; error 121
  // names a closer that has no opener, as in "a)".
  if (!ClosesOpener(token, opener.token)) {
    if (IsOpener(opener.token) || opener.token == kTokStart)
      runtime::ReportParseError(opener.token == kTokStart ? 121 : 120,
                                opener.token == kTokStart ? ClosingText(token) : ClosingText(opener.token));
    runtime::ReportParseError(121, ClosingText(token));
  }
  --op_top_;
  if (token == kTokEnd) {
    done_ = true;
    return true;
  }
  if (opener.token == kTokCallOpen) {
    const OperatorEntry call = ops_[op_top_--];
    if (call.token == kTokValueCall) CloseValueCall(call, opener.level);
    else CloseCall(call, opener.level);
    return false;
  }
  if (opener.token == kTokSubscriptOpen || opener.token == kTokBraceOpen) {
    const OperatorEntry name = ops_[op_top_--];
    CloseSubscript(name, opener.level);
    return false;
  }
  TokenValue none;
  // A parenthesized value becomes a result entry with its type, so that HandleOpenParen can
  // subscript it if a container is followed by another parenthesis.
  PushOperator(kTokResult, &none);
  ops_[op_top_].type = operand_top_ >= 0 ? Top().type : 0;
  return false;
}

void ExpressionCompiler::Generic(std::int32_t token, const TokenValue& value) {
  CheckAdjacency(token, TokenText(token, value).c_str());
  Precedence(token, value);
}

// A token with a higher level than the top entry is pushed; with a lower one, the top is reduced
// and the comparison repeated; equal levels are a syntax error. An operator that groups from the
// left therefore needs an incoming level below its own stack level, so that in "a-b-c" the second
// minus first completes a-b.
void ExpressionCompiler::Precedence(std::int32_t token, const TokenValue& value) {
  const int incoming = ClassOf(token).incoming;
  for (;;) {
    const OperatorEntry& top = ops_[op_top_];
    if (top.token == kTokElementDone) runtime::ReportParseError(130);
    const int stack = ClassOf(top.token).stack;
    if (incoming > stack) {
      PushOperator(token, &value);
      if (token == kTokLazyStart) {
        ops_[op_top_].mark = code_.Size();
        code_.Emit(kOpLazyBegin);
        code_.Emit(0);
      }
      return;
    }
    if (incoming < stack) {
      Reduce();
      continue;
    }
    runtime::ReportParseError(116, TokenText(token, value).c_str());
  }
}

// Looks at the entry before the token: 0 means the two may stand side by side, 1 and 2 are
// different syntax errors, and 3 means that the name before it is undefined. It must run before
// any reduction changes the top entry.
void ExpressionCompiler::CheckAdjacency(std::int32_t token, const char* text) {
  const int previous = ClassOf(ops_[op_top_].token).kind;
  switch (Adjacency(previous, ClassOf(token).kind)) {
    case 1: runtime::ReportParseError(116, text); break;
    case 2: runtime::ReportParseError(117, text); break;
    case 3: UndefinedName(ops_[op_top_].name);
    default: break;
  }
}

void ExpressionCompiler::PushOperator(std::int32_t token, const TokenValue* value) {
  if (op_top_ + 1 >= kCompilerStackDepth) runtime::ReportParseError(133);
  OperatorEntry& e = ops_[++op_top_];
  e = OperatorEntry{};
  e.token = token;
  e.cls = ClassIndexOf(token);
  if (value != nullptr) {
    e.value = value->value;
    e.type = value->type;
    e.real = value->real;
    std::memcpy(e.name, value->name, sizeof e.name);
    e.text = value->text;
  }
  const int kind = ClassOf(token).kind;
  // A prefix or an operand entry refers to an operand still to come, others to the one already on
  // top. With one operand on the stack (index 0), a binary plus gets level 0 and a sign gets 1.
  // Callers that need another level set it after the push.
  e.level = operand_top_ + ((kind == kKindPrefix || kind == kKindOperand) ? 1 : 0);
}

void ExpressionCompiler::PushOperator(std::int32_t token, std::int64_t value, std::int64_t type) {
  TokenValue v;
  v.value = value;
  v.type = type;
  PushOperator(token, &v);
}

// The comparison is strict, so an entry of equal level stays; with 0 it stops at openers and start
// entries of level 0. An element-done entry has nothing to compute and is just removed.
void ExpressionCompiler::ReduceWhile(int incoming) {
  while (op_top_ >= 0 && ClassOf(ops_[op_top_].token).stack > incoming) {
    if (ops_[op_top_].token == kTokElementDone) {
      --op_top_;
      continue;
    }
    Reduce();
  }
}

}  // namespace quob::interp
