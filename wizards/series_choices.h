// The series a wizard offers and reads: the rows of the series combo boxes, the lookup of a
// series by name with its messages, and the last dependent variable the wizards share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quob::language {
class SERIES;
}

namespace quob::wizards {

//! Row k: the name of the (k+1)-th visible live series after CONSTANT.
bool ListSeriesNames(int row, void* context, char* text);
//! Row 0 empty, row k the k-th such series.
bool ListSeriesNamesWithBlank(int row, void* context, char* text);
//! Row 0 "Last Regression", row k the name of the k-th equation of the equation table.
bool ListEquationsWithLast(int row, void* context, char* text);
//! Row k the name of the (k+1)-th model of the model table.
bool ListModels(int row, void* context, char* text);
//! The series a row of ListSeriesNames shows (null past the end).
language::SERIES* SeriesOfRow(int row);
//! Every series of the rows, in row order (one pass over the table).
std::vector<language::SERIES*> VisibleSeries();
//! The row that shows the series, -1 when none does.
int RowOfSeries(const language::SERIES* series);
//! The name of a series, "%GARCHV" and "%MVGAVGE" for those reserved series.
std::string SeriesName(const language::SERIES* series);
//! The series of a name in the global table, else null after "%s is a(n) %s, not a SERIES"
//! or "Identifier %s Isn't Recognizable".
language::SERIES* FindSeriesByName(const std::string& name);

//! The series a wizard last remembered as its dependent variable (null when gone).
language::SERIES* LastDependentVariable();
void SetLastDependentVariable(const language::SERIES* series);

}  // namespace quob::wizards
