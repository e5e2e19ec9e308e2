// Regressor pairs: expansion of parsed regressor lists, labels, and the current list of
// distinct pairs.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "language/equation.h"

namespace quob::estimation {

//! A regressor: the series at entry t - lag (the constant series gives 1).
using Pair = language::EquationTerm;

//! Markers of parsed regressor lists.
inline constexpr std::int64_t kItemBraceOpen = -32763;
inline constexpr std::int64_t kItemBraceClose = -32764;
inline constexpr std::int64_t kItemTo = -32766;

//! Number of pairs the parsed list expands to (errors 128, 129, 508 and the series errors).
std::int64_t CountRegressorList(std::span<const std::int64_t> items);
//! The pairs of the parsed list, in list order (out has room for CountRegressorList).
void ExpandRegressorList(Pair* out, std::span<const std::int64_t> items);
//! The same expansion appended to a growable list (outside braces 1 TO 0 gives 0 and 1).
void ExpandRegressorListAppend(std::vector<Pair>& out, std::span<const std::int64_t> items);
//! Pairs (series, 0) of the series.
std::vector<Pair> PairsFromSeries(std::span<language::SERIES* const> series);

//! Keeps the items of the last parsed regressor card (the card LINREG read last).
void SetLastParsedCard(std::span<const std::int64_t> items);
//! With no equation the pairs of the last parsed card; else the equation's pairs, followed
//! by (its dependent variable, lag 0) when with_dependent is set.
std::vector<Pair> CopyRegressorList(const language::EQUATION* equation, bool with_dependent);

//! Empties the process-wide current pair list.
void NewSeriesLagList();
//! Appends (series, lag) to the current list unless it is there.
void AddUniqueSeriesLagPair(language::SERIES* series, std::int64_t lag);
//! AddUniqueSeriesLagPair for each pair.
void AddUniqueSeriesLag(std::span<const Pair> pairs);
//! The current pair list.
std::vector<Pair>& CurrentPairList();

//! Size of a label slot: 32 characters and the terminator.
inline constexpr std::size_t kLabelSize = 33;
//! The label of a pair: the name, or "name{lag}", cut to 32 characters.
void RegressorLabel(const Pair& pair, char* buffer);
//! n labels into 33-byte slots (a new temporary array when buffer is null); returns the slots.
char* FormatRegressorLabels(const Pair* pairs, std::int64_t n, char* buffer);
//! Prints the lag list of the pairs to the output unit.
void PrintLagList(const Pair* pairs, std::int64_t n);
//! The lag-list text that PrintLagList prints (tab stops as "%17t").
std::string LagListText(const Pair* pairs, std::int64_t n);

}  // namespace quob::estimation
