// The series editor glue: the opener hook for a line, a new series and the value find, and
// an edited series saved back into its list (a new one named through the rename dialog).
#include <gtest/gtest.h>

#include <vector>

#include "datawindows/data_document.h"
#include "datawindows/dialogs/rename_dialog.h"
#include "datawindows/series_editor_glue.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "framework/documents/table_document.h"

namespace quob::datawindows {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;

struct Opened {
  std::int64_t key;
  bool read_only;
  std::int64_t observation;
};
std::vector<Opened>& Calls() {
  static std::vector<Opened> calls;
  return calls;
}
bool Record(EDataDocument&, std::int64_t key, bool read_only, std::int64_t observation) {
  Calls().push_back({key, read_only, observation});
  return true;
}

class Two : public EDataDocument {
 public:
  Two() { ReloadList(true); }
  bool LoadItems() override {
    for (const char* n : {"P", "Q"}) {
      SeriesListItem item;
      item.SetName(n);
      item.calendar.calendar_class = runtime::kPerYear;
      item.calendar.frequency = 4;
      item.calendar.start_year = 2000;
      item.count = 4;
      AppendItem(item, 0, 1, nullptr);
    }
    return true;
  }
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override {
    if (Item(key).own_values != nullptr) return EDataDocument::FetchValues(key, n, out);
    for (std::int64_t i = 0; i < n; ++i) out[i] = static_cast<double>(key * 10 + i);
  }
  bool CanAcceptDrop() const override { return true; }
};

TEST(SeriesEditorGlueTest, OpensThroughTheHookAndSavesBack) {
  framework::dialogs::testing::DialogFixture dialogs;
  RegisterRenameDescription();
  SetSeriesEditorOpener(&Record);
  Calls().clear();
  Two list;
  EXPECT_TRUE(OpenItem(list, 1));
  EXPECT_TRUE(NewSeries(list));
  framework::documents::SetValueFindDialog([](double& v) {
    v = 12;
    return true;
  });
  EXPECT_TRUE(FindValueCommand(list));
  framework::documents::SetValueFindDialog(nullptr);
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls()[0].key, 2);
  EXPECT_EQ(Calls()[1].key, -1);
  EXPECT_EQ(Calls()[2].key, 1);
  EXPECT_TRUE(Calls()[2].read_only);
  EXPECT_EQ(Calls()[2].observation, 3);
  SetSeriesEditorOpener(nullptr);

  // The editor's calendar starts at 2000:1; its values hold entries 0..5, first defined 2.
  runtime::ECalendar calendar = list.Item(1).calendar;
  const double values[6] = {0, 0, 7, 8, 9, 0};
  ASSERT_TRUE(SaveEditedSeries(list, 1, calendar, 2, 4, values));
  EXPECT_EQ(list.Item(1).count, 3);
  EXPECT_EQ(list.Item(1).calendar.start_period, 3);
  EXPECT_EQ(list.Item(1).flags, kHeaderChanged | kValuesChanged);
  list.LoadValues(1);
  EXPECT_EQ(list.ValueOf(1, 1), 7);
  // A new series: Cancel on the name stores nothing; a name appends it.
  dialogs.runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(2));
  EXPECT_FALSE(SaveEditedSeries(list, -1, calendar, 0, 1, values));
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(4, "NEWONE");
    PressItem(dialog, 1);
  });
  ASSERT_TRUE(SaveEditedSeries(list, -1, calendar, 0, 1, values));
  EXPECT_EQ(list.ItemCount(), 3);
  EXPECT_STREQ(list.Item(3).name, "NEWONE");
  std::string step;
  ASSERT_TRUE(list.UndoText(step));
  EXPECT_EQ(step, "Series Edit");
}

}  // namespace
}  // namespace quob::datawindows
