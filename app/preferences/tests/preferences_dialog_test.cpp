// The preferences dialog headless, through the scripted dialog runner: its five pages, OK
// storing through the model into the settings file, Cancel changing nothing, refused
// values keeping it open, the FRED key masked except while "Show" is held and never in an
// alert, and the two ways it opens (command 10108 and the procedure updater's hook).
#include "app/preferences/preferences_dialog.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/headless_graph_windows.h"
#include "app/installed_services.h"
#include "app/preferences/preferences_model.h"
#include "app/preferences_command.h"
#include "app/quob_application.h"
#include "app/tests/app_test_support.h"
#include "framework/document.h"
#include "app/preferences/search_path_dialog.h"
#include "framework/choosers/file_choosers.h"
#include "framework/dialogs/dialog_runner.h"
#include "graphics/font_code.h"
#include "framework/dialogs/scripted_dialog_runner.h"
#include "framework/lists/graph_font_select_list.h"
#include "graphics/graph_renderer.h"
#include "graphics/graph_windows.h"
#include "graphics/trace_player.h"
#include "framework/scripted_question_box.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/search_folders.h"
#include "runtime/settings/graph_parameter_table.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/standard_units.h"
#include "services/updater/proc_update_dialog.h"

namespace quob::app {
namespace {

namespace fd = framework::dialogs;
using fd::MemoryDialogHost;
using fd::ScriptedDialogRunner;

constexpr const char* kKey = "f00dfeedc0ffee1234567890abcdef99";

std::vector<std::string> g_alerts;

// A folder chooser answering from a list (none left: cancelled), recording where it started.
struct FolderAnswers : framework::choosers::ChooserBackend {
  bool Choose(const framework::choosers::ChooserRequest& request, framework::choosers::ChooserAnswer& answer) override {
    started.push_back(request.folder);
    if (answers.empty()) return false;
    answer.path = answers.front();
    answers.erase(answers.begin());
    return true;
  }
  std::vector<std::string> answers, started;
};

// A window that records its notifications.
struct NoticeWindow : framework::EDocument {
  void Notify(int code, long) override { codes.push_back(code); }
  std::vector<int> codes;
};

class PreferencesDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetSettings();
    runtime::ApplyProgramStartSettings();
    runtime::ClearSearchFolders();
    runtime::OpenMessageFileAt(QUOB_SOURCE_DIR "/messages/quoberrs.msg");
    framework::SetQuestionBox(&questions);
    fd::SetDialogRunner(&runner);
    kept_alert_ = runtime::GetApplicationHooks().alert_box;
    g_alerts.clear();
    runtime::GetApplicationHooks().alert_box = [](const char* text) { g_alerts.emplace_back(text); };
    settings = folder.File("quob.conf");
    { std::ofstream(settings) << "BATCH=out\nOTHER=kept\n"; }
    application.SetSettingsPath(settings);
  }
  void TearDown() override {
    runtime::GetApplicationHooks().alert_box = kept_alert_;
    fd::SetDialogRunner(nullptr);
    framework::SetQuestionBox(nullptr);
    runtime::ClearSearchFolders();
    runtime::ResetSettings();
  }
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs the dialog on one script; true when it ended with OK.
  bool Run(ScriptedDialogRunner::Script script) {
    runner.scripts.push_back(std::move(script));
    return RunPreferencesDialog(application, settings);
  }

  app_testing::TempFolder folder;
  framework::ScriptedQuestionBox questions;
  ScriptedDialogRunner runner;
  std::string settings;
  QUOBAppl application{"/nowhere/quob"};

 private:
  void (*kept_alert_)(const char*) = nullptr;
};

TEST_F(PreferencesDialog, FivePagesFilledFromTheSettingsTheFirstShown) {
  runtime::StartupSettings& s = runtime::Settings();
  s.comment_width = 120;
  s.qgf_format = 201;
  s.new_output = 1;
  runtime::FormatString(s.fred, sizeof s.fred, "%s", kKey);
  runtime::AddSearchFolder("/procs/one");
  runtime::AddSearchFolder("/procs/two");
  Run([&](fd::EDialog& dialog, MemoryDialogHost& host) {
    EXPECT_EQ(dialog.CurrentFolderTab(kPreferenceTabsItem), 0);
    for (int item = 6; item <= kPreferenceItems; ++item) EXPECT_EQ(host.At(item).shown, item <= 13) << item;
    EXPECT_EQ(host.At(7).check, 1);    // "Open New Output Window at Start"
    EXPECT_EQ(host.At(43).check, 0);   // QGFFORMAT 201: the binary graph
    EXPECT_EQ(host.At(19).text, "120");
    EXPECT_EQ(host.At(30).text, "/procs/one\r\n/procs/two\r\n");
    EXPECT_EQ(host.At(39).text, "out");
    EXPECT_EQ(host.At(15).text, std::string(s.edit_face) + "," + std::to_string(s.edit_size));
    for (int page : {1, 2, 3}) {  // the buttons of what is not built stay grey on their pages
      dialog.SelectFolderTab(kPreferenceTabsItem, page);
      for (int item : {14, 42}) EXPECT_FALSE(host.At(item).enabled) << item;
      EXPECT_EQ(host.At(28).enabled, page == 2);  // "Browse" of the default directory
    }
    dialog.SelectFolderTab(kPreferenceTabsItem, 4);
    for (int item = 45; item <= 56; ++item) EXPECT_TRUE(host.At(item).shown) << item;
    EXPECT_FALSE(host.At(13).shown);
  });
  EXPECT_EQ(runner.titles, std::vector<std::string>{"QUOB Preferences"});
}

TEST_F(PreferencesDialog, OkWithYesStoresEveryChangeInTheFileAndCancelNothing) {
  NoticeWindow window;
  application.AddDocument(&window);
  // Cancel after changing every page: no setting, no question, the file as it was.
  const std::string before = ReadFile(settings);
  EXPECT_FALSE(Run([](fd::EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(39, ".log");
    host.SetItemText(46, kKey);
    host.SetCheck(43, 0);
    fd::PressItem(dialog, 2);
  }));
  EXPECT_TRUE(questions.asked.empty());
  EXPECT_TRUE(window.codes.empty());
  EXPECT_STREQ(runtime::Settings().batch, "out");
  EXPECT_EQ(runtime::Settings().qgf_format, 214);
  EXPECT_EQ(ReadFile(settings), before);

  questions.answers = {framework::Answer::kYes};
  EXPECT_TRUE(Run([](fd::EDialog& dialog, MemoryDialogHost& host) {
    host.SetItemText(39, ".log");
    host.SetItemText(46, kKey);
    host.SetItemText(19, "150");
    host.SetItemText(27, "/data/default");
    host.SetItemText(30, "/procs/a; \r\n\r\n/procs/b\r\n");
    host.SetCheck(43, 0);
    host.SetCheck(10, 1);
    fd::PressItem(dialog, 1);
  }));
  EXPECT_EQ(questions.asked, std::vector<std::string>{"Make Changes Permanent?"});
  EXPECT_EQ(window.codes, std::vector<int>{kSettingsChangedNotice});
  EXPECT_STREQ(runtime::Settings().batch, "log");
  EXPECT_STREQ(runtime::Settings().fred, kKey);
  EXPECT_EQ(runtime::Settings().accessible, 1);
  const std::string written = ReadFile(settings);
  for (const char* line : {"BATCH=log\n", "QGFFORMAT=201\n", "COMMENTWIDTH=150\n", "PATH=/data/default\n",
                           "ACCESSIBLE=1\n", "OTHER=kept\n", "n_SEARCH=2\n", "1_SEARCH=/procs/b\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line;
  EXPECT_NE(written.find(std::string("FRED=") + kKey + "\n"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(settings).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  for (const std::string& alert : g_alerts) EXPECT_EQ(alert.find(kKey), std::string::npos) << alert;

  // No: the program has the change, the file stays byte for byte.
  const std::string kept = ReadFile(settings);
  questions.answers = {framework::Answer::kNo};
  EXPECT_TRUE(Run(ScriptedDialogRunner::TypeAndAccept({{39, "lst"}})));
  EXPECT_STREQ(runtime::Settings().batch, "lst");
  EXPECT_EQ(ReadFile(settings), kept);
  application.RemoveDocument(&window);
}

TEST_F(PreferencesDialog, RefusedValuesKeepTheDialogOpenOnTheirPage) {
  const struct {
    int item;
    std::string text;
    int page;
    const char* alert;
  } cases[] = {
      {19, "19", 1, "Value is too Small"},
      {13, "21", 0, "Value is too Large"},
      {17, "", 1, "Value must be provided"},
      {17, "2.5", 1, "Indenting must be a whole number"},
      {17, "x", 1, "Ill-Formatted Number"},
      {39, "a/b", 2, "The batch output extension a/b is refused: it holds a path separator"},
      {39, ".SRC", 2, "The batch output extension .SRC is refused: it is the extension of program files"},
      {39, ".", 2, "The batch output extension . is refused: it is empty"},
      // a separator past the 12 characters kept is still seen
      {39, "abcdefghijklm/x", 2, "The batch output extension abcdefghijklm/x is refused: it holds a path separator"},
      // texts longer than their settings are refused, never cut
      {27, "/" + std::string(511, 'p'), 2, "Default Directory is longer than 511 characters"},
      {46, std::string(256, 'k'), 4, "FRED Key is longer than 255 characters"},
      {54, "/" + std::string(600, 'c'), 4, "Global Insight (Citibase) Directory is longer than 511 characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    g_alerts.clear();
    EXPECT_FALSE(Run([&](fd::EDialog& dialog, MemoryDialogHost& host) {
      host.SetItemText(46, kKey);
      host.SetItemText(c.item, c.text);  // (the FRED key's own case replaces it)
      fd::PressItem(dialog, 1);
      EXPECT_TRUE(dialog.IsOpen());
      EXPECT_EQ(dialog.CurrentFolderTab(kPreferenceTabsItem), c.page);
      EXPECT_EQ(dialog.FocusItem(), c.item);
    }));
    EXPECT_EQ(g_alerts, std::vector<std::string>{c.alert});
    EXPECT_STREQ(runtime::Settings().batch, "out");
    EXPECT_TRUE(runtime::Settings().fred[0] == '\0');
  }
  EXPECT_TRUE(questions.asked.empty());
}

TEST_F(PreferencesDialog, TheFredKeyShowsOnlyWhileShowIsHeld) {
  runtime::FormatString(runtime::Settings().fred, sizeof runtime::Settings().fred, "%s", kKey);
  Run([](fd::EDialog& dialog, MemoryDialogHost& host) {
    const int show = dialog.ItemToId(kShowFredKeyItem);
    EXPECT_TRUE(host.At(kFredKeyItem).masked);
    EXPECT_EQ(host.At(kFredKeyItem).text, kKey);  // the field holds it; the view masks it
    dialog.Command(show, fd::kButtonPushed);
    EXPECT_FALSE(host.At(kFredKeyItem).masked);
    dialog.Command(show, fd::kButtonReleased);
    EXPECT_TRUE(host.At(kFredKeyItem).masked);
    dialog.Command(show, 0);  // the click that follows the release shows nothing
    EXPECT_TRUE(host.At(kFredKeyItem).masked);
    EXPECT_TRUE(dialog.IsOpen());
    fd::PressItem(dialog, 2);
  });
  // The description never carries the key either.
  ASSERT_EQ(runner.texts.size(), 1u);
  EXPECT_EQ(runner.texts[0].find(kKey), std::string::npos);
}

TEST_F(PreferencesDialog, OpensFromItsCommandAndFromTheProcedureUpdater) {
  questions.answers = {framework::Answer::kNo, framework::Answer::kNo};
  runner.scripts.push_back(ScriptedDialogRunner::TypeAndAccept({{39, "one"}}));
  EXPECT_TRUE(application.DoCommand(kPreferencesCommand));
  EXPECT_STREQ(runtime::Settings().batch, "one");

  // The updater without a procedure folder alerts, then opens the preferences.
  InstallPreferencesHook(true);
  runner.scripts.push_back(ScriptedDialogRunner::TypeAndAccept({{39, "two"}}));
  services::updater::RunProcUpdaterDialog();
  InstallPreferencesHook(false);
  EXPECT_STREQ(runtime::Settings().batch, "two");
  EXPECT_EQ(runner.titles, (std::vector<std::string>{"QUOB Preferences", "QUOB Preferences"}));
  ASSERT_FALSE(g_alerts.empty());
  EXPECT_EQ(g_alerts.front().rfind("No Target Procedure Directory Available", 0), 0u);
  EXPECT_EQ(services::updater::GetUpdaterHooks().run_preferences, nullptr);
}

// "Editor Font..." is grey without a chooser; with one, the chosen face and size show
// beside it and OK stores them.
TEST_F(PreferencesDialog, TheEditorFontComesFromItsChooser) {
  questions.answers = {framework::Answer::kNo};
  Run([](fd::EDialog& dialog, MemoryDialogHost& host) {
    dialog.SelectFolderTab(kPreferenceTabsItem, 1);
    EXPECT_FALSE(host.At(14).enabled);
    fd::PressItem(dialog, 2);
  });
  static int offered = -1;
  SetEditorFontChooser([](int& descriptor) {
    offered = descriptor;
    descriptor = graphics::MakeFontCode(14, false, false, graphics::GetFontIndex("DejaVu Sans Mono"));
    return true;
  });
  runtime::FormatString(runtime::Settings().edit_face, sizeof runtime::Settings().edit_face, "%s", "Courier New");
  runtime::Settings().edit_size = 200;  // shown and offered within 4 to 127
  EXPECT_TRUE(Run([](fd::EDialog& dialog, MemoryDialogHost& host) {
    dialog.SelectFolderTab(kPreferenceTabsItem, 1);
    EXPECT_TRUE(host.At(14).enabled);
    EXPECT_EQ(host.At(15).text, "Courier New,127");
    fd::PressItem(dialog, 14);
    EXPECT_EQ(host.At(15).text, "DejaVu Sans Mono,14");
    fd::PressItem(dialog, 1);
  }));
  SetEditorFontChooser(nullptr);
  EXPECT_EQ(graphics::FontSizeOf(offered), 127);
  EXPECT_STREQ(graphics::FontFaceName(graphics::FontFaceOf(offered)), "Courier New");
  EXPECT_STREQ(runtime::Settings().edit_face, "DejaVu Sans Mono");
  EXPECT_EQ(runtime::Settings().edit_size, 14);
  graphics::ResetFontTable();
}

// The label types' fonts: "Change" is grey without a chooser; with one it changes the
// selected row; Cancel makes nothing current, OK does, and a graph recorded afterwards
// draws its header in the new font.
TEST_F(PreferencesDialog, TheLabelFontsChangeThroughTheirChooserAndOkMakesThemCurrent) {
  runtime::ResetGraphParameters();
  static std::vector<int> offered;
  framework::lists::SetGraphFontChooser([](const std::function<void(int)>& chosen, int code) {
    offered.push_back(code);
    chosen(graphics::MakeFontCode(28, true, false, graphics::GetFontIndex("Courier New")));
    return true;
  });
  const auto header_row = [](fd::EDialog& dialog) -> std::string {
    char text[framework::lists::kLineBufferSize];
    bool selected = false;
    static_cast<PreferencesClass&>(dialog).LabelFonts().GetLine(0, text, selected);
    return text;
  };
  EXPECT_FALSE(Run([&](fd::EDialog& dialog, MemoryDialogHost& host) {
    auto& fonts = static_cast<PreferencesClass&>(dialog).LabelFonts();
    dialog.SelectFolderTab(kPreferenceTabsItem, 3);
    EXPECT_EQ(host.At(41).control, &fonts);
    EXPECT_TRUE(host.At(41).shown);
    EXPECT_TRUE(host.At(42).enabled);
    EXPECT_EQ(fonts.LineCount(), 9);
    EXPECT_EQ(header_row(dialog), "Header\tArial,24,Bold");
    fonts.Items().SelectOnly(0);
    fd::PressItem(dialog, 42);
    EXPECT_EQ(header_row(dialog), "Header\tCourier New,28,Bold");
    fd::PressItem(dialog, 2);
  }));
  EXPECT_EQ(offered, std::vector<int>{runtime::kGraphParameterStart[0]});
  EXPECT_EQ(graphics::SettingsFont(graphics::kHeaderFont), runtime::kGraphParameterStart[0]);

  questions.answers = {framework::Answer::kNo};
  const std::string before = ReadFile(settings);
  EXPECT_TRUE(Run([&](fd::EDialog& dialog, MemoryDialogHost&) {
    EXPECT_EQ(header_row(dialog), "Header\tArial,24,Bold");  // the cancelled change is gone
    static_cast<PreferencesClass&>(dialog).LabelFonts().Items().SelectOnly(0);
    fd::PressItem(dialog, 42);
    fd::PressItem(dialog, 1);
  }));
  framework::lists::SetGraphFontChooser(nullptr);
  const int courier = graphics::GetFontIndex("Courier New");
  EXPECT_EQ(graphics::SettingsFont(graphics::kHeaderFont), graphics::MakeFontCode(28, true, false, courier));
  EXPECT_EQ(graphics::SettingsFont(graphics::kFooterFont), runtime::kGraphParameterStart[8]);
  EXPECT_EQ(ReadFile(settings), before);  // the graph fonts are not settings of the file

  // A graph recorded now draws its header in the new font.
  runtime::CreateStandardUnits();
  InstallServices();
  HeadlessGraphs().Reset();
  folder.Write("graph.qpf", "allocate 3\nset a = t\ngbox(header=\"Big\") 1\n# a\n");
  EXPECT_EQ(RunProgramFile(folder.File("graph.qpf")), 0);
  ASSERT_NE(HeadlessGraphs().Window().source, nullptr);
  graphics::TracePlayer player;
  graphics::GraphRenderer(player, *HeadlessGraphs().Window().source).Render();
  const std::string trace = player.Text();
  const std::size_t header = trace.find("DrawHeader");
  ASSERT_NE(header, std::string::npos) << trace;
  const std::size_t face = trace.rfind("SetFontFace", header), size = trace.rfind("SetFontSize", header);
  ASSERT_NE(face, std::string::npos);
  ASSERT_NE(size, std::string::npos);
  EXPECT_EQ(trace.compare(face, 25, "SetFontFace \"Courier New\""), 0) << trace.substr(face, 40);
  EXPECT_EQ(trace.compare(size, 14, "SetFontSize 28"), 0) << trace.substr(size, 20);
  HeadlessGraphs().Reset();
  runtime::ReleaseAllUnits();
  runtime::ResetGraphParameters();
  graphics::ResetFontTable();
}

// "Change" edits the folders of the field in "Procedure Search Directories": Remove and
// Edit without a selection alert, Add appends the chosen folder, Edit replaces the first
// selected, the moves reorder; OK puts the list's order back into the field.
TEST_F(PreferencesDialog, ChangeEditsTheFoldersInTheirOwnDialog) {
  FolderAnswers chooser;
  framework::choosers::SetChooserBackend(&chooser);
  chooser.answers = {"/procs/added", "/procs/edited"};
  questions.answers = {framework::Answer::kNo};
  runner.scripts.push_back([](fd::EDialog& dialog, MemoryDialogHost&) {
    dialog.SelectFolderTab(kPreferenceTabsItem, 2);
    fd::PressItem(dialog, 31);
    fd::PressItem(dialog, 1);
  });
  runner.scripts.push_back([](fd::EDialog& dialog, MemoryDialogHost& host) {
    auto& paths = static_cast<SearchPathClass&>(dialog);
    EXPECT_EQ(paths.List().InOrder(), (std::vector<std::string>{"/procs/a", "/procs/b", "/procs/c"}));
    EXPECT_EQ(host.At(4).control, &paths.List());
    fd::PressItem(dialog, 6);  // Remove, nothing selected
    fd::PressItem(dialog, 7);  // Edit, nothing selected
    EXPECT_EQ(g_alerts, (std::vector<std::string>{"Select path to drop", "Select path to edit"}));
    EXPECT_EQ(host.focus, 4);
    fd::PressItem(dialog, 5);  // Add
    auto& rows = paths.List().Items();
    rows.SelectRange(2, 2, 1);  // "/procs/c" up one place
    fd::PressItem(dialog, 8);
    rows.SelectAll(0);
    rows.SelectRange(0, 0, 1);  // "/procs/a" edited, then removed
    fd::PressItem(dialog, 7);
    fd::PressItem(dialog, 6);
    rows.SelectRange(0, 0, 1);  // "/procs/c" down one place
    fd::PressItem(dialog, 9);
    EXPECT_EQ(paths.List().InOrder(), (std::vector<std::string>{"/procs/b", "/procs/c", "/procs/added"}));
    fd::PressItem(dialog, 1);
  });
  runtime::AddSearchFolder("/procs/a");
  runtime::AddSearchFolder("/procs/b");
  runtime::AddSearchFolder("/procs/c");
  EXPECT_TRUE(RunPreferencesDialog(application, settings));
  framework::choosers::SetChooserBackend(nullptr);
  EXPECT_EQ(chooser.started, (std::vector<std::string>{"", "/procs/a"}));
  EXPECT_EQ(runner.titles, (std::vector<std::string>{"QUOB Preferences", "Procedure Search Directories"}));
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < runtime::SearchFolderCount(); ++i) folders.emplace_back(runtime::SearchFolder(i));
  EXPECT_EQ(folders, (std::vector<std::string>{"/procs/b", "/procs/c", "/procs/added"}));

  // Cancel in the folder dialog leaves the field as it was.
  runner.scripts.push_back([](fd::EDialog& dialog, MemoryDialogHost& host) {
    fd::PressItem(dialog, 31);
    EXPECT_EQ(host.At(30).text, "/procs/b\r\n/procs/c\r\n/procs/added\r\n");
    fd::PressItem(dialog, 2);
  });
  runner.scripts.push_back([](fd::EDialog& dialog, MemoryDialogHost&) {
    static_cast<SearchPathClass&>(dialog).List().Items().SelectAll(1);
    fd::PressItem(dialog, 6);
    fd::PressItem(dialog, 2);
  });
  EXPECT_FALSE(RunPreferencesDialog(application, settings));
  EXPECT_EQ(runtime::SearchFolderCount(), 3u);
}

}  // namespace
}  // namespace quob::app
