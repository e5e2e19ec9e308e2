// NONLIN: each item of the line is compiled as a member of the parameter set: a free
// parameter, an update formula (an assignment) or a constraint (==, >=, <=), whose
// comparison is turned into the subtraction left minus right.
#include <cctype>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "estimation/instruction_options.h"
#include "instructions/regression/nonlinear/nonlin_instruction.h"
#include "estimation/statement_record.h"
#include "interpreter/blocks/block_compiler.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/expression/opcodes.h"
#include "interpreter/machine/parmset_parameters.h"
#include "language/frml_parmset.h"
#include "language/parmset.h"
#include "language/type_table.h"
#include "runtime/text/formatter.h"
#include "runtime/memory/memory_handle.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::estimation {
namespace {

// These values are the indices passed to OptionSwitch and OptionObject, so reordering them changes
// which option each test reads.
enum Option : int { kDro, kAdd, kPar, kZer };

constexpr int kConstraintKind = 10;  // descriptor kind whose compile accepts constraints
constexpr std::size_t kLabelLength = 16;

// Comparison keys and the subtraction that replaces each (scalars, then arrays against a real).
struct Replacement {
  // Word that ends the compiled code of a comparison; it is matched first, then overwritten by the
  // subtraction.
  std::int64_t key;
  std::int64_t kind;
  std::int64_t subtraction;
};
// No subtraction code is also a key, so an item already rewritten to 483 or 488 cannot match a
// second row.
constexpr Replacement kReplacements[] = {
    {547, language::kMemberEqual, 483},      {556, language::kMemberAtLeast, 483},
    {567, language::kMemberAtMost, 483},     {550, language::kMemberArrayEqual, 488},
    {558, language::kMemberArrayAtLeast, 488}, {569, language::kMemberArrayAtMost, 488},
};
// Inclusive range of the codes that mark an item as an update formula when a discard follows them.
constexpr std::int64_t kFirstAssignment = 516, kLastAssignment = 529;

// strchr also finds the terminating null of its string, hence the separate test for '\0'.
bool IsOperatorChar(char c) { return std::strchr("+-*/^=<>&|.,", c) != nullptr && c != '\0'; }

// The items of the line: blank-separated outside brackets and quotes; a blank next to an
// operator (also .EQ., .GE., .LE.) joins its neighbours.
std::vector<std::string> SplitItems(const std::string& text) {
  std::vector<std::string> items;
  std::string current;
  int depth = 0;
  char quote = 0;
  bool pending_blank = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quote != 0) {
      current.push_back(c);
      if (c == quote) quote = 0;
      continue;
    }
    // Blanks outside brackets are dropped, not copied. One is remembered only when an item has
    // begun, so leading or repeated blanks never yield an empty item.
    if ((c == ' ' || c == '\t') && depth == 0) {
      pending_blank = !current.empty();
      continue;
    }
    if (pending_blank) {
      const bool dot_operator = c == '.' && k + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[k + 1]));
      // The choice waits for the first character after the blank. In "b1 >= 0 b2" the '>' joins
      // b1, the 0 joins because '=' precedes it, and b2 starts a new item, giving "b1>=0" and
      // "b2". A '-' or a '.' without a letter after it starts a new item unless the text before
      // ends in an operator.
      const bool joins = IsOperatorChar(current.back()) || dot_operator || (c != '-' && c != '.' && IsOperatorChar(c));
      if (!joins) {
        items.push_back(current);
        current.clear();
      }
      pending_blank = false;
    }
    if (c == '"' || c == '\'') quote = c;
    if (c == '(' || c == '[' || c == '{') ++depth;
    // An unmatched closing bracket leaves the depth at zero, so later blanks still separate items.
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    current.push_back(c);
  }
  if (!current.empty()) items.push_back(current);
  return items;
}

// Compiles one item into the set: its code appended to the entries, its member to the list.
void AddItem(language::PARMSET* set, const std::string& item) {
  const std::int64_t type = language::GetTypeTable().Intern(language::kCatDescriptor, kConstraintKind,
                                                            language::kTypeAny);
  runtime::StringSource source(item.c_str());
  if (!interp::GlobalExpressionCompiler().Compile(type, 1, &source)) runtime::ReportParseError(302);
  interp::CodeBuffer& code = interp::SharedCodeBuffer();
  const std::int64_t end = code[interp::kHeaderEnd];
  language::ParmsetMember member{};
  member.kind = language::kMemberFree;
  // The body must hold at least one word beyond the header before its last word is examined.
  if (end >= interp::kHeaderWords + 1) {
    std::int64_t& last = code[end - 1];
    for (const Replacement& r : kReplacements) {
      if (last != r.key) continue;
      member.kind = r.kind;
      // The rewrite is made in the shared buffer, so it must precede AppendWords below. For
      // "b1>=b2" a final 556 becomes 483 and the entry computes b1 minus b2, while the member kind
      // keeps the direction.
      last = r.subtraction;
    }
    // An assignment used as a statement ends in its own code followed by a discard. Anything
    // matching neither pattern stays a free parameter.
    if (member.kind == language::kMemberFree && last == interp::kOpDiscard && end >= interp::kHeaderWords + 2 &&
        code[end - 2] >= kFirstAssignment && code[end - 2] <= kLastAssignment)
      member.kind = language::kMemberUpdate;
  }
  std::string label;
  // The label is the item's text in upper case, cut to kLabelLength characters.
  for (char c : item) {
    if (label.size() >= kLabelLength) break;
    label.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  std::snprintf(member.label, sizeof member.label, "%s", label.c_str());
  runtime::EMemoryHandle& entries = set->Entries();
  // Read before the append, so it is the offset at which this item's code starts.
  member.position = static_cast<std::int64_t>(entries.Count());
  entries.AppendWords(static_cast<std::size_t>(code[interp::kHeaderLength]), code.Data());
  set->Members().Append(&member);
}

}  // namespace

// Parameters are zeroed through their value pointers first; the updates run afterwards so that
// their results follow from the zeros.
void ParmsetZero(language::PARMSET* set) {
  std::vector<interp::ParmsetParameter> parameters;
  interp::CollectParmsetParameters(set, parameters);
  for (interp::ParmsetParameter& p : parameters) *p.value = 0.0;
  interp::RunParmsetUpdates(set);
}

void InstrNON() {
  runtime::TextSource& source = interp::StatementSource();
  // Inside a block the text is only recorded with the instruction number; no set is touched at
  // this point.
  if (CompilingBlock()) {
    EmitStatementRecord(*interp::CurrentCompiler(), interp::CurrentInstruction().number, ReadRestOfStatement(source));
    return;
  }
  const std::string text = ReadRestOfStatement(source);
  if (OptionSwitch(kDro)) {
    runtime::FormatOutput(
        "////*DROP option is no longer supported.\n////*Use PARMSET data type to make adjustable parameter sets\n");
    return;
  }
  language::PARMSET* set = OptionObject<language::PARMSET>(kPar);
  if (set == nullptr) set = language::DefaultParmset();
  const bool zero = OptionSwitch(kZer);
  // Without ADD the old members go first; with it, new items follow the existing ones. The lists
  // must be ensured before AddItem appends to them.
  if (!OptionSwitch(kAdd)) set->Clear();
  set->EnsureLists();
  for (const std::string& item : SplitItems(text)) AddItem(set, item);
  // Runs after the last item is added, so the new parameters and update formulas are covered too.
  if (zero) ParmsetZero(set);
}

}  // namespace quob::estimation
