// The DEDIT file: name rules, saves that fail and are tried again, entries deleted and
// added again, the copy source, and the series-editing document with its dialog parts.
#include "datafiles/dedit/dedit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datafiles/dedit/dedit_edit_document.h"
#include "datafiles/dedit/dialog_operations.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"
#include "runtime/units/standard_units.h"

namespace quob::datafiles {
namespace {

namespace fs = std::filesystem;

// Drives a DEDIT file through saves, deletions, copying and the series-editing document, then
// checks both the entries in memory and the file read back on its own through QUOBCore. Each
// fixture test works in a folder of its own, where Put changes entries in memory and Save takes
// them to the disk. ErrorOf clears the shared error number first and reads it when an int is
// thrown, so 0 means the call returned normally. The last test needs no file and covers the dialog
// parts alone.
int ErrorOf(const std::function<void()>& f) {
  runtime::LastErrorNumber = 0;
  try {
    f();
  } catch (int) {
    return static_cast<int>(runtime::LastErrorNumber);
  }
  return 0;
}

// Every series of a native file: name and values.
std::vector<std::pair<std::string, std::vector<double>>> ReadFile(const fs::path& path) {
  QUOBCore core;
  std::vector<std::pair<std::string, std::vector<double>>> out;
  // A file that cannot be opened reads as one without series.
  if (!core.OpenForReading(path.c_str())) return out;
  while (core.NextSeries()) {
    char name[17];
    core.GetSeriesName(name);
    std::vector<double> v(static_cast<std::size_t>(core.ObservationCount()));
    core.ReadSeriesData(core.ObservationCount(), v.data());
    out.emplace_back(name, v);
  }
  core.Close();
  return out;
}

class DeditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the tests of one run apart; the removal below clears what an earlier
    // run under the same name may have left.
    folder_ = fs::temp_directory_path() / ("dedit_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    ResetDedit();
    fs::remove_all(folder_);
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  // A new entry with values, as STORE leaves it.
  static DeditSeries* Put(Dedit& d, const char* name, std::vector<double> values) {
    // An entry already under this name is reused and its values replaced, so Put also serves to
    // change a saved series.
    DeditSeries* e = d.FindSeries(name);
    if (e == nullptr) e = d.NewSeries(name);
    e->Reserve(static_cast<std::int64_t>(values.size()));
    e->values = values;
    e->count = static_cast<std::int64_t>(values.size());
    // A save without changes is expected to write nothing, so filling in the values would not be
    // enough.
    d.MarkChanged(e);
    return e;
  }
  fs::path folder_;
};

TEST(DeditNames, PatternsMarkTheNamesOfTheRule) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // The star also stands for no character (A* takes A), while each question mark needs exactly one
  // (A?C refuses AC). Case and a trailing blank in the pattern do not count, and without a
  // wildcard the whole name must agree, so AB refuses ABC.
  const Case cases[] = {
      {"A*", "ABCD", true},  {"A*", "A", true},       {"A*", "BA", false},   {"A?C", "ABC", true},
      {"A?C", "AXC", true},  {"A?C", "ABCD", false},  {"A?C", "AC", false},  {"A?C", "A", false},
      {"abc", "ABC", true},  {"ABC ", "ABC", true},   {"AB", "ABC", false},  {"*", "Z9", true},
      {"????????????????", "ABCDEFGHIJKLMNOP", true}, {"A??", "AB", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DeditNameMatches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(DeditNames, ValidityAndComparison) {
  for (const char* good : {"X", "_A1", "%RATE", "GNP$", "A_B ", " Z"}) EXPECT_TRUE(IsValidDeditName(good)) << good;
  // Blanks around a name pass in the list above, but one inside it does not; a dollar sign may end
  // a name but not begin it.
  for (const char* bad : {"", " ", "1X", "A B", "A-B", "$X"}) EXPECT_FALSE(IsValidDeditName(bad)) << bad;
  EXPECT_TRUE(SameDeditName("gnp", "GNP "));
  // Only the first 16 characters are compared: the Q on the left is the 17th and makes no
  // difference.
  EXPECT_TRUE(SameDeditName("ABCDEFGHIJKLMNOPQ", "abcdefghijklmnop"));
  EXPECT_FALSE(SameDeditName("GNP", "GNPX"));
}

TEST_F(DeditTest, ASaveThatFailsKeepsEveryChangeForTheNextSave) {
  const fs::path sub = folder_ / "sub";
  fs::create_directories(sub);
  ASSERT_TRUE(OpenDeditFile((sub / "d.quo").c_str(), true, false));
  Dedit& d = *CurrentDedit();
  Put(d, "X", {1, 2, 3});
  fs::remove_all(sub);  // the folder is gone: the save cannot make its file
  EXPECT_EQ(ErrorOf([&] { d.Save(); }), 1803);
  // Both marks must outlive the failure, the file's and the entry's; otherwise the next Save would
  // take X as already written and its values would be lost.
  EXPECT_TRUE(d.Changed());
  EXPECT_TRUE(d.FindSeries("X")->changed);
  fs::create_directories(sub);
  EXPECT_EQ(ErrorOf([&] { d.Save(); }), 0);
  EXPECT_FALSE(d.Changed());
  const auto file = ReadFile(sub / "d.quo");
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0].second, (std::vector<double>{1, 2, 3}));
}

TEST_F(DeditTest, AFailedSaveOverAFileLeavesItAsItWas) {
  ASSERT_TRUE(OpenDeditFile(Path("d.quo").c_str(), true, false));
  Put(*CurrentDedit(), "X", {1, 2});
  CurrentDedit()->Save();
  Dedit& d = *CurrentDedit();
  Put(d, "X", {7, 8, 9});
  Put(d, "1BAD", {1});  // an invalid name stops the save before anything is written
  EXPECT_EQ(ErrorOf([&] { d.Save(); }), kErrorInvalidName);
  EXPECT_TRUE(d.Changed());
  EXPECT_EQ(ReadFile(Path("d.quo"))[0].second, (std::vector<double>{1, 2}));
  // With the invalid entry gone the same Save goes through, and X's pending values reach the file
  // without being put again.
  d.RemoveSeries(d.FindSeries("1BAD"));
  d.Save();
  EXPECT_EQ(ReadFile(Path("d.quo"))[0].second, (std::vector<double>{7, 8, 9}));
  // Neither the failed save nor the good ones may leave a temporary file beside the target.
  for (const auto& entry : fs::directory_iterator(folder_)) EXPECT_EQ(entry.path().filename(), "d.quo");
}

TEST_F(DeditTest, ASaveWithoutChangesWritesNothingEvenForANewFile) {
  ASSERT_TRUE(OpenDeditFile(Path("new.quo").c_str(), true, false));
  CurrentDedit()->Save();
  // Opening a new file must not create it either: the path is still absent after both calls.
  EXPECT_FALSE(fs::exists(Path("new.quo")));
}

TEST_F(DeditTest, DeletedAndAddedAgainUnderOneName) {
  ASSERT_TRUE(OpenDeditFile(Path("d.quo").c_str(), true, false));
  Put(*CurrentDedit(), "A", {1});
  Put(*CurrentDedit(), "B", {2});
  CurrentDedit()->Save();
  // Opened again so that A and B are entries that exist in the file; deleting such an entry
  // differs from deleting one that was only put in memory.
  ASSERT_TRUE(OpenDeditFile(Path("d.quo").c_str(), false, false));
  Dedit& d = *CurrentDedit();
  DeditSeries* old_a = d.FindSeries("A");
  d.DeleteEntry(old_a);
  EXPECT_EQ(d.FindSeries("A"), nullptr);  // the deleted entry is passed over
  DeditSeries* new_a = Put(d, "A", {5, 6});
  EXPECT_NE(new_a, old_a);
  DeditSeries* only_here = Put(d, "C", {3});
  d.DeleteEntry(only_here);  // never in the file: gone at once
  // The deleted A is still held until the save: old A, B and new A make three, while C has left
  // the list.
  EXPECT_EQ(d.Entries().size(), 3u);
  d.Save();
  const auto file = ReadFile(Path("d.quo"));
  ASSERT_EQ(file.size(), 2u);
  // The new A does not take the old one's place: it was added after B and is written after it.
  EXPECT_EQ(file[0].first, "B");
  EXPECT_EQ(file[1].first, "A");
  EXPECT_EQ(file[1].second, (std::vector<double>{5, 6}));
}

TEST_F(DeditTest, TheCopySourceHandsOutValuesFromMemoryAndFromTheFile) {
  ASSERT_TRUE(OpenDeditFile(Path("d.quo").c_str(), true, false));
  Put(*CurrentDedit(), "F", {1, 2, 3});
  CurrentDedit()->Save();
  Dedit& d = *CurrentDedit();
  Put(d, "M", {9, 8});
  // A null pattern marks every series, here F, whose values were saved, and M, which exists only
  // in memory.
  d.MarkSeries(nullptr);
  ASSERT_EQ(d.SeriesCount(), 2);
  CopyInfo f, m;
  SeriesInfo comments;
  d.NextSeries(f, &comments);
  // Both descriptions are kept, so values can be asked of either series after the walk has moved
  // on.
  d.NextSeries(m, &comments);
  EXPECT_STREQ(f.name, "F");
  EXPECT_EQ(f.last, 3);
  std::vector<double> got;
  for (std::int64_t n = 1; n <= 3; ++n) {
    d.ValueAt(n, f);
    got.push_back(f.value);
  }
  // Observations count from 1, so number 2 of M is 8; number 3 lies past its two values and gives
  // a missing value, not an error.
  d.ValueAt(2, m);
  got.push_back(m.value);
  d.ValueAt(3, m);
  EXPECT_FALSE(runtime::IsValidValue(m.value));
  EXPECT_EQ(got, (std::vector<double>{1, 2, 3, 8}));
  d.EndCopy();
}

TEST_F(DeditTest, QuitDropsTheFileAndItsChanges) {
  ASSERT_TRUE(OpenDeditFile(Path("d.quo").c_str(), true, false));
  Dedit& d = *CurrentDedit();
  Put(d, "X", {1});
  d.Quit();
  // The object outlives Quit but holds no entries and no file, which is why the calls below report
  // kErrorNoDeditFile.
  EXPECT_TRUE(d.Entries().empty());
  EXPECT_EQ(ErrorOf([&] { d.Save(); }), kErrorNoDeditFile);
  EXPECT_EQ(ErrorOf([&] { d.Quit(); }), kErrorNoDeditFile);
  EXPECT_FALSE(fs::exists(Path("d.quo")));
}

// ---- The series-editing document ---------------------------------------------------------

int AnswerYes(const char*, bool) { return 1; }
// The calendar callback OpenSeries is given for a series that does not exist yet: 12 periods a
// year from period 1 of 2010.
bool Monthly(runtime::ECalendar& c) {
  c.calendar_class = runtime::kPerYear;
  c.frequency = 12;
  c.start_number = 0;
  c.start_year = 2010;
  c.start_period = 1;
  return true;
}

TEST_F(DeditTest, TheDocumentLoadsAnEntryAndSavesItsEditedRange) {
  ASSERT_TRUE(OpenDeditFile(Path("d.quo").c_str(), true, false));
  Put(*CurrentDedit(), "X", {1, 2, 3, 4});
  CurrentDedit()->Save();  // the values are now only in the file
  Dedit& d = *CurrentDedit();
  DeditEditDocument doc(d, false);
  // No calendar callback is needed, since X exists already.
  ASSERT_TRUE(doc.OpenSeries("X", nullptr));
  EXPECT_EQ(doc.values, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(doc.Title(), "X from " + Path("d.quo"));
  doc.values[2] = 30;
  doc.first = 2;  // the edited entries run from 2 to 3
  doc.last = 3;
  EXPECT_TRUE(doc.Save());
  const DeditSeries* e = d.FindSeries("X");
  // The range counts from 1 and includes both ends: of 1, 2, 30, 4 the entries 2 to 3 are 2 and
  // 30. The document's Save changes only the entry in memory; the file follows at d.Save below.
  EXPECT_EQ(e->values, (std::vector<double>{2, 30}));
  EXPECT_TRUE(e->changed && d.Changed());
  EXPECT_TRUE(doc.Notify(kNotifyDeditClosed, &d));
  // The notice concerns the document only when it names the Dedit it was opened on.
  EXPECT_FALSE(doc.Notify(kNotifyDeditClosed, nullptr));
  d.Save();
  EXPECT_EQ(ReadFile(Path("d.quo"))[0].second, (std::vector<double>{2, 30}));
}

TEST_F(DeditTest, ANewSeriesClosedWithoutSaveLeavesNoEntryAndModalPausesBalance) {
  ASSERT_TRUE(OpenDeditFile(Path("d.quo").c_str(), true, false));
  Dedit& d = *CurrentDedit();
  DeditQuestionHook() = &AnswerYes;
  // The count is shared by the whole program, so it is set to zero for the exact values expected
  // below.
  EditPauseCount() = 0;
  {
    DeditEditDocument doc(d, true);
    ASSERT_TRUE(doc.OpenSeries("NEWONE", &Monthly));
    // An open modal document holds two pauses: CloseHook gives back one, and the other is gone
    // once the document is destroyed.
    EXPECT_EQ(EditPauseCount(), 2);
    // The entry is there as soon as the document opens, but stays only if the document is saved:
    // NEWONE vanishes with its document, KEPT remains.
    EXPECT_NE(d.FindSeries("NEWONE"), nullptr);
    doc.CloseHook();
    EXPECT_EQ(EditPauseCount(), 1);
  }
  EXPECT_EQ(EditPauseCount(), 0);
  EXPECT_EQ(d.FindSeries("NEWONE"), nullptr);
  {
    DeditEditDocument doc(d, false);
    ASSERT_TRUE(doc.OpenSeries("KEPT", &Monthly));
    doc.values = {5, 6};
    doc.last = 2;
    doc.Save();
  }
  // The hook is shared too: cleared, it leaves the last case without an answer and does not reach
  // later tests.
  DeditQuestionHook() = nullptr;
  ASSERT_NE(d.FindSeries("KEPT"), nullptr);
  EXPECT_EQ(d.FindSeries("KEPT")->calendar.frequency, 12);
  DeditEditDocument headless(d, false);
  EXPECT_FALSE(headless.OpenSeries("ABSENT", &Monthly));  // nobody answers the question
}

TEST(DialogOperations, DeleteDialogFreesOnceAndDropsAModelessDialog) {
  // Compared with whatever was current before, so the test does not depend on there being no
  // dialog.
  EDialog* before = CurrentDialog();
  {
    EDialog never_shown;
    never_shown.extra = std::make_unique<unsigned char[]>(8);
    DeleteDialog(never_shown);
    DeleteDialog(never_shown);  // nothing is freed twice
    EXPECT_TRUE(never_shown.Released());
    EXPECT_EQ(CurrentDialog(), before);
  }
  // Its destructor calls Release once more at the end of the test, which returns at once because
  // DeleteDialog has already done the work.
  EDialog modeless;
  modeless.ShowModeless();
  ASSERT_EQ(OpenModelessDialogs().size(), 1u);
  DeleteDialog(modeless);
  EXPECT_TRUE(OpenModelessDialogs().empty());
  HViewScroll view;
  EXPECT_EQ(view.line_size, 1);
  EXPECT_EQ(view.position, 0);
  EList empty(18, 100);
  EXPECT_FALSE(empty.HasBlock());  // released without ever holding items
}

}  // namespace
}  // namespace quob::datafiles
