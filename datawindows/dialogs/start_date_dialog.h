// The start date dialog: a calendar scheme (standard or custom frequency, structure) and a
// start date, with spinners that carry from day to month to year.
#pragma once
#include <string>

#include "framework/dialogs/edialog.h"
#include "runtime/calendar/calendar.h"

namespace quob::datawindows {

//! Registers the description "StartDateDialog".
void RegisterStartDateDescription();

class DateDialogClass : public framework::dialogs::EDialog {
 public:
  DateDialogClass(std::string name, runtime::ECalendar& calendar, bool use_given);
  bool HelpTopic(int& id, std::string& name) override {
    id = 170;
    name = "wizcalendarwizard";
    return true;
  }
  void OnInit() override;
  bool ItemChanged(int item, int message, int code) override;
  void UpdateItems() override;
  bool Validate() override;
  void OnAccept() override;

 private:
  void Update(bool first);
  void UpdateWeekday();
  int PeriodBound();
  void StepPeriod(int step);
  void StepDay(int step);
  std::string name_;
  runtime::ECalendar working_;
  runtime::ECalendar& target_;
  runtime::ECalendar chosen_;
  int standard_ = 5;
  int structure_ = 0;
  int klass_ = 0;
  long frequency_ = 1;
  long record_length_ = 1;
  long shown_frequency_ = -1;
  bool ready_ = false;
};

//! Runs the dialog; true when accepted (the calendar then holds the choice, which is also
//! remembered for the next caller that gives none).
bool RunStartDateDialog(const char* name, runtime::ECalendar& calendar, bool use_given);
//! The calendar chosen last in any use of the dialog.
runtime::ECalendar& LastChosenCalendar();

//! Reads a frequency text by the dialog's rule: 0 read, else the message.
const char* ReadFrequencyText(const std::string& text, long& value);

}  // namespace quob::datawindows
