// INQUIRE: one question asked in option order, presets, and the usable-entry series.
#include "instructions/transform/series/inquire_instruction.h"

#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/regressor_card.h"
#include "instructions/transform/series/series_access.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/equation.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"

namespace quob::transform {
namespace {

// Answers one question about a series, matrix, sample, regression, equation or model with a pair
// of integers. InstrINQ picks the question and calls the matching function, then stores the pair
// in the two result variables, where a preset value takes precedence. Several questions can also
// mark the usable entries in a second series: the function builds a sample record, removes entries
// from it and passes it to WriteUsable. An empty range travels as kEmpty and becomes 0 only when
// it is stored.
constexpr int kNoQuestion = 210;
constexpr int kNoEditedFile = 1829;

// Options of INQUIRE, in the order of its option list.
enum InquireOption { kSer = 0, kMat = 1, kSmp = 2, kSea = 3, kDse = 4, kReg = 5, kLas = 6, kVal = 7, kEqu = 8, kMod = 9 };

// Writes 1 where the sample includes an entry, else 0, over the answer's range.
void WriteUsable(language::SERIES* valid, const language::ESample& s) {
  // Nothing is written without an answer series or with an empty, reversed or non-positive range,
  // so callers may pass a null series freely.
  if (valid == nullptr || s.start == kEmpty || s.end < s.start || s.start < 1) return;
  double* out = WritableRange(valid, s.start, s.end);
  for (std::int64_t i = s.start; i <= s.end; ++i) out[i - s.start] = s.Included(i) ? 1.0 : 0.0;
}

// Stays null until the application sets it through SetEditedSeriesRange, and the DSE question is
// an error until then.
EditedSeriesRange g_edited_series_range = nullptr;

void SmplExclusions(language::ESample& s) {
  const std::vector<std::int64_t>& list = language::GetSampleState().exclusion_list;
  if (!list.empty() && s.end >= s.start) language::ESample::FromExclusionList(s, list.data());
}

}  // namespace

void SetEditedSeriesRange(EditedSeriesRange query) { g_edited_series_range = query; }

InquireAnswer InquireSeries(const language::SERIES* series, language::SERIES* valid) {
  if (series == nullptr) runtime::ReportError(506);
  InquireAnswer a;
  // The answer is the series' own defined range. The current sample's exclusions affect the marks
  // below, never these two numbers.
  series->DefinedRange(&a.first, &a.last);
  if (valid != nullptr && a.first != kEmpty) {
    language::ESample s;
    s.start = a.first;
    s.end = a.last;
    SmplExclusions(s);
    WriteUsable(valid, s);
  }
  return a;
}

InquireAnswer InquireMatrix(const language::MATRIX* matrix) {
  // A null matrix, or one without data, is answered with 0 x 0 and is not an error.
  if (matrix == nullptr || matrix->RawData() == nullptr) return {0, 0};
  return {matrix->Rows(), matrix->Cols()};
}

InquireAnswer InquireSmpl(language::SERIES* valid) {
  const language::SampleState& g = language::GetSampleState();
  if (!g.smpl_set) return {};
  language::ESample s;
  s.start = g.smpl_start;
  s.end = g.smpl_end;
  // A sample with an open end is still returned as it stands, but there is no complete range to
  // mark, so the valid series is left alone.
  if (s.start != kNotGiven && s.end != kNotGiven) {
    SmplExclusions(s);
    WriteUsable(valid, s);
  }
  return {g.smpl_start, g.smpl_end};
}

InquireAnswer InquireLastRegression(language::SERIES* valid) {
  LastRegressionVariables last;
  if (!LastRegression(false, &last)) return {0, 0};
  // The range's mask points into last.mask, so the marks have to be written while last still
  // exists.
  if (last.range.start != kEmpty && last.range.end >= last.range.start) WriteUsable(valid, last.range);
  return {last.range.start, last.range.end};
}

InquireAnswer InquireModel(const language::MODEL* model, language::SERIES* valid) {
  language::ESample s;
  // The first series fitted sets the range and later ones narrow it. Two series defined on 1 to
  // 100 and 5 to 120 leave 5 to 100.
  s.pending = true;
  std::vector<LaggedSeries> dropped;  // every variable, for the usable-entry marks
  for (std::int64_t m = 0; model != nullptr && m < model->count; ++m) {
    const language::EQUATION* equation = model->members[m].Equation();
    // Members of the model that carry no equation are skipped and do not limit the range.
    if (equation == nullptr) continue;
    if (equation->dependent == nullptr) runtime::ReportError(506);
    language::ESample::FitToSeries(s, equation->dependent, 0);
    dropped.push_back({equation->dependent, 0});
    for (std::int64_t k = 0; k < equation->size; ++k) {
      const LaggedSeries v{equation->terms[k].series, equation->terms[k].lag};
      if (v.series == nullptr) runtime::ReportError(506);
      language::ESample::FitToSeries(s, v.series, v.lag);
      dropped.push_back(v);
    }
  }
  // The range is still pending when the model is null or contributed no series, and this is
  // answered like an empty range.
  if (s.pending || s.start == kEmpty || s.end == kEmpty) return {kEmpty, kEmpty};
  if (valid != nullptr && s.end >= s.start) {
    // Missing values are dropped only after every series has been fitted, so they are tested over
    // the common range. The current sample's exclusions are not applied for a model.
    for (const LaggedSeries& v : dropped) language::ESample::DropMissing(s, v.series, v.lag);
    WriteUsable(valid, s);
  }
  return {s.start, s.end};
}

// Only the first number has a meaning; the second is a plain 0.
InquireAnswer InquireSeasonal() { return {language::WorkingCalendar().frequency, 0}; }

InquireAnswer InquireRegressors(const std::vector<LaggedSeries>& list, const language::SERIES* dependent,
                                language::SERIES* valid) {
  language::ESample s;
  s.pending = true;
  if (dependent != nullptr) language::ESample::FitToSeries(s, dependent, 0);
  for (const LaggedSeries& v : list) {
    if (v.series == nullptr) runtime::ReportError(506);
    language::ESample::FitToSeries(s, v.series, v.lag);
  }
  // Covers an empty list, and one whose series never narrowed the range, as well as series with no
  // entries in common.
  if (s.start == kEmpty || s.end == kEmpty || s.pending) return {kEmpty, kEmpty};
  // Exclusions and missing values matter only for the marks, so this work is skipped when no valid
  // series was asked for.
  if (valid != nullptr) {
    SmplExclusions(s);
    if (dependent != nullptr) language::ESample::DropMissing(s, dependent, 0);
    for (const LaggedSeries& v : list) language::ESample::DropMissing(s, v.series, v.lag);
    WriteUsable(valid, s);
  }
  return {s.start, s.end};
}

void InstrINQ() {
  language::SERIES* valid = OptionSeries(kVal);
  InquireAnswer a;
  // The first question that matches in this chain is answered and later ones are ignored. The
  // chain does not follow the option numbers, so moving a branch changes the result when several
  // options are given.
  if (OptionGiven(kSer)) {
    a = InquireSeries(OptionSeries(kSer), valid);
  } else if (OptionGiven(kMat)) {
    a = InquireMatrix(static_cast<const language::MATRIX*>(OptionObject(kMat)));
  } else if (OptionSwitch(kSmp)) {
    a = InquireSmpl(valid);
  } else if (OptionSwitch(kSea)) {
    a = InquireSeasonal();
  } else if (OptionSwitch(kLas)) {
    a = InquireLastRegression(valid);
  } else if (OptionSwitch(kReg) || OptionGiven(kEqu)) {
    std::vector<LaggedSeries> list;
    const language::SERIES* dependent = nullptr;
    // An equation takes precedence over REG, and no card is read then. It is validated before its
    // terms are used.
    if (const auto* equation = static_cast<const language::EQUATION*>(OptionObject(kEqu))) {
      equation->Validate(false);
      for (std::int64_t k = 0; k < equation->size; ++k) list.push_back({equation->terms[k].series, equation->terms[k].lag});
      dependent = equation->dependent;
      if (dependent == nullptr) runtime::ReportError(506);
    } else {
      list = ReadRegressorCard(0);
    }
    a = InquireRegressors(list, dependent, valid);
  } else if (OptionGiven(kMod)) {
    a = InquireModel(static_cast<const language::MODEL*>(OptionObject(kMod)), valid);
  } else if (OptionGiven(kDse)) {
    if (g_edited_series_range == nullptr) runtime::ReportError(kNoEditedFile);
    const char* text = OptionText(kDse);
    // Holds 16 characters and the closing zero. Longer names are cut, and the zero fill keeps the
    // copy terminated.
    char name[17] = {};
    for (int i = 0; text != nullptr && i < 16 && text[i] != '\0'; ++i) name[i] = text[i];
    // Trailing blanks are removed from the end backwards, so "GDP  " is looked up as "GDP", while
    // blanks inside a name stay.
    for (int i = 15; i >= 0 && (name[i] == ' ' || name[i] == '\0'); --i) name[i] = '\0';
    a = g_edited_series_range(name);
  } else {
    runtime::ReportError(kNoQuestion, "INQUIRE", "SERIES. If using a procedure, you may have incorrect syntax");
  }
  const std::int64_t answers[2] = {a.first, a.last};
  for (int k = 0; k < 2; ++k) {
    std::int64_t* variable = IntegerVariableParameter(k + 1);
    // Either result variable may be left out, and the other is still stored.
    if (variable == nullptr) continue;
    const interp::ParameterRecord& r = interp::CurrentParameters().Record(k + 1);
    // A preset replaces the answer for its own variable only. With a preset of 10 for the first
    // and none for the second, a range of 5 to 80 is stored as 10 and 80.
    const bool preset = r.target_type == language::kTypeInteger && r.target_value[0] != kNotGiven;
    *variable = preset ? r.target_value[0] : answers[k] == kEmpty ? 0 : answers[k];
  }
}

}  // namespace quob::transform
