// Series editors on the desktop offscreen, with the real interpreter thread: EDIT on a
// DEDIT file's series opens the editor in the MDI area over the entry, and its Save writes
// the entry; EDIT(MOD) and a modal editor hold the program until they go; EDIT without
// names asks with "Edit Series"; the workspace series editor saves what its grid shows; the series lists'
// opener reaches the editors.
#include "app/qt/desktop_series_editors.h"

#include <QLabel>
#include <chrono>
#include <memory>

#include "app/qt/tests/desktop_run_fixture.h"
#include "datawindows/editors/dedit_series_editor.h"
#include "datawindows/editors/workspace_series_editor.h"
#include "framework/dialogs/scripted_dialog_runner.h"
#include "language/series.h"
#include "language/series_tables.h"

namespace quob::app::qt {
namespace {

using DesktopSeriesEditorsTest = testing::DesktopRunTest;

TEST_F(DesktopSeriesEditorsTest, EditOpensTheSeriesEditorOverTheDeditEntryAndSavesIntoIt) {
  runs::qt::QtProgramWindow* program = Start("calendar(q) 2000:1\n"
                                              "allocate 2000:4\n"
                                              "set gdp = 100 + t\n"
                                              "dedit(new) ed.quo\n"
                                              "include gdp\n"
                                              "edit gdp\n");
  ASSERT_NE(program, nullptr);
  ASSERT_TRUE(Pump([this] { return editors->Editors().size() == 1 && !runs::RunPending(); })) << program->Editor().GetText();
  auto* editor = dynamic_cast<datawindows::DeditSeriesEditor*>(editors->Editors()[0]);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(SubWindowOf(editor)->windowTitle().toStdString(), editor->Title());
  EXPECT_EQ(editor->Title().substr(0, 16), "Series Edit: GDP");
  EXPECT_EQ(editor->Count(), 4);
  EXPECT_DOUBLE_EQ(editor->Value(1), 102.0);
  datawindows::qt::SeriesEditorView* view = editors->ViewOf(editor);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Header()->text().toStdString(), editor->HeaderLine());
  EXPECT_EQ(view->Grid().RowCount(), 1);
  EXPECT_EQ(Pauses(), 0);  // without MOD the program went on

  editor->MoveToEntry(1, false);
  editor->StoreCellText("55.5");
  ASSERT_TRUE(editor->Save());
  EXPECT_FALSE(editor->IsModified());
  EXPECT_DOUBLE_EQ(editor->Model().values[1], 55.5);
  SubWindowOf(editor)->close();
  ASSERT_TRUE(Pump([this] { return editors->Editors().empty(); }));
  EXPECT_TRUE(alerts.empty()) << alerts.front();
}

// QUIT, or a new DEDIT file, while an editor shows a series of the file: the editor closes
// first, so no window is left over a series or a file that went.
TEST_F(DesktopSeriesEditorsTest, QuitAndANewDeditFileCloseTheEditorsOfTheOldFile) {
  const char* cases[] = {"quit\n", "dedit(new) other.quo\n"};
  for (const char* ending : cases) {
    runs::qt::QtProgramWindow* program = Start(std::string("calendar(q) 2000:1\n"
                                                           "allocate 2000:4\n"
                                                           "set gdp = 100 + t\n"
                                                           "dedit(new) ed.quo\n"
                                                           "include gdp\n"
                                                           "edit gdp\n") +
                                               ending + "compute done = 1\n");
    ASSERT_NE(program, nullptr) << ending;
    ASSERT_TRUE(Pump([] { return !runs::RunPending(); })) << ending;
    EXPECT_TRUE(Exists("DONE")) << ending << program->Editor().GetText();
    EXPECT_TRUE(editors->Editors().empty()) << ending;
    EXPECT_TRUE(Pump([this] {
      for (QMdiSubWindow* sub : frame->Mdi()->subWindowList())
        if (sub->windowTitle().startsWith("Series Edit")) return false;
      return true;
    })) << ending;
  }
}

TEST_F(DesktopSeriesEditorsTest, AModalEditorHoldsTheProgramUntilItGoesAndGivesThePauseBackOnce) {
  ASSERT_NE(Start("calendar(q) 2000:1\nallocate 2000:4\nset x = t\n"), nullptr);
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  language::SymbolEntry entry;
  ASSERT_NE(language::GlobalSymbols().Find("X", &entry), nullptr);
  auto editor = std::make_unique<datawindows::QUOBTSEditDocument>();
  ASSERT_TRUE(editor->LoadSeries(static_cast<language::SERIES*>(entry.value.object)->Number()));
  editor->InitValues();
  datawindows::TSEditDocument* shown = editor.get();
  ASSERT_TRUE(editors->Show(std::move(editor), true));
  EXPECT_EQ(Pauses(), 1);
  SubWindowOf(shown)->close();
  ASSERT_TRUE(Pump([this] { return editors->Editors().empty() && Pauses() == 0; }));
  // A second close path (the window's own Save and close) never lowers it again.
  EXPECT_EQ(Pauses(), 0);
}

// EDIT(MOD) as a program writes it: the program waits at the instruction while the window
// is open and goes on once it closes.
TEST_F(DesktopSeriesEditorsTest, EditModHoldsTheProgramUntilTheWindowCloses) {
  ASSERT_NE(Start("calendar(q) 2000:1\nallocate 2000:4\nset gdp = 100 + t\ndedit(new) ed.quo\ninclude gdp\n"
                  "edit(mod) gdp\ncompute done = 1\n"),
            nullptr);
  ASSERT_TRUE(Pump([this] { return editors->Editors().size() == 1 && Pauses() > 0; }));
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  ASSERT_TRUE(Pump([&] { return std::chrono::steady_clock::now() > until || !runs::RunPending(); }));
  EXPECT_TRUE(runs::RunPending());  // held at EDIT
  EXPECT_FALSE(Exists("DONE"));
  SubWindowOf(editors->Editors()[0])->close();
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  EXPECT_TRUE(Exists("DONE"));
  EXPECT_EQ(Pauses(), 0);
  EXPECT_TRUE(alerts.empty()) << alerts.front();
}

// EDIT without names asks with "Edit Series": the name picked opens its editor; Cancel
// opens nothing and the program goes on.
TEST_F(DesktopSeriesEditorsTest, EditWithoutNamesAsksForTheSeries) {
  framework::dialogs::ScriptedDialogRunner runner;
  framework::dialogs::SetDialogRunner(&runner);
  const std::unique_ptr<void, void (*)(void*)> restore(&runner, [](void*) { framework::dialogs::SetDialogRunner(nullptr); });
  runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::TypeAndAccept({{4, "gdp"}}));
  runner.scripts.push_back(framework::dialogs::ScriptedDialogRunner::Press(2));
  ASSERT_NE(Start("calendar(q) 2000:1\nallocate 2000:4\nset gdp = 100 + t\ndedit(new) ed.quo\ninclude gdp\n"
                  "edit\nedit\ncompute done = 1\n"),
            nullptr);
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  EXPECT_TRUE(Exists("DONE"));
  EXPECT_EQ(runner.titles, (std::vector<std::string>{"Edit Series", "Edit Series"}));
  ASSERT_EQ(editors->Editors().size(), 1u);
  EXPECT_EQ(editors->Editors()[0]->Title().substr(0, 16), "Series Edit: GDP");
  SubWindowOf(editors->Editors()[0])->close();
  ASSERT_TRUE(Pump([this] { return editors->Editors().empty(); }));
}

TEST_F(DesktopSeriesEditorsTest, TheWorkspaceEditorSavesWhatItsGridShows) {
  ASSERT_NE(Start("calendar(q) 2000:1\nallocate 2001:4\nset x = t\n"), nullptr);
  ASSERT_TRUE(Pump([] { return !runs::RunPending(); }));
  language::SymbolEntry entry;
  ASSERT_NE(language::GlobalSymbols().Find("X", &entry), nullptr);
  const std::int64_t number = static_cast<language::SERIES*>(entry.value.object)->Number();
  ASSERT_TRUE(editors->OpenWorkspaceSeries(number));
  ASSERT_EQ(editors->Editors().size(), 1u);
  datawindows::TSEditDocument* editor = editors->Editors()[0];
  EXPECT_EQ(editor->Count(), 8);
  datawindows::qt::SeriesEditorView* view = editors->ViewOf(editor);
  EXPECT_EQ(view->Grid().RowCount(), 2);
  // The last two values removed: the saved series ends two quarters earlier.
  editor->HandleKey(datawindows::TSEditKey::kEnd);
  editor->RemoveValueCommand();
  editor->RemoveValueCommand();
  EXPECT_EQ(editor->Count(), 6);
  // The header shows the new range without being asked; after Undo (the frame's command) too.
  QApplication::processEvents();
  EXPECT_EQ(view->Header()->text().toStdString(), "Quarterly Data From 2000:01 To 2001:02");
  editor->Undo();
  QApplication::processEvents();
  EXPECT_EQ(view->Header()->text().toStdString(), "Quarterly Data From 2000:01 To 2001:03");
  editor->Redo();
  EXPECT_EQ(editor->Count(), 6);
  ASSERT_TRUE(editor->Save());
  auto* x = static_cast<language::SERIES*>(entry.value.object);
  std::int64_t first = 0, last = 0;
  x->DefinedRange(&first, &last);
  EXPECT_EQ(last - first + 1, 6);
  SubWindowOf(editor)->close();
  ASSERT_TRUE(Pump([this] { return editors->Editors().empty(); }));
}

}  // namespace
}  // namespace quob::app::qt
