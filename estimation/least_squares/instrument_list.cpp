// The instrument list and the duplicate-free building of (series, lag) lists.
#include "estimation/least_squares/instrument_list.h"

#include <algorithm>

namespace quob::estimation {
namespace {

// Keeps one process-wide list of (series, lag) pairs that is replaced whole: SetInstrumentList
// filters its input through AddUniqueSeriesLag into a new vector and then moves that in, so first
// occurrences keep their order.
std::vector<language::EquationTerm> instruments;

}  // namespace

const std::vector<language::EquationTerm>& InstrumentList() { return instruments; }

bool AddUniqueSeriesLag(std::vector<language::EquationTerm>& list, language::EquationTerm pair) {
  const bool present =
      std::any_of(list.begin(), list.end(), [&](const language::EquationTerm& p) { return SamePair(p, pair); });
  if (!present) list.push_back(pair);
  return !present;
}

void SetInstrumentList(const std::vector<language::EquationTerm>& pairs) {
  // Built apart from the stored list, so pairs may be the very list that InstrumentList returns.
  std::vector<language::EquationTerm> fresh;
  for (const language::EquationTerm& p : pairs) AddUniqueSeriesLag(fresh, p);
  instruments = std::move(fresh);
}

void ResetInstrumentList() { instruments.clear(); }

}  // namespace quob::estimation
