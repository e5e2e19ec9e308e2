// The process-wide REAL and COMPLEX series tables, the special series,
// series lists with TO ranges, iteration, pattern search and residuals.
#pragma once
#include <cstdint>
#include <vector>

#include "language/series.h"

namespace quob::language {

class MATRIX;

//! Rebuilds the tables: the REAL table holding the constant series, the
//! special series, no COMPLEX table (interpreter reset, tests).
void ResetSeriesTables();
//! Creates an empty COMPLEX table (the frequency-domain instruction fills it).
void CreateComplexSeriesTable();
//! True once a COMPLEX table exists.
bool HasComplexSeriesTable();
//! Drops every table (what later code sees before the first reset).
void DropSeriesTables();

//! Enters a series in its table and returns its number (errors 501, 502).
std::int64_t RegisterSeries(SERIES* series);
//! count permanent series of the type named "No Label(%d)", registered; returns the first number.
std::int64_t CreateNumberedSeries(std::int64_t count, std::int64_t element_type);
//! Puts the placeholder into a freed series' slot.
void TakeOutOfTable(SERIES* series);
//! Series of a number: -1 for the TO marker, null for a deleted series (errors 501, 503, 504).
SERIES* GetSeriesByNumber(std::int64_t number);
//! COMPLEX series of a 1-based number (errors 502, 503, 504).
SERIES* GetComplexSeriesByNumber(std::int64_t number);
//! Number of entries of the REAL table (the constant series included).
std::int64_t RealSeriesCount();
//! The special series of a code (-32762, -32761, -32760).
SERIES* SpecialSeries(std::int64_t code);
//! The TO marker as a series value.
SERIES* SeriesToMarker();
//! Name as a program writes it ("%GARCHV", "%MVGAVGE" or the series' own name).
void SeriesNameOf(const SERIES* series, char buffer[17]);

//! Expands series values (TO marker, null) into series; count <= 0 gives every live series.
std::vector<SERIES*> ExpandSeriesList(SERIES* const* records, std::int64_t count);
//! Also gives each result's parameter index (-1 inside a range).
std::vector<SERIES*> ExpandSeriesListWithOrigins(SERIES* const* records, std::int64_t count,
                                                 std::vector<std::int64_t>* origins);
//! The same walk over COMPLEX series; count < 1 gives the whole table.
std::vector<SERIES*> ExpandComplexSeriesList(SERIES* const* records, std::int64_t count);

//! Iteration over the REAL table (warning 501 and null without a table).
SERIES* SeriesIterFrom(std::int64_t slot);
SERIES* SeriesIterNext();
//! The (k+1)-th live, non-local series after the constant series.
SERIES* SeriesIterStart(std::int64_t k);
//! Numbers of the live, non-local series whose names match ('?', '#', '*').
std::vector<std::int64_t> FindSeriesByPattern(const char* pattern);

//! The residuals (indexed by entry) into "%RESIDS".
void StoreGlobalResiduals(const double* values, EntryRange range);
//! Into "%RESIDS" and a target; a never-named target becomes R_<dependent> or "Residuals".
void* StoreResiduals(const double* values, SERIES* target, EntryRange range, const char* dependent_name);
//! A temporary VECTOR[REAL] viewing the series' trimmed storage (errors 510, 505).
MATRIX* SeriesToVector(SERIES* series);
//! Dimensions the array; returns the addresses of all its elements in storage order.
std::vector<void*> DimensionForOutput(MATRIX* array, std::int64_t rows, std::int64_t cols);

}  // namespace quob::language
