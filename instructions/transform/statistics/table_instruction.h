// TABLE: observations, mean, standard error, minimum and maximum of a list of series.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "language/sample.h"

namespace quob::language {
class SERIES;
class MATRIX;
class SPREADREPORT;
}

namespace quob::transform {

//! One series' row.
struct TableRow {
  std::string name;
  std::int64_t count = 0;
  double mean = 0, std_error = 0, minimum = 0, maximum = 0;
};

//! The options of TABLE that shape the computation.
struct TableOptions {
  const language::EntryFormula* sample = nullptr;   //!< SMPL
  const language::EntryFormula* weights = nullptr;  //!< WEI
  language::MATRIX* matrix = nullptr;               //!< MAT: receives count, mean, s.e., min, max per row
};

//! The rows of the series over start..end (each fitted to its series); publishes
//! %MAXIMUM and %MINIMUM. Errors 505, 506, 514.
std::vector<TableRow> ComputeTable(std::int64_t start, std::int64_t end, const std::vector<language::SERIES*>& list,
                                   const TableOptions& options);

//! The report: a row per series; picture (a '#' mask or null) for the numbers.
language::SPREADREPORT* BuildTableReport(const std::vector<TableRow>& rows, const char* title, const char* picture);

//! The handler of TABLE.
void InstrTAB();

}  // namespace quob::transform
