/*
 * Scans a data file of another format and writes the instructions that read it.
 * RunDataImportWizard picks the file, opens it on a unit of its own, takes table readers through
 * the import dialog, then has the reader run over the data with a DataWiz as its target. During
 * that scan WantSeries appends names to the shared parameter list through NameSeries, and
 * StoreValue records the entry range. Options are gathered from the reader afterwards, and the
 * insertion begins only once the quoting checks have passed, so a refusal writes nothing.
 */
#include "wizards/data_wizard.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "datafiles/format_codes.h"
#include "datafiles/reader_factory.h"
#include "datafiles/shared_text.h"
#include "datafiles/table_reader.h"
#include "datawindows/dialogs/import_dialog.h"
#include "datawindows/dialogs/series_name_dialog.h"
#include "framework/choosers/file_choosers.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "language/working_calendar.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/errors/message_file.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_device.h"
#include "wizards/calendar_wizard.h"
#include "wizards/native_data_wizard.h"

namespace quob::wizards {
namespace {

constexpr int kUnquotablePath = 5400;
constexpr int kUnquotableText = 5401;
static_assert(WizardMemory().data_file_type == datafiles::kFileTypePlainText);
// A type picked in the chooser is remembered only when it appears here; otherwise the type
// remembered earlier is used.
constexpr int kFileTypes[] = {2, 125, 126, 127, 121, 122, 123, 133, 134, 144, 128, 124};

// Strips blanks at both ends but not tabs; null and all-blank input both give an empty string.
std::string Trimmed(const char* text) {
  std::string s = text != nullptr ? text : "";
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The format a file type is read with: plain text files are read as PRN tables.
int ReaderCode(int type) { return type == datafiles::kFileTypePlainText ? datafiles::kFormatPRN : type; }

// The FORMAT= keyword that names the code: the reader's own when it names this code (a
// reader shared by several codes names only one), else the one the format's name starts
// with, else the first of the code.
std::string FormatKeywordFor(int code, const char* reader_keyword) {
  const datafiles::DataFormatLookup lookup;
  const datafiles::DataFormatInfo* info = datafiles::FindDataFormat(code);
  const std::string own = reader_keyword != nullptr ? reader_keyword : "";
  std::string first, named;
  for (const datafiles::FormatKeyword& k : lookup.Keywords()) {
    if (k.code != code || k.key[0] == '\0') continue;
    // An exact match with the reader's keyword ends the search at once; the other two candidates
    // are weighed only after the whole table has been seen.
    if (own == k.key) return own;
    if (first.empty()) first = k.key;
    // rfind with position 0 tests only the start, so the keyword must be a prefix of the format's
    // name.
    if (named.empty() && info != nullptr && info->message_name != nullptr &&
        std::string(info->message_name).rfind(k.key, 0) == 0)
      named = k.key;
  }
  return !named.empty() ? named : !first.empty() ? first : own;
}

}  // namespace

// Single quotes are no alternative here, because the OPEN DATA line writes the path in double
// quotes.
bool QuotablePath(const std::string& path) {
  if (path.find_first_of("\"\r\n") == std::string::npos) return true;
  char pattern[runtime::kMessageTextLength + 1], text[2048];
  runtime::GetMessageText(kUnquotablePath, pattern, sizeof pattern);
  runtime::FormatString(text, sizeof text, pattern, path.c_str());
  runtime::AlertBox(text);
  return false;
}

// The text 5" pipe comes out as '5" pipe', while a text with both kinds of quotes falls through to
// the message and leaves quoted unchanged.
bool QuotedForInstruction(const std::string& text, std::string& quoted) {
  if (text.find_first_of("\r\n") == std::string::npos) {
    if (text.find('"') == std::string::npos) {
      quoted = "\"" + text + "\"";
      return true;
    }
    if (text.find('\'') == std::string::npos) {
      quoted = "'" + text + "'";
      return true;
    }
  }
  char pattern[runtime::kMessageTextLength + 1], message[2048];
  runtime::GetMessageText(kUnquotableText, pattern, sizeof pattern);
  runtime::FormatString(message, sizeof message, pattern, text.c_str());
  runtime::AlertBox(message);
  return false;
}

// The first two items are overwritten whatever they held, and a shorter list is padded first. One
// buffer serves both labels because Trimmed copies each into a string before the next call.
void SetRangeParameters(TextList& list, std::int64_t start, std::int64_t end, const runtime::ECalendar& calendar) {
  while (list.size() < 2) list.emplace_back();
  char buffer[runtime::kCalendarLabelSize + 20] = {};
  list[0] = Trimmed(calendar.EntryLabel(start, buffer, true));
  list[1] = Trimmed(calendar.EntryLabel(end, buffer, true));
}

// Blanks around the name are accepted and blanks inside are not: " GDP " passes, "GDP 90" gives
// Blank within Name. A digit or $ may follow the first character but not be it.
std::string ImportNameRefusal(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return "Start Name with Letter, % or _";
  const auto first = static_cast<unsigned char>(text[i]);
  if (!std::isalpha(first) && first != '_' && first != '%') return "Start Name with Letter, % or _";
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ') {
      if (text.find_first_not_of(' ', i) != std::string::npos) return "Blank within Name";
      break;
    }
    if (!std::isalnum(c) && c != '$' && c != '%' && c != '_') return "Only Letters, Digits, %, _ and $ Allowed in Name";
  }
  return std::string();
}

// Passes a name that is empty, unknown or already a real series, so the import may name an
// existing series. Any other use of the name fails and leaves the reason in error_text, which is
// cleared on entry and so is empty after a pass.
bool DataWiz::CheckName(const std::string& name) {
  error_text.clear();
  std::string upper;
  for (char c : Trimmed(name.c_str())) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  language::SymbolEntry entry{};
  if (upper.empty() || !language::FindSymbol(upper.c_str(), &entry, 1)) return true;
  if (entry.kind == language::kSymVariable && entry.type == language::kTypeSeriesReal) return true;
  char kind[64], text[300];
  std::snprintf(text, sizeof text, "%s is already in use as a %s.\n", upper.c_str(),
                language::KindText(entry, kind, sizeof kind));
  error_text = text;
  return false;
}

// Tries the file's label first, then NameFor, then the file title as the proposal. The dialog
// appears when the name is refused or ok_for_all is not set. Accepted names are appended in the
// order the series arrive, which is the order the DATA line lists them.
int DataWiz::NameSeries(const char* label, int number) {
  const std::string given = label != nullptr ? Trimmed(label) : std::string();
  const bool has_label = !given.empty();
  std::string checked = has_label ? given : NameFor(number);
  std::string candidate = !checked.empty() ? checked : file_title_;
  datawindows::MakeValidName(candidate);
  std::string message;
  if (!checked.empty()) {
    message = ImportNameRefusal(checked);
    if (message.empty() && !CheckName(checked)) message = error_text;
  }
  std::string chosen = candidate;
  if (!message.empty() || !ok_for_all) {
    if (!datawindows::RunGetNameDialog(*this, chosen, given, number, message)) return 2;
    if (!has_label) unlabelled = true;
  }
  // A name equal to the label apart from case needs no mapping; a label GDP 90 renamed GDP90 is
  // written as GDP90<<"GDP 90".
  if (!has_label || SameNoCase(chosen, given)) {
    parameters_.push_back(chosen);
    return 0;
  }
  // The label comes from the file: it must not end its quotes or the line early.
  std::string quoted;
  if (!QuotedForInstruction(given, quoted)) return 2;
  parameters_.push_back(chosen + "<<" + quoted);
  return 0;
}

bool DataWiz::WantSeries(datafiles::TransferRecord& record) {
  // Counted before use, so the first series is number 1.
  ++series_;
  const bool labelled = record.name[0] != '\0';
  if (!labelled) unlabelled = true;
  if (NameSeries(labelled ? record.name : nullptr, series_) != 0) {
    cancelled = true;
    return false;
  }
  record.binding = this;
  return true;
}

void DataWiz::StoreValue(std::int64_t n, datafiles::TransferRecord&, double) {
  // Zero in first_entry means no entry yet, so entries below 1 are never recorded. Entries 5, 3
  // and 9 leave the range 3 to 9.
  if (cancelled || n < 1) return;
  if (first_entry == 0 || n < first_entry) first_entry = n;
  if (n > last_entry) last_entry = n;
}

bool RunDataImportWizard(bool from_project, std::string* chosen_path, int* chosen_kind) {
  namespace ch = framework::choosers;
  std::FILE* file = nullptr;
  if (ch::ChooseFileShell(file, "Select Data File", kFileTypes, RememberedDataFileType(), 0) <= 0) {
    if (file != nullptr) std::fclose(file);
    return false;
  }
  // Only the path is needed from here on; the unit opens the file itself.
  if (file != nullptr) std::fclose(file);
  const std::string path = ch::CurrentFilePath();
  const int chosen = ch::GetLastChosenType();
  if (std::find(std::begin(kFileTypes), std::end(kFileTypes), chosen) != std::end(kFileTypes))
    RememberedDataFileType() = chosen;
  const int type = RememberedDataFileType();
  if (path.empty() || !QuotablePath(path)) return false;
  const int code = ReaderCode(type);
  if (datafiles::FindFormatDescriptor(code) == nullptr) return false;

  runtime::UNIT unit("Data Wizard");  // its own unit: the program's DATA unit stays as it is
  const int mode = datafiles::FormatOpensUnitBinary(code) ? runtime::kModeBinary : 0;
  if (!unit.OpenDevice(nullptr, path.c_str(), mode | runtime::kModeNoRetry, code)) return false;
  std::unique_ptr<datafiles::EBaseRead> reader(datafiles::CreateDataReader(code));
  if (reader == nullptr) {
    unit.Close();
    return false;
  }
  const runtime::ECalendar workspace = language::WorkingCalendar();
  reader->SetUnit(&unit);
  reader->options.first_row = reader->options.first_column = 0;
  // The scan starts from the whole grid; bounds still at these values afterwards produce no TOP,
  // LEFT, BOTTOM or RIGHT option.
  reader->options.last_row = reader->options.last_column = datafiles::kEndOfGrid;
  reader->options.target_calendar = workspace;

  WizardText text;
  // Two slots are held for the range labels, which are known only after the scan. The target keeps
  // a reference to this list and appends series names behind them.
  text.wizard_parameters = {"", ""};
  DataWiz target(text.wizard_parameters, std::filesystem::path(path).stem().string());
  runtime::ECalendar calendar = workspace;
  bool offered_compaction = false;
  try {
    if (auto* table = dynamic_cast<datafiles::ETableRead*>(reader.get())) {
      if (!table->Reload()) {
        char message[300];
        std::snprintf(message, sizeof message, "File isn't %s\nDid you choose the correct file type?", reader->DisplayName());
        runtime::AlertBox(message);
        unit.Close();
        return false;
      }
      table->DetectDates();
      datawindows::ImportTargetDates dates;
      dates.calendar = workspace;
      dates.has_dates = !workspace.IsUndatedKind();
      datawindows::ImportDialogClass dialog(*table, dates);
      if (dialog.RunModal() != 1) {
        unit.Close();
        return false;
      }
      calendar = dialog.TargetCalendar();
      offered_compaction = dialog.CompactionOffered();
    }
    reader->target = &target;
    target.reader = reader.get();
    reader->ReadAll(target);
  } catch (...) {
    unit.Close();
    throw;
  }
  unit.Close();
  if (target.cancelled) return false;
  // Readers that skip the import dialog supply the file's own calendar, but only when the
  // workspace is undated.
  if (!dynamic_cast<datafiles::ETableRead*>(reader.get()) && workspace.IsUndatedKind())
    calendar = reader->source_calendar;

  const datafiles::DataOptions& o = reader->options;
  TextList& options = text.wizard_options;
  std::string format = "FORMAT=" + FormatKeywordFor(code, reader->Keyword());
  if (o.labels_mode == 0 || target.unlabelled) format += ",NOLABELS";
  options.push_back(format);
  if (dynamic_cast<datafiles::ETableRead*>(reader.get()) != nullptr)
    options.emplace_back(o.orientation == 0 ? "ORG=COLUMNS" : o.orientation == 1 ? "ORG=ROWS" : "ORG=MULTIPLEROWS");
  if (reader->HasSheets() && reader->sheet_mode == 1 && reader->sheet_name[0] != '\0') {
    std::string sheet;
    if (!QuotedForInstruction(reader->sheet_name, sheet)) return false;
    options.push_back("SHEET=" + sheet);
  }
  // Grid bounds count from 0 and the options from 1: first_row 2 is written TOP=3 and last_row 99
  // BOTTOM=100.
  if (o.first_row > 0) options.push_back("TOP=" + std::to_string(o.first_row + 1));
  if (o.first_column > 0) options.push_back("LEFT=" + std::to_string(o.first_column + 1));
  if (o.last_row != datafiles::kEndOfGrid) options.push_back("BOTTOM=" + std::to_string(o.last_row + 1));
  if (o.last_column != datafiles::kEndOfGrid) options.push_back("RIGHT=" + std::to_string(o.last_column + 1));
  if (offered_compaction && o.compaction >= 1 && o.compaction <= 7)
    options.push_back(std::string("COMPACT=") + CompactionKeyword(o.compaction));
  if (o.dates_in_data != 0 && o.date_form.picture[0] != '\0') {
    std::string picture;
    if (!QuotedForInstruction(o.date_form.picture, picture)) return false;
    options.push_back("DATEFORM=" + picture);
  }

  if (!text.BeginInsertion()) return false;
  // The caller's outputs are set only after the insertion has begun, so every false return leaves
  // them untouched.
  if (chosen_path != nullptr) *chosen_path = path;
  if (chosen_kind != nullptr) *chosen_kind = type;
  const std::string shown = from_project ? std::filesystem::path(path).filename().string() : path;
  text.Write("OPEN DATA \"" + shown + "\"\n");
  // CALENDAR is written ahead of DATA because the range labels below are formed in the calendar it
  // sets.
  const bool set_calendar = workspace.IsUndatedKind() && !calendar.IsUndatedKind();
  if (set_calendar) WriteCalendarInstruction(text, calendar);
  if (target.first_entry > 0) {
    SetRangeParameters(text.wizard_parameters, target.first_entry, target.last_entry, calendar);
  } else {
    // No entry was reached, so a lone / takes the place of the two slots: "", "", GDP becomes /,
    // GDP.
    text.wizard_parameters.erase(text.wizard_parameters.begin(), text.wizard_parameters.begin() + 2);
    text.wizard_parameters.insert(text.wizard_parameters.begin(), "/");
  }
  text.WriteInstruction("DATA", &text.wizard_options, &text.wizard_parameters, 0);
  if (from_project) text.WriteCheckData();
  text.EndInsertion();
  return true;
}

}  // namespace quob::wizards
