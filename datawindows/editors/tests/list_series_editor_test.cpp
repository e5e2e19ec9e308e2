// The series editor over a series list's item: it shows the item's values under its
// calendar, and its Save stores what the window shows as the item (a value added before the
// first moves the start back a period), one "Series Edit" step of the list.
#include "datawindows/editors/list_series_editor.h"

#include <gtest/gtest.h>

#include "datawindows/data_document.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {
namespace {

class OneSeries : public EDataDocument {
 public:
  OneSeries() { ReloadList(true); }
  bool LoadItems() override {
    SeriesListItem item;
    item.SetName("P");
    item.calendar.calendar_class = runtime::kPerYear;
    item.calendar.frequency = 4;
    item.calendar.start_year = 2000;
    item.calendar.start_period = 1;
    item.count = 4;
    AppendItem(item, 0, 1, nullptr);
    return true;
  }
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override {
    if (Item(key).own_values != nullptr) return EDataDocument::FetchValues(key, n, out);
    for (std::int64_t i = 0; i < n; ++i) out[i] = static_cast<double>(10 + i);
  }
};

TEST(ListSeriesEditorTest, ShowsTheItemAndSavesWhatTheWindowShows) {
  OneSeries list;
  ListSeriesEditor editor(list, 1, false);
  editor.Load();
  EXPECT_EQ(editor.Name(), "P");
  EXPECT_EQ(editor.Count(), 4);
  EXPECT_EQ(editor.Value(3), 13.0);
  EXPECT_EQ(editor.HeaderLine(), "Quarterly Data From 2000:01 To 2000:04");

  // A value before the first (Left at the start), one edited, then Save.
  editor.HandleKey(TSEditKey::kHome);
  editor.HandleKey(TSEditKey::kLeft);
  ASSERT_EQ(editor.First(), -1);
  editor.MoveToEntry(2, false);
  editor.StoreCellText("99");
  ASSERT_TRUE(editor.Save());
  EXPECT_FALSE(editor.IsModified());

  const SeriesListItem& item = list.Item(1);
  EXPECT_EQ(item.count, 5);
  EXPECT_EQ(item.calendar.start_year, 1999);
  EXPECT_EQ(item.calendar.start_period, 4);
  double values[5] = {};
  list.FetchValues(1, 5, values);
  EXPECT_FALSE(runtime::IsValidValue(values[0]));
  EXPECT_EQ(values[1], 10.0);
  EXPECT_EQ(values[3], 99.0);
  EXPECT_EQ(values[4], 13.0);
  std::string step;
  ASSERT_TRUE(list.UndoText(step));
  EXPECT_EQ(step, "Series Edit");
}

TEST(ListSeriesEditorTest, ABrowseOnlyEditorOfAReadOnlyListSavesNothing) {
  OneSeries list;
  list.SetReadOnly(true);
  ListSeriesEditor editor(list, 1, true);
  editor.Load();
  EXPECT_TRUE(editor.BrowseOnly());
  EXPECT_FALSE(editor.Save());
  EXPECT_EQ(list.Item(1).count, 4);
}

}  // namespace
}  // namespace quob::datawindows
