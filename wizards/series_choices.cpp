/*
 * Turns the series table into numbered rows for combo boxes, and turns rows, names and a
 * remembered number back into series. Row walks go through one shared cursor that resumes at the
 * next table slot, so asking for rows in ascending order from 0 costs one pass, while a row out of
 * sequence is looked up afresh. The lookup by name reports its own failure to the user before it
 * returns null.
 */
#include "wizards/series_choices.h"

#include <cstdio>
#include <cstring>

#include "language/equation_tables.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/symbol_table.h"
#include "runtime/application_hooks.h"
#include "wizards/wizard_memory.h"

namespace quob::wizards {
namespace {

bool IsSeriesType(std::int64_t type) {
  return type == language::kTypeSeriesReal || type == language::kTypeSeriesAny;
}

}  // namespace

language::SERIES* SeriesOfRow(int row) { return row < 0 ? nullptr : language::SeriesIterStart(row); }

namespace {

// The series of a row, reached from the previous row's slot when the rows are asked in order
// (as a combo box is filled, from row 0 on, while the table does not change), so that n rows
// take one pass over the table.
language::SERIES* SeriesOfNextRow(int row) {
  // These statics are shared by all row walks. Interleaved walks only lose speed, since a row that
  // does not follow last_row takes the direct lookup.
  static int last_row = -1;
  static std::int64_t next_slot = 0;
  language::SERIES* series = nullptr;
  // After a miss last_row is -1, so row 0 would pass the second test and start from an old slot;
  // row > 0 prevents that and makes each walk restart.
  if (row > 0 && row == last_row + 1) {
    for (series = language::SeriesIterFrom(next_slot); series != nullptr && series->IsLocal();
         series = language::SeriesIterNext()) {
    }
  } else {
    series = SeriesOfRow(row);
  }
  last_row = series != nullptr ? row : -1;
  // If row 3 shows series number 7, row 4 begins its search at slot 8 and skips local series from
  // there.
  if (series != nullptr) next_slot = series->Number() + 1;
  return series;
}

}  // namespace

std::vector<language::SERIES*> VisibleSeries() {
  std::vector<language::SERIES*> all;
  for (int row = 0; language::SERIES* series = SeriesOfNextRow(row); ++row) all.push_back(series);
  return all;
}

int RowOfSeries(const language::SERIES* series) {
  if (series == nullptr) return -1;
  for (int row = 0; const language::SERIES* s = SeriesOfNextRow(row); ++row)
    if (s == series) return row;
  return -1;
}

std::string SeriesName(const language::SERIES* series) {
  if (series == nullptr) return std::string();
  char name[17] = {};
  language::SeriesNameOf(series, name);
  std::string text(name);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.substr(0, 16);
}

bool ListSeriesNames(int row, void*, char* text) {
  const language::SERIES* series = SeriesOfNextRow(row);
  if (series == nullptr) return false;
  std::snprintf(text, 256, "%s", SeriesName(series).c_str());
  return true;
}

bool ListSeriesNamesWithBlank(int row, void* context, char* text) {
  if (row == 0) {
    text[0] = '\0';
    return true;
  }
  return ListSeriesNames(row - 1, context, text);
}

bool ListEquationsWithLast(int row, void*, char* text) {
  if (row == 0) {
    std::snprintf(text, 256, "%s", "Last Regression");
    return true;
  }
  // Row 0 is taken by the fixed text, so row 1 is table entry 1 with no shift; ListModels has no
  // such row and maps row 0 to entry 1.
  const language::EQUATION* equation = language::EquationInTable(row);
  if (equation == nullptr) return false;
  std::snprintf(text, 256, "%s", equation->Name());
  return true;
}

bool ListModels(int row, void*, char* text) {
  const language::MODEL* model = language::ModelInTable(row + 1);
  if (model == nullptr) return false;
  std::snprintf(text, 256, "%s", model->Name());
  return true;
}

language::SERIES* FindSeriesByName(const std::string& name) {
  language::SymbolEntry entry{};
  char message[300];
  if (name.empty() || !language::FindSymbol(name.c_str(), &entry, 1)) {
    std::snprintf(message, sizeof message, "Identifier %s Isn't Recognizable", name.c_str());
    runtime::AlertBox(message);
    return nullptr;
  }
  // A series-typed variable with a null object also falls through to the message below.
  if (entry.kind == language::kSymVariable && IsSeriesType(entry.type) && entry.value.object != nullptr)
    return static_cast<language::SERIES*>(entry.value.object);
  char kind[64];
  std::snprintf(message, sizeof message, "%s is a(n) %s, not a SERIES", name.c_str(),
                language::KindText(entry, kind, sizeof kind));
  runtime::AlertBox(message);
  return nullptr;
}

language::SERIES* LastDependentVariable() {
  // Zero means nothing is remembered, and SetLastDependentVariable stores it for null, so series
  // number 0 cannot be recalled either.
  if (Remembered().last_dependent <= 0) return nullptr;
  for (int row = 0;; ++row) {
    language::SERIES* series = SeriesOfNextRow(row);
    if (series == nullptr) return nullptr;
    // Matching the stored number against the current rows, with no pointer kept, gives null once
    // no row has that number.
    if (series->Number() == Remembered().last_dependent) return series;
  }
}

void SetLastDependentVariable(const language::SERIES* series) { Remembered().last_dependent = series != nullptr ? series->Number() : 0; }

}  // namespace quob::wizards
