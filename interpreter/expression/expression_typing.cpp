// Conversions between type ids, the common type of two operands, the argument
// matcher shared by operators and built-in calls, and the overload chains.
#include "interpreter/expression/expression_typing.h"

#include <string>

#include "interpreter/expression/builtin_table.h"
#include "interpreter/expression/operator_table.h"
#include "language/language_hooks.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"

namespace quob::interp {
namespace {

using language::GetTypeTable;
using language::TypeTable;

// Decides how operands fit operators and calls, working on type ids held by the shared type table.
// Convert is the base: it gives the key of a conversion step, or kConvertImpossible.
// MatchArguments first settles what ANY stands for across the operands, through CommonType, then
// substitutes it and tests the operands one by one with AcceptsOperand. ResolveOperator runs that
// over the operator rows and MatchCall over the forms of an overload chain; both return the chosen
// key with the bound signature, or kConvertImpossible. DeclareBuiltinSymbols builds the chains
// that MatchCall walks.
constexpr std::int32_t kAny = 34;

// The columns are source type, target type, key and flag. Convert uses the key; the flag matters
// to CommonType, where 1 picks the target and 0 keeps the source when both directions are
// possible.
constexpr ConversionRow kConversions[kConversionRowCount] = {
    {13, 1, 587, 1},   {1, 2, 588, 1},    {1, 3, 589, 1},    {1, 24, 590, 1},
    {1, 25, 591, 1},   {1, 6, 592, 1},    {4, 5, 593, 1},    {5, 4, 594, 0},
    {24, 1, 595, 0},   {25, 1, 595, 0},   {2, 3, 596, 1},    {24, 15, 597, 1},
    {24, 37, 597, 1},  {2, 15, 598, 1},   {2, 17, 598, 1},   {2, 16, 598, 1},
    {2, 37, 598, 1},   {1, 34, 1, 1},     {2, 34, 1, 1},     {3, 34, 1, 1},
    {4, 34, 1, 1},     {5, 34, 1, 1},     {24, 34, 595, 1},  {25, 34, 595, 1},
    {6, 34, 1, 1},     {15, 17, 599, 0},  {16, 17, 599, 0},  {37, 17, 599, 0},
    {15, 16, 600, 1},  {17, 16, 600, 1},  {16, 15, 601, 0},  {17, 15, 601, 0},
    {37, 15, 601, 0},  {15, 38, 602, 1},  {17, 38, 602, 1},  {16, 38, 602, 1},
    {37, 38, 602, 1},  {199, 37, 603, 1}, {16, 37, 1, 0},    {17, 37, 1, 0},
    {15, 37, 1, 0},    {6, 7, 604, 1},    {14, 7, 605, 1},   {398, 400, 606, 1},
    {400, 398, 607, 1}, {408, 398, 607, 1}, {409, 398, 607, 1}, {410, 398, 607, 1},
};

// Element-access keys by container or basic type, first fitting row wins.
struct AccessRow {
  std::int32_t type;
  std::int32_t key;
};
constexpr AccessRow kAccess[] = {
    {1, 608},   {2, 609},   {3, 610},   {4, 611},   {5, 612},   {400, 613}, {408, 614},
    {409, 615}, {410, 615}, {36, 616},  {35, 617},  {354, 618}, {398, 619},
};

const ConversionRow* FindConversion(std::int64_t from, std::int64_t to) {
  for (const ConversionRow& r : kConversions)
    if (r.from == from && r.to == to) return &r;
  return nullptr;
}

std::int64_t Element(std::int64_t type) { return GetTypeTable().Triple(type).element; }

// Steps 4 to 7 of Convert for an array or list target.
std::int64_t ConvertToContainer(std::int64_t from, std::int64_t to) {
  TypeTable& types = GetTypeTable();
  const std::int64_t to_cat = types.Category(to);
  if (IsArrayType(to)) {
    const std::int64_t elem = Element(to);
    if (types.IsCompatible(from, types.Intern(language::kCatList, elem, 0))) return 606;
    // An array target that a list cannot fill is tried once more as a matrix of the same elements.
    // The recursion ends at the next level: there the target is that matrix itself, Intern gives
    // the same id again, and the answer is kConvertImpossible.
    const std::int64_t matrix = types.Intern(language::kCatMatrix, elem, 0);
    if (matrix == to) return kConvertImpossible;
    return Convert(from, matrix);
  }
  if (to_cat == language::kCatList)
    return types.IsCompatible(from, types.Intern(language::kCatMatrix, Element(to), 0))
               ? 607 : kConvertImpossible;
  return kConvertImpossible;
}

std::string DisplayName(std::int64_t type) {
  char buffer[256] = "";
  GetTypeTable().DisplayName(type, buffer, sizeof buffer);
  return buffer;
}

std::string TypeListText(std::span<const MatchOperand> operands) {
  std::string text;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (i > 0) text += ",";
    text += DisplayName(operands[i].type);
  }
  return text;
}

std::string TypeListText(const std::vector<std::int64_t>& types) {
  std::string text;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i > 0) text += ",";
    // Descriptors are taken off, so that the message shows the plain argument types.
    text += DisplayName(GetTypeTable().Unwrap(types[i]));
  }
  return text;
}

// The type the type variable takes from an operand where the argument holds ANY
// innermost in its container nesting; 0 when the argument holds no type variable.
std::int64_t BindingOf(std::int64_t arg, std::int64_t operand) {
  TypeTable& types = GetTypeTable();
  int depth = 0;
  while (IsContainerType(arg)) {
    // The operand is nested less deeply than the argument, so there is nothing to bind.
    if (!IsContainerType(operand)) return 0;
    arg = Element(arg);
    operand = Element(operand);
    ++depth;
  }
  // For an argument "list of ANY" and an operand "list of 2" the result is 2. A bare ANY has depth
  // 0 and binds nothing; it is left to the conversion rules.
  return depth > 0 && arg == kAny && types.IsValid(operand) ? operand : 0;
}

// Rebuilds a descriptor around a substituted base.
std::int64_t Substitute(std::int64_t arg, std::int64_t bound) {
  TypeTable& types = GetTypeTable();
  // Copied, so that it does not depend on the table's storage while SubstituteAny and Intern run.
  const language::TypeTriple t = types.Triple(arg);
  if (t.category == language::kCatDescriptor)
    return types.Intern(language::kCatDescriptor, t.element, types.SubstituteAny(t.extra, bound));
  return types.SubstituteAny(arg, bound);
}

bool AcceptsOperand(std::int64_t arg, const MatchOperand& op, bool convert, bool require_compatible) {
  TypeTable& types = GetTypeTable();
  const std::int64_t kind = DescriptorKind(arg);
  // Descriptor kinds 2 and 3 are the address kinds in Convert too; they take operands of the
  // listed forms and no others.
  if ((kind == 2 || kind == 3) && op.form != 1 && op.form != 2 && op.form != 4 && op.form != 5 &&
      op.form != -1)
    return false;
  // Form -1 fits whatever the argument type is; MatchArguments also leaves it out when binding
  // ANY.
  if (op.form == -1) return true;
  const std::int64_t base = types.Unwrap(arg);
  if (!convert || require_compatible) return op.type == base || types.IsCompatible(op.type, base);
  // Convert gets the argument with its descriptor, because it needs the kind to tell an address
  // target from a value.
  return Convert(op.type, arg) != kConvertImpossible;
}

}  // namespace

std::span<const ConversionRow> ConversionTable() { return kConversions; }

std::int64_t DescriptorKind(std::int64_t type) {
  const language::TypeTriple& t = GetTypeTable().Triple(type);
  // A type without a descriptor gives 0, the same as a descriptor of kind 0.
  return t.category == language::kCatDescriptor ? t.element : 0;
}

bool IsArrayType(std::int64_t type) {
  const std::int64_t c = GetTypeTable().Category(type);
  // Both range tests here and in IsContainerType depend on the order of the category numbers;
  // arrays are the part of the containers that ends at kCatMatrix.
  return c >= language::kCatVector && c <= language::kCatMatrix;
}

bool IsContainerType(std::int64_t type) {
  const std::int64_t c = GetTypeTable().Category(type);
  return c >= language::kCatVector && c <= language::kCatHash;
}

std::int64_t Convert(std::int64_t from, std::int64_t to) {
  TypeTable& types = GetTypeTable();
  // Read before to is unwrapped, since unwrapping loses the descriptor.
  const std::int64_t kind = DescriptorKind(to);
  const bool address = kind == 2 || kind == 3;
  to = types.Unwrap(to);
  if (from == to) return address ? kConvertAddress : kConvertNone;
  // a table row comes before the ANY rule: a series passed as ANY goes by its number
  if (const ConversionRow* row = FindConversion(from, to)) {
    if (!address) return row->key;
    // A row serves an address target only if it needs no conversion step; otherwise the address
    // would lead to a value of the wrong type.
    return row->key == kConvertNone ? kConvertAddress : kConvertImpossible;
  }
  if (from == kAny || to == kAny) return address ? kConvertAddress : kConvertNone;
  // Between arrays with compatible elements the target's category alone picks the key: a vector
  // target gives 601, a rectangular one 600. Other categories go on to the compatibility test.
  if (IsArrayType(from) && IsArrayType(to) && types.IsCompatible(Element(from), Element(to))) {
    switch (types.Category(to)) {
      case language::kCatVector: return 601;
      case language::kCatRectangular: return 600;
      case language::kCatSymmetric:
      case language::kCatPacked: return 599;
      default: break;
    }
  }
  if (types.IsCompatible(from, to)) return address ? kConvertAddress : kConvertNone;
  return ConvertToContainer(from, to);
}

std::int64_t CommonType(std::int64_t a, std::int64_t b) {
  if (a == b) return a;
  // Both directions are tried, because a conversion that works one way only settles the answer at
  // once.
  const bool b_to_a = Convert(b, a) != kConvertImpossible;
  const bool a_to_b = Convert(a, b) != kConvertImpossible;
  if (b_to_a && !a_to_b) return a;
  if (a_to_b && !b_to_a) return b;
  if (!a_to_b && !b_to_a) return -1;
  TypeTable& types = GetTypeTable();
  if (IsArrayType(a) && IsArrayType(b) && types.IsCompatible(Element(a), Element(b)))
    return types.Intern(language::kCatRectangular, Element(a), 0);
  const ConversionRow* row = FindConversion(a, b);
  // Types that convert both ways through ANY or compatibility alone, without a row, have no common
  // type.
  if (row == nullptr) return -1;
  // For 4 and 5 the row {4, 5, 593, 1} has flag 1 and gives b, which is 5; asked as 5 and 4, the
  // row {5, 4, 594, 0} has flag 0 and gives a, again 5.
  return row->flag == 1 ? b : a;
}

std::int32_t ElementAccessKey(std::int64_t type) {
  TypeTable& types = GetTypeTable();
  type = types.Unwrap(type);
  if (type == language::kTypeConstantInteger) type = language::kTypeInteger;
  for (const AccessRow& r : kAccess)
    if (r.type == type) return r.key;
  // containers by their category: the element type of the row is ANY
  const std::int64_t category = types.Category(type);
  // Basic types are left out, since they share one category and would all get the key of the first
  // basic row.
  for (const AccessRow& r : kAccess)
    if (category != language::kCatBasic && types.Category(r.type) == category) return r.key;
  // Compatibility is the widest test and comes last, so that it cannot hide an exact or a category
  // match.
  for (const AccessRow& r : kAccess)
    if (types.IsCompatible(type, r.type)) return r.key;
  return 0;
}

bool DecodeSignature(std::int64_t function_type, Signature* out) {
  TypeTable& types = GetTypeTable();
  const language::TypeTriple& f = types.Triple(function_type);
  if (f.category != language::kCatFunction) return false;
  out->result = f.element;
  out->args.clear();
  std::int64_t list = f.extra;
  // An argument list is a chain of cells, with the argument in element and the rest in extra. A
  // tail that is no cell is itself the last argument, so (A, (B, C)) decodes to A, B, C. The guard
  // bounds the walk at 64 steps.
  for (int guard = 0; list != 0 && guard < 64; ++guard) {
    const language::TypeTriple& t = types.Triple(list);
    if (t.category != language::kCatArgumentList) {
      out->args.push_back(list);
      break;
    }
    out->args.push_back(t.element);
    list = t.extra;
  }
  return true;
}

bool MatchArguments(std::span<const MatchOperand> operands, const Signature& signature,
                    bool convert, bool require_compatible, Signature* bound) {
  if (operands.size() != signature.args.size()) return false;
  TypeTable& types = GetTypeTable();
  // Zero means that no operand has bound ANY yet; the signature is then used as it stands.
  std::int64_t variable = 0;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (operands[i].form == -1) continue;
    const std::int64_t b = BindingOf(types.Unwrap(signature.args[i]), operands[i].type);
    if (b == 0) continue;
    if (variable == 0) {
      variable = b;
    } else {
      // A second binding widens the first: elements 4 and 5 make ANY stand for 5, and every
      // argument is then checked against that. This is why binding finishes before the first
      // operand is tested.
      variable = CommonType(variable, b);
      if (variable < 0) return false;
    }
  }
  bound->result = variable != 0 ? Substitute(signature.result, variable) : signature.result;
  bound->args.resize(signature.args.size());
  for (std::size_t i = 0; i < operands.size(); ++i) {
    bound->args[i] = variable != 0 ? Substitute(signature.args[i], variable) : signature.args[i];
    // On failure bound may already be partly filled, so its content counts only when the result is
    // true.
    if (!AcceptsOperand(bound->args[i], operands[i], convert, require_compatible)) return false;
  }
  return true;
}

ResolvedKey ResolveOperator(std::int32_t token, std::span<const MatchOperand> operands) {
  ResolvedKey found;
  // The first pass accepts equal or compatible types, the second also conversions. A row that fits
  // as it is thus wins over an earlier row that would need a conversion.
  for (int pass = 1; pass <= 2; ++pass) {
    for (const OperatorRow& row : OperatorTable()) {
      if (row.token != token) continue;
      Signature s;
      s.result = row.result;
      s.args.push_back(row.arg0);
      // A negative argument means that the operator has no such operand, and the operand count in
      // MatchArguments then keeps unary and binary rows apart.
      if (row.arg1 >= 0) s.args.push_back(row.arg1);
      if (row.arg2 >= 0) s.args.push_back(row.arg2);
      // For token 672, the assignment, require_compatible keeps the second pass from converting.
      if (MatchArguments(operands, s, pass == 2, pass == 2 && token == 672, &found.signature)) {
        found.key = row.key;
        return found;
      }
    }
  }
  const char* name = OperatorDisplayName(token);
  if (operands.size() == 1)
    language::LanguagePrint("Can't Apply %s to %s\n", name, DisplayName(operands[0].type).c_str());
  else if (operands.size() >= 2)
    language::LanguagePrint("Can't Interpret %s %s %s\n", DisplayName(operands[0].type).c_str(), name,
                            DisplayName(operands[1].type).c_str());
  found.key = kConvertImpossible;
  return found;
}

ResolvedKey MatchCall(const char* name, std::int64_t chain_type, std::int64_t first_key,
                      std::span<const MatchOperand> operands) {
  TypeTable& types = GetTypeTable();
  std::vector<std::pair<std::int64_t, std::int64_t>> forms;  // signature, key
  std::int64_t t = chain_type;
  for (int guard = 0; guard < 64; ++guard) {
    // While the type is an overload set, element leads to an alternative holding signature and
    // key, and extra to the rest of the chain. The type that ends the chain is a bare signature
    // without a key, which is why first_key is passed in.
    const language::TypeTriple& c = types.Triple(t);
    if (c.category != language::kCatOverloadSet) {
      forms.emplace_back(t, first_key);
      break;
    }
    const language::TypeTriple& alt = types.Triple(c.element);
    forms.emplace_back(alt.element, alt.extra);
    t = c.extra;
  }
  ResolvedKey found;
  // There is one pass, with conversions allowed, so the order of the chain decides: an earlier
  // form that fits by conversion wins over a later one that fits exactly.
  for (const auto& [signature, key] : forms) {
    Signature s;
    if (!DecodeSignature(signature, &s)) continue;
    if (MatchArguments(operands, s, true, false, &found.signature)) {
      found.key = static_cast<std::int32_t>(key);
      return found;
    }
  }
  std::string text = std::string("Can't Find Match for ") + name + "(" + TypeListText(operands) +
                     "). Possibilities are";
  for (const auto& [signature, key] : forms) {
    Signature s;
    if (!DecodeSignature(signature, &s)) continue;
    text += std::string(" ") + name + "(" + TypeListText(s.args) + ")";
  }
  language::LanguagePrint("%s\n", text.c_str());
  found.key = kConvertImpossible;
  return found;
}

void TypeMismatchError(std::int64_t to, std::int64_t from, bool parse) {
  const std::string to_name = DisplayName(GetTypeTable().Unwrap(to));
  const std::string from_name = DisplayName(from);
  if (parse) runtime::ReportParseError(122, from_name.c_str(), to_name.c_str());
  runtime::ReportError(122, from_name.c_str(), to_name.c_str());
  throw 0;  // ReportError unwinds; this keeps the function from returning in any mode
}

// For three rows A, B, C of one name, A is declared as the symbol, then B and C are put in front
// in turn, so that MatchCall tries C, B, A. A second run would find the names present and chain
// the rows again.
void DeclareBuiltinSymbols() {
  TypeTable& types = GetTypeTable();
  const BuiltinFunctionRow* rows = BuiltinFunctionTable();
  for (int i = 0; i < kBuiltinRowCount; ++i) {
    const BuiltinFunctionRow& row = rows[i];
    language::SymbolEntry entry;
    if (language::GlobalSymbols().Find(row.name, &entry) == nullptr || entry.kind != language::kSymBuiltin) {
      language::SymbolValue value;
      value.code = row.key;
      language::DeclareSymbol(row.name, language::kSymBuiltin, row.signature, value, 3);
      continue;
    }
    const std::int64_t alternative = types.Intern(language::kCatBuiltinAlternative, row.signature, row.key);
    const std::int64_t chain = types.Intern(language::kCatOverloadSet, alternative, entry.type);
    // Find returns the stored symbol, while entry is a copy, so the new type must be written
    // through the pointer. The symbol's value stays the key of the first row, which belongs to the
    // signature at the end of the chain.
    language::GlobalSymbols().Find(row.name)->type = chain;
  }
}

}  // namespace quob::interp
