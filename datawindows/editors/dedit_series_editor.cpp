// The EDIT window's load and save through the DEDIT document model.
#include "datawindows/editors/dedit_series_editor.h"

#include <algorithm>

namespace quob::datawindows {

bool DeditSeriesEditor::OpenSeries(const char* name, datafiles::DeditEditDocument::NewSeriesRequest new_series) {
  if (!model_.OpenSeries(name, new_series)) return false;
  const datafiles::DeditSeries* e = model_.Series();
  // A new series opens with one missing value (count 0).
  const std::int64_t count = e != nullptr && e->count > 0 ? model_.last - model_.first + 1 : 0;
  SetSeriesInfo(e != nullptr ? e->name : name, model_.calendar, count);
  InitValues();
  return true;
}

void DeditSeriesEditor::FetchValues(double* values, std::int64_t count) {
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(count), model_.values.size());
  std::copy(model_.values.begin(), model_.values.begin() + static_cast<std::ptrdiff_t>(n), values);
}

bool DeditSeriesEditor::Save() {
  // The model counts entries from 1 on the window's calendar started at its first value.
  model_.values.assign(Values(), Values() + Count());
  model_.calendar = Calendar();
  model_.calendar.StartAtEntry(First() + 1);
  model_.first = 1;
  model_.last = Count();
  model_.Save();
  SetModified(false);
  return true;
}

std::string DeditSeriesEditor::GetSourceName() const {
  const std::string title = model_.Title();
  const std::size_t at = title.find(" from ");
  return at == std::string::npos ? std::string() : title.substr(at + 6);
}

}  // namespace quob::datawindows
