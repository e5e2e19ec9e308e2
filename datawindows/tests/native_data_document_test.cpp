// The native data file window on a file of ten series: edits saved through a file renamed
// over the old one and checked by an independent reader of the format, a second Save that
// writes nothing, a failed Save that keeps everything, Save As of a selection and under a
// filter, and Copy and Paste through a private temporary file.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/native_file.h"
#include "datawindows/native_data_document.h"
#include "datawindows/series_drag_records.h"
#include "datawindows/series_list_commands.h"
#include "datawindows/series_list_menu.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "framework/question_box.h"
#include "datawindows/dialogs/rename_dialog.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "runtime/tests/temp_folder.h"

namespace quob::datawindows {
namespace {

namespace fs = std::filesystem;
using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;

// Ten quarterly series S0..S9 from 1990:1, series k holding k*100 + 1 .. k*100 + 8.
void WriteTenSeries(const std::string& path) {
  // The core is declared after the unit it writes to, so it is destroyed first.
  runtime::UNIT unit("");
  // A fatal check needs a function returning void, and a failure leaves only this function, not
  // the test that called it.
  ASSERT_TRUE(unit.OpenDevice(nullptr, path.c_str(), runtime::kModeWrite | runtime::kModeCreate | runtime::kModeBinary, 101));
  datafiles::QUOBCore core;
  core.InitHeader(datafiles::kNativeVersion);
  core.AttachUnit(&unit, false);
  // Each series is completed before the next one starts: name, calendar and comments are set, the
  // values are flushed, and then its directory record is written.
  for (int k = 0; k < 10; ++k) {
    core.AddSeries(0);
    char name[8];
    std::snprintf(name, sizeof name, "S%d", k);
    core.SetSeriesName(name);
    runtime::ECalendar c;
    c.calendar_class = runtime::kPerYear;
    c.frequency = 4;
    c.start_year = 1990;
    c.start_period = 1;
    c.start_number = 0;
    core.SetCalendar(c);
    // Makes room for one comment line, which the next call fills at index 0.
    core.SetComments(1, nullptr);
    core.SetComment(0, k % 2 == 0 ? "even series" : "odd series");
    // S7 holds 701 to 708, so a value read back later tells which series and which position it
    // came from.
    for (int i = 1; i <= 8; ++i) core.AppendValue(k * 100 + i);
    core.FlushData();
    core.WriteDirectoryRecord();
  }
  // The order matters: what is pending is written while the unit is still attached, and the core
  // lets go of the unit before it is closed.
  core.Flush();
  core.AttachUnit(nullptr, false);
  unit.Close();
}

// The independent reader's view: one line per series "name count year period comment v1 ... vn".
std::string ReadBack(const std::string& path) {
  // The first line printed is the number of series, then one line each, such as "S7 8 1990 1 odd
  // series 701 702 ...". A series with an empty comment shows two blanks in a row before its
  // values.
  const std::string script =
      "import sys; sys.path.insert(0, '" QUOB_SOURCE_DIR "/tests/programs/dedit'); import quob_file\n"
      "info = quob_file.read(sys.argv[1])\n"
      "print(info['count'])\n"
      "for s in info['series']:\n"
      "    c = s['calendar']\n"
      "    print(s['name'], len(s['values']), c[5], c[6], '|'.join(s['comments']), ' '.join('%g' % v for v in s['values']))\n";
  // The script and its output are put next to the data file, as ten.quo.py and ten.quo.txt. The
  // data file itself is only read, so its size and time stay comparable.
  const std::string py = path + ".py";
  std::ofstream(py) << script;
  const std::string out_path = path + ".txt";
  const std::string command = "/usr/bin/python3 " + py + " " + path + " > " + out_path;
  // A reader that exits with an error gives this fixed text, which holds no series line and no
  // count.
  if (std::system(command.c_str()) != 0) return "reader failed";
  std::ifstream in(out_path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The blank after the name keeps "S1" from matching a longer name such as "S10". An empty result
// means that the series is not in the file.
std::string LineOf(const std::string& all, const std::string& name) {
  std::istringstream in(all);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name + " ", 0) == 0) return line;
  return "";
}

class NativeWindowTest : public ::testing::Test {
 protected:
  // The folder and the path are declared below but already constructed when this body runs, so
  // every test starts with a fresh file of ten series.
  NativeWindowTest() {
    RegisterRenameDescription();
    RegisterStartDateDescription();
    path = folder.File("ten.quo");
    WriteTenSeries(path);
  }
  framework::dialogs::testing::DialogFixture dialogs;
  test_files::TempFolder folder{"native_window_"};
  std::string path;
};

// Looks a line up by name, -1 if it is not shown. Under sorting by name a line number holds only
// until the next change: after S5 becomes R5, that series moves ahead of S0.
std::int64_t LineOfName(const EDataDocument& list, const char* name) {
  for (std::int64_t i = 0; i < list.ShownCount(); ++i)
    if (std::string(list.Item(list.KeyAt(i)).name) == name) return i;
  return -1;
}

TEST_F(NativeWindowTest, EditsSaveOnceAndTheFileShowsExactlyThem) {
  QUOBDataDocument window;
  ASSERT_TRUE(window.LoadFile(path.c_str()));
  EXPECT_EQ(window.ShownCount(), 10);
  EXPECT_EQ(window.Access(), kAccessUpdate);
  window.Contents().sort_key = kSortName;
  // The new sort key is followed by a reload, so the lines looked up afterwards are in name order.
  window.ReloadList(false);
  // Delete S3.
  window.Select(LineOfName(window, "S3"), true);
  DeleteSelected(window);
  // Lines are counted after a refresh, which is when the list shows the deletion.
  window.StateRefresh();
  EXPECT_EQ(window.ShownCount(), 9);
  // Rename S5 to R5 with a new comment.
  window.SelectOnly(LineOfName(window, "S5"));
  // The dialog is scripted before the command that opens it. The name is typed as r5, and the file
  // must later show it in capitals.
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(4, "r5");
    host.SetItemText(6, "renamed");
    PressItem(dialog, 1);
  });
  RenameSelected(window);
  window.StateRefresh();
  // Redate S7 and S8 to 2001:3 quarterly.
  window.ClearSelection();
  window.Select(LineOfName(window, "S7"), true);
  window.Select(LineOfName(window, "S8"), true);
  dialogs.runner.scripts.push_back([](EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(13, "2001");
    host.SetItemText(16, "3");
    PressItem(dialog, 1);
  });
  // One dialog answer redates both selected series.
  RedateSeries(window);
  // Keeps the key and not the line, since the same item is looked at again after undo and redo. A
  // new start date marks the header as changed; the values are untouched.
  const std::int64_t s7 = window.KeyAt(LineOfName(window, "S7"));
  EXPECT_EQ(window.Item(s7).flags, kHeaderChanged);
  // Undo of the redate gives back flags 0; redo again.
  window.UndoCommand();
  EXPECT_EQ(window.Item(s7).flags, 0);
  EXPECT_EQ(window.Item(s7).calendar.start_year, 1990);
  window.RedoCommand();
  window.StateRefresh();

  ASSERT_TRUE(window.Save());
  // A successful save also ends the undo history: nothing is left to save or to take back.
  EXPECT_FALSE(window.IsModified());
  EXPECT_FALSE(window.CanUndo());
  const std::string after = ReadBack(path);
  // Ten series less the deleted S3.
  EXPECT_EQ(after.substr(0, 2), "9\n");
  EXPECT_EQ(LineOf(after, "S3"), "");
  EXPECT_EQ(LineOf(after, "R5"), "R5 8 1990 1 renamed 501 502 503 504 505 506 507 508");
  EXPECT_EQ(LineOf(after, "S7"), "S7 8 2001 3 odd series 701 702 703 704 705 706 707 708");
  EXPECT_EQ(LineOf(after, "S8"), "S8 8 2001 3 even series 801 802 803 804 805 806 807 808");
  EXPECT_EQ(LineOf(after, "S0"), "S0 8 1990 1 even series 1 2 3 4 5 6 7 8");

  // A second Save writes nothing new.
  const auto size = fs::file_size(path);
  const auto time = fs::last_write_time(path);
  ASSERT_TRUE(window.Save());
  EXPECT_EQ(fs::file_size(path), size);
  EXPECT_EQ(fs::last_write_time(path), time);
  EXPECT_EQ(ReadBack(path), after);
}

// A window whose values cannot be fetched once told so: the save fails half-way, after the
// deletions went into the new file.
class FailingWindow : public QUOBDataDocument {
 public:
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override {
    // An int is thrown so that the test can catch exactly this failure and nothing else.
    if (fail) throw 0;
    QUOBDataDocument::FetchValues(key, n, out);
  }
  bool fail = false;
};

TEST_F(NativeWindowTest, AFailedSaveKeepsTheFileTheChangesAndTheFlags) {
  FailingWindow window;
  ASSERT_TRUE(window.LoadFile(path.c_str()));
  const std::string before = ReadBack(path);
  window.SelectOnly(0);
  DeleteSelected(window);
  // The added item points to this array and does not own it, so the array lives to the end of the
  // test, past both saves.
  const double values[2] = {1, 2};
  SeriesListItem added;
  added.SetName("ADDED");
  added.count = 2;
  added.loaded_values = values;
  // The addition forms an undo step of its own, after the step of the deletion.
  window.BeginStep("Additions");
  window.StoreSeries(added);
  window.EndStep();
  // Switched on only after the edits are made, so that the save is what runs into the failure.
  window.fail = true;
  bool thrown = false;
  try {
    window.Save();
  } catch (int) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(window.IsModified());
  // Keys show both kinds of change: 1 is S0, still held in the window but marked as deleted, and
  // 11 is the addition following the ten loaded series. Had the save cleared these flags before
  // failing, a retry would miss the changes.
  EXPECT_EQ(window.Item(1).flags, kDeletedItem);
  EXPECT_EQ(window.Item(11).flags, kNewItem);
  EXPECT_TRUE(window.CanUndo());
  EXPECT_EQ(ReadBack(path), before);
  // A half-written new file must not stay behind. Only data files and the independent reader's
  // script and output may be in the folder.
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
    EXPECT_EQ(entry.path().extension() == ".quo" || entry.path().extension() == ".py" ||
                  entry.path().extension() == ".txt",
              true)
        << entry.path();
  window.fail = false;
  // The same window saves once fetching works again, without repeating any edit: 10 - 1 + 1 gives
  // 10 series.
  ASSERT_TRUE(window.Save());
  const std::string after = ReadBack(path);
  EXPECT_EQ(after.substr(0, 3), "10\n");
  EXPECT_EQ(LineOf(after, "S0"), "");
  // The addition was given neither dates nor a comment, so it shows the default start 2000:1 and
  // two blanks where the comment would be.
  EXPECT_EQ(LineOf(after, "ADDED"), "ADDED 2 2000 1  1 2");
}

TEST_F(NativeWindowTest, SaveAsOfASelectionOrUnderAFilterKeepsTheWindowOnItsFile) {
  QUOBDataDocument window;
  ASSERT_TRUE(window.LoadFile(path.c_str()));
  const std::string two = folder.File("two.quo");
  window.Select(2, true);
  window.Select(6, true);
  ASSERT_TRUE(window.SaveAs(two.c_str()));
  EXPECT_EQ(ReadBack(two).substr(0, 2), "2\n");
  EXPECT_NE(LineOf(ReadBack(two), "S6"), "");
  EXPECT_EQ(window.ShownCount(), 10);
  // The window's path is absolute and normalized, so the expected one is brought into the same
  // form before comparing.
  EXPECT_EQ(window.Path(), fs::absolute(path).lexically_normal().string());

  // Under a filter: the shown series are written, the window stays on its own file.
  window.Contents().name_filter = 1;
  std::snprintf(window.Contents().name_pattern, 17, "S[1]");
  std::snprintf(window.Contents().name_pattern, 17, "S1");
  window.SetFilterActive(true);
  // The filter takes effect with the reload; one series is left, since S1 is the only name that
  // fits.
  window.ReloadList(false);
  ASSERT_EQ(window.ShownCount(), 1);
  const std::string one = folder.File("one.quo");
  ASSERT_TRUE(window.SaveAs(one.c_str()));
  EXPECT_EQ(ReadBack(one).substr(0, 2), "1\n");
  EXPECT_EQ(window.Path(), fs::absolute(path).lexically_normal().string());

  // Everything shown, nothing selected: the window moves to the new file.
  window.SetFilterActive(false);
  window.ReloadList(false);
  const std::string all = folder.File("all.quo");
  ASSERT_TRUE(window.SaveAs(all.c_str()));
  EXPECT_EQ(window.Path(), fs::absolute(all).lexically_normal().string());
  EXPECT_EQ(window.ShownCount(), 10);
}

TEST_F(NativeWindowTest, CopyAndPasteGoThroughAPrivateTemporaryFile) {
  QUOBDataDocument source, target;
  ASSERT_TRUE(source.LoadFile(path.c_str()));
  target.NewUntitled();
  EXPECT_EQ(target.Title().substr(0, 6), "noname");
  source.Select(0, true);
  source.Select(1, true);
  ASSERT_TRUE(source.Copy());
  // The path belongs to the class and not to a window, which is how the target finds what the
  // source copied.
  const std::string first = QUOBDataDocument::CopyFilePath();
  // The permissions must be exactly read and write for the owner, with nothing for group or
  // others.
  EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(target.Paste());
  target.StateRefresh();
  EXPECT_EQ(target.ShownCount(), 2);
  EXPECT_EQ(target.Item(1).comment_count, 1);
  // The next Copy replaces the file; closing the last window removes it.
  source.SelectOnly(5);
  ASSERT_TRUE(source.Copy());
  // Each Copy uses a new file name, and the file before it is deleted at that point.
  EXPECT_NE(QUOBDataDocument::CopyFilePath(), first);
  EXPECT_FALSE(fs::exists(first));
  ASSERT_TRUE(target.Paste());
  target.StateRefresh();
  EXPECT_EQ(target.ShownCount(), 3);
  // Undo takes back the last Paste alone, so three series become two.
  target.UndoCommand();
  target.StateRefresh();
  EXPECT_EQ(target.ShownCount(), 2);
  const std::string untitled = folder.File("new.quo");
  // Given a path, an untitled window saves without asking for a file.
  ASSERT_TRUE(target.Save(untitled.c_str()));
  EXPECT_EQ(ReadBack(untitled).substr(0, 2), "2\n");
}

TEST_F(NativeWindowTest, TheCopyFileGoesWithTheLastWindow) {
  // Declared outside the block so that the path can still be checked after the window is
  // destroyed.
  std::string copy;
  {
    QUOBDataDocument window;
    ASSERT_TRUE(window.LoadFile(path.c_str()));
    window.SelectOnly(0);
    ASSERT_TRUE(window.Copy());
    copy = QUOBDataDocument::CopyFilePath();
    EXPECT_TRUE(fs::exists(copy));
  }
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(QUOBDataDocument::HasCopyFile());
}

TEST_F(NativeWindowTest, ADragCarriesTheSelectedSeriesAndADropCopiesThem) {
  QUOBDataDocument source, target;
  ASSERT_TRUE(source.LoadFile(path.c_str()));
  target.NewUntitled();
  source.Select(1, true);
  source.Select(8, true);
  const std::string bytes = EncodeSelectedSeries(source);
  std::vector<DraggedSeries> dragged;
  ASSERT_TRUE(DecodeSeries(bytes, dragged));
  ASSERT_EQ(dragged.size(), 2u);
  EXPECT_STREQ(dragged[1].item.name, "S8");
  // The last value of S8 is 8 * 100 + 8.
  EXPECT_EQ(dragged[1].values.back(), 808);
  // Records cut short by a single byte are refused as a whole. They are decoded again below, so
  // the drop does not depend on what a refused call left in the vector.
  EXPECT_FALSE(DecodeSeries(bytes.substr(0, bytes.size() - 1), dragged));
  // An empty drop is allowed and adds nothing.
  EXPECT_EQ(DropSeriesInto(target, {}), 0);
  ASSERT_TRUE(DecodeSeries(bytes, dragged));
  EXPECT_EQ(DropSeriesInto(target, dragged), 2);
  target.StateRefresh();
  ASSERT_EQ(target.ShownCount(), 2);
  EXPECT_EQ(target.Item(2).calendar.start_year, 1990);
  std::string step;
  ASSERT_TRUE(target.UndoText(step));
  // Both dropped series belong to one undo step.
  EXPECT_EQ(step, "Additions");
  EXPECT_EQ(source.ShownCount(), 10);  // a drop copies
}

TEST_F(NativeWindowTest, MenuStatesAndRequestCodesFollowSelectionChangesAndReadOnly) {
  QUOBDataDocument window;
  ASSERT_TRUE(window.LoadFile(path.c_str()));
  // The copy file is shared by all windows, so a leftover would enable Paste before this test has
  // copied anything.
  QUOBDataDocument::RemoveCopyFile();
  struct Case {
    const char* what;
    int id;
    bool enabled;
  };
  // The states are computed anew on each call, so every check sees the window as the commands
  // before it left it.
  auto check = [&](const std::vector<Case>& cases) {
    const auto states = SeriesListMenuState(window);
    for (const Case& k : cases) {
      const MenuCommandState* s = FindCommand(states, k.id);
      ASSERT_NE(s, nullptr) << k.what;
      EXPECT_EQ(s->enabled, k.enabled) << k.what;
    }
  };
  check({{"save without changes", 10006, false}, {"cut without selection", 10023, false},
         {"paste without copy file", 10026, false}, {"quick views", 10062, false}, {"save as", 10007, true}});
  EXPECT_EQ(FindCommand(SeriesListMenuState(window), 10009)->text, "Import...");
  EXPECT_EQ(FindCommand(SeriesListMenuState(window), 10025)->text, "Copy Names Only");
  window.SelectOnly(0);
  EXPECT_TRUE(SeriesListRequest(window, 3));  // Copy
  check({{"cut", 10023, true}, {"paste", 10026, true}, {"quick views", 10062, true}});
  DeleteSelected(window);
  check({{"save with changes", 10006, true}});
  // The copy file still exists here, so it is read-only mode alone that disables Paste.
  window.SetReadOnly(true);
  check({{"read-only cut", 10023, false}, {"read-only paste", 10026, false}});
  const std::string undo_before = [&] {
    std::string t;
    window.UndoText(t);
    return t;
  }();
  // The result tells that the request code was handled, not that something changed: a refused Undo
  // also returns true and keeps its step.
  EXPECT_TRUE(SeriesListRequest(window, 5));  // Undo refused while read-only
  EXPECT_TRUE(window.CanUndo());
  EXPECT_EQ(undo_before, "Deletion");
  window.SetReadOnly(false);
  EXPECT_TRUE(SeriesListRequest(window, 5));
  EXPECT_FALSE(window.CanUndo());
  EXPECT_FALSE(SeriesListRequest(window, 11));  // no quick views installed
  // An unknown code returns false, as does a known one whose feature is not installed.
  EXPECT_FALSE(SeriesListRequest(window, 99));
  EXPECT_TRUE(SeriesListRequest(window, 1));
  EXPECT_EQ(window.SelectedCountOfLines(), window.ShownCount());
}

// Answers each question with a preset reply, Cancel unless changed, and records the text so that a
// test can also prove that nothing was asked.
class Answers : public framework::QuestionBox {
 public:
  framework::Answer AskYesNoCancel(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  framework::Answer answer = framework::Answer::kCancel;
  std::vector<std::string> asked;
};

TEST_F(NativeWindowTest, ClosingAsksOnlyWithChangesAndYesSaves) {
  Answers box;
  // Registered globally by address, so it is removed again at the end, before the local object
  // goes away.
  framework::SetQuestionBox(&box);
  QUOBDataDocument window;
  ASSERT_TRUE(window.LoadFile(path.c_str()));
  // CloseRequest only tells whether the window may close; the object lives on and is used again
  // below.
  EXPECT_TRUE(window.CloseRequest());
  EXPECT_TRUE(box.asked.empty());
  window.SelectOnly(0);
  DeleteSelected(window);
  EXPECT_FALSE(window.CloseRequest());  // Cancel keeps the window
  ASSERT_EQ(box.asked.size(), 1u);
  EXPECT_EQ(box.asked[0], window.Title() + "\nSave Changes Before Close?");
  box.answer = framework::Answer::kYes;
  // Yes saves before closing is allowed, so the file already lacks the deleted series when the
  // call returns.
  EXPECT_TRUE(window.CloseRequest());
  EXPECT_EQ(ReadBack(path).substr(0, 2), "9\n");
  framework::SetQuestionBox(nullptr);
}

}  // namespace
}  // namespace quob::datawindows
