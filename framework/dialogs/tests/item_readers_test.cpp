// The validating readers against fixtures made by Python (fixtures/make_reader_cases.py):
// the number form by a regular expression of its syntax, daily dates by datetime.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "framework/dialogs/dialog_builder.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/memory_dialog_host.h"
#include "framework/dialogs/number_text.h"
#include "runtime/missing_value.h"
#include "framework/dialogs/tests/dialog_test_support.h"

namespace quob::framework::dialogs {
namespace {

using testing::Alerts;
using testing::DialogFixture;

// Returns the fields of the fixture lines that start with kind. A file that cannot be opened gives
// an empty list instead of an error, so the callers assert a minimum count; without that their
// loops would pass having checked nothing.
std::vector<std::vector<std::string>> Cases(char kind) {
  std::ifstream in(QUOB_SOURCE_DIR "/framework/dialogs/tests/fixtures/reader_cases.txt");
  std::vector<std::vector<std::string>> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != kind) continue;
    std::vector<std::string> fields;
    // Skips the kind letter and the one character after it. A line must hold at least those two
    // characters, since substr throws when start lies past the end.
    std::size_t start = 2;
    for (;;) {
      const std::size_t bar = line.find('|', start);
      // An empty field is kept, so blank dialog texts can be cases: "a||b" gives "a", "" and "b",
      // and a bar at the end of the line gives an empty last field.
      fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    out.push_back(fields);
  }
  return out;
}

// A dialog open on a host in memory, so that the readers can be called directly.
struct OpenDialog {
  // Dialog and host get the same layout, each from its own call. The host is declared last and so
  // destroyed first, which is why the destructor detaches the dialog while both still exist.
  OpenDialog() : dialog(Layout(), 3), host(Layout()) { dialog.Initialize(&host); }
  ~OpenDialog() { dialog.Detach(); }
  // Items count from 1 in the order they are added: OK is 1, Cancel is 2 and the edit box is 3.
  // The tests use these numbers directly, so a new item belongs at the end.
  static DialogTemplate Layout() {
    DialogBuilder builder;
    builder.AddItem(kPushButton, kPlaceButton, 0, "OK");
    builder.AddItem(kPushButton, kPlaceButton, 0, "Cancel");
    builder.AddItem(kEditBox, 0, 8, "");
    DialogRect size;
    return builder.BuildTemplate(size, "", 2);
  }
  // Puts the text into the host behind the dialog's back, as a user's typing would, so a reader
  // has to fetch it from there.
  void Type(const std::string& text) { host.SetItemText(3, text); }
  EDialog dialog;
  MemoryDialogHost host;
};

TEST(ItemReaders, NumbersFollowTheAcceptedForm) {
  const auto cases = Cases('N');
  ASSERT_GT(cases.size(), 20u);
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c[0] + "\"");
    double value = 99;
    // With no bounds and no required flag, the form of the text alone decides the answer.
    EXPECT_EQ(ParseNumberText(c[0], value, kNoNumberBound, kNoNumberBound, false), std::stoi(c[1]));
    // The third field is read only for answers of 0 or more, so a rejected text needs no number
    // there.
    if (std::stoi(c[1]) >= 0) {
      EXPECT_DOUBLE_EQ(value, std::stod(c[2]));
    }
  }
}

// Answers are 0 for a value, 1 for an optional item left blank and -1 after a message. "1e5" fails
// on its form before its size matters, so the message is not the one about large values.
TEST(ItemReaders, GetItemNumberShowsItsMessagesAndSelectsTheItem) {
  DialogFixture fixture;
  const struct {
    const char* text;
    double low, high;
    bool required;
    int answer;
    const char* message;
  } cases[] = {
      {"-12.5 ", kNoNumberBound, kNoNumberBound, true, 0, nullptr},
      {"-5000", -999, 10, true, 0, nullptr},                  // -999 is no bound
      {"-1000", -999.5, 10, true, -1, "Value is too Small"},  // -999.5 is a bound
      {"11", 0, 10, true, -1, "Value is too Large"},
      {"", 0, 10, true, -1, "Value must be provided"},
      {"  ", 0, 10, false, 1, nullptr},
      {"1e5", 0, 10, false, -1, "Ill-Formatted Number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Alerts().clear();
    // A new dialog for each case keeps the focus and selection of an earlier failure from
    // satisfying this one.
    OpenDialog open;
    open.Type(c.text);
    double value = 0;
    EXPECT_EQ(open.dialog.GetItemNumber(3, value, c.low, c.high, c.required), c.answer);
    if (c.message == nullptr) {
      EXPECT_TRUE(Alerts().empty());
    } else {
      // Has to stop the test here, because the next line indexes the first alert.
      ASSERT_EQ(Alerts().size(), 1u);
      EXPECT_EQ(Alerts()[0], c.message);
      EXPECT_EQ(open.host.focus, 3);
      EXPECT_EQ(open.dialog.FocusItem(), 3);
      // The selection ends at the length of the text as typed, 2 for "11" and 0 for the empty
      // text, so retyping replaces the whole entry.
      EXPECT_EQ(open.host.At(3).select_end, static_cast<int>(std::string(c.text).size()));
    }
  }
}

TEST(ItemReaders, NamesAreCheckedAndUpperCased) {
  DialogFixture fixture;
  const struct {
    const char* text;
    int answer;
    const char* name_or_message;
  } cases[] = {
      {"x_1%", 0, "X_1%"},
      {"  abc$ ", 0, "ABC$"},
      {"_q", 0, "_Q"},
      {"1x", -1, "Start Name with Letter, % or _"},
      {"$x", -1, "Start Name with Letter, % or _"},
      {"a b", -1, "Blank within Name"},
      {"a-b", -1, "Only Letters, Digits, %, _ and $ Allowed in Name"},
      {"", -1, "Name must be provided"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Alerts().clear();
    OpenDialog open;
    open.Type(c.text);
    std::string name;
    EXPECT_EQ(open.dialog.GetItemName(3, name, true), c.answer);
    // The last column holds the upper-cased name for answer 0 and the expected message otherwise.
    // With at(0), a missing alert fails the test instead of reading past an empty list.
    if (c.answer == 0)
      EXPECT_EQ(name, c.name_or_message);
    else
      EXPECT_EQ(Alerts().at(0), c.name_or_message);
  }
  OpenDialog open;
  std::string name = "old";
  // The edit box is still empty here. A blank optional name answers 1 and also clears the caller's
  // string, so "old" must not survive.
  EXPECT_EQ(open.dialog.GetItemName(3, name, false), 1);
  EXPECT_EQ(name, "");
  // Only the first 16 characters are read.
  open.Type("abcdefghijklmnopq r");
  // The 16 characters end at "p". The "q" and the blank after it are cut off before the check, so
  // "Blank within Name" does not come up.
  EXPECT_EQ(open.dialog.GetItemName(3, name, true), 0);
  EXPECT_EQ(name, "ABCDEFGHIJKLMNOP");
}

// The answer tells which limit stopped the step: 7 + 1 is held at 7 and gives 1, 0 - 1 is held at
// 0 and gives -1. "5.9" loses its fraction before the step, 5 + 1 = 6. An empty item takes the
// empty value 3 without the increment. Bad text also answers 0, so only the unchanged text shows
// that nothing was stepped.
TEST(ItemReaders, StepIntegerItemClampsAndWritesBack) {
  DialogFixture fixture;
  const struct {
    const char* text;
    int increment, low, high;
    int answer;
    const char* written;
  } cases[] = {
      {"7", 1, 0, 7, 1, "7"},
      {"6", 1, 0, 7, 0, "7"},
      {"0", -1, 0, 7, -1, "0"},
      {"5.9", 1, kNoBound, kNoBound, 0, "6"},
      {"", 1, 0, 7, 0, "3"},  // the empty value
      {"x", 1, 0, 7, 0, "x"},  // unchanged after the message
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    OpenDialog open;
    open.Type(c.text);
    EXPECT_EQ(open.dialog.StepIntegerItem(3, c.increment, c.low, c.high, 3), c.answer);
    EXPECT_EQ(open.host.ItemText(3), c.written);
  }
}

// Entries count from 1 at 1980:1, so 1990:2 is (1990 - 1980) * 4 + 2 = 42, the number the date
// cases below rely on.
runtime::ECalendar Quarterly() {
  runtime::ECalendar calendar;
  calendar.calendar_class = runtime::kPerYear;
  calendar.frequency = 4;
  calendar.start_year = 1980;
  calendar.start_period = 1;
  return calendar;
}

TEST(ItemReaders, DatesOfAQuarterlyCalendar) {
  DialogFixture fixture;
  const runtime::ECalendar calendar = Quarterly();
  const struct {
    const char* text;
    std::int64_t low, high;
    int answer;
    std::int64_t entry;
    const char* message;
  } cases[] = {
      {"1990:2", kNoBound, kNoBound, 0, 42, nullptr},
      {"25", kNoBound, kNoBound, 0, 25, nullptr},
      {"1990: ", kNoBound, kNoBound, -1, 0, "Illegal Date"},
      {"1990:2", 50, kNoBound, -1, 0, "Date Too Small"},
      {"1990:2", kNoBound, 40, -1, 0, "Date Too Large"},
      {"   ", kNoBound, kNoBound, 1, kNoBound, nullptr},
      {"3//1990:2", kNoBound, kNoBound, -1, 0, "Illegal Date"},  // no panel part here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Alerts().clear();
    OpenDialog open;
    open.Type(c.text);
    std::int64_t entry = -1;
    EXPECT_EQ(open.dialog.GetItemDate(3, calendar, c.low, c.high, entry, false), c.answer);
    // A blank optional date answers 1 and still sets entry, to kNoBound; after a failure entry is
    // not compared.
    if (c.answer >= 0) {
      EXPECT_EQ(entry, c.entry);
    }
    if (c.message != nullptr) {
      EXPECT_EQ(Alerts().at(0), c.message);
    }
  }
  OpenDialog open;
  open.Type("1990:2");
  // The step writes a date back into the item, so reading it again gives 42 + 1 = 43.
  EXPECT_TRUE(open.dialog.StepDateItem(3, 1, calendar, kNoBound, kNoBound, 1));
  std::int64_t entry = 0;
  EXPECT_EQ(open.dialog.GetItemDate(3, calendar, kNoBound, kNoBound, entry, true), 0);
  EXPECT_EQ(entry, 43);
  open.Type("1990:");
  EXPECT_FALSE(open.dialog.StepDateItem(3, 1, calendar, kNoBound, kNoBound, 1));
  // Takes the last alert because the list is not empty: the final case of the loop left its
  // "Illegal Date" there.
  EXPECT_EQ(Alerts().back(), "Bad Date Field");
}

TEST(ItemReaders, DatesOfADailyCalendarMatchPython) {
  DialogFixture fixture;
  runtime::ECalendar calendar;
  calendar.calendar_class = runtime::kDaysPer;
  calendar.frequency = 1;
  calendar.SetStartDate(runtime::EDate{2000, 1, 1, 0});
  const auto cases = Cases('D');
  // Keeps an absent or shortened fixture from passing with no dates compared.
  ASSERT_GE(cases.size(), 5u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    OpenDialog open;
    open.Type(c[0]);
    std::int64_t entry = 0;
    EXPECT_EQ(open.dialog.GetItemDate(3, calendar, kNoBound, kNoBound, entry, true), 0);
    EXPECT_EQ(entry, std::stoll(c[1]));
  }
}

}  // namespace
}  // namespace quob::framework::dialogs

namespace quob::framework::dialogs {
namespace {

TEST(ItemReaders, MissingValueTexts) {
  const struct {
    const char* text;
    bool missing;
  } cases[] = {{"NA", true}, {".", true}, {"n/a", true}, {"1.", false}, {"", false}, {"x", false}};
  for (const auto& c : cases) {
    // 5 is a valid number, so value can turn invalid only if the reader stores a missing value.
    // "1." shows that a point inside a longer text does not count as missing.
    double value = 5;
    EXPECT_EQ(ReadMissingValue(c.text, value), c.missing) << c.text;
    EXPECT_EQ(!runtime::IsValidValue(value), c.missing) << c.text;
  }
}

// Callback for FillComboBox: writes the name at index and returns true, or returns false from
// index 3 on to end the list. The buffer must hold 256 characters.
bool ThreeNames(int index, void*, char* text) {
  static const char* names[] = {"alpha", "beta", "gamma"};
  if (index >= 3) return false;
  std::snprintf(text, 256, "%s", names[index]);
  return true;
}

TEST(ItemOperations, CombosRadioGroupsAndTextLines) {
  OpenDialog open;
  open.dialog.AddComboLines(3, "one\ntwo\n");
  // The text after the final newline counts as a line of its own, hence the empty third entry.
  EXPECT_EQ(open.host.At(3).lines, (std::vector<std::string>{"one", "two", ""}));
  open.dialog.ResetCombo(3);
  open.dialog.FillComboBox(3, &ThreeNames, nullptr);
  EXPECT_EQ(open.dialog.ComboCount(3), 3);
  EXPECT_EQ(open.host.At(3).lines.back(), "gamma");
  // The third argument counts from 0 within items 1 to 3, so 1 checks item 2 and clears the other
  // two.
  open.dialog.SetRadioGroup(1, 3, 1);
  EXPECT_EQ(open.dialog.GetCheck(1), 0);
  EXPECT_EQ(open.dialog.GetCheck(2), 1);
  EXPECT_EQ(open.dialog.GetCheck(3), 0);
  open.dialog.ToggleCheck(3);
  EXPECT_EQ(open.dialog.GetCheck(3), 1);
  open.dialog.SetItemTextLines(3, "a\r\nb\nc");
  EXPECT_EQ(open.host.ItemText(3), "a\nb\nc");
  open.dialog.PrintItem(3, "%d items of %s", 12, std::string(200, 'x').c_str());
  // The full text would be 12 + 200 = 212 characters; PrintItem cuts it to 119.
  EXPECT_EQ(open.host.ItemText(3).size(), 119u);
  open.dialog.ShowItem(3, false);
  // Hiding has to reach the host too, where the item is also disabled.
  EXPECT_FALSE(open.dialog.IsItemShown(3));
  EXPECT_FALSE(open.host.At(3).shown);
  EXPECT_FALSE(open.host.At(3).enabled);
}

}  // namespace
}  // namespace quob::framework::dialogs
