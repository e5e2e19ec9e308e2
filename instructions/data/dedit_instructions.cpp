// The DEDIT family: DEDIT, SAVE, QUIT, DREPLACE/INCLUDE, RENAME, UPDATE, DELETE, STORE,
// CATALOG, PRTDATA and EDIT on the current DEDIT file.
#include "instructions/data/dedit_instructions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/base_copy.h"
#include "datafiles/dedit/dedit.h"
#include "datafiles/dedit/dedit_edit_document.h"
#include "datafiles/format_codes.h"
#include "datafiles/free_format.h"
#include "datafiles/reader_factory.h"
#include "datafiles/writer_factory.h"
#include "instructions/data/calendar_instruction.h"
#include "instructions/data/print_instruction.h"
#include "instructions/data/string_list_option.h"
#include "instructions/data/unit_argument.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/inquire_instruction.h"
#include "interpreter/instructions/dispatcher_instructions.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/blocks/block_compiler.h"
#include "interpreter/reader/source_stack.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/symbol_table.h"
#include "language/working_calendar.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/text/formatter.h"
#include "runtime/text/text_source.h"
#include "runtime/units/required_open.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"

namespace quob::datainstr {
namespace {

using datafiles::Dedit;
using datafiles::DeditSeries;
using datafiles::RequireDedit;
using transform::kNotGiven;

// Error numbers passed to ReportError: this one when StoreOne finds no real series under the given
// name, the next when UPDATE gets a start date with a part left out.
constexpr int kErrorNotRealSeries = 1841;
constexpr int kErrorDatePart = 1846;
// StoreOne compares this with a symbol's kind and also checks the type for a real series, because
// the symbol's object pointer is then cast to SERIES without any further test.
constexpr int kSeriesKind = 624;

// Options, in the order of each option list.
enum DeditOption { kDedNEW, kDedV3 };
// The values are list positions counted from 0, so adding or moving one shifts those after it.
// InstrREN also passes kRepCOM, so RENAME relies on its comment option standing at position 0 too.
enum ReplaceOption { kRepCOM, kRepCLA };
enum StoreOption {
  kStoCLA, kStoCON, kStoNUM, kStoORG, kStoADD, kStoMIS, kStoUNI, kStoLIK, kStoSQL, kStoSHE, kStoREF, kStoQUE,
  kStoDAT, kStoSKI, kStoTOP, kStoLEF, kStoBOT, kStoRIG, kStoSER, kStoREQ, kStoCAL, kStoFOR,
};
enum CatalogOption { kCatUNI, kCatFUL, kCatLIK };
enum PrintOption { kPrtUNI, kPrtFOR, kPrtORG, kPrtACR, kPrtVER, kPrtPIC, kPrtLIK, kPrtSER };
enum EditOption { kEdiMOD };

// A label or string parameter as a name of at most 16 characters, no trailing blanks.
std::string NameParameter(int k) {
  // Room for 16 characters and the terminator. The text that comes back may be longer, so the copy
  // below is bounded at 16: a 20-character string keeps its first 16 characters. Trailing blanks
  // go next and the rest is put in upper case, so names typed in either case look up alike.
  char buffer[17];
  const char* text = TextParameter(k, buffer);
  if (text == nullptr) return "";
  std::string name(text, strnlen(text, 16));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Every name of the parameter list.
std::vector<std::string> NameList() {
  // Parameters that yield an empty name are dropped, so the result can be shorter than the
  // parameter count. Catalog and PrintData take an empty result to mean that no names were given
  // and select by the LIKE pattern instead.
  std::vector<std::string> names;
  const interp::ParameterBlock& block = interp::CurrentParameters();
  for (std::int64_t k = 1; k <= block.Count(); ++k) {
    std::string n = NameParameter(static_cast<int>(k));
    if (!n.empty()) names.push_back(n);
  }
  return names;
}

// Comment lines: a COMMENT text, else the instruction's supplementary cards.
void SetComments(DeditSeries& entry, int option, std::int64_t cards) {
  // The option wins over cards: when it is set, no card is read. At most two lines are kept, and
  // with a single line the second argument is null.
  if (transform::OptionSet(option)) {
    const std::vector<std::string> lines = StringListOption(option, "COM");
    entry.SetComments(static_cast<int>(std::min<std::size_t>(lines.size(), 2)), lines.empty() ? "" : lines[0].c_str(),
                      lines.size() > 1 ? lines[1].c_str() : nullptr);
    return;
  }
  // With no cards the stored count becomes 0, so comments the entry had before no longer count.
  // This applies to DREPLACE, INCLUDE and RENAME alike.
  if (cards == kNotGiven || cards <= 0) {
    entry.comment_count = static_cast<std::int32_t>(cards == kNotGiven ? 0 : cards);
    return;
  }
  if (cards > 2) runtime::ReportWarning(datafiles::kWarningCommentCards);
  runtime::TextSource& source = interp::StatementSource();
  char lines[2][81] = {};
  for (std::int64_t i = 0; i < cards; ++i) {
    source.SkipLine(false);
    if (i >= 2) continue;
    char line[81];
    source.ReadLine(line, 79);
    std::size_t n = strnlen(line, 79);
    while (n > 0 && line[n - 1] == ' ') --n;
    // No terminator is copied; it comes from the zero-filled 81-byte rows, since n is at most 79.
    std::memcpy(lines[i], line, n);
  }
  entry.SetComments(static_cast<int>(cards > 2 ? 2 : cards), lines[0], lines[1]);
}

// DREPLACE and INCLUDE.
void StoreOne(bool add_only) {
  // INCLUDE differs from DREPLACE just in refusing a name already on the file. The check comes
  // before anything is stored, so a refused INCLUDE leaves the existing entry as it was.
  Dedit& dedit = RequireDedit();
  const std::string name = NameParameter(1);
  if (add_only && dedit.FindSeries(name.c_str()) != nullptr)
    runtime::ReportError(datafiles::kErrorAlreadyOnDedit, name.c_str());
  // Without a second parameter the series is taken from the workspace under the same name as the
  // file entry. Kind and type are checked first because the symbol's value is an untyped pointer.
  const language::SERIES* series = transform::SeriesParameter(2);
  if (series == nullptr) {
    language::SymbolEntry symbol{};
    if (!language::FindSymbol(name.c_str(), &symbol, 0) || symbol.kind != kSeriesKind ||
        symbol.type != language::kTypeSeriesReal)
      runtime::ReportError(kErrorNotRealSeries, name.c_str());
    series = static_cast<const language::SERIES*>(symbol.value.object);
  }
  // Parameters 3 and 4 are the range and go through as they are, kNotGiven included. Parameter 5
  // is the number of comment cards, used when no COMMENT text is given. A null result means there
  // is no entry to put comments on.
  DeditSeries* entry = dedit.StoreMemorySeries(name.c_str(), series, transform::EntryParameter(3),
                                               transform::EntryParameter(4));
  if (entry != nullptr) SetComments(*entry, kRepCOM, transform::EntryParameter(5));
}

// The start and end entries of UPDATE from the date parts; end kNotGiven: open.
void UpdateRange(const DeditSeries& e, std::int64_t& start, std::int64_t& end) {
  // Slot 0 is unused so that p[1] to p[6] can be read as the date parts; they come from
  // instruction parameters 2 to 7, parameter 1 being the series name.
  std::int64_t p[7];
  for (int i = 1; i <= 6; ++i) p[i] = transform::EntryParameter(i + 1);
  const runtime::ECalendar& c = e.calendar;
  end = kNotGiven;
  // No start date, or a panel calendar, means appending: a series with 40 entries starts at 41 and
  // the end stays open. For panel data any date parts given are ignored here.
  if (p[1] == kNotGiven || c.panel_kind != runtime::kNoPanel) {
    start = e.count + 1;
    return;
  }
  // Checks just the start date, parts 1 to n. An end date with a part left out is no error; it
  // leaves the end open.
  const auto required = [&](int n) {
    for (int i = 1; i <= n; ++i)
      if (p[i] == kNotGiven) runtime::ReportError(kErrorDatePart, static_cast<int>(c.calendar_class));
  };
  auto date = [](std::int64_t y, std::int64_t m, std::int64_t d) {
    runtime::EDate x;
    x.year = static_cast<std::int16_t>(y);
    x.period = static_cast<std::int16_t>(m);
    x.day = static_cast<std::uint16_t>(d);
    return x;
  };
  // These calendars have no dates to convert, so the parts are plain entry numbers: 5 and 12 mean
  // entries 5 to 12. A mapped calendar without its table falls here as well, having nothing to map
  // through.
  if (c.calendar_class == runtime::kUndated || c.calendar_class == runtime::kIrregular ||
      (c.calendar_class == runtime::kMapped && c.mapping_table == nullptr)) {
    start = p[1];
    if (p[2] != kNotGiven) end = p[2];
  } else if (c.calendar_class == runtime::kPerYear) {
    // Dates here have two parts, year and period, so the end date begins at p[3]. The day is
    // passed as 0.
    required(2);
    start = c.DateToEntry(date(p[1], p[2], 0));
    if (p[3] != kNotGiven && p[4] != kNotGiven) end = c.DateToEntry(date(p[3], p[4], 0));
  } else {
    // The remaining calendars use year, month and day, which puts the end date in p[4] to p[6].
    required(3);
    start = c.DateToEntry(date(p[1], p[2], p[3]));
    if (p[4] != kNotGiven && p[5] != kNotGiven && p[6] != kNotGiven) end = c.DateToEntry(date(p[4], p[5], p[6]));
  }
}

// Values typed after UPDATE: an open end takes the numbers of the next line, a fixed end
// reads on across lines until it is reached or the input ends.
std::vector<double> ReadUpdateValues(std::int64_t start, std::int64_t end) {
  // The values are read through the INPUT unit, which is created if it is not there yet and opened
  // for free format before the reader is attached to it.
  runtime::UNIT* input = runtime::ResolveUnitAlias(runtime::FindUnit(runtime::GetUnitTable(), "INPUT", runtime::kFindOrCreate));
  runtime::OpenUnitOrFail(input, 0, datafiles::kFormatFree);
  datafiles::DataFree reader;
  reader.SetUnit(input);
  reader.Reload();
  std::vector<double> values;
  // The flag decides what code -1 means. With an open end it finishes the list, so one line holds
  // all the values; with a fixed end it moves on to the next record and tries again. Any other
  // nonzero code stops both forms, which can leave fewer values than the range has entries.
  const bool open = end == kNotGiven;
  for (std::int64_t n = start; open || n <= end; ++n) {
    double x = 0;
    int code = reader.NextReal(x);
    while (code == -1 && !open) {
      reader.NextRecord();
      code = reader.NextReal(x);
    }
    if (code != 0) break;
    values.push_back(x);
  }
  reader.NextRow();
  return values;
}

// Rebuilds the whole series in a new vector covering the old entries and the update range, then
// shifts the calendar to match. The range has to be known before reading, because ReadUpdateValues
// behaves differently for an open end.
void Update() {
  Dedit& dedit = RequireDedit();
  const std::string name = NameParameter(1);
  DeditSeries* e = dedit.FindSeries(name.c_str());
  if (e == nullptr) runtime::ReportError(datafiles::kWarningNotOnDedit, name.c_str());
  std::int64_t start = 0, end = 0;
  UpdateRange(*e, start, end);
  const std::vector<double> typed = ReadUpdateValues(start, end);
  // An open end follows from the number of values typed: start 41 with three values gives 43. With
  // none typed it is start - 1, so the update range is empty.
  if (end == kNotGiven) end = start + static_cast<std::int64_t>(typed.size()) - 1;
  // The result spans both ranges. With 40 old entries, start -3 and end 2, low is -3 and high is
  // 40, which makes 44 values. Entries covered by neither old nor typed values stay missing:
  // appending at 45 to a series of 40 leaves 41 to 44 missing.
  const std::int64_t low = std::min<std::int64_t>(start, 1), high = std::max(end, e->count);
  std::vector<double> merged(static_cast<std::size_t>(high - low + 1), runtime::MissingValue());
  const std::vector<double> old = dedit.LoadValues(e);
  // Old values go in first so that typed ones overwrite them where the two overlap. Entry numbers
  // count from 1 and vector positions from low: with low at -3, old entry 1 lands at position 4
  // and the first typed value, for start -3, at position 0.
  for (std::int64_t i = 1; i <= e->count; ++i) merged[static_cast<std::size_t>(i - low)] = old[static_cast<std::size_t>(i - 1)];
  for (std::size_t k = 0; k < typed.size(); ++k) merged[static_cast<std::size_t>(start - low) + k] = typed[k];
  runtime::ECalendar moved;
  // Old entry low becomes entry 1 of the new series, so the calendar is moved by the same amount;
  // otherwise every value would change its date when start lies below 1. The shifted copy is built
  // in a separate object because the entry's own calendar is the source.
  e->calendar.CopyFromEntry(low, moved);
  e->calendar = moved;
  e->values = merged;
  e->has_values = true;
  // The count is replaced last, after the copy of the old values and the computation of high, both
  // of which need the old one.
  e->count = static_cast<std::int64_t>(merged.size());
  dedit.MarkChanged(e);
}

// STORE without FORMAT: workspace series over their own ranges.
void StoreWorkspace(Dedit& dedit) {
  // Parameters that are not series are skipped. The rest are collected first because
  // ExpandSeriesList works on the whole list, and its result may hold other series than those
  // typed. The two kNotGiven arguments leave the range of each series unrestricted.
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<language::SERIES*> records;
  for (std::int64_t k = 1; k <= block.Count(); ++k)
    if (language::SERIES* s = transform::SeriesParameter(static_cast<int>(k))) records.push_back(s);
  for (language::SERIES* s : language::ExpandSeriesList(records.data(), static_cast<std::int64_t>(records.size())))
    dedit.StoreMemorySeries("", s, kNotGiven, kNotGiven);
}

// Lists the format codes that STORE accepts; PrintableFormat is a separate list and the two
// differ. For example 123 can be stored but not printed, and 129 the reverse. A code added here
// also needs a reader from CreateDataReader, or StoreFromFile still reports it as not supported.
constexpr bool StorableFormat(int code) {
  return code == 101 || code == 102 || code == 103 || code == 106 || code == 107 || code == 108 || code == 121 ||
         (code >= 121 && code <= 128) || code == 133 || code == 134 || code == 135 || code == 144;
}

// Sets the target state on the Dedit object for one STORE. Each field is assigned anew, so nothing
// carries over from an earlier STORE. It must run before the target calendar is copied into the
// reader's options.
void SetStoreDestination(Dedit& dedit) {
  dedit.target_calendar = transform::OptionSwitch(kStoADD) ? language::WorkingCalendar() : runtime::ECalendar{};
  dedit.target_calendar.mapping_table = nullptr;
  dedit.target_calendar.mapping_count = 0;
  dedit.calendar_handed = false;
  // Applied after the default above, so a calendar given in the option replaces both the working
  // calendar of ADD and the blank one.
  if (transform::OptionGiven(kStoCAL)) {
    std::int64_t values[runtime::kSavedCalendarSize];
    SavedCalendarValues(transform::OptionObject(kStoCAL), values);
    dedit.target_calendar.FromSavedRecord(values);
  }
  dedit.has_missing_code = transform::OptionGiven(kStoMIS);
  dedit.missing_code = dedit.has_missing_code ? transform::OptionReal(kStoMIS) : 0;
  dedit.refresh_only = transform::OptionSwitch(kStoREF);
  const char* like = transform::OptionText(kStoLIK);
  // The pattern is cut to 16 characters, the longest series name; without the option "*" selects
  // every series.
  dedit.pattern = like != nullptr ? std::string(like).substr(0, 16) : "*";
  dedit.requested = StringListOption(kStoREQ, "REQ");
}

void StoreFromFile(Dedit& dedit, const char* keyword) {
  // CSV and tab-delimited text keep their own variants of the labeled-text reader.
  const int code = datafiles::FormatCodeFromKeyword(keyword, datafiles::kFormatNone);
  if (!StorableFormat(code)) datafiles::ReportFormatNotSupported(code);
  runtime::UNIT* unit = nullptr;
  // Formats that use no unit leave the pointer null, which is why the Close at the end is guarded.
  // For the others, units with the fixed mode flag and INPUT itself are refused before any attempt
  // to open them.
  if (!datafiles::FormatUsesNoUnit(code)) {
    unit = UnitArgument(kStoUNI, "DATA");
    char own[17];
    LabelToName(unit->name, own);
    if ((unit->mode & runtime::kModeFixed) || std::strcmp(own, "INPUT") == 0) runtime::ReportError(1837);
    runtime::OpenUnitOrFail(unit, datafiles::FormatOpensUnitBinary(code) ? runtime::kModeBinary : 0, code);
  }
  std::unique_ptr<datafiles::EBaseRead> reader(datafiles::CreateDataReader(code));
  if (reader == nullptr) datafiles::ReportFormatNotSupported(code);
  if (code == datafiles::kFormatODBC) {
    if (transform::OptionText(kStoSQL) == nullptr)
      runtime::ReportError(210, "STORE(FORMAT=ODBC)", "SQL=SQL string or QUERY=unit with directives");
    reader->SetQuery(transform::OptionText(kStoSQL));
  }
  if (code == datafiles::kFormatFAME) reader->SetQuery(transform::OptionText(kStoSER));
  SetStoreDestination(dedit);
  datafiles::DataOptions& o = reader->options;
  const std::int64_t top = transform::OptionInteger(kStoTOP), skip = transform::OptionInteger(kStoSKI);
  // The options count rows and columns from 1, the reader from 0. TOP=3 gives first row 2, and
  // SKIP=2 gives the same because two rows are passed over. TOP wins when both are given.
  // BOTTOM=10 gives last row 9, and a value below 1 leaves the grid open to its end.
  o.first_row = top >= 1 ? top - 1 : skip >= 1 ? skip : 0;
  o.first_column = transform::OptionInteger(kStoLEF) >= 1 ? transform::OptionInteger(kStoLEF) - 1 : 0;
  o.last_row = transform::OptionInteger(kStoBOT) >= 1 ? transform::OptionInteger(kStoBOT) - 1 : datafiles::kEndOfGrid;
  o.last_column = transform::OptionInteger(kStoRIG) >= 1 ? transform::OptionInteger(kStoRIG) - 1 : datafiles::kEndOfGrid;
  const std::int64_t org = transform::OptionInteger(kStoORG);
  // Codes 2 and 4 ask for series laid out across the page; a reader that cannot do this falls back
  // to down the page without a message.
  o.orientation = (org == 2 || org == 4) && reader->CanAcrossPage() ? datafiles::kAcrossPage : datafiles::kDownPage;
  o.target_calendar = dedit.target_calendar;
  if (const char* form = transform::OptionText(kStoDAT)) reader->SetDateForm(form);
  if (const char* sheet = transform::OptionText(kStoSHE)) reader->SetSheet(sheet);
  reader->SetUnit(unit);
  // Reader and Dedit object point at each other while ReadAll runs, so both links have to be set
  // before the call.
  reader->target = &dedit;
  dedit.reader = reader.get();
  reader->ReadAll(dedit);
  // The reader is destroyed when this function returns, so the Dedit object must not keep its
  // address.
  dedit.reader = nullptr;
  if (unit != nullptr) unit->Close();
}

// Selection works through marks: the series are marked first, by list or by pattern, and the loop
// then prints the marked entries. Naming series gives the full form even without the FULL option.
void Catalog() {
  Dedit& dedit = RequireDedit();
  runtime::UNIT* unit = UnitArgument(kCatUNI, "OUTPUT");
  // A file not there yet is created, as for every other listing.
  runtime::OpenUnitOrFail(unit, runtime::kModeWrite | runtime::kModeCreate, datafiles::kFormatFree);
  const std::vector<std::string> names = NameList();
  if (names.empty()) dedit.MarkSeries(transform::OptionText(kCatLIK));
  else dedit.MarkListed(names);
  const bool full = !names.empty() || transform::OptionSwitch(kCatFUL);
  // Counts entries in the short form, which puts four names on a line. Six names print as a line
  // of four and a line of two, the latter ended by the newline after the loop.
  int shown = 0;
  char first[runtime::kCalendarLabelSize], last[runtime::kCalendarLabelSize], frequency[64];
  for (const auto& e : dedit.Entries()) {
    if (!e->marked) continue;
    runtime::FormatToUnit(unit, "%-16.16s  ", e->name);
    if (full) {
      runtime::FormatToUnit(unit, "%-16.16s", e->calendar.EntryLabel(1, first, true));
      runtime::FormatToUnit(unit, " - %-16.16s", e->calendar.EntryLabel(e->count, last, true));
      runtime::FormatToUnit(unit, "  %s\n", e->calendar.Describe(frequency, false));
      for (int k = 0; k < e->comment_count && k < 2; ++k) runtime::FormatToUnit(unit, "%s\n", e->comments[k]);
      runtime::FormatToUnit(unit, "\n");
    } else if (++shown % 4 == 0) {
      runtime::FormatToUnit(unit, "\n");
    }
  }
  runtime::FormatToUnit(unit, "\n");
}

// Format codes that PRTDATA can write. PrintData checks it before it touches the unit, so an
// unsupported format leaves the output file alone.
constexpr bool PrintableFormat(int code) {
  return code == 101 || code == 102 || code == 103 || code == 122 || (code >= 124 && code <= 130) || code == 136 ||
         code == 141 || code == 142 || code == 143;
}

void PrintData() {
  Dedit& dedit = RequireDedit();
  const int code = datafiles::FormatCodeFromKeyword(transform::OptionText(kPrtFOR), datafiles::kFormatPortable);
  if (!PrintableFormat(code)) datafiles::ReportFormatNotSupported(code);
  runtime::UNIT* unit = UnitArgument(kPrtUNI, code == datafiles::kFormatPortable ? "OUTPUT" : "COPY");
  // A text format goes to a unit already open for text (OUTPUT) as it is open.
  const bool open_text = unit->device->State() > 0 && !(unit->device->Mode() & runtime::kModeBinary);
  // The binary flag is dropped when a text format that would normally open its file in binary goes
  // to a unit already open as text. Formats that are binary by nature keep it in any case.
  const bool binary = datafiles::FormatOpensUnitBinary(code) && !(open_text && !datafiles::FormatIsBinaryFile(code));
  // A file is written beside the old one and replaces it once whole; a FAME database is
  // written by the FAME library itself, in place.
  const int mode = runtime::kModeWrite | runtime::kModeCreate | (binary ? runtime::kModeBinary : 0) |
                   (code != datafiles::kFormatFAME ? runtime::kModeReplace : 0);
  runtime::OpenUnitOrFail(unit, mode, code);
  const std::vector<std::string> names = NameList();
  if (names.empty()) dedit.MarkSeries(transform::OptionText(kPrtLIK));
  else dedit.MarkListed(names);
  std::unique_ptr<datafiles::EBaseCopy> writer = datafiles::CreateDataWriter(code);
  if (writer == nullptr) datafiles::ReportFormatNotSupported(code);
  writer->unit = unit;
  writer->across = code == datafiles::kFormatFree ? 5 : 0;
  if (const char* pic = transform::OptionText(kPrtPIC)) {
    const std::string picture = PictureFromPIC(pic, nullptr);
    // The writer holds the picture in a fixed array, so the copy is bounded by its size and a
    // longer picture is cut. The flag after it tells the writer that a picture was asked for.
    std::snprintf(writer->picture, sizeof writer->picture, "%s", picture.c_str());
    writer->picture_given = true;
  }
  const std::int64_t org = transform::OptionInteger(kPrtORG);
  dedit.copy_in_rows = org == 2 || org == 4;
  dedit.copy_verbose = transform::OptionSwitch(kPrtVER);
  // Whatever goes wrong during the copy, the copy state is ended and the partly written
  // replacement dropped before the error travels on. The commit comes after a complete copy, so a
  // failed PRTDATA does not replace the old file.
  try {
    writer->CopyAll(dedit);
  } catch (...) {
    dedit.EndCopy();
    unit->device->DiscardReplacement();
    throw;
  }
  dedit.EndCopy();
  unit->device->CommitReplacement();
}

// INQUIRE(DSE=name): entries 1 and count of the series, in the working calendar.
transform::InquireAnswer EditedSeriesRange(const char* name) {
  // Gives INQUIRE the range of a series on the file. The series counts its entries in its own
  // calendar, so both ends are mapped into the working calendar before they are returned.
  DeditSeries* e = RequireDedit().FindSeries(name);
  if (e == nullptr) runtime::ReportError(datafiles::kWarningNotOnDedit, name);
  const runtime::ECalendar& working = language::WorkingCalendar();
  transform::InquireAnswer a;
  a.first = runtime::MapEntry(1, e->calendar, working, 0);
  a.last = runtime::MapEntry(e->count, e->calendar, working, 0);
  return a;
}

// Ties the key of an instruction table row to its handler. Keys are compared with strcmp, so they
// must match the table exactly, upper case included.
struct HandlerRow {
  const char* key;
  interp::InstructionHandler handler;
};

constexpr HandlerRow kHandlers[] = {
    {"SAV", &InstrSAV}, {"DRE", &InstrDRE}, {"INC", &InstrINC}, {"REN", &InstrREN}, {"UPD", &InstrUPD},
    {"STO", &InstrSTO}, {"CAT", &InstrCAT}, {"PRT", &InstrPRT}, {"EDI", &InstrEDI},
};

}  // namespace

// Must run before these instructions can be dispatched. Row numbers count from 1, hence the n - 1.
// The search does not stop at the first match, so each row with the same key gets the handler.
// DEDIT, QUIT and DELETE are not looked up by key but reached through the dispatcher's hooks.
void InstallDeditHandlers() {
  const auto table = interp::InstructionTable();
  for (const HandlerRow& row : kHandlers)
    for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n)
      if (std::strcmp(table[static_cast<std::size_t>(n - 1)].key, row.key) == 0)
        interp::RegisterInstructionHandler(n, row.handler);
  interp::DispatcherInstructionHooks& hooks = interp::GetDispatcherInstructionHooks();
  hooks.edit_data_file = &InstrDEDIT;
  hooks.quit_data_file = &InstrQUIT;
  hooks.delete_series = &InstrDELETE;
  transform::SetEditedSeriesRange(&EditedSeriesRange);
}

void InstrDEDIT() {
  char buffer[17];
  const char* path = TextParameter(1, buffer);
  datafiles::OpenDeditFile(path != nullptr ? path : "", transform::OptionSwitch(kDedNEW),
                           transform::OptionSwitch(kDedV3));
}

void InstrSAV() { datafiles::SaveDeditFile(); }

void InstrQUIT() { RequireDedit().Quit(); }

void InstrDRE() { StoreOne(false); }

void InstrINC() { StoreOne(true); }

void InstrREN() {
  Dedit& dedit = RequireDedit();
  const std::string old_name = NameParameter(1);
  DeditSeries* e = dedit.FindSeries(old_name.c_str());
  if (e == nullptr) runtime::ReportError(datafiles::kWarningNotOnDedit, old_name.c_str());
  std::string new_name = NameParameter(2);
  // Without a second name the entry keeps its own. The lookup below then finds the entry itself,
  // which is not a clash, so RENAME can be used to change just the comments.
  if (new_name.empty()) new_name = old_name;
  DeditSeries* other = dedit.FindSeries(new_name.c_str());
  if (other != nullptr && other != e) runtime::ReportError(datafiles::kErrorAlreadyOnDedit, new_name.c_str());
  if (!datafiles::IsValidDeditName(new_name.c_str())) runtime::ReportError(datafiles::kErrorInvalidName, new_name.c_str());
  // All name checks come before this point, so a refused RENAME changes neither comments nor name.
  SetComments(*e, kRepCOM, transform::EntryParameter(3));
  dedit.MarkChanged(e);
  dedit.RenameSeries(e, new_name.c_str());
}

void InstrUPD() { Update(); }

void InstrDELETE() {
  Dedit& dedit = RequireDedit();
  // Names are handled one at a time. When one is not on the file, those listed before it have
  // already been deleted from the Dedit object.
  for (const std::string& name : NameList()) {
    DeditSeries* e = dedit.FindSeries(name.c_str());
    if (e == nullptr) runtime::ReportError(datafiles::kWarningNotOnDedit, name.c_str());
    dedit.DeleteEntry(e);
  }
}

void InstrSTO() {
  Dedit& dedit = RequireDedit();
  // The format keyword comes from FORMAT, else from the older-placed option kStoCON. With neither,
  // the parameters are taken as workspace series instead of a file being read.
  const char* keyword = transform::OptionText(kStoFOR);
  if (keyword == nullptr) keyword = transform::OptionText(kStoCON);
  if (keyword == nullptr) return StoreWorkspace(dedit);
  StoreFromFile(dedit, keyword);
}

void InstrCAT() { Catalog(); }

void InstrPRT() { PrintData(); }

void InstrEDI() { datafiles::EditDeditSeries(NameList(), transform::OptionSwitch(kEdiMOD)); }

}  // namespace quob::datainstr
