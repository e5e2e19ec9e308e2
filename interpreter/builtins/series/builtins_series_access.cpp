// Built-ins that reach series by name or number and the arrays of series:
// one entry of each series as an array, an array stored at one entry, and the
// flattened impulse-response layouts.
#include <algorithm>
#include <cctype>

#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "interpreter/builtins/value_query_bodies.h"
#include "language/language_hooks.h"
#include "language/matrix.h"
#include "language/model.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/symbol_table.h"
#include "language/type_table.h"
#include "language/packed_index.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/name16.h"

namespace quob::interp {
namespace {

using namespace mx;
using language::MATRIX;
using language::SERIES;

enum Key : int {
  kXt = 263, kPt = 264, kIrfFlatten = 265, kIrfFlattenX = 266, kSeriesByName = 397, kSeriesLabel = 398,
  kSeriesEntry = 399, kSelectedSeries = 400,
};

// Series k of an array of series, or of an INTEGER array of series numbers.
SERIES* SeriesOf(const OperandView& a, std::int64_t k) {
  if (a.element_type == language::kTypeInteger) {
    SERIES* series = language::GetSeriesByNumber(static_cast<const std::int64_t*>(a.data)[k]);
    if (series == nullptr || series == language::SeriesToMarker()) {
      runtime::ReportError(615, static_cast<long>(k + 1), 1L);
      throw 0;
    }
    return series;
  }
  return static_cast<SERIES*>(ObjectElement(a.object, k));
}

// The logical (row, column) of storage element k of a view's layout.
void StoragePosition(const OperandView& a, std::int64_t k, std::int64_t* i, std::int64_t* j) {
  if (a.shape == language::kShapeSymmetric) {
    *i = language::PackedRow(k);
    *j = k - *i * (*i + 1) / 2;
  } else if (a.shape == language::kShapeVector) {
    *i = a.rows > 1 || a.cols <= 1 ? k : 0;
    *j = a.rows > 1 || a.cols <= 1 ? 0 : k;
  } else {
    *i = k % std::max<std::int64_t>(a.rows, 1);
    *j = k / std::max<std::int64_t>(a.rows, 1);
  }
}

void EntryOfEach(int) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]);
  const std::int64_t t = s[1].integer;
  OperandView r = NewRealResult(a.rows, a.cols, a.shape, nullptr, nullptr, true);
  for (std::int64_t k = 0, n = StoredCount(a); k < n; ++k) Cells(r)[k] = SeriesOf(a, k)->Value(t);
}

// Every size is checked before the first series is written.
void StoreAtEntry(int key) {
  EvalSlot* s = Arguments(3);
  OperandView a = ViewOf(s[0]), m = ViewOf(s[2]);
  const std::int64_t t = s[1].integer;
  if (m.data == nullptr) {
    runtime::ReportError(601, m.object->Name());
    throw 0;
  }
  if (a.rows != m.rows || a.cols != m.cols) {
    runtime::ReportError(605, static_cast<long>(a.rows), static_cast<long>(a.cols), static_cast<long>(m.rows),
                         static_cast<long>(m.cols));
    throw 0;
  }
  if ((a.shape == language::kShapeSymmetric) != (m.shape == language::kShapeSymmetric))
    ReportOperandForm(m, key, "Same Size and Type");
  for (std::int64_t k = 0, n = StoredCount(a); k < n; ++k) {
    std::int64_t i = 0, j = 0;
    StoragePosition(a, k, &i, &j);
    SERIES* series = SeriesOf(a, k);
    SERIES::BeginWrite(series, {t, t});
    *static_cast<double*>(SERIES::EntryAddress(series, t)) = OperandReal(m, i, j);
  }
  s[0] = s[2];  // the result is M with its own type
}

void Flatten(int) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  const std::int64_t n = StoredCount(a);
  std::int64_t first = 0, last = -1;
  if (n > 0) {
    first = SeriesOf(a, 0)->DefinedFirst();
    last = SeriesOf(a, 0)->DefinedLast();
  }
  const std::int64_t width = last >= first ? last - first + 1 : 0;
  OperandView r = NewRealResult(n, width, language::kShapeRectangular, nullptr, nullptr, true);
  for (std::int64_t k = 0; k < n; ++k)
    for (std::int64_t e = 0; e < width; ++e) PutReal(r, k, e, SeriesOf(a, k)->Value(first + e));
}

// Column step of M laid out d x (rows / d), d the model's equations, column by column.
void FlattenStep(int key) {
  EvalSlot* s = Arguments(3);
  OperandView m = ViewOf(s[0]);
  const std::int64_t step = s[1].integer;
  const auto* model = static_cast<const language::MODEL*>(s[2].address);
  if (step < 1 || step > m.cols) {
    runtime::ReportError(1501, "step in %IRFFLATTENX", static_cast<long>(step), 1L, static_cast<long>(m.cols));
    throw 0;
  }
  const std::int64_t d = model != nullptr ? model->count : 0;
  if (d < 1 || m.rows % d != 0) ReportOperandForm(m, key, "rows a multiple of the model's equations");
  const std::int64_t width = m.rows / d;
  m.no_share = 1;
  OperandView r = NewRealResult(d, width, language::kShapeRectangular, &m, nullptr, true);
  for (std::int64_t j = 0; j < width; ++j)
    for (std::int64_t i = 0; i < d; ++i) PutReal(r, i, j, OperandReal(m, j * d + i, step - 1));
}

// Variables as the symbol table counts them, with the formal parameters of functions.
bool IsVariableKind(std::int64_t kind) {
  return kind == language::kSymVariable ||
         (kind >= language::kSymFunctionResult && kind <= language::kSymSwitchOption) ||
         kind == language::kSymFunctionParameter;
}

// The series of the label's name; a name never used becomes a new global series.
void SeriesByName(int) {
  EvalSlot* s = Arguments(1);
  if (s->type == 0) {
    runtime::ReportError(122, "STRING", "Out-of-Range Reference");
    throw 0;
  }
  char name[runtime::kNameBufferSize];
  runtime::CopyName16Trim(name, s->label);
  for (char* c = name; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  language::SymbolEntry entry;
  void* series = nullptr;
  if (language::FindSymbol(name, &entry, 0)) {
    if (!IsVariableKind(entry.kind)) {
      runtime::ReportError(127);
      throw 0;
    }
    if (entry.type != language::kTypeSeriesReal) {
      char have[256] = "", want[256] = "";
      language::GetTypeTable().DisplayName(entry.type, have, sizeof have);
      language::GetTypeTable().DisplayName(language::kTypeSeriesReal, want, sizeof want);
      runtime::ReportParseError(122, have, want);
      throw 0;
    }
    series = entry.value.object;
  } else {
    series = language::DeclareGlobalVariable(name, language::kTypeSeriesReal);
  }
  s->address = series;
  s->type = language::kTypeSeriesReal;
}

void SeriesLabel(int) {
  EvalSlot* s = Arguments(1);
  char name[runtime::kNameBufferSize] = "";
  if (s->integer != language::kSeriesNone) {
    SERIES* series = language::GetSeriesByNumber(s->integer);
    if (series != nullptr && series != language::SeriesToMarker()) language::SeriesNameOf(series, name);
  }
  runtime::PackName16(s->label, name);
  s->type = language::kTypeLabel;
}

// The lookup ignores the panel bounds that a formula evaluation would impose.
void SeriesEntry(int) {
  EvalSlot* s = Arguments(2);
  auto* series = static_cast<const SERIES*>(s[0].address);
  language::LanguageHooks& hooks = language::GetLanguageHooks();
  const auto saved = hooks.formula_entry;
  hooks.formula_entry = nullptr;
  const void* p = series != nullptr ? SERIES::EntryAddress(series, s[1].integer) : nullptr;
  hooks.formula_entry = saved;
  if (p == nullptr) {
    s->type = 0;
    s->real = runtime::MissingValue();
    return;
  }
  SetRealResult(*static_cast<const double*>(p));
}

SelectedSeriesSource g_selected_series = nullptr;

// No series-list window exists in a batch run: the selection is empty.
void SelectedSeries(int) {
  EvalStackPush();
  const std::vector<std::int64_t> keys = g_selected_series != nullptr ? g_selected_series() : std::vector<std::int64_t>{};
  MATRIX* out = NewArrayOfType(language::kTypeVectorInteger, static_cast<std::int64_t>(keys.size()), 1);
  if (!keys.empty()) std::copy(keys.begin(), keys.end(), static_cast<std::int64_t*>(out->RawData()));
  SetArrayResult(out, language::kTypeVectorInteger);
}

constexpr bodies::BodyRow kRows[] = {
    {kXt, EntryOfEach},           {kPt, StoreAtEntry},          {kIrfFlatten, Flatten},
    {kIrfFlattenX, FlattenStep},  {kSeriesByName, SeriesByName}, {kSeriesLabel, SeriesLabel},
    {kSeriesEntry, SeriesEntry},  {kSelectedSeries, SelectedSeries},
};

}  // namespace

void SetSelectedSeriesSource(SelectedSeriesSource source) { g_selected_series = source; }

void InstallSeriesAccessBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp
