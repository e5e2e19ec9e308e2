// The EDIT window over a DEDIT entry: the entry's values in the grid, a value put in front
// and one typed saved back into the entry with the calendar moved to the new start.
#include "datawindows/editors/dedit_series_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "datafiles/dedit/dedit.h"

namespace quob::datawindows {
namespace {

namespace fs = std::filesystem;

TEST(DeditSeriesEditor, EditsAndSavesTheEntry) {
  const fs::path folder = fs::temp_directory_path() / ("dedit_editor_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  ASSERT_TRUE(datafiles::OpenDeditFile((folder / "d.quo").c_str(), true, false));
  datafiles::Dedit& d = *datafiles::CurrentDedit();
  datafiles::DeditSeries* e = d.NewSeries("X");
  e->calendar.calendar_class = runtime::kPerYear;
  e->calendar.frequency = 4;
  e->calendar.start_year = 2000;
  e->calendar.start_period = 2;
  e->Reserve(3);
  e->values = {1, 2, 3};
  e->count = 3;
  {
    DeditSeriesEditor w(d, false);
    ASSERT_TRUE(w.OpenSeries("X", nullptr));
    w.LayOut(6);
    EXPECT_EQ(w.Count(), 3);
    EXPECT_EQ(w.CellOfEntry(0).column, 1);  // the second quarter
    EXPECT_EQ(w.Title(), "Series Edit: X from " + (folder / "d.quo").string());
    w.HandleKey(TSEditKey::kLeft);  // a value in front: 2000:1
    w.TypeInBox("0.5");
    w.HandleKey(TSEditKey::kEnter);
    ASSERT_TRUE(w.Save());
  }
  const datafiles::DeditSeries* saved = d.FindSeries("X");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->values, (std::vector<double>{0.5, 1, 2, 3}));
  EXPECT_EQ(saved->calendar.start_period, 1);
  EXPECT_EQ(saved->calendar.start_year, 2000);
  datafiles::ResetDedit();
  fs::remove_all(folder);
}

}  // namespace
}  // namespace quob::datawindows
