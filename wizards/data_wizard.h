// The outside-format data wizard: a file of another format chosen in "Select Data File",
// scanned by its reader with the import dialogs, and written as OPEN DATA, CALENDAR when the
// workspace's dates are set from the file, and DATA with the format, the layout options,
// the entry range and the series names.
#pragma once
#include <cstdint>
#include <string>

#include "datafiles/base_read.h"
#include "datawindows/dialogs/series_name_list.h"
#include "runtime/calendar/calendar.h"
#include "wizards/wizard_memory.h"
#include "wizards/wizard_text.h"

namespace quob::wizards {

//! The list's first two items become the labels of the two entries in the calendar.
void SetRangeParameters(TextList& list, std::int64_t start, std::int64_t end, const runtime::ECalendar& calendar);

//! The refusal of a name (label or given name) by the import's rules, "" when it passes.
std::string ImportNameRefusal(const std::string& text);

//! The target of the wizard's scan: it keeps the series names (a label renamed as
//! NEW<<"label") and the entries the values reach; it stores no data.
class DataWiz : public datafiles::EDataTarget, public datawindows::ImportNameHandler {
 public:
  DataWiz(TextList& parameters, std::string file_title) : parameters_(parameters), file_title_(std::move(file_title)) {}
  bool WantSeries(datafiles::TransferRecord& record) override;
  bool PrepareSeries(datafiles::TransferRecord&) override { return true; }
  void StoreValue(std::int64_t n, datafiles::TransferRecord& record, double value) override;
  bool KeepsDates() override { return false; }
  bool CheckName(const std::string& name) override;
  //! 0 on, 2 stop the import (the name dialog cancelled).
  int NameSeries(const char* label, int number);

  std::int64_t first_entry = 0, last_entry = 0;  //!< target entries reached (0: none)
  bool cancelled = false;
  bool unlabelled = false;  //!< a series came without a label

 private:
  TextList& parameters_;
  std::string file_title_;
  int series_ = 0;
};

//! Command 10403 "&Data (Other Formats)" and the new-program wizard (from_project: the file
//! name without its folder and a "Check data" table). True when it wrote; path and kind
//! get the chosen file and the type chosen for it.
bool RunDataImportWizard(bool from_project, std::string* path = nullptr, int* kind = nullptr);
inline bool RunDataWizard() { return RunDataImportWizard(false); }


//! Whether a path can stand in double quotes in an instruction; otherwise message 5400.
bool QuotablePath(const std::string& path);

//! A text read from a file (a label, a sheet name, a date picture) as an instruction's
//! string: in double quotes, or in single quotes when it holds a double quote. False, with
//! message 5401, when it holds a line break or both kinds of quotes.
bool QuotedForInstruction(const std::string& text, std::string& quoted);

}  // namespace quob::wizards
