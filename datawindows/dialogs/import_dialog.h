// The spreadsheet import dialog "Spreadsheet Import/Conversion" as a model: how the table is
// organised, the block to read (header rows, columns to skip, bottom row, right column) and
// the proposed format of its date strings, given to the table reader on OK.
#pragma once
#include <cstdint>
#include <string>

#include "datawindows/dialogs/import_block_items.h"
#include "datawindows/dialogs/import_yes_no.h"
#include "framework/dialogs/edialog.h"
#include "runtime/calendar/calendar.h"

namespace quob::datafiles {
class ETableRead;
}

namespace quob::datawindows {

//! Registers the description "ImportDialog".
void RegisterImportDescription();

//! What the data target tells the dialog of its dates.
struct ImportTargetDates {
  runtime::ECalendar calendar;  //!< the target's calendar (undated: none yet)
  bool has_dates = false;       //!< the target's dates are its own ("Set..." greyed)
  bool can_reset = false;       //!< "Reset Workspace Dates" is offered
  MappingSeriesCheck mapping;   //!< empty: the target cannot map dates
};

//! "%s Data" (undated and irregular), "Mapped Dates", else "%s Data From %s" with the
//! frequency and the start date ("%s(Reversed) from %s" for dates running backwards).
std::string DescribeImportCalendar(const runtime::ECalendar& calendar, bool reversed);

//! The last compaction method chosen (index into "Compact by"), preselected next time.
int& LastCompactionChoice();

class ImportDialogClass : public framework::dialogs::EDialog {
 public:
  //! A reader whose grid is loaded.
  explicit ImportDialogClass(datafiles::ETableRead& reader, ImportTargetDates target = {});
  ~ImportDialogClass() override;
  bool HelpTopic(int& id, std::string& name) override {
    id = 510;
    name = "dialogdataotherwizard";
    return true;
  }
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  bool Validate() override;
  void OnAccept() override;
  bool EndDialog() override;

  const runtime::ECalendar& FileCalendar() const { return file_calendar_; }
  const runtime::ECalendar& TargetCalendar() const { return target_.calendar; }
  bool DatesConfirmed() const { return dates_confirmed_; }
  bool CompactionOffered() const { return compaction_offered_; }
  //! The preview table (null until it was first shown or headers were copied).
  DataPreviewTable* Preview() const { return block_items_.Preview(); }

 private:
  void GiveOptions();
  void Scan();
  void SetTargetDates();
  void CopyHeaders();
  void ProposeFormat();
  void CompleteTargetCalendar();
  void UpdateCompactionOffer();
  void DescribeDates();
  datafiles::ETableRead& reader_;
  ImportTargetDates target_;
  runtime::ECalendar file_calendar_;
  ImportBlockItems block_items_;
  std::int32_t organisation_ = 0;
  bool target_known_ = false, dates_confirmed_ = false, compaction_offered_ = false;
};

//! Runs the dialog on the reader; true when accepted (the reader then holds the options).
bool RunImportDialog(datafiles::ETableRead& reader, ImportTargetDates target = {});

}  // namespace quob::datawindows
