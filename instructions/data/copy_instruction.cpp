// COPY: a SeriesCopy source over the listed series and range, handed to the format's writer.
#include "instructions/data/copy_instruction.h"

#include <cstring>
#include <vector>

#include "datafiles/base_copy.h"
#include "datafiles/format_codes.h"
#include "datafiles/writer_factory.h"
#include "instructions/data/print_instruction.h"
#include "instructions/data/replacement_scope.h"
#include "instructions/data/series_arguments.h"
#include "instructions/data/unit_argument.h"
#include "instructions/transform/compiled_formula.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/entry_scope.h"
#include "instructions/transform/handler_arguments.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/units/required_open.h"
#include "runtime/units/unit.h"

namespace quob::datainstr {
namespace {

enum CopyOption { kORG, kUNI, kFOR, kDAT, kACR, kHEA, kVER, kPIC, kSMP, kSER, kDFO };

constexpr int kErrRangeTooLong = 5393;
// Compared with end minus start, and only when both ends are known: 1 to 100000000 passes, 1 to
// 100000001 is refused.
constexpr std::int64_t kMostCopyEntries = 100000000;

constexpr bool WritableByCopy(int code) {
  return (code >= 101 && code <= 103) || code == datafiles::kFormatTSP || (code >= 121 && code <= 131) ||
         code == 136 ||
         (code >= 141 && code <= 143);
}

// The writer pulls the data through this object: SeriesCount, then NextSeries once per series,
// EntryWanted and ValueAt for the entries. InstrCOP must fill in the series, range and sample
// before CopyAll. The calendar is a copy of the working one, taken when the object is built.
class SeriesCopy final : public datafiles::ECopySource {
 public:
  std::vector<language::SERIES*> series;
  std::size_t cursor = 0;
  std::int64_t start = transform::kNotGiven;
  std::int64_t end = transform::kNotGiven;
  language::ESample sample;
  runtime::ECalendar calendar = language::WorkingCalendar();
  bool write_dates = false;
  bool in_rows = false;
  bool verbose = false;

  // Sets the cursor back as well as counting, so a writer can go through the list again by calling
  // this first.
  std::int64_t SeriesCount() override {
    cursor = 0;
    return static_cast<std::int64_t>(series.size());
  }
  // Does not test for the end of the list, so it may be called at most SeriesCount times after
  // each count.
  void NextSeries(datafiles::CopyInfo& info, datafiles::SeriesInfo*) override {
    language::SERIES* s = series[cursor++];
    info = datafiles::CopyInfo{};
    info.calendar = calendar;
    info.source_data = s;
    s->DefinedRange(&info.defined_first, &info.defined_last);
    // Each end is chosen by itself: the common one when set, else this series' own defined end.
    // Without a common range, series of different lengths thus get different ranges.
    info.first = start != transform::kNotGiven ? start : info.defined_first;
    info.last = end != transform::kNotGiven ? end : info.defined_last;
    info.has_data = info.last != transform::kEmpty && info.defined_last != transform::kEmpty;
    // Intraday data starts on the first record of a day. With 8 records a day and a first entry of
    // 12, (12 - 1) % 8 is 3, so the start moves back to 9, the first record of the second day.
    if (calendar.panel_kind == runtime::kIntraday && info.has_data) {
      const std::int64_t per_day = calendar.RecordLength();
      info.first -= (info.first - 1) % per_day;
    }
    // Room for 16 characters and the terminator; the trailing blanks of the name are cut off
    // before it goes into info.
    char name[17];
    language::SeriesNameOf(s, name);
    std::size_t n = std::strlen(name);
    while (n > 0 && name[n - 1] == ' ') --n;
    std::memcpy(info.name, name, n);
    info.name[n] = '\0';
  }
  // An entry outside the series' own defined range is written as missing, so a short series can
  // stand beside longer ones over a common range.
  void ValueAt(std::int64_t n, datafiles::CopyInfo& info) override {
    const auto* s = static_cast<const language::SERIES*>(info.source_data);
    info.value = n < info.defined_first || n > info.defined_last ? runtime::MissingValue() : s->Value(n);
  }
  bool Prepare(datafiles::DataOptions& o) override {
    o.orientation = in_rows ? 1 : 0;
    o.dates_in_data = write_dates;
    o.verbose = verbose;
    return true;
  }
  // Without a mask every entry is wanted. With one, entries outside the sample's range are refused
  // before Included is asked about them.
  bool EntryWanted(std::int64_t n) override {
    if (sample.mask == nullptr) return true;
    return n >= sample.start && n <= sample.end && sample.Included(n);
  }
};

}  // namespace

void InstrCOP() {
  SeriesCopy source;
  const runtime::ECalendar& c = source.calendar;
  const bool dated = c.calendar_class != runtime::kUndated && c.calendar_class != runtime::kIrregular;
  // Dates are written only when the calendar can give them: a dated class, or a panel or intraday
  // layout. Otherwise DAT and DFO have no effect on this flag.
  source.write_dates = (transform::OptionSwitch(kDAT) || transform::OptionGiven(kDFO)) &&
                       (dated || c.panel_kind != runtime::kNoPanel);
  const std::int64_t org = transform::OptionInteger(kORG);
  source.in_rows = org == 2 || org == 4;
  source.verbose = transform::OptionSwitch(kVER);

  const int code = datafiles::FormatCodeFromKeyword(transform::OptionText(kFOR), datafiles::kFormatFree);
  // Refused before the unit is opened, so an unsupported format does not disturb the file.
  if (!WritableByCopy(code)) datafiles::ReportFormatNotSupported(code);
  runtime::UNIT* unit = UnitArgument(kUNI, "COPY");
  // Every format is written beside the old file and replaces it only once whole.
  const int mode = runtime::kModeWrite | runtime::kModeCreate | runtime::kModeReplace |
                   (datafiles::FormatOpensUnitBinary(code) ? runtime::kModeBinary : 0);
  // A FAME database is opened by the FAME library itself: the unit only names it, and
  // opening it here would empty or create the file before the library sees it. A TSP
  // databank is a file per series in the PATH folder: the unit is not written to.
  if (code != datafiles::kFormatFAME && !datafiles::FormatUsesNoUnit(code))
    runtime::OpenUnitOrFail(unit, mode, code);
  ReplacementScope replacement(unit);

  SeriesArguments args = ReadSeriesArguments();
  source.series = args.series;
  source.start = args.start;
  source.end = args.end;
  const language::SampleState& smpl = language::GetSampleState();
  // SMPL fills only the ends the instruction left open. An end still open after this is taken from
  // each series in NextSeries.
  if (smpl.smpl_set) {
    if (source.start == transform::kNotGiven) source.start = smpl.smpl_start;
    if (source.end == transform::kNotGiven) source.end = smpl.smpl_end;
  }
  // A range beyond what any file of series could hold is refused before anything is
  // written (an SMPL of a billion entries over a short series).
  if (source.start != transform::kNotGiven && source.end != transform::kNotGiven &&
      source.end - source.start >= kMostCopyEntries)
    runtime::ReportError(kErrRangeTooLong, static_cast<long>(source.start), static_cast<long>(source.end),
                         static_cast<long>(kMostCopyEntries));
  transform::CompiledFormula formula = transform::OptionFormula(kSMP);
  if (formula.Given()) {
    // The SMP formula needs a closed range to be evaluated over, so the open ends become 1 and the
    // default length. These ends then hold for every series, in place of its own defined range.
    if (source.start == transform::kNotGiven) source.start = 1;
    if (source.end == transform::kNotGiven) source.end = smpl.default_length;
    source.sample.start = source.start;
    source.sample.end = source.end;
    transform::EntryScope scope;
    language::ESample::ApplySmpl(source.sample, formula.OrNull());
  }

  std::unique_ptr<datafiles::EBaseCopy> writer = datafiles::CreateDataWriter(code);
  if (writer == nullptr) datafiles::ReportFormatNotSupported(code);
  writer->unit = unit;
  if (const char* form = transform::OptionText(kDFO)) writer->SetDateFormat(form);
  // The ACR option counts only for a Fortran format that writes dated rows; in the other Fortran
  // cases across is -1. Free format uses 4 with dates and 5 without, and the remaining formats 0.
  if (code == datafiles::kFormatFortran) {
    writer->SetFormat(transform::OptionText(kFOR));
    writer->across = source.in_rows && source.write_dates ? transform::OptionInteger(kACR) : -1;
  } else if (code == datafiles::kFormatFree) {
    writer->across = source.write_dates ? 4 : 5;
  } else {
    writer->across = 0;
  }
  if (const char* pic = transform::OptionText(kPIC)) {
    const std::string picture = PictureFromPIC(pic, nullptr);
    // snprintf cuts a picture too long for the writer's fixed buffer and still ends it with a
    // terminator.
    std::snprintf(writer->picture, sizeof writer->picture, "%s", picture.c_str());
    writer->picture_given = true;
  }
  writer->header_lines = transform::OptionSwitch(kHEA) ? 1 : 0;
  writer->CopyAll(source);
  // Must stay last: the old file may be replaced only after CopyAll has returned with everything
  // written.
  replacement.Commit();
}

}  // namespace quob::datainstr
