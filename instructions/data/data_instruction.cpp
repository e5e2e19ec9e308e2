// DATA: resolves the unit and format, builds the reader, and gives it a UserSeriesTarget
// that picks the wanted series, sizes them and stores their values.
#include "instructions/data/data_instruction.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/base_read.h"
#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/shared_text.h"
#include "instructions/data/calendar_instruction.h"
#include "instructions/data/statement_lines_device.h"
#include "instructions/data/unit_argument.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/block_compiler.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"
#include "language/sample.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/symbol_table.h"
#include "language/working_calendar.h"
#include "runtime/calendar/day_number.h"
#include "runtime/errors/error_report.h"
#include "runtime/units/required_open.h"
#include "runtime/missing_value.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::datainstr {
namespace {

using transform::kNotGiven;
using transform::OptionGiven;
using transform::OptionInteger;
using transform::OptionSwitch;
using transform::OptionText;

// Options of DATA, in the order of its option list.
enum DataOption {
  kORG, kUNI, kFOR, kCOM, kSEL, kLAB, kMIS, kVER, kBLA, kCAL, kSQL, kSHE, kQUE, kDAT, kSKI, kTOP, kLEF,
  kBOT, kRIG, kSER, kLIK, kREV, kJUL, kIND,
};

// Format codes DATA reads.
constexpr bool ReadableByData(int code) {
  return (code >= 101 && code <= 103) || (code >= 106 && code <= 108) || (code >= 121 && code <= 128) ||
         (code >= 133 && code <= 135) || (code >= 141 && code <= 144);
}

// Formats that need a file of their own (no INPUT, no fixed unit).
constexpr int kOwnFileFormats[] = {101, 102, 103, 121, 124, 125, 126, 127, 128, 133, 134, 142, 144};

// One series asked for by the list. WantSeries empties the name once a series of the file has
// taken the request, so a request is used at most once, and Finish warns about the names still
// left.
struct NameRequest {
  std::string name;   // upper-cased; empty once matched
  bool text = false;  // written as text: matched on the whole text
  language::SERIES* series = nullptr;
};

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Compares over 16 positions; a blank or the end on either side ends the name.
bool SameName16(const std::string& a, const std::string& b) {
  // "gdp" matches "GDP  ", since both have ended at position 3. Two longer names that agree in
  // their first 16 characters match as well, whatever follows.
  for (std::size_t i = 0; i < 16; ++i) {
    const char x = i < a.size() && a[i] != ' ' ? a[i] : '\0';
    const char y = i < b.size() && b[i] != ' ' ? b[i] : '\0';
    if (std::toupper(static_cast<unsigned char>(x)) != std::toupper(static_cast<unsigned char>(y))) return false;
    if (x == '\0') return true;
  }
  return true;
}

// A caret is removed only as the very first character; blanks and quotes are then stripped from
// both ends. So '^GDP ' without its quotes becomes GDP, while a caret behind a leading blank
// stays.
std::string CleanFileName(const char* raw) {
  std::string s = raw;
  if (!s.empty() && (s[0] == '"' || s[0] == '\'' || s[0] == '^')) s.erase(0, 1);
  auto strip = [](char c) { return c == ' ' || c == '"' || c == '\''; };
  while (!s.empty() && strip(s.front())) s.erase(0, 1);
  while (!s.empty() && strip(s.back())) s.pop_back();
  return s;
}

// Stands between the reader and the program's series. For a series of the file, WantSeries sets
// record.binding to the SERIES that receives it, PrepareSeries makes room for its range, the Store
// methods put the values in, and Finish closes the whole read. Entries that no value reaches must
// end up missing; the unset list keeps track of them.
class UserSeriesTarget final : public datafiles::EDataTarget {
 public:
  std::vector<NameRequest> requests;
  bool listed = false;
  std::string pattern = "*";
  std::int64_t start = kNotGiven;
  std::int64_t end = kNotGiven;
  std::int64_t minimum_end = kNotGiven;
  bool open_end = false;
  language::ESample sample;
  bool has_missing_code = false;
  double missing_code = 0;
  bool labels = true;
  runtime::ECalendar calendar;
  bool calendar_given = false;
  bool calendar_handoff = false;
  language::SERIES* julian = nullptr;
  bool julian_reserved = false;

  // -1 tells the reader that the end is not known yet. SeriesWanted uses it likewise when no
  // series are listed and the pattern decides.
  std::int64_t EntryCount() override { return open_end ? -1 : end - start + 1; }
  std::int64_t SeriesWanted() override { return listed ? static_cast<std::int64_t>(requests.size()) : -1; }
  void SortRequests() override {
    // Only the first 16 characters order the names, and the stable sort leaves equal ones in the
    // order of the list.
    std::stable_sort(requests.begin(), requests.end(), [](const NameRequest& a, const NameRequest& b) {
      return a.name.substr(0, 16) < b.name.substr(0, 16);
    });
  }
  // Only entries inside the sample's range can be excluded; without a mask none are.
  bool EntryExcluded(std::int64_t n) override {
    return sample.mask != nullptr && n >= sample.start && n <= sample.end && !sample.Included(n);
  }
  double MapValue(double value) override {
    // The comparison is exact, so a value that differs from the code by rounding stays as it is.
    return has_missing_code && value == missing_code ? runtime::MissingValue() : value;
  }
  void MapValues(double* values, std::int64_t count) override {
    if (!has_missing_code) return;
    for (std::int64_t j = 0; j < count; ++j)
      if (values[j] == missing_code) values[j] = runtime::MissingValue();
  }
  bool HasEntry(std::int64_t n) override { return open_end || end >= n; }
  std::int64_t FirstEntry() override { return start == kNotGiven ? 1 : start; }
  //! A new series whose entries from next to last have not been set yet.
  struct Unset {
    language::SERIES* series;
    std::int64_t next;
    std::int64_t last;
  };
  // record.target_index is an index into this list, so elements may be added but not removed or
  // reordered while the read goes on.
  std::vector<Unset> unset;

  // Also covers a read that ends before Finish: the entries not reached become missing. After
  // Finish this does nothing, because each next already lies beyond its last.
  ~UserSeriesTarget() override { FillUnset(); }
  //! Missing values into the entries of u from its next one to entry to.
  static void FillMissing(Unset& u, std::int64_t to) {
    // With next at 4 and to at 6, entries 4 to 6 become missing and next moves to 7. A to before
    // next leaves the series alone, so values already stored are not overwritten.
    to = std::min(to, u.last);
    if (u.series == nullptr || to < u.next) return;
    auto* first = static_cast<double*>(language::SERIES::EntryAddress(u.series, u.next));
    if (first != nullptr) std::fill_n(first, to - u.next + 1, runtime::MissingValue());
    u.next = to + 1;
  }
  void FillUnset() {
    for (Unset& u : unset) FillMissing(u, u.last);
  }
  void StoreValue(std::int64_t n, datafiles::TransferRecord& record, double value) override {
    auto* series = static_cast<language::SERIES*>(record.binding);
    if (series == nullptr || n < 1) return;
    if (record.target_index >= 0) {  // the entries passed over get their missing values first
      Unset& u = unset[static_cast<std::size_t>(record.target_index)];
      // If next is 1 and the first value is for entry 4, entries 1 to 3 become missing and next
      // moves to 5. A later value for entry 2 lies before next and simply replaces the missing
      // one.
      if (n >= u.next) {
        FillMissing(u, n - 1);
        u.next = std::max(u.next, n + 1);
      }
    }
    // An entry without an address in the series has no room, and its value is dropped.
    if (auto* place = static_cast<double*>(language::SERIES::EntryAddress(series, n))) *place = value;
  }
  // The JULIAN series, which StoreDate may make longer as entries come, keeps the row order.
  bool TakesValueBlocks() override { return julian == nullptr; }
  void StoreValues(std::int64_t n, datafiles::TransferRecord& record, const double* values,
                   std::int64_t count) override {
    auto* series = static_cast<language::SERIES*>(record.binding);
    if (series == nullptr || n < 1 || count <= 0) {
      EDataTarget::StoreValues(n, record, values, count);
      return;
    }
    if (record.target_index >= 0) {  // as StoreValue of each entry leaves them
      Unset& u = unset[static_cast<std::size_t>(record.target_index)];
      // The block counts as a whole: with next at 5 and values for entries 3 to 7, nothing lies
      // unset before the block and next moves to 8.
      if (n + count - 1 >= u.next) {
        FillMissing(u, n - 1);
        u.next = std::max(u.next, n + count);
      }
    }
    // The copy in one go is right only if the entries lie side by side. The address of the last
    // entry shows it: for 10 values it must be first + 9. Otherwise the values go in one at a
    // time.
    auto* first = static_cast<double*>(language::SERIES::EntryAddress(series, n));
    if (first != nullptr && static_cast<double*>(language::SERIES::EntryAddress(series, n + count - 1)) ==
                                first + (count - 1)) {
      std::copy_n(values, count, first);
      return;
    }
    for (std::int64_t j = 0; j < count; ++j)
      if (auto* place = static_cast<double*>(language::SERIES::EntryAddress(series, n + j))) *place = values[j];
  }
  // Gives the reader the series' own storage to write into; null means it must hand the values
  // over by a Store method. The entries are counted as set before anything is written, so a caller
  // that takes the address must fill all count of them.
  double* ValueBlockAddress(std::int64_t n, datafiles::TransferRecord& record, std::int64_t count) override {
    auto* series = static_cast<language::SERIES*>(record.binding);
    if (series == nullptr || n < 1 || count <= 0) return nullptr;
    auto* first = static_cast<double*>(language::SERIES::EntryAddress(series, n));
    // Tested before the unset list is touched, so a refused block leaves the bookkeeping as it was
    // for the Store call that follows.
    if (first == nullptr ||
        static_cast<double*>(language::SERIES::EntryAddress(series, n + count - 1)) != first + (count - 1))
      return nullptr;
    if (record.target_index >= 0) {  // as StoreValues leaves them
      Unset& u = unset[static_cast<std::size_t>(record.target_index)];
      if (n + count - 1 >= u.next) {
        FillMissing(u, n - 1);
        u.next = std::max(u.next, n + count);
      }
    }
    return first;
  }
  bool CheckLayout() override {
    // The request for no labels is honoured only by a reader that can do without them; other
    // readers keep their own setting.
    if (!labels && reader->LabelsOptional()) reader->options.labels_mode = 0;
    return true;
  }
  bool AcceptCalendar() override {
    // Puts the target's calendar in place of the one the reader found in the file. Without CAL or
    // REV the reader's own stays.
    if (calendar_given || calendar_handoff) reader->source_calendar = calendar;
    return true;
  }
  bool RequestedName(std::int64_t i) override {
    // False ends the reader's walk through the list. The name itself goes back through the shared
    // text, which the next user of that text overwrites.
    if (!listed || i >= static_cast<std::int64_t>(requests.size())) return false;
    datafiles::SetSharedText(requests[static_cast<std::size_t>(i)].name.c_str());
    return true;
  }
  bool WantSeries(datafiles::TransferRecord& record) override;
  bool PrepareSeries(datafiles::TransferRecord& record) override;
  void Finish() override;
  bool HasCalendar() override { return calendar_given; }
  bool KeepsDates() override { return julian != nullptr; }
  void StoreDate(const runtime::EDate& date, std::int64_t n) override {
    if (julian == nullptr || n < 1) return;
    // The first date makes room from the first entry to the end of the range, or only up to this
    // entry when the end is open.
    if (!julian_reserved) {
      language::SERIES::BeginWrite(julian, {FirstEntry(), open_end ? n : end});
      julian_reserved = true;
    }
    // With an open end the series grows as later dates arrive.
    if (julian->StorageLast() < n) language::SERIES::BeginWrite(julian, {FirstEntry(), n});
    // A date without a day, such as a monthly one, is stored as the day number of the first day of
    // its period.
    if (auto* place = static_cast<double*>(language::SERIES::EntryAddress(julian, n)))
      *place = static_cast<double>(runtime::DayNumber(date.year, date.period, date.day == 0 ? 1 : date.day));
  }
};

// The reader leaves the series' name in the shared text before it calls this. True means that
// binding holds the series to fill; on false the reader should pass the series over.
bool UserSeriesTarget::WantSeries(datafiles::TransferRecord& record) {
  const std::string name = CleanFileName(datafiles::SharedText().text);
  record.binding = nullptr;
  for (NameRequest& r : requests) {
    if (r.name.empty()) continue;
    // A request written as text is compared over its full length, so it can tell apart long names
    // that agree in their first 16 characters.
    const bool match = r.text ? Upper(name) == r.name : SameName16(name, r.name);
    if (match) {
      r.name.clear();
      record.binding = r.series;
      return true;
    }
  }
  // Once there is a list, the pattern is not looked at and no new series are declared.
  if (listed) return false;
  if (!NameMatchesPattern(name.c_str(), pattern.c_str())) return false;
  // A name that cannot be a series name costs only that series: a warning is given and the read
  // goes on.
  if (!IsValidSeriesName(name.c_str())) {
    runtime::ReportWarning(113, name.c_str());
    return false;
  }
  // Series names hold 16 characters, so two longer names that differ only after them are declared
  // under the same name.
  const std::string upper = Upper(name.substr(0, 16));
  record.binding = language::DeclareGlobalVariable(upper.c_str(), language::kTypeSeriesReal);
  return record.binding != nullptr;
}

bool UserSeriesTarget::PrepareSeries(datafiles::TransferRecord& record) {
  auto* series = static_cast<language::SERIES*>(record.binding);
  if (series == nullptr) return false;
  if (start == kNotGiven) start = 1;
  std::int64_t last = end;
  // An open end is taken from the file. The value count is the last entry itself for undated or
  // panel data; otherwise the reader converts it into an entry of the target calendar. minimum_end
  // keeps the shortest: series ending at 120 and 100 leave 100 for Finish.
  if (open_end) {
    const std::int64_t count = reader->options.value_count;
    const runtime::ECalendar& source = reader->source_calendar;
    last = (source.IsUndatedKind() || source.panel_kind == runtime::kPanel) ? count : reader->TargetEntryOf(count);
    if (minimum_end == kNotGiven || last < minimum_end) minimum_end = last;
  }
  // Without a default length so far, the first series prepared sets one, with a sample from 1 to
  // its end. For an open end this is provisional, and Finish puts the shortest end in its place.
  if (language::GetSampleState().default_length == kNotGiven) {
    language::SampleState& s = language::GetSampleState();
    s.default_length = last;
    s.smpl_start = 1;
    s.smpl_end = last;
    s.exclusion_list.clear();
    s.smpl_set = false;
  }
  if (start == transform::kEmpty) runtime::ReportError(514, "Empty", series->Name());
  if (start <= 0)
    runtime::ReportError(505, "Writing", static_cast<long>(start), static_cast<long>(last), series->Name());
  // A range that ends before it starts has nothing to store, so the series is passed over without
  // an error.
  if (last < start) return false;
  // -1 marks a series whose entries are not tracked; the Store methods test for it before they
  // index the unset list.
  record.target_index = -1;
  // A series two records write is set whole before either stores.
  for (Unset& u : unset)
    if (u.series == series) FillMissing(u, u.last);
  // Where possible the storage is left unset and filled with missing values only in the gaps,
  // which spares writing most entries twice. If the reader does not allow it or the series
  // refuses, BeginWrite prepares the range and no tracking is needed. The index is taken before
  // push_back, so it is that of the new element.
  if (fill_as_written && language::SERIES::BeginWriteUnset(series, {start, last})) {
    record.target_index = static_cast<std::int64_t>(unset.size());
    unset.push_back(Unset{series, start, last});
  } else {
    language::SERIES::BeginWrite(series, {start, last});
  }
  return true;
}

// The gaps are filled first. Each name still in the requests was not found in the file and gets
// warning 1830.
void UserSeriesTarget::Finish() {
  FillUnset();
  for (const NameRequest& r : requests)
    if (!r.name.empty()) runtime::ReportWarning(1830, r.name.c_str());
  // Only a read with an open end changes the sample here: the default length becomes that of the
  // shortest series read, and an earlier SMPL or exclusion list is dropped.
  if (open_end && minimum_end != kNotGiven) {
    language::SampleState& s = language::GetSampleState();
    s.default_length = minimum_end;
    s.smpl_start = 1;
    s.smpl_end = minimum_end;
    s.exclusion_list.clear();
    s.smpl_set = false;
  }
}

// The requested names of the list (records 3 on), TO ranges expanded.
void CollectRequests(UserSeriesTarget& target) {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<language::SERIES*> records;
  // Kept in step with records, with null for an entry not written as text, so that one index
  // serves both.
  std::vector<const char*> texts;
  for (std::int64_t k = 3; k <= block.Count(); ++k) {
    const interp::ParameterRecord& r = block.Record(k);
    if (r.type == 0) continue;
    records.push_back(static_cast<language::SERIES*>(r.Object()));
    texts.push_back(r.target_type == language::kTypeString ? static_cast<const char*>(
                                                                 reinterpret_cast<void*>(r.target_value[0]))
                                                           : nullptr);
  }
  if (records.empty()) return;
  target.listed = true;
  // One record can expand into several series. origins names the record each came from, which
  // leads back to its text if it had one.
  std::vector<std::int64_t> origins;
  const std::vector<language::SERIES*> series =
      language::ExpandSeriesListWithOrigins(records.data(), static_cast<std::int64_t>(records.size()), &origins);
  for (std::size_t i = 0; i < series.size(); ++i) {
    NameRequest r;
    r.series = series[i];
    const std::int64_t origin = i < origins.size() ? origins[i] : -1;
    if (origin >= 0 && static_cast<std::size_t>(origin) < texts.size() && texts[origin] != nullptr) {
      r.name = Upper(texts[origin]);
      r.text = true;
    } else {
      // A series named directly is asked for by its own name, without the trailing blanks of the
      // 16 positions.
      char name[17];
      language::SeriesNameOf(series[i], name);
      std::string n = name;
      while (!n.empty() && n.back() == ' ') n.pop_back();
      r.name = Upper(n);
    }
    target.requests.push_back(r);
  }
}

// Each end comes from the parameters, else from SMPL, else from the default length. With none of
// them the end stays open and the file decides.
void SetRange(UserSeriesTarget& target) {
  const language::SampleState& s = language::GetSampleState();
  target.start = transform::EntryParameter(1);
  target.end = transform::EntryParameter(2);
  // Read before FixDefaultLength below may change the state that s refers to.
  const bool have_default = s.default_length != kNotGiven;
  if (target.start == kNotGiven) {
    if (s.smpl_set) target.start = s.smpl_start;
    else if (have_default) target.start = 1;
  }
  if (target.end == kNotGiven) {
    if (s.smpl_set) target.end = s.smpl_end;
    else if (have_default) target.end = s.default_length;
  }
  // An end known here becomes the default length if there was none, so PrepareSeries then finds
  // one already set.
  if (!have_default && target.end != kNotGiven) transform::FixDefaultLength(target.end);
  // The exclusions can be laid over a closed range only; with an open end no mask is built and no
  // entry is excluded.
  if (!language::GetSampleState().exclusion_list.empty() && target.start != kNotGiven && target.end != kNotGiven) {
    target.sample.start = target.start;
    target.sample.end = target.end;
    language::ESample::FromExclusionList(target.sample, language::GetSampleState().exclusion_list.data());
  }
  target.open_end = target.end == kNotGiven;
}

// The unit the program is read from: DATA reads the lines that follow the instruction from
// it, as INPUT does, and never sets it back to its start under the interpreter.
bool IsProgramInput(runtime::UNIT* unit) {
  // INPUT may be an alias, so it is resolved before the comparison; the unit passed in must be
  // resolved already.
  runtime::UNIT* input = runtime::FindUnit(runtime::GetUnitTable(), "INPUT", runtime::kFindOrCreate);
  return unit == runtime::ResolveUnitAlias(input);
}

// Opens the unit for reading with the format; null when the open failed (already reported).
runtime::UNIT* OpenDataUnit(int code) {
  char name[17];
  UnitArgumentName(kUNI, "DATA", name);
  runtime::UnitTable* table = runtime::GetUnitTable();
  // The FAME unit only names the database, so it must exist already and is returned without being
  // opened.
  if (datafiles::FormatIsNamedDatabase(code) && code == datafiles::kFormatFAME)
    return runtime::ResolveUnitAlias(runtime::FindUnit(table, name, runtime::kFindOrError));
  runtime::UNIT* unit = runtime::ResolveUnitAlias(runtime::FindUnit(table, name, runtime::kFindOrCreate));
  if (std::find(std::begin(kOwnFileFormats), std::end(kOwnFileFormats), code) != std::end(kOwnFileFormats)) {
    char own[17];
    LabelToName(unit->name, own);
    // These formats cannot read from a fixed unit or from INPUT. INPUT is recognised both as the
    // unit itself and by its name.
    if ((unit->mode & runtime::kModeFixed) || runtime::FindUnit(table, "INPUT", runtime::kFindOrCreate) == unit ||
        std::strcmp(own, "INPUT") == 0)
      runtime::ReportError(1837);
  }
  if (IsProgramInput(unit)) {
    // Other text formats look at a file's start and read it again: not the program's lines.
    if (code != datafiles::kFormatFree) runtime::ReportError(1837);
    return unit;
  }
  const int binary = datafiles::FormatOpensUnitBinary(code) ? runtime::kModeBinary : 0;
  // For a unit that is no alias and whose device has no target yet, the low four mode bits are
  // cleared and only the binary one is set if the format needs it, so modes left from earlier use
  // do not carry over.
  if (unit->alias == nullptr && unit->device->GetTarget() == nullptr) unit->mode = (unit->mode & ~0xF) | binary;
  // A file that cannot be read is an error, so that a batch run ends on it rather than
  // going on with series that were never read.
  runtime::OpenUnitOrFail(unit, binary, code);
  return unit;
}

void ApplyReaderSettings(datafiles::EBaseRead& reader) {
  datafiles::DataOptions& o = reader.options;
  o.verbose = OptionSwitch(kVER);
  o.blanks_missing = transform::OptionInteger(kBLA) == 2;
  if (const char* form = OptionText(kDAT)) reader.SetDateForm(form);
  const std::int64_t top = OptionInteger(kTOP), skip = OptionInteger(kSKI);
  // The options count rows and columns from 1, the reader from 0: TOP=5 gives first row 4, the
  // same as SKI=4. TOP wins when both are given, and without BOT or RIG the grid is read to its
  // end.
  o.first_row = top >= 1 ? top - 1 : skip >= 1 ? skip : 0;
  o.first_column = OptionInteger(kLEF) >= 1 ? OptionInteger(kLEF) - 1 : 0;
  o.last_row = OptionInteger(kBOT) >= 1 ? OptionInteger(kBOT) - 1 : datafiles::kEndOfGrid;
  o.last_column = OptionInteger(kRIG) >= 1 ? OptionInteger(kRIG) - 1 : datafiles::kEndOfGrid;
  o.target_calendar = language::WorkingCalendar();
  const std::int64_t select = OptionInteger(kSEL);
  // A nonzero SEL overrides COM, since picking one entry of each period is itself a way of
  // compacting.
  o.compaction = select != 0 ? 8 : static_cast<std::int32_t>(OptionInteger(kCOM));
  o.selected_entry = select != 0 ? select : 1;
  const std::int64_t org = OptionInteger(kORG);
  o.orientation = org == 5 ? datafiles::kSingleSeriesLines : (org == 2 || org == 4) ? datafiles::kAcrossPage
                                                                                   : datafiles::kDownPage;
  // Must come after the ORG choice, which it overrides for a reader that cannot read across the
  // page.
  if (!reader.CanAcrossPage()) o.orientation = datafiles::kDownPage;
}

}  // namespace

bool NameMatchesPattern(const char* name, const char* pattern) {
  std::size_t i = 0, j = 0;
  while (j < 16 && pattern[j] != '\0') {
    // A star accepts all that is left, and the pattern after it is not looked at: GD* takes GDP,
    // while *X takes every name.
    if (pattern[j] == '*') return true;
    if (i >= 16 || name[i] == '\0') return false;
    if (pattern[j] != '?' &&
        std::toupper(static_cast<unsigned char>(pattern[j])) != std::toupper(static_cast<unsigned char>(name[i])))
      return false;
    ++i;
    ++j;
  }
  // The pattern has run out, so the name must have ended too, or have reached 16 characters: GD
  // does not match GDP.
  return i >= 16 || name[i] == '\0';
}

// Blanks are allowed around the name but not inside it: " GDP " passes and "GDP 1" does not. A $
// is accepted after the first character only, and an empty or blank name fails at the first test.
bool IsValidSeriesName(const char* name) {
  std::size_t i = 0;
  while (name[i] == ' ') ++i;
  const unsigned char first = static_cast<unsigned char>(name[i]);
  if (!(std::isalpha(first) || first == '_' || first == '%')) return false;
  ++i;
  while (std::isalnum(static_cast<unsigned char>(name[i])) || name[i] == '_' || name[i] == '$' || name[i] == '%') ++i;
  while (name[i] == ' ') ++i;
  return name[i] == '\0';
}

// The format is checked before a unit is opened, and the reader gets its settings before the
// target is built. The two are linked to each other just before ReadAll, which then drives the
// whole read through the target's methods.
void InstrDAT() {
  const int code = datafiles::FormatCodeFromKeyword(OptionText(kFOR), datafiles::kFormatFree);
  if (!ReadableByData(code)) datafiles::ReportFormatNotSupported(code);
  runtime::UNIT* unit = nullptr;
  if (!datafiles::FormatUsesNoUnit(code)) {
    unit = OpenDataUnit(code);
    if (unit == nullptr) return;
  }
  std::unique_ptr<datafiles::EBaseRead> reader(datafiles::CreateDataReader(code));
  if (reader == nullptr) datafiles::ReportFormatNotSupported(code);
  // SetQuery carries whatever text the format needs: the Fortran format itself, the FAME series
  // text or the SQL string.
  if (code == datafiles::kFormatFortran) reader->SetQuery(OptionText(kFOR));
  if (code == datafiles::kFormatFAME) reader->SetQuery(OptionText(kSER));
  if (code == datafiles::kFormatODBC) {
    if (OptionText(kSQL) == nullptr) runtime::ReportError(210, "DATA(FORMAT=ODBC)", "SQL=SQL string or QUERY=unit with directives");
    reader->SetQuery(OptionText(kSQL));
  }
  ApplyReaderSettings(*reader);

  UserSeriesTarget target;
  if (OptionGiven(kMIS)) {
    target.has_missing_code = true;
    target.missing_code = transform::OptionReal(kMIS);
  }
  CollectRequests(target);
  // Cut to the 16 characters that NameMatchesPattern looks at.
  if (const char* like = OptionText(kLIK)) target.pattern = std::string(like).substr(0, 16);
  SetRange(target);
  target.labels = OptionSwitch(kLAB);
  if (OptionGiven(kCAL)) {
    std::int64_t values[runtime::kSavedCalendarSize];
    SavedCalendarValues(transform::OptionObject(kCAL), values);
    if (values[0] == runtime::kSavedCalendarTag) target.calendar.FromSavedRecord(values);
    target.calendar_given = true;
    reader->options.calendar_given = 1;
    // The reader gets the calendar already here; AcceptCalendar sets it again later, over any the
    // reader has taken from the file.
    reader->source_calendar = target.calendar;
  }
  target.calendar_handoff = OptionSwitch(kREV);
  target.julian = transform::OptionSeries(kJUL);
  // From INPUT: the lines compiled after the instruction when it runs from compiled code,
  // else the program's own lines from where the interpreter stands.
  std::unique_ptr<runtime::UNIT> lines_unit;
  if (unit != nullptr && IsProgramInput(unit)) {
    if (interp::GetInterpreterState().mode == interp::kModeRunning) {
      lines_unit = std::make_unique<runtime::UNIT>("INPUT");
      lines_unit->SetDevice(new StatementLinesDevice(interp::StatementSource()));
      unit = lines_unit.get();
    } else {
      reader->options.read_on = 1;
    }
  }
  reader->SetUnit(unit);
  if (const char* sheet = OptionText(kSHE)) reader->SetSheet(sheet);
  // Each holds a plain pointer to the other. Both are locals of this function, so the links stay
  // valid throughout ReadAll.
  reader->target = &target;
  target.reader = reader.get();
  reader->ReadAll(target);
}

}  // namespace quob::datainstr
