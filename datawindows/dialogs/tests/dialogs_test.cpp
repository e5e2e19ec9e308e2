// The data windows' dialogs headless: the start date dialog's choices, carries and frequency
// messages, the proposed date formats, the reader limits, the rename dialog's refusals and
// the name list of the series name dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "datawindows/data_document.h"
#include "datawindows/dialogs/contents_dialog.h"
#include "datawindows/dialogs/propose_date_format.h"
#include "datawindows/dialogs/rename_dialog.h"
#include "datawindows/dialogs/series_name_dialog.h"
#include "datawindows/dialogs/series_name_list.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "datawindows/series_list_commands.h"
#include "framework/dialogs/tests/dialog_test_support.h"

namespace quob::datawindows {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;
using framework::dialogs::testing::Alerts;

// Each test gets a fresh fixture. A test pushes one script for each dialog it expects to open,
// then calls the code that opens it; the script plays the user by setting host texts and pressing
// items, numbered without the 1000 of the control ids.
class DialogsTest : public ::testing::Test {
 protected:
  // The member dialogs is built before this body runs, so the descriptions are registered with the
  // headless fixture in place. The contents and name dialogs are registered by the tests that use
  // them.
  DialogsTest() {
    RegisterStartDateDescription();
    RegisterRenameDescription();
  }
  framework::dialogs::testing::DialogFixture dialogs;
};

runtime::ECalendar Monthly(int year, int month, int day = 1) {
  runtime::ECalendar c;
  c.calendar_class = runtime::kPerYear;
  c.frequency = 12;
  c.start_year = static_cast<std::int16_t>(year);
  c.start_period = static_cast<std::int16_t>(month);
  c.start_day = static_cast<std::int16_t>(day);
  return c;
}

TEST_F(DialogsTest, StandardChoicesSetClassFrequencyAndDateFields) {
  runtime::ECalendar c = Monthly(2000, 1);
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    // Item 7 is the second standard button, whose row {2, 4} checks the Periods per Year button,
    // item 25, and enables the period but not the day.
    PressItem(dialog, 7);  // Quarterly
    EXPECT_EQ(host.Check(25), 1);
    EXPECT_EQ(host.ItemText(29), "4");
    EXPECT_TRUE(dialog.IsItemEnabled(16));
    EXPECT_FALSE(dialog.IsItemEnabled(19));
    PressItem(dialog, 10);  // Weekly: days per period, 7, day in use
    EXPECT_EQ(host.Check(27), 1);
    EXPECT_EQ(host.ItemText(29), "7");
    EXPECT_TRUE(dialog.IsItemEnabled(19));
    PressItem(dialog, 25);  // Periods per Year with frequency 1: no period
    // The change is passed to ItemChanged by hand, as typing would do; class 2 with frequency 1
    // then uses the year alone.
    host.SetItemText(29, "1");
    dialog.ItemChanged(29, framework::dialogs::kItemCommand, 0);
    host.SetItemText(16, "");
    dialog.UpdateItems();
    EXPECT_FALSE(dialog.IsItemEnabled(16));
    EXPECT_EQ(host.ItemText(16), "1");
    PressItem(dialog, 10);
    PressItem(dialog, 1);
  });
  ASSERT_TRUE(RunStartDateDialog("X", c, true));
  EXPECT_EQ(c.calendar_class, runtime::kDaysPer);
  EXPECT_EQ(c.frequency, 7);
  EXPECT_EQ(LastChosenCalendar().frequency, 7);
}

// Carries of the spinners; the expected dates are those Python's datetime gives for the
// same steps (timedelta of one day, month arithmetic with year carry).
TEST_F(DialogsTest, SpinnersCarryAsATable) {
  // spin is an item, 17 for the period and 20 for the day; year, month and day are the date
  // expected after one step.
  struct Case {
    runtime::ECalendar start;
    int spin;
    int step;
    int year, month, day;
  };
  runtime::ECalendar daily = Monthly(2023, 2, 28);
  daily.calendar_class = runtime::kPerWeek;
  daily.frequency = 5;
  runtime::ECalendar leap = daily;
  leap.start_year = 2024;
  runtime::ECalendar jan1 = daily;
  jan1.start_year = 2024, jan1.start_period = 1, jan1.start_day = 1;
  const std::vector<Case> cases = {
      {Monthly(1999, 12), 17, +1, 2000, 1, 1},  {Monthly(2000, 1), 17, -1, 1999, 12, 1},
      {daily, 20, +1, 2023, 3, 1},              {leap, 20, +1, 2024, 2, 29},
      {jan1, 20, -1, 2023, 12, 31},
  };
  for (const Case& k : cases) {
    runtime::ECalendar c = k.start;
    // k is captured by reference, which holds because the dialog runs the script within the same
    // pass of the loop.
    dialogs.runner.scripts.push_back([&k](EDialog& dialog, MemoryDialogHost&) {
      dialog.UpDownStep(1000 + k.spin, k.step);
      PressItem(dialog, 1);
    });
    ASSERT_TRUE(RunStartDateDialog("X", c, true));
    EXPECT_EQ(c.start_year, k.year) << k.spin << " " << k.step;
    EXPECT_EQ(c.start_period, k.month) << k.spin << " " << k.step;
    // Monthly uses no day field, so Validate leaves the day at 1 and there is nothing to compare.
    if (c.calendar_class == runtime::kPerWeek) {
      EXPECT_EQ(c.start_day, k.day);
    }
  }
}

TEST_F(DialogsTest, FrequencyTextsAreCheckedAndCancelKeepsTheCalendar) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& k : {Case{"4x", "Ill-Formatted Number"}, Case{"0", "Value is too Small"},
                        Case{"", "Value must be provided"}}) {
    runtime::ECalendar c = Monthly(2000, 1);
    // This class and frequency match no standard row, and the 2 differs from the default 1, so the
    // last check can tell whether the calendar was kept.
    c.calendar_class = runtime::kYearsPer;
    c.frequency = 2;
    dialogs.runner.scripts.push_back([&k](EDialog& dialog, MemoryDialogHost& host) {
      // The text reaches ReadFrequencyText through Validate when OK is pressed; the refusal leaves
      // the dialog open, so the script must cancel to end it.
      host.SetItemText(29, k.text);
      PressItem(dialog, 1);
      EXPECT_TRUE(dialog.IsOpen());
      PressItem(dialog, 2);
    });
    // Alerts gather across dialogs; they are cleared so that entry 0 belongs to this case.
    Alerts().clear();
    EXPECT_FALSE(RunStartDateDialog("X", c, true));
    ASSERT_FALSE(Alerts().empty()) << k.text;
    EXPECT_EQ(Alerts()[0], k.message);
    EXPECT_EQ(c.frequency, 2);
  }
}

// Statistics as the tokenizer keeps them, from date strings split at non-digits.
void Stats(const std::vector<std::string>& dates, datafiles::DatePartStats parts[3], char& separator) {
  for (const std::string& d : dates) {
    std::vector<long> numbers;
    std::string digits;
    // The blank added at the end closes the last number. A non-blank character right after a
    // number is kept as the separator, so 2001Q4 gives 2001, 4 and Q, while 2001 alone leaves the
    // separator as it was.
    for (char c : d + " ") {
      if (c >= '0' && c <= '9') {
        digits += c;
      } else {
        if (!digits.empty()) numbers.push_back(std::stol(digits));
        if (!digits.empty() && c != ' ') separator = c;
        digits.clear();
      }
    }
    for (std::size_t i = 0; i < numbers.size() && i < 3; ++i) {
      auto& p = parts[i];
      // A negative smallest marks a part with no number yet; the first number then sets each field
      // and counts as no change.
      if (p.smallest < 0) p.smallest = p.largest = numbers[i], p.changes = 0, p.last = numbers[i];
      p.smallest = std::min<std::int64_t>(p.smallest, numbers[i]);
      p.largest = std::max<std::int64_t>(p.largest, numbers[i]);
      // Counts differences between neighbouring dates: over the 24 months from 2001:01 to 2002:12
      // the year part changes once and the month part 23 times.
      if (numbers[i] != p.last) ++p.changes;
      p.last = numbers[i];
    }
  }
}

TEST(ProposeDateFormatTest, FormatsAsATable) {
  struct Case {
    std::vector<std::string> dates;
    const char* format;
  };
  std::vector<std::string> monthly, quarterly_q, quarterly_slash, mdy, ymd, month_starts, first_days;
  for (int y = 2001; y <= 2002; ++y)
    for (int m = 1; m <= 12; ++m) {
      char t[32];
      std::snprintf(t, sizeof t, "%d:%02d", y, m);
      monthly.push_back(t);
      std::snprintf(t, sizeof t, "%02d/15/%d", m, y);
      mdy.push_back(t);
      // The day is m + 14, running from 15 to 26, so it moves along with the month yet cannot be
      // one.
      std::snprintf(t, sizeof t, "%d-%02d-%02d", y, m, m + 14);
      ymd.push_back(t);
    }
  for (int y = 1999; y <= 2001; ++y)
    for (int q = 1; q <= 4; ++q) {
      quarterly_q.push_back(std::to_string(y) + "Q" + std::to_string(q));
      quarterly_slash.push_back(std::to_string(y) + "/" + std::to_string(q));
    }
  // Makes the day part change once, from 15 to 16, against two changes of the year, 2001 to 2002
  // to 2003.
  mdy.push_back("03/16/2003");
  // One year of month-start dates and the first days of one month: the ranks alone cannot
  // tell the constant part from the year.
  for (int m = 1; m <= 12; ++m) {
    char t[32];
    std::snprintf(t, sizeof t, "2020-%02d-01", m);
    month_starts.push_back(t);
    std::snprintf(t, sizeof t, "2020-01-%02d", m);
    first_days.push_back(t);
  }
  const std::vector<Case> cases = {
      {monthly, "y:m"}, {quarterly_q, "yQp"}, {quarterly_slash, "y/q"}, {mdy, "m/d/y"}, {ymd, "y-m-d"}, {{"2001"}, "y"},
      {month_starts, "y-m-d"}, {first_days, "y-m-d"}};
  for (const Case& k : cases) {
    datafiles::DatePartStats parts[3];
    char separator = 0;
    Stats(k.dates, parts, separator);
    std::string format;
    EXPECT_TRUE(ProposeDateFormat(parts, separator, format)) << k.format;
    EXPECT_EQ(format, k.format);
  }
  datafiles::DatePartStats none[3];
  std::string format;
  EXPECT_FALSE(ProposeDateFormat(none, 0, format));
  // Equal arguments give -999 here, while 60 of 100 gives 59, one below the first.
  EXPECT_EQ(ReaderLimit(100, 100), -999);
  EXPECT_EQ(ReaderLimit(5, 5), -999);
  EXPECT_EQ(ReaderLimit(60, 100), 59);
}

TEST(SeriesNameListTest, ListsSplitAndReplaceFromTheSeriesOn) {
  ImportNameHandler names;
  names.TakeList("GDP, CPI  M1", 1);
  EXPECT_EQ(names.NameFor(1), "GDP");
  EXPECT_EQ(names.NameFor(2), "CPI");
  EXPECT_EQ(names.NameFor(3), "M1");
  // Starting at 3 keeps GDP and CPI, replaces M1 by X and appends Y as entry 4; the two line end
  // characters make one gap.
  names.TakeList("X\r\nY", 3);
  EXPECT_EQ(names.Names(), (std::vector<std::string>{"GDP", "CPI", "X", "Y"}));
  EXPECT_EQ(names.NameFor(7), "");
}

// A document of four series, A to D, which get the keys 1 to 4.
class NamedList : public EDataDocument {
 public:
  // Called in this class's own constructor, where virtual calls already reach this LoadItems; from
  // the base constructor they would not.
  NamedList() { ReloadList(true); }
  bool LoadItems() override {
    for (const char* n : {"A", "B", "C", "D"}) {
      SeriesListItem item;
      item.SetName(n);
      AppendItem(item, 0, 0, nullptr);
    }
    return true;
  }
};

TEST_F(DialogsTest, RenameAcceptsItsOwnNameRefusesADeletedOnesAndCancelKeepsTheFirst) {
  NamedList list;
  // Rows count from 0, so row 3 is D; deleting it keeps the item under key 4, marked as deleted,
  // and its name stays taken.
  list.SelectOnly(3);
  DeleteSelected(list);  // D deleted
  list.StateRefresh();
  list.SelectAll();      // A, B, C
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(4, "d");  // the deleted series' name
    PressItem(dialog, 1);
    EXPECT_TRUE(dialog.IsOpen());
    host.SetItemText(4, "A");  // its own name
    PressItem(dialog, 1);
  });
  // Second dialog, for B: Cancel drops the new name and ends the round, so C has no script.
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(4, "NEWB");
    PressItem(dialog, 2);
  });
  Alerts().clear();
  RenameSelected(list);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Series Already Exists"});
  EXPECT_STREQ(list.Item(1).name, "A");
  EXPECT_EQ(list.Item(1).flags, kHeaderChanged);
  EXPECT_STREQ(list.Item(2).name, "B");
  list.UndoCommand();
  EXPECT_EQ(list.Item(1).flags, 0);
  EXPECT_EQ(list.Item(4).flags, kDeletedItem);  // the deletion is a step of its own
}

TEST_F(DialogsTest, Y2KAndRedateAsATable) {
  class Dated : public EDataDocument {
   public:
    Dated() { ReloadList(true); }
    bool LoadItems() override {
      struct Row {
        const char* name;
        int klass, frequency, year;
      };
      // Year 85 of a quarterly series becomes 1985, while 201 stays, and so do the years 5 of the
      // undated and irregular series, classes 0 and 1.
      for (const Row& r : {Row{"Q85", 2, 4, 85}, Row{"Q201", 2, 4, 201}, Row{"U", 0, 1, 5}, Row{"I", 1, 1, 5}}) {
        SeriesListItem item;
        item.SetName(r.name);
        item.calendar.calendar_class = static_cast<std::int16_t>(r.klass);
        item.calendar.frequency = r.frequency;
        item.calendar.start_year = static_cast<std::int16_t>(r.year);
        AppendItem(item, 0, 0, nullptr);
      }
      return true;
    }
  } list;
  list.SelectAll();
  Y2KUpdate(list);
  EXPECT_EQ(list.Item(1).calendar.start_year, 1985);
  EXPECT_EQ(list.Item(2).calendar.start_year, 201);
  EXPECT_EQ(list.Item(3).calendar.start_year, 5);
  EXPECT_EQ(list.Item(4).calendar.start_year, 5);
  std::string text;
  ASSERT_TRUE(list.UndoText(text));
  EXPECT_EQ(text, "Y2K Update");
  // One script serves all four selected series, so one dialog dates them together. Frequency 4 is
  // not entered here and comes from the calendar the dialog opens with.
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(13, "1970");
    host.SetItemText(16, "2");
    PressItem(dialog, 1);
  });
  RedateSeries(list);
  for (std::int64_t key = 1; key <= 4; ++key) {
    EXPECT_EQ(list.Item(key).calendar.start_year, 1970);
    EXPECT_EQ(list.Item(key).calendar.frequency, 4);
  }
}

TEST_F(DialogsTest, TheContentsDialogSetsTheFiltersAndRemembersYearsAndSort) {
  RegisterContentsDescription();
  NamedList list;
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(5, "A*");
    dialog.ItemChanged(5, framework::dialogs::kItemCommand, 0);  // typing checks the box
    EXPECT_EQ(host.Check(4), 1);
    host.SetCheck(10, 1);
    host.SetItemText(11, "0");
    PressItem(dialog, 1);  // a start year below 1 keeps the dialog open
    EXPECT_TRUE(dialog.IsOpen());
    host.SetItemText(11, "1990");
    dialog.SetComboSelection(9, 5);   // Weekly
    dialog.SetComboSelection(15, 1);  // by name
    PressItem(dialog, 1);
  });
  ASSERT_TRUE(ChangeLayout(list));
  EXPECT_TRUE(list.FilterActive());
  EXPECT_TRUE(list.RefreshPending());
  EXPECT_STREQ(list.Contents().name_pattern, "A*");
  EXPECT_EQ(list.Contents().start_year, 1990);
  // Weekly in this list is one period per week, unlike the start date dialog's Weekly, which is
  // class 4 with 7.
  EXPECT_EQ(list.Contents().frequency.calendar_class, runtime::kPerWeek);
  EXPECT_EQ(list.Contents().frequency.frequency, 1);
  EXPECT_EQ(list.Contents().sort_key, kSortName);
  // Another list's dialog opens with the remembered year and sort order.
  NamedList other;
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(host.Check(10), 1);
    EXPECT_EQ(host.ItemText(11), "1990");
    EXPECT_EQ(dialog.GetComboSelection(15), 1);
    EXPECT_EQ(host.Check(4), 0);  // the name filter is the list's own
    PressItem(dialog, 2);
  });
  EXPECT_FALSE(ChangeLayout(other));
  EXPECT_FALSE(other.RefreshPending());
}

TEST_F(DialogsTest, TheNameDialogTakesAListForTheFollowingSeries) {
  RegisterGetNameDescription();
  // One handler serves the whole test: the list taken in the first dialog answers the later calls,
  // so their order matters.
  ImportNameHandler handler;
  std::string name = "PROPOSED";
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(host.ItemText(5), "1");
    EXPECT_EQ(host.ItemText(7), "(none)");
    EXPECT_EQ(host.ItemText(9), "PROPOSED");
    host.SetItemText(12, "GDP, CPI  M1");
    dialog.ItemChanged(12, framework::dialogs::kItemCommand, 0);
    EXPECT_EQ(host.Check(10), 1);
    PressItem(dialog, 1);
  });
  ASSERT_TRUE(RunGetNameDialog(handler, name, "", 1, ""));
  EXPECT_EQ(name, "GDP");
  // The following series take their names from the list without asking.
  std::string second, fourth;
  EXPECT_EQ(ImportSeriesName(handler, nullptr, 2, "file", second), 0);
  EXPECT_EQ(second, "CPI");
  EXPECT_EQ(ImportSeriesName(handler, nullptr, 4, "my file", fourth), 0);
  EXPECT_EQ(fourth, "my_file");  // past the list: the file's title, made valid
  std::string made;
  // A given name goes before the list, whose entry 1 is GDP; the leading digit and the blank each
  // become an underscore.
  EXPECT_EQ(ImportSeriesName(handler, "1st rate", 1, "f", made), 0);
  EXPECT_EQ(made, "_st_rate");
  // A name left empty asks; Cancel stops the import.
  dialogs.runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(2));
  // Series 9 is past the three names and both texts are empty, so the dialog has to open.
  EXPECT_EQ(ImportSeriesName(handler, "", 9, "", made), 2);
  EXPECT_EQ(Alerts().back(), "Shouldn't happen");
  // "OK for All" with an invalid name stays open; with a valid one it sets the flag.
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    // 9X is refused for its leading digit, and the dialog waits until X9 is entered.
    host.SetItemText(9, "9X");
    PressItem(dialog, 3);
    EXPECT_TRUE(dialog.IsOpen());
    host.SetItemText(9, "X9");
    PressItem(dialog, 3);
  });
  std::string all;
  ASSERT_TRUE(RunGetNameDialog(handler, all, "src", 5, ""));
  EXPECT_EQ(all, "X9");
  EXPECT_TRUE(handler.ok_for_all);
}

}  // namespace
}  // namespace quob::datawindows
