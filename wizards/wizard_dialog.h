// The base of every wizard: a dialog that writes text (WizardText) with the checks and
// field operations the wizards share: entry-range date fields and their spinners, series
// combo boxes, new names, formulas, text options and fields listing series.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/edialog.h"
#include "wizards/wizard_text.h"

namespace quob::language {
class SERIES;
}

namespace quob::wizards {

//! The limits a date spinner steps within.
enum class RangeKind { kChosenSeries = 1, kDefault = 2, kAfterGiven = 3, kGiven = 4 };

//! A range given to a spinner (ends kOpenEnd when unset).
struct GivenRange {
  std::int64_t start = kOpenEnd;
  std::int64_t end = kOpenEnd;
};

//! The lower and upper limit of a date field and the entry an empty field starts from.
struct RangeLimitValues {
  std::int64_t low = kOpenEnd;
  std::int64_t high = kOpenEnd;
  std::int64_t start_value = kOpenEnd;
};

using SeriesList = std::vector<language::SERIES*>;

class WizardDialogClass : public framework::dialogs::EDialog, public WizardText {
 public:
  WizardDialogClass(std::string resource_name, int items);

  //! The start and end date fields (the items before the spinners) read; an open end with
  //! no default length set is "You need to include an entry range...".
  bool CheckRange(int start_spinner, int end_spinner);
  //! The two date fields of the dialog's spinners into the parameters (AddRange).
  void AddRangeItems();
  //! A spinner clicked: its date field stepped within the kind's limits.
  void StepRangeItem(int spinner, bool is_start, RangeKind kind, const GivenRange* given, int step);
  RangeLimitValues RangeLimits(bool is_start, RangeKind kind, const GivenRange* given);

  //! Fills a series combo box; answers whether a series is preselected.
  bool FillSeriesCombo(int item);
  //! "Please Select a Series" when the combo box has no choice.
  bool CheckSeriesChosen(int item);
  //! The chosen series (null when none).
  language::SERIES* ChosenSeries(int item) const;
  void AddChosenSeries(int item, TextList& list, bool remember);
  //! A name field: a name in use as anything but a SERIES is refused.
  bool CheckNewSeriesName(int item, bool required);
  //! The same against a type id.
  bool CheckNewName(int item, bool required, std::int64_t type);
  //! An empty field passes; else the text must compile as a series or formula. The text
  //! and the characters written around it (part_extra, such as "SMPL=") must fit one part
  //! of an instruction line (CheckLinePart).
  bool CheckFormula(int item, std::size_t part_extra = 0);
  //! A part of an instruction line (an option or a parameter) made from a field: one longer
  //! than kLongestPart is refused with message 5402, the field focused.
  bool CheckLinePart(int item, std::size_t length);
  //! The text must compile as the type; blanks are "This field must not be empty".
  bool CheckRequiredFormula(int item, std::int64_t type);
  //! name="text" (or name='text' when the text holds a double quote) unless blank. A text
  //! that cannot stand in quotes (QuotedForInstruction, message 5401) or that makes too
  //! long a part is refused with the field focused and nothing appended.
  bool AddTextOption(int item, const std::string& option);
  //! The names of a field (blanks, tabs, line ends and ";" separate) as series, in order,
  //! without duplicates; false at the first name that is not a series.
  bool ReadSeriesField(int item, SeriesList& list);
  void WriteSeriesField(int item, const SeriesList& list);
  //! The "..." button of a series field: the field read into the list, "Select Variables"
  //! run on it, and after OK the list written back; answers whether the field changed.
  bool PickSeriesForField(int item, SeriesList& list);

  int start_spinner_item = 0;
  int end_spinner_item = 0;
  int range_series_item = 0;

 private:
  bool RefuseName(int item, const std::string& name, const char* kind);
};

//! The names a series field's text splits into (upper-cased); empty names where two
//! separators of another kind meet, so that "X, Y" yields "X," and is refused.
std::vector<std::string> SplitSeriesNames(const std::string& text);

}  // namespace quob::wizards
