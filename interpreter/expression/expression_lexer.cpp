// The expression lexer: one token at a time from the instruction source.
#include "interpreter/expression/expression_lexer.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

// Cuts the source text into tokens, choosing a reader by the first character: string, name,
// operator, or else number and end. Characters come from the shared text source, and a reader that
// looks too far pushes back what it does not use, so that the next call starts right behind the
// token. Names are looked up in the symbol tables and come back with the symbol's kind as their
// token code. The pointer below is state for the whole program; while it is null, a function whose
// symbol holds no type yet is not taken as calling itself.
OwnFunctionTypeQuery own_function_type = nullptr;

// Several spellings share a token, such as != and .NE. for 667. Letters in the texts must be
// capitals, because MatchOperator raises the input before comparing, and no text may be longer
// than kMaxOperatorChars.
constexpr LexOperator kOperators[kLexOperatorCount] = {
    {"(", 641},     {")", 642},     {"&", 675},     {",", 648},     {":", 700},
    {"{", 645},     {"}", 646},     {"[", 649},     {"]", 650},     {"+", 658},
    {"+=", 679},    {"/", 657},     {"/=", 682},    {"//", 702},    {"*", 656},
    {"*=", 681},    {"**", 655},    {"-", 659},     {"-=", 680},    {"->", 674},
    {"=", 672},     {"==", 666},    {"|", 653},     {"||", 654},    {"^", 655},
    {"<>", 667},    {"<=", 671},    {"<<", 673},    {"<", 669},     {">=", 670},
    {">>", 673},    {">", 668},     {"!", 665},     {"!=", 667},    {"~", 683},
    {"~\\", 685},   {"~~", 684},    {".*", 676},    {".**", 678},   {"./", 677},
    {".^", 678},    {".AND.", 662}, {".EQ.", 666},  {".GE.", 670},  {".GT.", 668},
    {".LE.", 671},  {".LT.", 669},  {".NE.", 667},  {".NOT.", 665}, {".OR.", 663},
    {".XOR.", 664},
};

// The lengths of the operator texts, which every token read compares against.
constexpr auto kOperatorLengths = [] {
  std::array<std::size_t, kLexOperatorCount> lengths{};
  for (std::size_t i = 0; i < lengths.size(); ++i) lengths[i] = std::char_traits<char>::length(kOperators[i].text);
  return lengths;
}();

constexpr int kLineEnd = '\n';
constexpr std::size_t kMaxOperatorChars = 5;

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
int Upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
bool IsLineEnd(int c) { return c == kLineEnd || c == '\r'; }
bool IsInputEnd(int c) { return c == 0 || c == runtime::kEndOfInput || c == runtime::kNoInputNow; }
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == runtime::kNonBreakingSpace; }

// Restores a source switch when the scope ends.
class ContinuationOff {
 public:
  // Both setters hand back the earlier setting, which the destructor restores, also when an
  // exception leaves the scope.
  explicit ContinuationOff(runtime::TextSource* s) : s_(s), old_(s->SetContinuation(false)),
                                                     upper_(s->SetUpperCase(false)) {}
  ~ContinuationOff() {
    s_->SetContinuation(old_);
    s_->SetUpperCase(upper_);
  }
  // A copy would restore the settings a second time.
  ContinuationOff(const ContinuationOff&) = delete;
  ContinuationOff& operator=(const ContinuationOff&) = delete;

 private:
  runtime::TextSource* s_;
  bool old_;
  bool upper_;
};

}  // namespace

std::span<const LexOperator> LexOperators() { return kOperators; }

OwnFunctionTypeQuery SetOwnFunctionTypeQuery(OwnFunctionTypeQuery query) {
  // Handing back the old query lets a caller reinstate it after a nested use.
  const OwnFunctionTypeQuery previous = own_function_type;
  own_function_type = query;
  return previous;
}

bool IsContextTerminator(int context, int c) {
  const bool blank = IsBlank(c);
  switch (context) {
    case 0: return blank || c == ';';
    case 1: case 8: case 9: return c == ';';
    case 2: return c == '=';
    case 4: return c == '{' || c == ';';
    case 5: return c == ',' || c == ';';
    case 6: return blank;
    // A space or a non-breaking space is a terminator here, a tab is not.
    case 7: return (blank && c != '\t') || c == ',';
    case 10: return blank || c == ':' || c == ';';
    default: return false;
  }
}

bool ContextEndsAtBlank(int context) { return IsContextTerminator(context, ' '); }

std::string CharacterText(int c) {
  if (IsInputEnd(c)) return "end of input";
  if (IsLineEnd(c)) return "line end";
  // Codes outside printable ASCII are shown in hexadecimal and cut to one byte: a tab, code 9,
  // becomes \x09.
  char text[16];
  if (c >= 0x20 && c < 0x7F)
    std::snprintf(text, sizeof text, "%c", c);
  else
    std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(c) & 0xFFu);
  return text;
}

std::int32_t ExpressionLexer::NextToken(int first, TokenValue* value, std::int32_t top) {
  value->entry_variable = false;
  // In string mode a plain word is taken as text before the name lookup can see it. A leading & is
  // left to the operator match, and a quote to the quoted form below.
  if (top == kTokStringStart && first != '"' && first != '&' && first != '\'' &&
      !IsInputEnd(first) && !IsLineEnd(first)) {
    source_->UngetChar(first);
    ReadStringLiteral(0, value);
    return kTokString;
  }
  if (first == '"' || first == '\'') {
    ReadStringLiteral(first, value);
    return kTokString;
  }
  if (IsLetter(first) || first == '%') {
    source_->UngetChar(first);
    return ReadNameToken(value);
  }
  // An end code is not pushed back; ReadOther reads again and expects to meet the end there.
  if (!IsInputEnd(first)) source_->UngetChar(first);
  if (const std::int32_t op = IsInputEnd(first) ? 0 : MatchOperator(); op != 0) {
    std::snprintf(value->name, sizeof value->name, "%s", matched_);
    return op;
  }
  return ReadOther(value);
}

std::int32_t ExpressionLexer::ReadNameToken(TokenValue* value) {
  source_->ReadName(value->name);
  language::SymbolEntry entry;
  if (!language::FindSymbol(value->name, &entry, 0)) {
    // An unknown name is a token of its own and no error at this point. The fields are cleared
    // because the record may still hold the values of an earlier token.
    value->type = 0;
    value->value = 0;
    return kTokUndefined;
  }
  if (entry.kind == language::kSymFunctionResult) {
    // Inside a FUNCTION its name is its value; followed by "(" it is a call of itself,
    // unless the value is an array or a series, whose "(" takes an element.
    const int next = source_->GetChar();
    source_->UngetChar(next);
    language::SymbolEntry global{};
    const language::TypeTable& types = language::GetTypeTable();
    const std::int64_t own = types.Category(entry.type) == language::kCatDescriptor ? types.Triple(entry.type).extra : entry.type;
    const std::int64_t category = types.Category(own);
    // This range test relies on the order of the category numbers from kCatVector to kCatSeries.
    const bool indexed = (category >= language::kCatVector && category <= language::kCatSeries);
    if (next == '(' && !indexed && language::FindSymbol(value->name, &global, 1) && global.kind == language::kSymUserFunction) {
      // The type comes from the symbol if it has one, else from the installed query. If both give
      // 0, the name keeps its meaning as the function's value.
      const std::int64_t type = global.type != 0 ? global.type : own_function_type ? own_function_type(value->name) : 0;
      if (type != 0) {
        entry = global;
        entry.type = type;
      }
    }
  }
  value->type = entry.type;
  value->value = entry.value.code;
  if (entry.kind == kTokBuiltin) {
    const int next = source_->GetChar();
    source_->UngetChar(next);
    // The parenthesis must be the very next character. It is only peeked at, so it is still there
    // to be read as the next token.
    if (next != '(') runtime::ReportParseError(107, value->name);
  }
  if (entry.kind == kTokVariable && std::strcmp(value->name, "T") == 0 &&
      entry.type == language::kTypeInteger)
    value->entry_variable = true;
  return static_cast<std::int32_t>(entry.kind);
}

// Longest match, one character at a time. For "<5" the first character completes token 669 while
// longer texts are still possible, the 5 leaves no candidate, and it is pushed back. For ".5" the
// point only begins texts such as .AND., nothing is ever complete, so both characters go back and
// 0 is returned; ReadOther then reads the number.
std::int32_t ExpressionLexer::MatchOperator() {
  int read[kMaxOperatorChars + 1];
  std::size_t count = 0;
  std::size_t best_length = 0;
  std::int32_t best = 0;
  while (count < kMaxOperatorChars) {
    const int c = source_->GetChar();
    read[count++] = c;
    int candidates = 0;
    bool complete_here = false;
    std::int32_t complete_token = 0;
    const char* complete_text = "";
    for (std::size_t k = 0; k < kOperatorLengths.size(); ++k) {
      const LexOperator& op = kOperators[k];
      const std::size_t len = kOperatorLengths[k];
      // Skipping shorter texts also keeps op.text[i] below within the text.
      if (len < count) continue;
      bool prefix = true;
      for (std::size_t i = 0; i < count && prefix; ++i) prefix = Upper(read[i]) == op.text[i];
      if (!prefix) continue;
      ++candidates;
      if (len == count) {
        complete_here = true;
        complete_token = op.token;
        complete_text = op.text;
      }
    }
    if (complete_here) {
      best_length = count;
      best = complete_token;
      matched_ = complete_text;
    }
    // With one candidate left and that one complete, nothing longer can match, so no further
    // character is read. A comma stops here after one character.
    if (candidates == 0 || (candidates == 1 && complete_here)) break;
  }
  const std::size_t keep = best != 0 ? best_length : 0;
  // The character read last goes back first, so that the source returns them in their old order.
  for (std::size_t i = count; i > keep; --i) source_->UngetChar(read[i - 1]);
  return best;
}

std::int32_t ExpressionLexer::ReadOther(TokenValue* value) {
  const int c = source_->GetChar();
  if (IsDigit(c) || c == '.') {
    source_->UngetChar(c);
    double real = 0.0;
    long integer = 0;
    const int kind = source_->ReadNumber(c == '.' ? 2 : 0, &real, &integer);
    if (kind == 1) {
      value->value = integer;
      return kTokInteger;
    }
    if (kind == 2) {
      value->real = real;
      return kTokReal;
    }
    source_->GetChar();  // the lone point: consumed so that the compile cannot stall on it
    return kTokLexError;
  }
  // Operators were tried before this, so a comma in context 5 arrives as token 648; what ends the
  // expression here is a terminator that is no operator, such as a semicolon or a blank. It goes
  // back for the caller to read.
  if (IsInputEnd(c) || IsLineEnd(c) || IsContextTerminator(context_, c)) {
    if (!IsInputEnd(c)) source_->UngetChar(c);
    return kTokEnd;
  }
  runtime::ReportParseError(119, CharacterText(c).c_str());
  return kTokLexError;
}

bool ExpressionLexer::EndsBareWord(int c) const {
  // IsContextTerminator has no set for context 3, so the characters that end its words are listed
  // here.
  if (context_ == 3) return c == ' ' || c == '\t' || c == ',' || c == ')';
  return IsContextTerminator(context_, c);
}

void ExpressionLexer::ReadStringLiteral(int quote, TokenValue* value) {
  value->text.clear();
  int stop;
  {
    ContinuationOff off(source_);
    for (;;) {
      stop = source_->GetChar();
      if (IsInputEnd(stop)) break;
      if (stop == runtime::kStartMarker) {  // the end of a text in memory: no character
        if (quote == 0) break;
        continue;
      }
      // The first matching quote closes the string, so a doubled quote is no escape.
      if (quote != 0 && stop == quote) break;
      if (IsLineEnd(stop)) {
        if (quote != 0) {
          // Pushed back before the report, so that the line end is still in the source if the
          // report does not return.
          source_->UngetChar(stop);
          const char q[2] = {static_cast<char>(quote), '\0'};
          runtime::ReportParseError(102, q);
        }
        break;
      }
      if (quote == 0 && EndsBareWord(stop)) break;
      // Characters beyond the limit are read but dropped, so that reading still stops at the
      // literal's real end.
      if (value->text.size() < kMaxStringChars) value->text.push_back(static_cast<char>(stop));
    }
  }
  // The terminator of a bare word belongs to what follows and goes back; a closing quote is part
  // of the literal and stays consumed.
  if (quote == 0 && !IsInputEnd(stop)) source_->UngetChar(stop);
}

}  // namespace quob::interp
