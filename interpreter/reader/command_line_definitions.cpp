// Command-line definitions: the list the application fills and the constants made from it.
#include "interpreter/reader/command_line_definitions.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "runtime/text/text_source.h"

namespace quob::interp {

namespace {

constexpr int kSystemScope = 3;

// The list is built on the first call, so it can be filled before anything else here has run.
// Adding, clearing and applying definitions all work on this one list.
std::vector<std::string>& DefinitionList() {
  static std::vector<std::string> list;
  return list;
}

// The cast matters because the character classifiers are undefined for negative values, which a
// plain char can hold for non-ASCII bytes. A '$' may appear later in a name but can't start one.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '%'; }
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '%' || c == '_'; }

// The upper-cased name of the name part; empty when the part is empty or malformed
// (a character outside the name alphabet, or a second word).
std::string CleanName(std::string_view part) {
  std::size_t i = 0;
  while (i < part.size() && part[i] == ' ') ++i;
  if (i == part.size() || !IsNameStart(part[i])) return {};
  std::string name;
  // Copying stops at the first character outside the name alphabet. After trailing blanks are
  // skipped, the index must sit at the end: " abc " gives "ABC", while "a b" stops on the b and
  // gives an empty name.
  for (; i < part.size() && IsNamePart(part[i]); ++i)
    name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(part[i]))));
  while (i < part.size() && part[i] == ' ') ++i;
  return i == part.size() ? name : std::string();
}

// Reserved variables and names of other kinds (functions, procedures) keep their meaning.
bool NameIsTaken(const std::string& name) {
  for (const language::ReservedVariable& row : language::kReservedVariables)
    if (name == row.name) return true;
  // A symbol that is already a variable does not count as taken, so a second definition of the
  // same name passes this check and is declared again.
  language::SymbolEntry entry;
  return language::GlobalSymbols().Find(name.c_str(), &entry) != nullptr && entry.kind != language::kSymVariable;
}

std::int64_t ConstantType(std::int64_t basic) {
  return language::GetTypeTable().Intern(language::kCatConstant, basic, 0);
}

void Declare(const std::string& name, std::int64_t basic, language::SymbolValue value) {
  language::DeclareSymbol(name.c_str(), language::kSymVariable, ConstantType(basic), value, kSystemScope);
}

// The number travels inside the symbol value itself (code), whereas reals and strings are reached
// through a pointer (object) to storage made for them.
void DeclareInteger(const std::string& name, std::int64_t number) {
  language::SymbolValue value;
  value.code = number;
  Declare(name, language::kTypeInteger, value);
}

void DeclareReal(const std::string& name, double number) {
  language::SymbolValue value;
  value.object = language::CreateVariable(language::kTypeReal, language::kOwnerPermanent);
  *static_cast<double*>(value.object) = number;
  Declare(name, language::kTypeReal, value);
}

// Quote characters are dropped wherever they stand, not just at the ends, so 'a"b' becomes ab.
// Copying stops at 255 characters, which leaves room for the terminator within kDefinitionSize.
void DeclareString(const std::string& name, std::string_view text) {
  language::SymbolValue value;
  value.object = language::CreateVariable(language::kTypeString, language::kOwnerPermanent);
  char* out = static_cast<char*>(value.object);
  std::size_t n = 0;
  for (char c : text)
    if (c != '"' && c != '\'' && n + 1 < kDefinitionSize) out[n++] = c;
  out[n] = '\0';
  Declare(name, language::kTypeString, value);
}

// 1 integer, 2 real, 0 when the value is not wholly one number.
int ReadWholeNumber(const std::string& text, double* real, long* integer) {
  // The source is built from a C string, hence the std::string parameter: a string_view need not
  // be terminated.
  runtime::StringSource source(text.c_str());
  const int kind = source.ReadNumber(2, real, integer);
  if (kind == 0) return 0;
  // A number followed by anything except blanks is rejected here, so "12 " counts as a number but
  // "12A" returns 0 and ends up as a string.
  return source.PeekNonBlank() == '\n' ? kind : 0;
}

}  // namespace

const std::vector<std::string>& CommandLineDefinitions() { return DefinitionList(); }

void AddCommandLineDefinition(std::string_view text) {
  // The list keeps its own copy, so the caller's buffer may go away afterwards. A shorter text is
  // taken whole, since substr limits the count to what is there.
  DefinitionList().emplace_back(text.substr(0, kDefinitionSize - 1));
}

void ClearCommandLineDefinitions() { DefinitionList().clear(); }

bool ApplyCommandLineDefinition(std::string_view text) {
  const std::size_t equals = text.find('=');
  // The split is at the first '=', so "A=B=C" defines A as "B=C". Without an '=', the count is
  // npos and the whole text is the name.
  const std::string name = CleanName(text.substr(0, equals));
  if (name.empty() || NameIsTaken(name)) return false;
  // This case must return before the value is cut out: npos + 1 wraps to 0, and the whole text
  // would then be taken as the value.
  if (equals == std::string_view::npos) {
    DeclareInteger(name, 1);
    return true;
  }
  // For "NAME=" the start equals the text length, which substr accepts, giving an empty value
  // instead of throwing.
  const std::string value(text.substr(equals + 1));
  double real = 0;
  long integer = 0;
  switch (ReadWholeNumber(value, &real, &integer)) {
    case 1: DeclareInteger(name, integer); break;
    case 2: DeclareReal(name, real); break;
    default: DeclareString(name, value); break;
  }
  return true;
}

void ApplyCommandLineDefinitions() {
  // The result is ignored, so a rejected definition does not stop those after it. The list is left
  // intact and can be applied again after the next reset.
  for (const std::string& text : DefinitionList()) ApplyCommandLineDefinition(text);
}

}  // namespace quob::interp
