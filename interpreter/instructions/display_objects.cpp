// DISPLAY of series (one line per stored entry with its date), lists (elements on the
// line), hashes (one line per key), formulas (as the equation they are linear in),
// models (the listing of each equation member) and parameter sets (the report of their
// free parameters).
#include "interpreter/instructions/display_objects.h"

#include <algorithm>
#include <cstring>

#include "interpreter/instructions/display_instruction.h"
#include "interpreter/machine/parmset_parameters.h"
#include "language/equation_listing.h"
#include "language/frml.h"
#include "language/hash.h"
#include "language/list.h"
#include "language/model.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/type_table.h"
#include "language/variable_factory.h"
#include "language/working_calendar.h"
#include "runtime/calendar/calendar.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::interp {
namespace {

constexpr int kLabelProbeEntry = 999;  // the entry whose label sets the width of dated labels

// One element stored in place (series entry, list or hash value) as an evaluator holds it:
// objects and strings by their address, other values by their bytes.
void ShowStored(std::int64_t element_type, std::int64_t element_size, const void* place) {
  std::int64_t words[2] = {0, 0};
  const language::TypeTable& types = language::GetTypeTable();
  if (types.IsObjectType(element_type) || element_type == language::kTypeString) {
    words[0] = reinterpret_cast<std::int64_t>(place);
  } else {
    std::memcpy(words, place, static_cast<std::size_t>(std::clamp<std::int64_t>(element_size, 0, 16)));
  }
  DisplayValue(element_type, words);
}

// The width of entry labels under the working calendar.
int EntryLabelWidth(const runtime::ECalendar& calendar) {
  switch (calendar.calendar_class) {
    case runtime::kUndated:
    case runtime::kIrregular: return 7;
    case runtime::kMapped: return calendar.mapping_table != nullptr ? 10 : 7;
    default: break;
  }
  char buffer[128] = {};
  const char* label = calendar.EntryLabel(kLabelProbeEntry, buffer, true);
  return std::max(6, static_cast<int>(std::strlen(label)) + 1);
}

// A missing REAL entry is shown like any missing value; entries not stored read as missing.
void ShowSeriesEntry(const language::SERIES& series, std::int64_t entry) {
  const void* place = language::SERIES::EntryAddress(&series, entry);
  if (place != nullptr) {
    ShowStored(series.ElementType(), series.ElementSize(), place);
    return;
  }
  const double missing = runtime::MissingValue();
  DisplayValue(language::kTypeReal, &missing);
}

void ShowSeries(const language::SERIES* series) {
  if (series == nullptr || !series->HasStorage()) return;
  const runtime::ECalendar& calendar = language::WorkingCalendar();
  const int width = EntryLabelWidth(calendar);
  DisplayFlush(true);
  DisplayReset(false);
  for (std::int64_t entry = series->StorageFirst(); entry <= series->StorageLast(); ++entry) {
    char label[128] = {};
    char text[160] = {};
    runtime::FormatString(text, sizeof text, "%*s ", width, calendar.EntryLabel(entry, label, true));
    DisplayPlace(text, static_cast<int>(std::strlen(text)));
    ShowSeriesEntry(*series, entry);
    DisplayFlush(true);
    DisplayReset(false);
  }
}

void ShowList(language::LIST* list) {
  if (list == nullptr) return;
  const std::int64_t size = static_cast<std::int64_t>(language::TypeValueSize(list->ElementType()));
  for (std::int64_t i = 1; i <= list->Count(); ++i) ShowStored(list->ElementType(), size, list->Element(i));
}

void ShowHash(language::HASH* hash) {
  if (hash == nullptr) return;
  const std::int64_t size = static_cast<std::int64_t>(language::TypeValueSize(hash->ElementType()));
  DisplayFlush(true);
  DisplayReset(false);
  for (std::int64_t k = 0; k < hash->Count(); ++k) {
    const char* key = hash->Key(k);
    char text[language::HASH::kKeySize + 16] = {};
    runtime::FormatString(text, sizeof text, "\"%s\" => ", key);
    DisplayPlace(text, static_cast<int>(std::strlen(text)));
    ShowStored(hash->ElementType(), size, hash->Element(key));
    DisplayFlush(true);
    DisplayReset(false);
  }
}

void ShowListing(const language::EQUATION* equation) {
  if (equation == nullptr) return;
  DisplayFlush(true);
  language::PrintEquationListing(*equation);
  DisplayReset(false);
}

// A formula that is not linear in its terms shows nothing.
void ShowFormula(language::FRML* formula) {
  if (formula == nullptr || !formula->HasCode()) return;
  ShowListing(formula->ToEquation());
}

// Formula members are flagged in the member list and skipped.
void ShowModel(const language::MODEL* model) {
  if (model == nullptr) return;
  for (std::int64_t m = 0; m < model->count; ++m)
    if (!model->members[m].formula) ShowListing(model->members[m].Equation());
}

}  // namespace

bool DisplayObjectValue(std::int64_t type, const void* object) {
  const language::TypeTable& types = language::GetTypeTable();
  void* target = const_cast<void*>(object);
  switch (types.Category(type)) {
    case language::kCatSeries: ShowSeries(static_cast<const language::SERIES*>(object)); return true;
    case language::kCatList: ShowList(static_cast<language::LIST*>(target)); return true;
    case language::kCatHash: ShowHash(static_cast<language::HASH*>(target)); return true;
    case language::kCatFrml: ShowFormula(static_cast<language::FRML*>(target)); return true;
    default: break;
  }
  if (type == language::kTypeParmset) {
    DisplayFlush(true);
    ReportParmset(static_cast<language::PARMSET*>(target));
    DisplayReset(false);
    return true;
  }
  if (type != language::kTypeModel) return false;
  ShowModel(static_cast<const language::MODEL*>(object));
  return true;
}

}  // namespace quob::interp
