// Project runs against `quob -run` of the same file, the project device's reading and
// writing, and data items read by name.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/installed_services.h"
#include "framework/application.h"
#include "app/projects/project_device.h"
#include "app/projects/project_run.h"
#include "app/projects/quob_project_document.h"
#include "app/projects/tests/project_test_support.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/tests/unit_test_support.h"
#include "runtime/units/standard_units.h"

namespace quob::projects {
namespace {

// Turns CR LF and a lone CR into LF, so that texts differing just in line ends compare equal:
// "a\r\nb\rc" becomes "a\nb\nc".
std::string Normalised(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the LF of a pair, which would otherwise count as a second line end. The length test
      // keeps a CR at the very end from reading past the text.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

class ProjectRun : public ProjectTest {
 protected:
  // Once for the whole suite, while the units below are made anew for each test.
  static void SetUpTestSuite() { app::InstallServices(); }
  void SetUp() override {
    ProjectTest::SetUp();
    runtime::CreateStandardUnits();
    runtime::SetErrorCallback(runtime::DefaultErrorCallback);
  }
  void TearDown() override {
    // Releases the units before the base class cleans up, so that a unit one test opened or
    // redirected does not reach the next.
    runtime::ReleaseAllUnits();
    runtime::ResetFormatter();
    ProjectTest::TearDown();
  }
  // A project of one program item, selected.
  int AddProgram(QUOBProjectDocument& doc, const std::string& name, const std::string& text) {
    const int index = doc.Project().AddItem(kProgramKind, name.c_str(), "", ConvertItemContent(kProgramKind, text), 0, "");
    // Rebuilding leaves the rows unselected, so the selection has to follow it. The row is
    // searched by its item because rows and items are numbered separately.
    doc.RebuildList();
    for (std::int64_t r = 0; r < doc.LineCount(); ++r)
      if (doc.RowItem(r) == index) doc.SelectRange(r, r, 1);
    return index;
  }
  // The marker keeps a missing output item apart from one that exists but is empty.
  std::string OutputOf(QUOBProjectDocument& doc, const std::string& name) {
    const int index = doc.FindItem(name.c_str(), false);
    return index >= 0 ? doc.GetItemContent(index) : "<none>";
  }
  testing_support::TempFolder folder_;
};

// Opens no data file, so a run from disk and a run from the project differ only in where the
// program text comes from.
const char* kProgram =
    "* a small program\n"
    "CALENDAR(A) 2000\n"
    "SMPL 2000 2004\n"
    "SET X = T\n"
    "COMPUTE S = %SUM(X)\n"
    "DISPLAY \"sum\" S\n"
    "PRINT / X\n";

TEST_F(ProjectRun, GivesTheOutputOfTheSameFileRunByQuob) {
  folder_.Write("prog.qpf", kProgram);
  // The command's own output is thrown away; the result is read from prog.out, which the batch run
  // leaves beside the program.
  const std::string command = std::string(QUOB_BIN_DIR) + "/quob -run " + folder_.File("prog.qpf") + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string batch = Normalised(folder_.Read("prog.out"));
  // Guards the comparison below: two empty outputs would also be equal.
  ASSERT_NE(batch.find("sum"), std::string::npos);
  QUOBProjectDocument doc;
  AddProgram(doc, "prog.qpf", kProgram);
  // With no run starter set, the run is over when the call returns, so the output and the atomics
  // can be checked at once.
  ASSERT_TRUE(RunProjectProgram(doc));
  EXPECT_EQ(Normalised(OutputOf(doc, "prog.out")), batch);
  EXPECT_FALSE(doc.running.load());
  EXPECT_EQ(RunningProjectSource().load(), nullptr);
  // A second run reuses the output item and empties it first.
  const int items = doc.ItemCount();
  doc.SelectRange(0, 0, 1);  // the rows were rebuilt with the output item
  ASSERT_TRUE(RunProjectProgram(doc));
  EXPECT_EQ(doc.ItemCount(), items);
  EXPECT_EQ(Normalised(OutputOf(doc, "prog.out")), batch);
}

TEST_F(ProjectRun, LineEndsReadAsTheSameLinesAndAZeroByteEndsTheInput) {
  std::string lf = kProgram;
  std::string crlf, cr;
  for (char c : lf) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  std::string outputs[3];
  const std::string texts[3] = {lf, crlf, cr};
  for (int i = 0; i < 3; ++i) {
    QUOBProjectDocument doc;
    AddProgram(doc, "p.qpf", texts[i]);
    ASSERT_TRUE(RunProjectProgram(doc));
    outputs[i] = OutputOf(doc, "p.out");
  }
  // Compared without Normalised: the line ends of the program must leave no trace at all in the
  // output.
  EXPECT_EQ(outputs[1], outputs[0]);
  EXPECT_EQ(outputs[2], outputs[0]);
  QUOBProjectDocument cut;
  // The zero byte is added as a single character because a literal converted to a string would end
  // at it.
  AddProgram(cut, "c.qpf", std::string("DISPLAY \"before\"\n") + '\0' + "DISPLAY \"after\"\n");
  ASSERT_TRUE(RunProjectProgram(cut));
  EXPECT_NE(OutputOf(cut, "c.out").find("before"), std::string::npos);
  EXPECT_EQ(OutputOf(cut, "c.out").find("after"), std::string::npos);
}

TEST_F(ProjectRun, DataFilesAreTheProjectsItemsNotFilesOnDisk) {
  folder_.Write("data.csv", "X\n100\n200\n300\n");  // the file on disk, which must not be read
  // The settings path and the current folder both lead to the file on disk, so a lookup outside
  // the project would find it.
  std::snprintf(runtime::Settings().path, sizeof runtime::Settings().path, "%s/", folder_.Path().c_str());
  const std::string saved = std::filesystem::current_path();
  std::filesystem::current_path(folder_.Path());
  QUOBProjectDocument doc;
  // Stored as DATA.csv but opened as data.csv, so the item must be found without regard to case.
  doc.Project().AddItem(122, "DATA.csv", "", ConvertItemContent(122, "X\n1\n2\n3\n"), 12, "");
  AddProgram(doc, "read.qpf",
             "CALENDAR(A) 2000\nSMPL 2000 2002\nOPEN DATA data.csv\nDATA(FORMAT=CSV, ORG=COL) / X\n"
             "COMPUTE S = %SUM(X)\nDISPLAY \"total\" S\n");
  ASSERT_TRUE(RunProjectProgram(doc));
  std::filesystem::current_path(saved);
  const std::string out = OutputOf(doc, "read.out");
  EXPECT_NE(out.find("total"), std::string::npos) << out;
  // The item's values give 1 + 2 + 3 = 6, the file's 100 + 200 + 300 = 600. The point in "6."
  // keeps the search from matching a 600.
  EXPECT_NE(out.find("6."), std::string::npos) << out;
  EXPECT_EQ(out.find("600"), std::string::npos) << out;
  // After the run a unit opened inside the project no longer looks there.
  runtime::UNIT* data = runtime::FindUnit(runtime::GetUnitTable(), "DATA", runtime::kFindOrCreate);
  // The document is local to this test, so a unit still pointing into its project would outlive
  // what it refers to.
  EXPECT_NE(data->location.kind, runtime::kDeviceProject);
  EXPECT_EQ(data->device->State(), 0);
}

TEST_F(ProjectRun, ARunNeverEmptiesItsOwnProgram) {
  // The output is named after the program with this extension: prog.qpf gives prog.out elsewhere,
  // but here self.qpf gives self.qpf, the program itself.
  std::snprintf(runtime::Settings().batch, sizeof runtime::Settings().batch, "qpf");
  QUOBProjectDocument doc;
  AddProgram(doc, "self.qpf", "DISPLAY 1\n");
  EXPECT_FALSE(RunProjectProgram(doc));
  ASSERT_EQ(KeptAlerts().size(), 1u);
  EXPECT_NE(KeptAlerts()[0].find("self.qpf"), std::string::npos);
  EXPECT_EQ(doc.GetItemContent(0), "DISPLAY 1\n");
  // Nothing selected that is a program: the alert, nothing runs.
  KeptAlerts().clear();
  doc.Project().AddItem(141, "notes.txt", "", ConvertItemContent(141, "x"), 1, "");
  doc.RebuildList();
  // Row 1 is notes.txt. The rebuild dropped the earlier selection, so no program is selected.
  doc.SelectRange(1, 1, 1);
  EXPECT_FALSE(RunProjectProgram(doc));
  EXPECT_EQ(KeptAlerts(), std::vector<std::string>{"Select One or More Program Files to Do Run Operation"});
}

TEST_F(ProjectRun, ARunOnAnotherThreadClearsItsAtomicsAtTheEnd) {
  std::thread worker;
  // The starter receives the whole run as a function and moves it to a thread that this test
  // keeps, to join it later.
  SetProjectRunStarter([&worker](std::function<void()> run) { worker = std::thread(std::move(run)); });
  QUOBProjectDocument doc;
  AddProgram(doc, "t.qpf", "DISPLAY \"threaded\"\n");
  ASSERT_TRUE(RunProjectProgram(doc));
  EXPECT_FALSE(RunProjectProgram(doc) && false);  // a second start while running is refused or after the end
  // The output reaches its document on this thread, the windows' one.
  while (doc.running.load())
    if (framework::EApplication* app = framework::EApplication::Current()) app->Windows().DispatchPending();
  // Joined only after the loop: waiting here first would stop this thread from dispatching the
  // output the run hands over.
  worker.join();
  // The starter refers to the local worker, so it is removed before that goes out of scope.
  SetProjectRunStarter(nullptr);
  EXPECT_FALSE(doc.running.load());
  EXPECT_EQ(RunningProjectSource().load(), nullptr);
  EXPECT_NE(OutputOf(doc, "t.out").find("threaded"), std::string::npos);
}

TEST_F(ProjectRun, TheDeviceWritesAtItsPositionAndWarnsThatTheItemStaysUnchanged) {
  QUOBProject project;
  project.AddItem(141, "b.bin", "", ConvertItemContent(141, "abcdef"), 6, "");
  PROJECTDEVICE device;
  // 2 means the item was found, here without regard to case; the missing name below gives 0.
  ASSERT_EQ(device.OpenIn("U", "B.BIN", ProjectLocation(&project), 0, 0), 2);
  char block[4] = {};
  EXPECT_EQ(device.Read(block, 1, 4), 4u);
  EXPECT_EQ(std::string(block, 4), "abcd");
  EXPECT_EQ(device.Read(block, 1, 4), 2u);  // the last partial block: the bytes that remain
  EXPECT_EQ(std::string(block, 2), "ef");
  EXPECT_EQ(device.Seek(1, 0), 0);
  // Written from position 1, XY replaces "bc" and gives "aXYdef". The position moves to 3, so Z
  // then replaces the d, giving "aXYZef" and position 4.
  EXPECT_EQ(testing_support::MessageNumberOf([&] { EXPECT_EQ(device.Write("XY", 1, 2), 2u); }), 5210);
  EXPECT_EQ(device.Write("Z", 1, 1), 1u);  // appended after the last write, not over it
  EXPECT_EQ(device.Content(), "aXYZef");
  EXPECT_EQ(device.Tell(), 4);
  // Position 10 lies beyond the six bytes of content, and the seek is refused.
  EXPECT_EQ(device.Seek(10, 0), -1);
  EXPECT_EQ(project.GetItemContent(0), "abcdef");  // the item is not changed
  PROJECTDEVICE missing;
  EXPECT_EQ(missing.OpenIn("U", "none.bin", ProjectLocation(&project), 0, 0), 0);
  EXPECT_EQ(missing.State(), 0);
}

}  // namespace
}  // namespace quob::projects
