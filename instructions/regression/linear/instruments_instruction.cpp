// INSTRUMENTS: sets, extends or shrinks the global instrument list.
#include <algorithm>
#include <span>
#include <vector>

#include "estimation/least_squares/instrument_list.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/linear/moment_instructions.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"

namespace quob::regression {
namespace {

constexpr int kOptionsClash = 1420;
enum Option : int { kAdd, kDrop, kPrint };

// An option counts as on when its stored word is nonzero; k is a position in the option list, so
// it must follow the order of Option.
bool Switch(int k) { return interp::CurrentOptions()[k].value != 0; }

// The list items of the parameters (series numbers, lags, braces and TO markers).
std::vector<std::int64_t> ListItems() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<std::int64_t> items;
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    const interp::ParameterRecord& r = block.Record(k);
    // Records of type 0 add nothing. The others are kept in their original order, which the
    // expansion of lags and TO ranges depends on.
    if (r.type != 0) items.push_back(r.Integer());
  }
  return items;
}

bool Listed(const std::vector<estimation::Pair>& listed, const estimation::Pair& p) {
  return std::any_of(listed.begin(), listed.end(), [&](const estimation::Pair& q) { return estimation::SamePair(p, q); });
}

}  // namespace

// Builds the new list apart from the stored one and replaces it in one call, because ADD and DROP
// read the stored list while the new one grows. With A and B stored, ADD of C gives A, B, C; DROP
// of B gives A; C with neither option gives C alone.
void InstrINS() {
  const std::vector<std::int64_t> items = ListItems();
  const std::span<const std::int64_t> span(items.data(), items.size());
  const std::int64_t count = estimation::CountRegressorList(span);
  // An empty list ends the instruction here, so the stored instruments and %NINSTR stay as they
  // were and PRINT shows nothing.
  if (count == 0) return;
  std::vector<estimation::Pair> listed(static_cast<std::size_t>(count));
  estimation::ExpandRegressorList(listed.data(), span);
  const bool add = Switch(kAdd), drop = Switch(kDrop);
  if (add && drop) runtime::ReportError(kOptionsClash, "ADD", "DROP");
  std::vector<estimation::Pair> fresh;
  if (add)
    for (const estimation::Pair& p : estimation::InstrumentList()) estimation::AddUniqueSeriesLag(fresh, p);
  if (drop) {
    // A listed pair that is not among the stored ones is ignored without an error.
    for (const estimation::Pair& p : estimation::InstrumentList())
      if (!Listed(listed, p)) estimation::AddUniqueSeriesLag(fresh, p);
  } else {
    for (const estimation::Pair& p : listed) estimation::AddUniqueSeriesLag(fresh, p);
  }
  estimation::SetInstrumentList(fresh);
  // Read back after the update, so that the printout and %NINSTR describe the list as stored.
  const std::vector<estimation::Pair>& now = estimation::InstrumentList();
  const auto n = static_cast<std::int64_t>(now.size());
  if (Switch(kPrint)) {
    runtime::FormatOutput("\nList of Instrumental Variables - %ld Total", static_cast<long>(n));
    estimation::PrintLagList(now.data(), n);
    runtime::FormatOutput("\n");
  }
  language::SetReservedScalar("%NINSTR", n);
}

}  // namespace quob::regression
