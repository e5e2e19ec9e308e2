// Regressor lists (the parser's INTEGER encoding) and regressor tables ((series, lag)
// columns) as number pairs: conversion, counting and the set operations of the built-ins.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace quob::estimation {

inline constexpr std::int64_t kListBraceOpen = -32763;   //!< "{" of a lag list
inline constexpr std::int64_t kListBraceClose = -32764;  //!< "}"
inline constexpr std::int64_t kListTo = -32766;          //!< TO of a range
inline constexpr std::int64_t kNoSeriesNumber = -32765;  //!< table entry of a pair without a series

//! A (series number, lag) pair; equal when both agree.
struct NumberPair {
  std::int64_t series = 0;
  std::int64_t lag = 0;
  friend bool operator==(const NumberPair&, const NumberPair&) = default;
};

//! A list item per pair: the series alone at lag 0, else series, "{", lag, "}".
std::vector<std::int64_t> PairsToRegressorList(std::span<const NumberPair> pairs);
//! Expands a parsed list into pairs (ranges of series and of lags included). Errors 508
//! (misplaced TO), 128 (misplaced brace), 129 (unclosed brace).
std::vector<NumberPair> ExpandRegressorNumbers(std::span<const std::int64_t> items);

//! T1's pairs followed by those of T2 not in T1.
std::vector<NumberPair> TableMerge(std::span<const NumberPair> a, std::span<const NumberPair> b);
//! 1-based position of the first pair equal to p; 0 when none.
std::int64_t TableFind(std::span<const NumberPair> t, NumberPair p);
//! 1-based positions of a's pairs that occur in b (present) or do not (missing).
std::vector<std::int64_t> TableFindIn(std::span<const NumberPair> a, std::span<const NumberPair> b, bool present);
//! The lags series s has in t, in table order.
std::vector<std::int64_t> TableFindLags(std::span<const NumberPair> t, std::int64_t series);
//! The pairs at the 1-based positions, in their order; positions outside 1..N skipped.
std::vector<NumberPair> TableExtract(std::span<const NumberPair> t, std::span<const std::int64_t> positions);
//! a's pairs that do not occur in b, in order.
std::vector<NumberPair> TableDiff(std::span<const NumberPair> a, std::span<const NumberPair> b);
//! The distinct series of t in order of first appearance, each at lag 0.
std::vector<NumberPair> TableUnique(std::span<const NumberPair> t);

}  // namespace quob::estimation
