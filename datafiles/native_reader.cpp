// The reader of the native data file: drives a QUOBCore through the series-reader interface.
#include "datafiles/native_reader.h"

#include "datafiles/native_file.h"
#include "datafiles/shared_text.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/memory/object_memory.h"
#include "runtime/text/string_utils.h"

namespace quob::datafiles {

//! The format state: the core, reading through the process-wide default cursor (temporary memory).
struct DataQUOB::CONTENT : public runtime::ETempObject {
  QUOBCore core;
  ~CONTENT() override { core.Close(); }  // closes the file only when the core owns its UNIT
};

DataQUOB::DataQUOB() : content_(new CONTENT) {}

DataQUOB::~DataQUOB() { delete content_; }

bool DataQUOB::Open() {
  QUOBCore& core = content_->core;
  if (!core.CheckFormat(unit_)) {
    runtime::ReportError(kErrorNativeNotNative);
    return false;
  }
  options.last_series = core.SeriesCount() - 1;
  options.current_series = -1;
  return true;
}

bool DataQUOB::NextSeries() {
  QUOBCore& core = content_->core;
  if (!core.NextSeries()) return false;
  ++options.current_series;
  char name[kNativeNameLength + 1];
  core.GetSeriesName(name);
  SetSharedText(name);
  options.value_count = core.ObservationCount();
  options.dates_in_data = 0;
  return true;
}

bool DataQUOB::GetSeriesInfo(SeriesInfo& info) {
  const QUOBCore& core = content_->core;
  core.GetCalendar(source_calendar);
  char name[kNativeNameLength + 1];
  core.GetSeriesName(name);
  runtime::CopyStringN(info.name, name, sizeof info.name - 1);
  options.value_count = core.ObservationCount();
  core.GetComment(0, info.comment1);
  core.GetComment(1, info.comment2);
  info.comment_lines = static_cast<std::int16_t>(core.Entry().comment_count);
  return true;
}

bool DataQUOB::ReadNextValue() {
  current_value = content_->core.ReadNextValue();
  return true;
}

int DataQUOB::ValueKind() { return runtime::IsValidValue(current_value) ? 2 : 3; }

}  // namespace quob::datafiles
