// Written types: container[inner], declared names, abbreviations and
// basic keys, all recognised by their first three letters.
#include "language/type_text_parser.h"

#include <cctype>
#include <cstring>

#include "language/type_display.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::language {

namespace {

// Deepest level ParseSpec accepts, counting the outermost type as 0. Brackets and argument lists
// each add one level, so this bounds the mutual recursion of ParseSpec and ParseArguments whatever
// the text holds.
constexpr int kMaxNesting = 32;

//! An abbreviation: key and the {category, element} it stands for.
struct Abbreviation {
  const char* key;
  std::int64_t category;
  std::int64_t element;
};

// Used for names without brackets only: a bare VECTOR matches VEC and becomes {kCatVector,
// kTypeReal, 0}, while in VECTOR[...] the word is looked up in kContainerTypeNames instead.
constexpr Abbreviation kAbbreviations[] = {
    {"FRM", kCatFrml, kTypeReal},          {"REC", kCatRectangular, kTypeReal},
    {"SYM", kCatSymmetric, kTypeReal},     {"PAC", kCatPacked, kTypeReal},
    {"VEC", kCatVector, kTypeReal},        {"CVE", kCatVector, kTypeComplex},
    {"CMA", kCatRectangular, kTypeComplex}, {"LVE", kCatVector, kTypeLabel},
    {"IND", kCatVector, kTypeInteger},     {"IMA", kCatRectangular, kTypeInteger},
    {"SER", kCatSeries, kTypeReal},        {"CSE", kCatSeries, kTypeComplex},
    {"LSE", kCatSeries, kTypeLabel},       {"TAB", kCatRectangular, kTypeInteger},
    {"RLI", kCatVector, kTypeInteger},
};

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%' || c == '$';
}

void SkipBlanks(TypeText& s) {
  while (s.text[s.pos] == ' ' || s.text[s.pos] == '\t') ++s.pos;
}

// Blanks are consumed even when the character does not match; the terminator is never stepped
// over, because no caller asks for it.
bool Accept(TypeText& s, char c) {
  SkipBlanks(s);
  if (s.text[s.pos] != c) return false;
  ++s.pos;
  return true;
}

// Reads a name of up to 16 characters (longer names are cut), upper-cased.
void ReadName(TypeText& s, char name[17]) {
  SkipBlanks(s);
  int n = 0;
  // The position moves past the whole name even after 16 characters are stored, so the next token
  // starts behind it.
  for (; IsNameChar(s.text[s.pos]); ++s.pos)
    if (n < 16) name[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(s.text[s.pos])));
  name[n] = '\0';
  if (n == 0) runtime::ReportParseError(103, s.text + s.pos);
}

// Expects an upper-cased name. VECTOR matches VEC, but VE does not, since its terminator differs
// from the third letter.
bool KeyMatches(const char* name, const char* key) { return std::strncmp(name, key, 3) == 0; }

std::int64_t ContainerCategory(const char* name) {
  for (const TypeNameRow& row : kContainerTypeNames)
    if (KeyMatches(name, row.key)) return row.code;
  return -1;
}

// Declared names come first and are compared over all 16 characters, so a declared VECX wins over
// the abbreviation VEC.
std::int64_t BareName(TypeTable& table, const char* name) {
  const std::int64_t declared = table.FindTypeName(name);
  if (declared >= 0) return declared;
  for (const Abbreviation& a : kAbbreviations)
    if (KeyMatches(name, a.key)) return table.Intern(a.category, a.element, 0);
  for (const TypeNameRow& row : kBasicTypeNames)
    if (KeyMatches(name, row.key)) return table.Intern(kCatBasic, row.code, 0);
  // For an empty name only name[0] has been written, so name[1] must not be read.
  const char second[2] = {name[0] ? name[1] : '\0', '\0'};
  const char first[2] = {name[0], '\0'};
  runtime::ReportParseError(109, name, second, first);
  return -1;
}

std::int64_t ParseSpec(TypeTable& table, TypeText& s, int depth);

std::int64_t ParseArguments(TypeTable& table, TypeText& s, int depth) {
  if (!Accept(s, '(')) runtime::ReportParseError(120, ")");
  if (Accept(s, ')')) return 0;
  std::int64_t args[64];
  int n = 0;
  do {
    const std::int64_t type = ParseSpec(table, s, depth + 1);
    const std::int64_t mode = Accept(s, '*') ? 3 : 0;
    if (n == 64) runtime::ReportParseError(120, ")");
    args[n++] = table.Intern(kCatDescriptor, mode, type);
  } while (Accept(s, ','));
  if (!Accept(s, ')')) runtime::ReportParseError(120, ",");
  // The list is chained from the back, with the last descriptor itself as the tail. Descriptors
  // d0, d1, d2 give {list, d0, {list, d1, d2}}, and a single argument is just its descriptor.
  // TypeTable::ArgType walks this same shape.
  std::int64_t list = args[--n];
  while (n > 0) list = table.Intern(kCatArgumentList, args[--n], list);
  return list;
}

std::int64_t ParseSpec(TypeTable& table, TypeText& s, int depth) {
  char name[17];
  ReadName(s, name);
  if (depth > kMaxNesting) runtime::ReportParseError(110, name);
  // The bracket alone decides whether the name is a complete type or a container. REC[SER[REA]]
  // therefore interns REA first, then SER of that id, then REC of the result.
  if (!Accept(s, '[')) return BareName(table, name);
  const std::int64_t inner = ParseSpec(table, s, depth + 1);
  if (!Accept(s, ']')) runtime::ReportParseError(110, s.text + s.pos);
  const std::int64_t category = ContainerCategory(name);
  if (category < 0) {
    const char first[2] = {name[0], '\0'};
    runtime::ReportParseError(108, name, first);
  }
  const std::int64_t extra = category == kCatFunction ? ParseArguments(table, s, depth) : 0;
  return table.Intern(category, inner, extra);
}

}  // namespace

// Text after the type is not examined; source.pos is left there for the caller to go on from.
std::int64_t ParseTypeText(TypeTable& table, TypeText& source) {
  return ParseSpec(table, source, 0);
}

std::int64_t ParseArgumentList(TypeTable& table, TypeText& source) {
  return ParseArguments(table, source, 0);
}

}  // namespace quob::language
