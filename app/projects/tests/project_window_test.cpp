// The project window's commands headless over the model: rows, undo, names in use, the
// wizard, help, opening and saving.
#include <cstdlib>
#include <map>
#include <filesystem>
#include <thread>

#include "app/projects/quob_project_document.h"
#include "framework/menus/menu_bar.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/page_model_printer.h"
#include "framework/printing/print_ui.h"
#include "app/projects/tests/project_test_support.h"
#include "platform/testing/local_http_server.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::projects {
namespace {

namespace fd = framework::dialogs;

// A row's text is name, type and comment parted by tabs, so an item without a comment ends in a
// tab, as in "a.csv\tCSV Data\t". Hidden items have no row and are absent here.
std::vector<std::string> Rows(const QUOBProjectDocument& doc) {
  std::vector<std::string> rows;
  for (std::int64_t r = 0; r < doc.LineCount(); ++r) rows.push_back(doc.RowText(r));
  return rows;
}

// Reads a saved project from disk into the given model. The result is 0 when the file can't be
// opened and otherwise the status of ReadFile, so the test asks for 1 exactly.
int ReadBack(const std::string& path, QUOBProject& project) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  const int status = f != nullptr ? project.ReadFile(f) : 0;
  if (f != nullptr) std::fclose(f);
  return status;
}

// Stands for another open window whose content can be added to a project. ProjectContent returns a
// copy and leaves content_ in place, so one stub can be offered twice.
class StubWindow : public ProjectWindow {
 public:
  StubWindow(std::string title, std::string path, int kind, ItemContent content)
      : title_(std::move(title)), path_(std::move(path)), kind_(kind), content_(std::move(content)) {}
  std::string Title() const override { return title_; }
  std::string FilePath() const override { return path_; }
  int DocumentKind() const override { return kind_; }
  ItemContent ProjectContent() override { return content_; }

 private:
  std::string title_, path_;
  int kind_;
  ItemContent content_;
};

class ProjectWindowTest : public ProjectTest {
 protected:
  void SetUp() override {
    // The base goes first: it resets the window's hooks, which would wipe out the file chooser set
    // below.
    ProjectTest::SetUp();
    folder_.Write("a.csv", "x\n1\n");
    folder_.Write("b.txt", "text");
    // Plays to_add_ as a queue: each call takes the front pair of file name and kind, and an empty
    // queue answers false like a cancelled dialog. Names are relative to the test's folder, so
    // "sub/A.CSV" reaches a subfolder.
    GetProjectWindowUi().choose_file_to_add = [this](std::string& path, int& kind) {
      if (to_add_.empty()) return false;
      path = folder_.File(to_add_.front().first);
      kind = to_add_.front().second;
      to_add_.erase(to_add_.begin());
      return true;
    };
  }
  testing_support::TempFolder folder_;
  std::vector<std::pair<std::string, int>> to_add_;
};

// Undo hides an added item and keeps it in memory, so three states have to agree: the rows shown,
// the file written between undo and redo, and the rows after redo.
TEST_F(ProjectWindowTest, UndoOfAddFileHidesTheRowRedoShowsItAndASaveBetweenOmitsIt) {
  QUOBProjectDocument doc;
  to_add_ = {{"a.csv", 122}, {"b.txt", 141}};
  ASSERT_TRUE(doc.AddFile());
  ASSERT_TRUE(doc.AddFile());
  EXPECT_EQ(Rows(doc), (std::vector<std::string>{"a.csv\tCSV Data\t", "b.txt\tFree Format\t"}));
  std::string text;
  ASSERT_TRUE(doc.UndoText(text));
  EXPECT_EQ(text, "Add File");
  doc.Undo();
  doc.Notify(1027, 0);  // the rows are rebuilt at the refresh
  EXPECT_EQ(Rows(doc), (std::vector<std::string>{"a.csv\tCSV Data\t"}));
  GetProjectWindowUi().choose_save_as = [this](const std::string&, std::string& path) {
    path = folder_.File("p.qprj");
    return true;
  };
  ASSERT_TRUE(doc.Save());
  QUOBProject saved;
  ASSERT_EQ(ReadBack(folder_.File("p.qprj"), saved), 1);
  EXPECT_EQ(saved.ItemCount(), 1);
  // The save must not have dropped the undone step or its item, or there would be nothing to redo.
  doc.Redo();
  doc.Notify(1027, 0);
  EXPECT_EQ(doc.LineCount(), 2);
  EXPECT_EQ(std::string(doc.ItemPath(0)), std::filesystem::path(folder_.File("a.csv")).parent_path().string() + "/");
}

TEST_F(ProjectWindowTest, NamesInUseAreRefusedWithoutRegardToCase) {
  QUOBProjectDocument doc;
  std::filesystem::create_directories(folder_.File("sub"));
  folder_.Write("sub/A.CSV", "other");
  // The second file is a different one in another folder, so only the last component, compared
  // without case, can cause the refusal.
  to_add_ = {{"a.csv", 122}, {"sub/A.CSV", 122}};
  ASSERT_TRUE(doc.AddFile());
  EXPECT_FALSE(doc.AddFile());
  EXPECT_EQ(KeptAlerts(), std::vector<std::string>{"Name already in use"});
  EXPECT_EQ(doc.LineCount(), 1);
  EXPECT_EQ(doc.StepCount(), 1);  // the refused addition left no step
  // Edit Item Info and New Program File refuse the name too (the dialog stays open).
  to_add_ = {{"b.txt", 141}};
  ASSERT_TRUE(doc.AddFile());
  doc.SelectRange(1, 1, 1);
  // The script runs while the dialog is open: item 4 is the name, 1 accepts and 2 cancels.
  // Pressing 2 after the refusal works only because the dialog stayed open, and it is this cancel
  // that makes EditItemInfo return false.
  runner.scripts.push_back([](fd::EDialog& d, fd::MemoryDialogHost& host) {
    host.SetItemText(4, "A.csv");
    fd::PressItem(d, 1);
    EXPECT_EQ(KeptAlerts().back(), "Name already in use");
    fd::PressItem(d, 2);
  });
  EXPECT_FALSE(doc.EditItemInfo());
  EXPECT_STREQ(doc.ItemName(1), "b.txt");
  KeptAlerts().clear();
  // The project holds b.txt and no B.qpf, so the refusal concerns the name as typed.
  runner.scripts.push_back(fd::ScriptedDialogRunner::TypeAndAccept({{4, "B.TXT"}}));
  EXPECT_FALSE(doc.NewProgramFile());
  EXPECT_EQ(KeptAlerts().front(), "Name already in use");
}

TEST_F(ProjectWindowTest, AddingAWindowOfTheSameContentLeavesNoUndoStep) {
  QUOBProjectDocument doc;
  ItemContent text = ConvertItemContent(kProgramKind, "display 1\n");
  // The item is named after the last component of the window's path; a window without a path, like
  // the one further down, gives its title as the name.
  StubWindow window("Prog", folder_.File("prog.qpf"), kProgramKind, text);
  ASSERT_TRUE(doc.AddWindowList({&window}));
  EXPECT_EQ(doc.StepCount(), 1);
  EXPECT_TRUE(doc.Project().Item(0).content.SameAs(text));
  EXPECT_FALSE(doc.AddWindowList({&window}));
  EXPECT_EQ(doc.StepCount(), 1);
  // Another content of that name: replaced only after Yes, and undo brings the old back.
  StubWindow other("PROG.QPF", "", kProgramKind, ConvertItemContent(kProgramKind, "display 2\n"));
  // PROG.QPF and prog.qpf count as one name. The question quotes the name of the incoming window,
  // not that of the item it replaces.
  GetProjectWindowUi().ask_yes_no = [](const std::string& q) {
    EXPECT_EQ(q, "Replace existing PROG.QPF?");
    return true;
  };
  ASSERT_TRUE(doc.AddWindowList({&other}));
  EXPECT_EQ(doc.LineCount(), 1);
  // Both reads go through RowItem(0) instead of a fixed item number, because rows and stored items
  // need not run in parallel once an item is hidden or replaced.
  EXPECT_EQ(doc.GetItemContent(doc.RowItem(0)), "display 2\n");
  doc.Undo();
  doc.Notify(1027, 0);
  EXPECT_EQ(doc.GetItemContent(doc.RowItem(0)), "display 1\n");
}

// Deleted items stay in memory for Undo, so Save has to judge the project by the items still shown
// and not by what is stored.
TEST_F(ProjectWindowTest, DeletingEveryItemAndSavingAlertsNothingToSave) {
  QUOBProjectDocument doc;
  to_add_ = {{"a.csv", 122}, {"b.txt", 141}};
  doc.AddFile();
  doc.AddFile();
  doc.SelectAll();
  doc.Delete();
  EXPECT_EQ(doc.LineCount(), 0);
  // This would supply a path, so the false from Save comes from the empty project and not from a
  // cancelled chooser.
  GetProjectWindowUi().choose_save_as = [this](const std::string&, std::string& path) {
    path = folder_.File("p.qprj");
    return true;
  };
  EXPECT_FALSE(doc.Save());
  EXPECT_EQ(KeptAlerts(), std::vector<std::string>{"Nothing to Save"});
  EXPECT_FALSE(std::filesystem::exists(folder_.File("p.qprj")));
  doc.Undo();
  doc.Notify(1027, 0);
  EXPECT_EQ(doc.LineCount(), 2);
}

TEST_F(ProjectWindowTest, NewProgramFileMakesTheProgramAndItsOutputAndRunsTheChosenWizard) {
  QUOBProjectDocument doc;
  // The batch setting is the extension of the program's output: "lst" replaces the fixture's "out"
  // and gives x.lst below.
  std::snprintf(runtime::Settings().batch, sizeof runtime::Settings().batch, "lst");
  folder_.Write("data.qdf", "native");
  GetProjectWindowUi().native_data_wizard = [this](std::string& path) {
    path = folder_.File("data.qdf");
    return true;
  };
  runner.scripts.push_back([](fd::EDialog& d, fd::MemoryDialogHost& host) {
    host.SetItemText(4, "x.txt");
    host.SetItemText(6, "the model");
    // Entry 1 of the combo box picks the wizard. The command is sent after the selection, as a
    // user's choice would be, so that the dialog takes notice before it is accepted.
    host.SetComboSelection(8, 1);
    d.Command(d.ItemToId(8), 0);
    fd::PressItem(d, 1);
  });
  ASSERT_TRUE(doc.NewProgramFile());
  // From the typed x.txt come x.qpf and x.lst: the extension is replaced, not appended. The
  // comment goes to the program alone, and the wizard's file follows as the third item.
  EXPECT_EQ(Rows(doc), (std::vector<std::string>{"x.qpf\t\tthe model", "x.lst\t\t", "data.qdf\tQUOB Data\t"}));
  EXPECT_EQ(doc.Project().Item(0).kind, kProgramKind);
  EXPECT_EQ(doc.Project().Item(1).kind, kOutputKind);
  EXPECT_EQ(doc.Project().Item(2).kind, kNativeDataKind);
  std::string text;
  ASSERT_TRUE(doc.UndoText(text));
  EXPECT_EQ(text, "Add QUOB Program");
  doc.Undo();
  doc.Notify(1027, 0);
  EXPECT_EQ(doc.LineCount(), 0);  // one step took all three
  // Cancel leaves nothing.
  runner.scripts.push_back(fd::ScriptedDialogRunner::Press(2));
  EXPECT_FALSE(doc.NewProgramFile());
  // The undone step still counts, so 1 means that the cancelled dialog added none.
  EXPECT_EQ(doc.StepCount(), 1);
}

TEST_F(ProjectWindowTest, EditItemInfoWithAnUnchangedNameStillRecordsAStep) {
  QUOBProjectDocument doc;
  to_add_ = {{"a.csv", 122}};
  doc.AddFile();
  doc.SelectRange(0, 0, 1);
  // Only item 6, the comment, is typed, so the name comes back as a.csv; it must not clash with
  // the item that already bears it.
  runner.scripts.push_back(fd::ScriptedDialogRunner::TypeAndAccept({{6, "new comment"}}));
  ASSERT_TRUE(doc.EditItemInfo());
  EXPECT_EQ(doc.StepCount(), 2);
  EXPECT_EQ(doc.RowText(0), "a.csv\tCSV Data\tnew comment");
  doc.Undo();
  EXPECT_STREQ(doc.ItemComment(0), "");
  doc.SelectRange(0, 0, 1);
  // A blank name: "Need Name", the dialog stays open until cancelled.
  runner.scripts.push_back([](fd::EDialog& d, fd::MemoryDialogHost& host) {
    host.SetItemText(4, "   ");
    fd::PressItem(d, 1);
    fd::PressItem(d, 2);
  });
  EXPECT_FALSE(doc.EditItemInfo());
  EXPECT_EQ(KeptAlerts(), std::vector<std::string>{"Need Name"});
}

TEST_F(ProjectWindowTest, PropertiesDialogStoresTheHeaderAndBlankTextsRemoveMembers) {
  QUOBProjectDocument doc;
  doc.Header().SetText("authors", "someone");
  runner.scripts.push_back(fd::ScriptedDialogRunner::TypeAndAccept({{4, "My study"}, {6, " "}, {10, "https://example.org/"}}));
  // The counter is shared by all documents; from 0 the next name is noname00.qprj whatever ran
  // before.
  QUOBProjectDocument::NameCounter() = 0;
  ASSERT_TRUE(doc.NewProject());
  EXPECT_EQ(doc.Path(), "noname00.qprj");
  EXPECT_EQ(doc.Title(), "My study");
  const Json::Value& h = doc.Header().Value();
  EXPECT_EQ(h["filetype"].asString(), "QUOBQPRJ");
  EXPECT_TRUE(h["version"].isDouble());
  EXPECT_FALSE(h.isMember("authors"));
  EXPECT_FALSE(h.isMember("description"));
  EXPECT_EQ(h["helpURL"].asString(), "https://example.org/");
  // Save As offers the title as the file name; a blank title offers the window's name.
  to_add_ = {{"a.csv", 122}};
  ASSERT_TRUE(doc.AddFile());
  std::vector<std::string> offered;
  // Answering false cancels each Save As after the offered name is noted, so the window is still
  // noname00.qprj at the second offer.
  GetProjectWindowUi().choose_save_as = [&](const std::string& name, std::string&) {
    offered.push_back(name);
    return false;
  };
  EXPECT_FALSE(doc.SaveAs());
  runner.scripts.push_back(fd::ScriptedDialogRunner::TypeAndAccept({{4, "  "}}));
  ASSERT_TRUE(doc.EditProperties());
  EXPECT_FALSE(doc.SaveAs());
  EXPECT_EQ(offered, (std::vector<std::string>{"My study.qprj", "noname00.qprj"}));
}

// Help through the browser's allow-list; a stand-in xdg-open records the address.
TEST_F(ProjectWindowTest, HelpOpensOnlyWebAddresses) {
  // The environment belongs to the whole process, so PATH is kept here and put back at the end.
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path != nullptr ? old_path : "";
  std::filesystem::create_directories(folder_.File("bin"));
  // The script writes its first argument without a newline, so the file can be compared with the
  // address exactly.
  folder_.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + folder_.File("opened") + "\"\n");
  std::filesystem::permissions(folder_.File("bin/xdg-open"), std::filesystem::perms::owner_all);
  setenv("PATH", (folder_.File("bin") + ":/bin:/usr/bin").c_str(), 1);
  testing_support::LocalHttpServer server;
  QUOBProjectDocument doc;
  EXPECT_FALSE(doc.Help());
  doc.Header().SetText("helpURL", "  ");
  EXPECT_FALSE(doc.Help());
  EXPECT_EQ(KeptAlerts(), (std::vector<std::string>{"No Help URL Field Present", "No Help URL Field Present"}));
  KeptAlerts().clear();
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)"}) {
    doc.Header().SetText("helpURL", refused);
    EXPECT_EQ(testing_support::MessageNumberOf([&] { EXPECT_FALSE(doc.Help()); }), 1857);
  }
  EXPECT_EQ(KeptAlerts().size(), 2u);
  const std::string address = server.Url("/help.html");
  doc.Header().SetText("helpURL", address.c_str());
  EXPECT_TRUE(doc.DoAction(1));
  // The browser runs as a process of its own, so the test polls for its file, for at most 200
  // times 10 ms, about two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(folder_.File("opened")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The shell creates the file before printf fills it; the pause lets the text arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(folder_.Read("opened"), address);
  setenv("PATH", saved.c_str(), 1);
}

TEST_F(ProjectWindowTest, AFileThatCannotBeReadLeavesNoWindowBoundToItsPath) {
  const std::string fixtures = std::string(QUOB_SOURCE_DIR) + "/app/projects/tests/fixtures/";
  // The file is copied so that a Save gone wrong would damage the copy and not the fixture.
  std::filesystem::copy_file(fixtures + "missing_entry.qprj", folder_.File("m.qprj"));
  const auto before = std::filesystem::file_size(folder_.File("m.qprj"));
  QUOBProjectDocument doc;
  EXPECT_FALSE(doc.LoadFile(folder_.File("m.qprj")));
  ASSERT_EQ(KeptAlerts().size(), 1u);
  EXPECT_NE(KeptAlerts()[0].find("m.qprj"), std::string::npos);
  EXPECT_NE(KeptAlerts()[0].find("-2"), std::string::npos);
  // Were the path kept after a failed read, the next Save would write an empty project over the
  // file.
  EXPECT_TRUE(doc.Untitled());
  EXPECT_EQ(doc.ItemCount(), 0);
  // A later Save asks for a path; cancelled, the original stays whole.
  EXPECT_FALSE(doc.Save());
  EXPECT_EQ(std::filesystem::file_size(folder_.File("m.qprj")), before);
  KeptAlerts().clear();
  QUOBProjectDocument named;
  std::filesystem::copy_file(fixtures + "dotdot.qprj", folder_.File("d.qprj"));
  EXPECT_FALSE(named.LoadFile(folder_.File("d.qprj")));
  ASSERT_EQ(KeptAlerts().size(), 1u);
  EXPECT_NE(KeptAlerts()[0].find("../x"), std::string::npos);
  // A good file binds the window and clears its modified flag.
  QUOBProjectDocument good;
  ASSERT_TRUE(good.LoadFile(fixtures + "kept_members.qprj"));
  EXPECT_EQ(good.Title(), "Kept");
  EXPECT_FALSE(good.IsModified());
  EXPECT_EQ(good.LineCount(), 2);
}

TEST_F(ProjectWindowTest, AFailedSaveAlertsAndKeepsTheModifiedFlag) {
  QUOBProjectDocument doc;
  to_add_ = {{"a.csv", 122}};
  doc.AddFile();
  GetProjectWindowUi().choose_save_as = [this](const std::string&, std::string& path) {
    // The folder "missing" is not made anywhere, so the file cannot be created.
    path = folder_.File("missing/p.qprj");
    return true;
  };
  EXPECT_FALSE(doc.Save());
  ASSERT_EQ(KeptAlerts().size(), 1u);
  EXPECT_NE(KeptAlerts()[0].find("missing/p.qprj"), std::string::npos);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ProjectWindowTest, ExportWritesTheItemBytesUnderTheNamesLastComponent) {
  QUOBProjectDocument doc;
  to_add_ = {{"a.csv", 122}};
  doc.AddFile();
  doc.SelectAll();
  std::string offered;
  GetProjectWindowUi().choose_export = [&](const std::string& name, int kind, std::string& path) {
    offered = name;
    EXPECT_EQ(kind, 122);
    path = folder_.File("out.csv");
    return true;
  };
  ASSERT_TRUE(doc.ExportItems());
  EXPECT_EQ(offered, "a.csv");
  EXPECT_EQ(folder_.Read("out.csv"), "x\n1\n");
  // Both slash and backslash part components: "../../etc/x" gives x and a\b gives b, so a
  // suggested name carries no folder.
  EXPECT_EQ(ExportFileName("../../etc/x"), "x");
  EXPECT_EQ(ExportFileName("a\\b"), "b");
}

TEST_F(ProjectWindowTest, WindowSelectionListsTheOpenWindowsButProjectsAndAddsTheMarkedInOrder) {
  StubWindow program("Prog", folder_.File("prog.qpf"), kProgramKind, ConvertItemContent(kProgramKind, "display 1\n"));
  StubWindow project("Other project", "", kProjectFileKind, ItemContent{});
  StubWindow output("Output", "", kOutputKind, ConvertItemContent(kOutputKind, "1\n"));
  GetProjectWindowUi().open_windows = [&] { return std::vector<ProjectWindow*>{&program, &project, &output}; };
  std::vector<std::string> listed;
  runner.scripts.push_back([&listed](fd::EDialog& d, fd::MemoryDialogHost& host) {
    auto& selection = dynamic_cast<WindowSelectDialogClass&>(d);
    listed = selection.Titles();
    EXPECT_EQ(host.ItemText(3), "Select Windows to Add to Project");
    // The marks run parallel to the titles listed and not to the open windows: the second mark is
    // Output, third among the windows, because the project between them is left out.
    selection.marked = {true, true};
    fd::PressItem(d, 1);
  });
  QUOBProjectDocument doc;
  ASSERT_TRUE(doc.AddWindows());
  EXPECT_EQ(listed, (std::vector<std::string>{"Prog", "Output"}));
  EXPECT_EQ(Rows(doc), (std::vector<std::string>{"prog.qpf\t\t", "Output\t\t"}));
  std::string text;
  ASSERT_TRUE(doc.UndoText(text));
  EXPECT_EQ(text, "Add Window(s)");
  runner.scripts.push_back(fd::ScriptedDialogRunner::Press(2));
  EXPECT_FALSE(doc.AddWindows());
  EXPECT_EQ(doc.StepCount(), 1);
}

// Keeps the last state given to each command. A command never reported reads as false through the
// map's operator[].
class RecordingMenuBar : public framework::menus::MenuBar {
 public:
  void SetItemText(int, const std::string&) override {}
  void EnableItem(int command, bool enable) override { enabled[command] = enable; }
  void CheckItem(int, bool) override {}
  void EnableSubMenuItems(int, int, bool) override {}
  std::map<int, bool> enabled;
};

TEST_F(ProjectWindowTest, MenusToolBarAndTheCurrentProject) {
  RecordingMenuBar bar;
  framework::menus::SetMenuBar(&bar);
  {
    QUOBProjectDocument doc;
    to_add_ = {{"a.csv", 122}};
    doc.AddFile();
    doc.UpdateOwnMenus();
    // No row is selected yet; 10027 and 10806 to 10808 need a selection and turn on after
    // SelectAll below.
    for (int command : {10027, 10806, 10807, 10808, 10024, 10802}) EXPECT_FALSE(bar.enabled[command]) << command;
    for (int command : {10803, 10804, 10805, 10006, 10028}) EXPECT_TRUE(bar.enabled[command]) << command;
    doc.SelectAll();
    doc.UpdateOwnMenus();
    for (int command : {10027, 10806, 10807, 10808}) EXPECT_TRUE(bar.enabled[command]) << command;
    framework::menus::ToolButton* table = nullptr;
    std::string name;
    ASSERT_TRUE(doc.ToolBarSpec(table, name));
    EXPECT_EQ(name, "ProjectList");
    ASSERT_EQ(framework::menus::ButtonCount(table), 7);
    EXPECT_EQ(table[6].image, 3003);
    EXPECT_EQ(table[6].alternate, 161);
    EXPECT_EQ(table[6].flags, framework::menus::kButtonEnabled);
    // Set by hand to stand for a run. The last button then carries the alternate flag and stays
    // enabled, so the same button can stop the run.
    doc.running = true;
    doc.UpdateRunButton();
    EXPECT_EQ(table[6].flags, framework::menus::kButtonEnabled | framework::menus::kButtonAlternate);  // Stop
    EXPECT_TRUE(doc.IsBusy());
    // The run uses the window to its end: closing is refused meanwhile.
    KeptAlerts().clear();
    EXPECT_FALSE(doc.CloseRequest());
    ASSERT_EQ(KeptAlerts().size(), 1u);
    EXPECT_NE(KeptAlerts()[0].find("is running"), std::string::npos);
    doc.running = false;
    doc.OnActivated();
    EXPECT_EQ(CurrentProjectDocument(), &doc);
  }
  EXPECT_EQ(CurrentProjectDocument(), nullptr);  // cleared with the window
  // The bar is a local of this test, so the global pointer has to go before it does.
  framework::menus::SetMenuBar(nullptr);
}

TEST_F(ProjectWindowTest, PrintPutsTheRowsInTheListsColumnsOnTheBasePrinter) {
  namespace pr = framework::printing;
  pr::PageModelPrinter model;
  pr::ScriptedPrintUi ui;
  // The base printer is shared by the process; its device and dialogs are kept and put back, as
  // the ones set here are locals.
  pr::PrinterDevice* const kept_device = pr::BasePrinter().Device();
  pr::PrintUi* const kept_ui = pr::BasePrinter().Ui();
  pr::BasePrinter().SetDevice(&model);
  pr::BasePrinter().SetUi(&ui);
  QUOBProjectDocument doc;
  to_add_ = {{"a.csv", 122}, {"b.txt", 141}};
  doc.AddFile();
  doc.AddFile();
  doc.Print();
  std::vector<std::string> texts;
  for (const auto& text : model.texts) texts.push_back(text.text);
  for (const char* expected : {"Filename", "Type", "Comment", "a.csv", "CSV Data", "b.txt", "Free Format"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  EXPECT_TRUE(std::find(texts.begin(), texts.end(), "a.csv\tCSV Data\t") == texts.end());  // one cell per column
  pr::BasePrinter().SetDevice(kept_device);
  pr::BasePrinter().SetUi(kept_ui);
}

TEST_F(ProjectWindowTest, ContextMenuGreysTheItemCommandsWithoutASelectionAndCarriesOutTheChoice) {
  QUOBProjectDocument doc;
  to_add_ = {{"a.csv", 122}};
  doc.AddFile();
  std::vector<std::vector<ProjectMenuEntry>> shown;
  // Captured by reference, so changing it between the calls changes what the next menu returns.
  int answer = 10028;
  GetProjectWindowUi().popup_menu = [&](const std::vector<ProjectMenuEntry>& entries, int, int) {
    shown.push_back(entries);
    return answer;
  };
  EXPECT_EQ(doc.ContextMenu({10, 10}), 10028);  // Select All
  EXPECT_EQ(doc.SelectedCount(), 1);
  int viewed = -1;
  GetProjectWindowUi().view_item = [&](QUOBProjectDocument&, int item) {
    viewed = item;
    return true;
  };
  answer = 10806;
  EXPECT_EQ(doc.ContextMenu({10, 10}), 10806);  // View Item
  EXPECT_EQ(viewed, 0);
  ASSERT_EQ(shown.size(), 2u);
  const std::vector<std::string> texts = {"Select All", "View Item", "Export Item", "Edit Item Info"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(shown[0][i].text, texts[i]);
    // The entries are recorded before the choice is carried out: the first menu shows only Select
    // All enabled, the second has all four because Select All has selected the row by then.
    EXPECT_EQ(shown[0][i].enabled, i == 0) << i;  // nothing selected at first
    EXPECT_TRUE(shown[1][i].enabled) << i;
  }
  EXPECT_EQ(shown[0][3].command, 10807);
  // The Project menu's commands reach the window; others do not.
  EXPECT_TRUE(doc.OtherCommand(10806));
  EXPECT_FALSE(doc.OtherCommand(10802));
}

TEST_F(ProjectWindowTest, PropertiesShowTheWindowsPathAsAQUOBProject) {
  QUOBProjectDocument doc;
  QUOBProjectDocument::NameCounter() = 3;
  doc.NewUntitled();
  std::vector<std::string> shown;
  runner.scripts.push_back([&shown](fd::EDialog&, fd::MemoryDialogHost& host) {
    // Title, type and path; without a file the title and the path are the same text.
    for (int item : {3, 5, 7}) shown.push_back(host.ItemText(item));
  });
  doc.Properties();
  EXPECT_EQ(shown, (std::vector<std::string>{"noname03.qprj", "QUOB Project", "noname03.qprj"}));
}

}  // namespace
}  // namespace quob::projects
