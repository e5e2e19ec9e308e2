// The series list headless: the contents filter and sort as one table, stores and their
// undo, deletion restoring exact flags, type-ahead, and the import's skipped names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datawindows/data_document.h"
#include "datawindows/series_list_commands.h"
#include "datawindows/value_match.h"
#include "framework/dialogs/tests/dialog_test_support.h"

namespace quob::datawindows {
namespace {

// Takes plain ints and narrows them to the calendar's 16-bit fields; Cal(2, 4, 1985) is quarterly
// from 1985:1.
runtime::ECalendar Cal(int klass, int frequency, int year, int period = 1) {
  runtime::ECalendar c;
  c.calendar_class = static_cast<std::int16_t>(klass);
  c.frequency = frequency;
  c.start_year = static_cast<std::int16_t>(year);
  c.start_period = static_cast<std::int16_t>(period);
  return c;
}

struct Spec {
  const char* name;
  runtime::ECalendar calendar;
  std::int64_t count;
  const char* comment;
};

// A list over fixed items, values 1..count times the key.
class FixedList : public EDataDocument {
 public:
  // specs_ must be set before ReloadList, which reaches LoadItems. A virtual call made in this
  // constructor finds the overrides of this class, not those of a class derived from it.
  explicit FixedList(std::vector<Spec> specs) : specs_(std::move(specs)) { ReloadList(true); }
  bool LoadItems() override {
    for (std::size_t i = 0; i < specs_.size(); ++i) {
      SeriesListItem item;
      item.SetName(specs_[i].name);
      item.calendar = specs_[i].calendar;
      item.count = specs_[i].count;
      item.SetComments(specs_[i].comment, "");
      // Items are appended in the order of the specs, so the keys follow it: in the sample XA gets
      // 1, A2 gets 2 and V gets 7. The tests count on these keys.
      AppendItem(item, 0, static_cast<std::int64_t>(i + 1), nullptr);
    }
    return true;
  }
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override {
    // An item that a test has stored carries its own values, which the base class delivers. The
    // formula serves the fixed items only: key 3 gives 3, 6, 9.
    if (Item(key).own_values != nullptr) return EDataDocument::FetchValues(key, n, out);
    for (std::int64_t i = 0; i < n; ++i) out[i] = static_cast<double>((i + 1) * key);
  }
  // Follows the shown lines and not the keys, so one comparison checks both what is shown and in
  // which order.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < ShownCount(); ++i) out.emplace_back(Item(KeyAt(i)).name);
    return out;
  }

 private:
  std::vector<Spec> specs_;
};

// Has each calendar class from 0 to 4, with three items of class 2 that differ in frequency. Tests
// name these items by key and by line, so another order changes their expected numbers.
std::vector<Spec> Sample() {
  return {
      {"XA", Cal(2, 12, 1990), 24, "Money supply"},
      {"A2", Cal(2, 4, 1985), 40, "real GDP quarterly"},
      {"X1", Cal(2, 1, 1950), 60, "GDP deflator"},
      {"B", Cal(0, 1, 2000), 5, ""},
      {"AB", Cal(1, 1, 2000), 7, "gdp"},
      {"W", Cal(4, 7, 2001), 10, "weekly by days"},
      {"V", Cal(3, 1, 2001), 10, "weekly by week"},
  };
}

struct FilterCase {
  const char* what;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*set)(DataContents&);
  std::vector<std::string> shown;
};

TEST(DataDocumentTest, FiltersAndSortsAsATable) {
  const std::vector<FilterCase> cases = {
      {"no filter keeps key order", [](DataContents&) {}, {"XA", "A2", "X1", "B", "AB", "W", "V"}},
      {"A*", [](DataContents& c) { c.name_filter = 1, std::snprintf(c.name_pattern, 17, "A*"); }, {"A2", "AB"}},
      {"X# takes a digit", [](DataContents& c) { c.name_filter = 1, std::snprintf(c.name_pattern, 17, "X#"); }, {"X1"}},
      {"? one character", [](DataContents& c) { c.name_filter = 1, std::snprintf(c.name_pattern, 17, "?"); }, {"B", "W", "V"}},
      {"comment filter without words shows nothing", [](DataContents& c) { c.comment_filter = 1; }, {}},
      {"every word in any case",
       [](DataContents& c) { c.comment_filter = 1, std::snprintf(c.comment_words, 256, "gdp 'real G'"); },
       {"A2"}},
      {"start year <= 1985: undated and irregular pass",
       [](DataContents& c) { c.start_year_filter = 1, c.start_year = 1985; }, {"A2", "X1", "B", "AB"}},
      {"end year >= 1999: undated and irregular pass",
       [](DataContents& c) { c.end_year_filter = 1, c.end_year = 1999; }, {"X1", "B", "AB"}},
      {"weekly shows both forms",
       [](DataContents& c) { c.frequency_filter = 1, c.frequency = Cal(3, 1, 0); }, {"W", "V"}},
      {"quarterly", [](DataContents& c) { c.frequency_filter = 1, c.frequency = Cal(2, 4, 0); }, {"A2"}},
  };
  // Each case gets a fresh list, so no filter carries over from the one before, and k.what names
  // the row that failed.
  for (const FilterCase& k : cases) {
    FixedList list(Sample());
    k.set(list.Contents());
    list.SetFilterActive(list.Contents().AnyFilter());
    list.ReloadList(false);
    EXPECT_EQ(list.Names(), k.shown) << k.what;
  }
  // Sorting is tried without a filter, so all seven names must come back.
  FixedList list(Sample());
  list.Contents().sort_key = kSortName;
  list.ReloadList(false);
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"A2", "AB", "B", "V", "W", "X1", "XA"}));
  list.Contents().sort_key = kSortComments;
  list.ReloadList(false);
  EXPECT_EQ(list.Names().front(), "B");  // no comment sorts first
}

TEST(DataDocumentTest, LineTextAndNoData) {
  FixedList list({{"GDP", Cal(2, 4, 1990, 1), 8, "Output"}, {"E", Cal(2, 12, 2000), 0, ""}});
  // Eight quarters from 1990:01 fill 1990 and 1991 and so end at 1991:04.
  EXPECT_EQ(list.LineText(0), "GDP\t8\tQ\t1990:01  1991:04\tOutput");
  // Only the first 13 characters are compared, six up to the third tab and the seven of "No Data";
  // the rest of the line is left open.
  EXPECT_EQ(list.LineText(1).substr(0, 13), "E\t0\tM\tNo Data");
}

TEST(DataDocumentTest, TypeAheadOnlyWhileSortedByName) {
  FixedList list(Sample());
  EXPECT_FALSE(list.TypeAhead('X'));  // sort key 0: the list's own keys
  list.Contents().sort_key = kSortName;
  list.ReloadList(false);
  EXPECT_FALSE(list.TypeAhead(' '));
  // Letters add up to a prefix. The x finds X1, the first name with X in sorted order, the a makes
  // it XA, and code 8 (backspace) takes one letter off again, which leaves X.
  EXPECT_TRUE(list.TypeAhead('x'));
  EXPECT_EQ(std::string(list.Item(list.KeyAt(list.CursorLine())).name), "X1");
  EXPECT_TRUE(list.TypeAhead('a'));
  EXPECT_EQ(std::string(list.Item(list.KeyAt(list.CursorLine())).name), "XA");
  EXPECT_TRUE(list.TypeAhead(8));
  EXPECT_EQ(list.TypedText(), "X");
}

TEST(DataDocumentTest, StoreReplacesInPlaceOrAppendsAndUndoHidesIt) {
  FixedList list(Sample());
  const double values[3] = {1, 2, 3};
  SeriesListItem item;
  // The name is upper-cased and so meets the X1 of key 3, which is replaced in place. NEW meets no
  // name and is appended as item 8.
  item.SetName("x1");
  item.calendar = Cal(2, 12, 2000);
  item.count = 3;
  item.loaded_values = values;
  list.BeginStep("Series Edit");
  list.StoreSeries(item);
  item.SetName("NEW");
  list.StoreSeries(item);
  list.EndStep();
  list.ReloadList(false);
  EXPECT_EQ(list.ItemCount(), 8);
  EXPECT_EQ(list.Item(3).count, 3);
  EXPECT_EQ(list.Item(3).flags, kHeaderChanged | kValuesChanged);
  EXPECT_EQ(list.Names().back(), "NEW");
  // Both stores lie in one step, so a single undo takes back the new item and the changed one:
  // seven names again, and X1 with its 60 observations and flags 0.
  list.UndoCommand();
  list.StateRefresh();
  EXPECT_EQ(list.Names().size(), 7u);
  EXPECT_EQ(list.Item(3).count, 60);
  EXPECT_EQ(list.Item(3).flags, 0);
}

TEST(DataDocumentTest, DeleteThenUndoRestoresTheExactFlags) {
  framework::dialogs::testing::DialogFixture dialogs;
  FixedList list(Sample());
  list.Select(1, true);
  Y2KUpdate(list);  // A2 starts in 1985: untouched; flags stay 0
  EXPECT_EQ(list.Item(2).flags, 0);
  SeriesListItem edited = list.Item(2);
  edited.SetComments("changed", "");
  // Stored outside a step and without an undo record, to give A2 a flag of 1 that the later undo
  // has to find again.
  list.StoreItem(2, kHeaderChanged, edited);
  list.Select(0, true);
  DeleteSelected(list);
  list.StateRefresh();
  EXPECT_EQ(list.Names().size(), 5u);
  list.UndoCommand();
  list.StateRefresh();
  // The two items come back with different flags, 1 and 0, which an undo that merely cleared the
  // deletion flag to 0 would get wrong.
  EXPECT_EQ(list.Item(2).flags, kHeaderChanged);
  EXPECT_EQ(list.Item(1).flags, 0);
  EXPECT_EQ(list.Names().size(), 7u);
}

TEST(DataDocumentTest, ValueFindUsesTheSharedTest) {
  EXPECT_TRUE(ValueMatches(100.0, 100.0));
  // The test is relative: a difference of one part in 1e9 is too much here, while one part in 1e13
  // passes.
  EXPECT_FALSE(ValueMatches(100.0000001, 100.0));
  EXPECT_TRUE(ValueMatches(100.0 * (1 + 1e-13), 100.0));
  // Around zero there is no slack, so even the tiniest value is not taken for 0.
  EXPECT_FALSE(ValueMatches(1e-300, 0.0));
  EXPECT_TRUE(ValueMatches(0.0, 0.0));
  framework::dialogs::testing::DialogFixture dialogs;
  FixedList list(Sample());
  std::int64_t obs = 0;
  // Key 1 is searched first, but its values run from 1 to 24 and never reach 30.
  EXPECT_EQ(FindValue(list, 30.0, obs), 2);  // key 2 holds 2, 4, ..., 30 is its 15th
  EXPECT_EQ(obs, 15);
  EXPECT_TRUE(list.IsSelected(1));
  // The values are whole numbers from 1 up, so 0.5 matches none of them and the search runs
  // through every line.
  EXPECT_EQ(FindValue(list, 0.5, obs), -1);
  EXPECT_EQ(framework::dialogs::testing::Alerts().back(), "Not Found");
}

TEST(DataDocumentTest, InvalidImportNamesAreSkippedAndReportedOnce) {
  framework::dialogs::testing::DialogFixture dialogs;
  FixedList list({});
  for (const char* name : {"1X", "GOOD", "", "A B"}) {
    datafiles::TransferRecord record;
    std::snprintf(record.name, sizeof record.name, "%s", name);
    // A refused name goes no further; an accepted one passes through PrepareSeries, StoreValue and
    // EndSeries, as in an import.
    if (!list.WantSeries(record)) continue;
    list.PrepareSeries(record);
    list.StoreValue(1, record, 5.0);
    list.EndSeries(record, Cal(2, 1, 2000), nullptr);
  }
  list.ReportSkipped();
  // Three names are refused but one alert is expected, which must hold the count 3 and the name
  // 1X.
  ASSERT_EQ(framework::dialogs::testing::Alerts().size(), 1u);
  EXPECT_NE(framework::dialogs::testing::Alerts()[0].find("1X"), std::string::npos);
  EXPECT_NE(framework::dialogs::testing::Alerts()[0].find("3"), std::string::npos);
  // GOOD is the only name stored and gets key 1, so refused names use up no keys.
  EXPECT_EQ(list.ItemCount(), 1);
  EXPECT_STREQ(list.Item(1).name, "GOOD");
}

}  // namespace
}  // namespace quob::datawindows
