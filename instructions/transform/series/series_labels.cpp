// Series labels and equivalences.
#include "instructions/transform/series/series_labels.h"

#include <cctype>
#include <cstring>

#include "instructions/transform/handler_arguments.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/source_stack.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/symbol_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/text_source.h"

namespace quob::transform {
namespace {

// Gives series their labels and, for equivalences, also declares the names as symbols that refer
// to those series. InstrLAB tells the instruction variants apart by key, expands the parameters to
// a flat series list, and then reads as many names as that list holds, from a supplementary card
// or directly from the source text. NameSeries pairs the two lists by position.
constexpr int kWhileCompiling = 1022;
constexpr int kEmptyName = 103;
constexpr int kModeCompiling = 2;
constexpr std::size_t kNameLength = 16;

bool NameChar(int c, bool first) {
  // The range test comes first because the character functions are defined just for unsigned char
  // values and EOF, and the source also returns special codes.
  if (c < 0 || c > 255) return false;
  if (std::isalpha(c) || c == '%') return true;
  return !first && (std::isdigit(c) || c == '$' || c == '_');
}

std::string Trimmed(const std::string& text) {
  // The cut comes before the trimming, so a blank left at position 16 is removed too. A name of
  // blanks ends up empty.
  std::string out = text.substr(0, kNameLength);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void Declare(language::SERIES* series, const std::string& name, std::int64_t type) {
  language::SymbolEntry entry{};
  if (language::FindSymbol(name.c_str(), &entry, 0)) {
    // Repeating an equivalence for the same series and type is accepted silently; a different
    // kind, type or object is reported. Neither case declares the name again.
    if (entry.kind != language::kSymVariable || entry.type != type || entry.value.object != series)
      language::ReportRedeclaration(entry, name.c_str());
    return;
  }
  language::SymbolValue value;
  value.object = series;
  language::DeclareSymbol(name.c_str(), language::kSymVariable, type, value, 1);
}

// The card of labels: strings or labels, one per series.
std::vector<std::string> ReadLabelCard(std::size_t count) {
  const interp::CardValues card = interp::ReadSupplementaryCard(language::kTypeString, static_cast<std::int64_t>(count), false);
  std::vector<std::string> labels;
  for (std::int64_t k = 0; k < card.count; ++k) {
    // Each item takes item_words words, the first of which holds the text's address. A null
    // address becomes an empty label, since a std::string cannot be built from null.
    const char* text = reinterpret_cast<const char*>(card.words[static_cast<std::size_t>(k * card.item_words)]);
    labels.emplace_back(text != nullptr ? text : "");
  }
  return labels;
}

}  // namespace

void NameSeries(const std::vector<language::SERIES*>& list, const std::vector<std::string>& names, bool equivalence,
                std::int64_t element_type) {
  const std::int64_t type = element_type == language::kTypeComplex ? language::kTypeSeriesComplex
                                                                   : language::kTypeSeriesReal;
  // The shorter list sets the end. A null series is skipped but still uses up its name, so later
  // pairs stay aligned.
  for (std::size_t k = 0; k < list.size() && k < names.size(); ++k) {
    if (list[k] == nullptr) continue;
    const std::string name = Trimmed(names[k]);
    if (equivalence) Declare(list[k], name, type);
    list[k]->SetName(name.c_str());
  }
}

std::vector<std::string> ReadEquivalenceNames(runtime::TextSource& source, std::size_t count) {
  std::vector<std::string> names;
  while (names.size() < count) {
    int c = source.PeekNonSeparator();
    if (c == runtime::kEndOfInput || c == runtime::kNoInputNow) runtime::ReportParseError(kEmptyName);
    std::string name;
    // The loop also consumes the character that ends the name: "a1,b2" gives "A1", the comma is
    // gone, and the next round starts at b. An empty name makes NameChar apply the stricter
    // first-character rule, so "1a" yields no name and error 103.
    for (c = source.GetChar(); NameChar(c, name.empty()); c = source.GetChar())
      name.push_back(static_cast<char>(std::toupper(c)));
    if (name.empty()) runtime::ReportParseError(kEmptyName);
    if (c == '\n' || c == '\r' || c == runtime::kEndOfInput) source.UngetChar(c);  // the next name may follow
    // A long name is read to its end before the cut; otherwise its tail would be taken for the
    // next name.
    names.push_back(name.substr(0, kNameLength));
  }
  return names;
}

void InstrLAB() {
  const char* key = interp::CurrentInstruction().key;
  const bool equivalence = std::strncmp(key, "EQV", 3) == 0 || std::strncmp(key, "CEQ", 3) == 0;
  const bool complex = std::strncmp(key, "CLA", 3) == 0 || std::strncmp(key, "CEQ", 3) == 0;
  // The equivalence forms are refused while compiling; the label forms pass this test.
  if (equivalence && interp::GetInterpreterState().mode == kModeCompiling)
    runtime::ReportError(kWhileCompiling, "EQV/CEQV");
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<language::SERIES*> records;
  for (std::int64_t k = 1; k <= block.Count(); ++k) records.push_back(static_cast<language::SERIES*>(block.Record(k).Object()));
  const auto count = static_cast<std::int64_t>(records.size());
  // Expansion must precede the reading of names, because the number of names expected is the
  // length of the expanded list, not the parameter count.
  const std::vector<language::SERIES*> list = complex ? language::ExpandComplexSeriesList(records.data(), count)
                                                      : language::ExpandSeriesList(records.data(), count);
  const std::vector<std::string> names = equivalence ? ReadEquivalenceNames(interp::CurrentTextSource(), list.size())
                                                     : ReadLabelCard(list.size());
  NameSeries(list, names, equivalence, complex ? language::kTypeComplex : language::kTypeReal);
}

}  // namespace quob::transform
