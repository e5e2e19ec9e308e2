// The estimation sample of GARCH and the series it writes.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "language/series.h"

namespace quob::timeseries {

//! The range fitted to y, SMPL's exclusion list and the missing values of y and the terms;
//! the sample may have no gaps (error 1420).
estimation::ESample GarchSample(language::SERIES* y, const std::vector<estimation::Pair>& pairs);
//! The entries start .. start + length - 1 of series at lag into out, each as SERIES::Value
//! gives it (as PairValue does for a regression term: the constant series reads 1), a
//! stored run copied whole where the series' storage reads in place.
void ReadGarchEntries(const language::SERIES* series, std::int64_t lag, bool term, std::int64_t start,
                      std::int64_t length, double* out);
//! values (one per sample entry, spaced by stride) into target over the sample; null target: nothing.
void WriteGarchSeries(language::SERIES* target, const estimation::ESample& s, const double* values, std::int64_t stride = 1);
//! The series elements of the VECTOR target of option, dimensioned to count and cleared.
std::vector<language::SERIES*> GarchSeriesVector(int option, std::int64_t count);

//! The target of option (named name) when its type is {category, element}; error 4421
//! with the wanted type's name otherwise; null when not given.
void* GarchTypedTarget(int option, std::int64_t category, std::int64_t element, const char* name, const char* wanted);
//! A SERIES of n x n SYMMETRIC (packed values, N per entry) or of n-VECTOR values over the sample.
void WriteGarchMatrixSeries(language::SERIES* target, const estimation::ESample& s, const double* values,
                            std::int64_t n, bool symmetric);
//! Each element (i,j) of the SYMMETRIC[SERIES] target gets its packed element of values.
void WriteGarchElementSeries(void* target, const estimation::ESample& s, const double* values, std::int64_t n);

}  // namespace quob::timeseries
