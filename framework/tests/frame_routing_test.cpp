// The frame's routing over the headless window system: commands, actions, close
// requests, the command line, colours and the help address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/colours.h"
#include "framework/display_check.h"
#include "framework/headless_window_system.h"
#include "framework/menu_resource.h"
#include "runtime/settings/settings_table.h"

namespace quob::framework {
namespace {

// A document that logs what reaches it.
struct LogDocument : EDocument {
  explicit LogDocument(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  // Returns true whatever the code is, so an action that reaches a document counts as handled;
  // case 7 in the command table relies on this.
  bool DoAction(int code) override {
    log->push_back(name + ".DoAction " + std::to_string(code));
    return true;
  }
  void Undo() override { log->push_back(name + ".Undo"); }
  void Paste() override { log->push_back(name + ".Paste"); }
  // The throw comes before any entry is logged, so case 10006 below expects an empty log together
  // with a handled result.
  bool Save() override { throw 4820; }  // a command that raises an error
  // The attempt is logged before the answer is given, so a refused close leaves an entry in the
  // log too.
  bool Close() override {
    log->push_back(name + ".Close");
    return !refuse;
  }
  std::string name;
  std::vector<std::string>* log;
  bool refuse = false;
};

// The application object is shared by the whole process, while the window system, the log and the
// documents are new for each test. TearDown therefore has to undo whatever a test did to the
// application.
class FrameRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.SetWindowSystem(&windows_);
    a_ = std::make_unique<LogDocument>("a", &log_);
    b_ = std::make_unique<LogDocument>("b", &log_);
  }
  void TearDown() override {
    // The list is copied first, so that RemoveDocument can change the application's own list while
    // the loop runs.
    for (EDocument* d : std::vector<EDocument*>(app_.Documents())) app_.RemoveDocument(d);
    // The fixture's window system is destroyed after this method returns, so the application must
    // let go of the pointer here.
    app_.SetWindowSystem(nullptr);
    app_.running = false;
    app_.modal_while_running = false;
    // Puts the quit state back for the next test. Argument 1 raises an int, as
    // EndSessionWithoutARunClosesAllAndQuits checks, so 0 is passed here.
    app_.ResumeAfterQuit(0);
  }
  EApplication& app_ = *EApplication::Current();
  HeadlessWindowSystem windows_;
  std::vector<std::string> log_;
  // Declared after log_, so the documents are destroyed before the log they point to.
  std::unique_ptr<LogDocument> a_, b_;
};

// Both documents write to one log, so an entry of a would show a command sent to the wrong
// document. LogDocument does not record Notify, which keeps the refresh messages out of these
// expectations.
TEST_F(FrameRouting, CommandsReachTheActiveDocument) {
  app_.AddDocument(a_.get());
  app_.AddDocument(b_.get());
  app_.ActivateDocument(b_.get());
  const struct {
    int command;
    bool handled;
    std::vector<std::string> log;
  } cases[] = {
      {7, true, {"b.DoAction 7"}},
      {10021, true, {"b.Undo"}},
      {10026, true, {"b.Paste"}},
      {10006, true, {}},      // the error is trapped: the loop goes on
      {10071, true, {}},
      {25005, true, {}},      // no recent file 5
      {26100, true, {}},
      {26101, false, {}},
      {12345, false, {}},
  };
  for (const auto& c : cases) {
    log_.clear();
    // Handled means that the number is a known command, not that it achieved something: 25005
    // without a recent file still gives true, while 26101 and 12345 give false.
    EXPECT_EQ(app_.HandleCommand(c.command), c.handled) << c.command;
    EXPECT_EQ(log_, c.log) << c.command;
  }
  log_.clear();
  app_.HandleAction(99);
  EXPECT_EQ(log_, (std::vector<std::string>{"b.DoAction 99"}));
}

// After a handled command or an action, every document hears 1027 in creation order.
TEST_F(FrameRouting, AfterACommandEveryDocumentIsToldToRefresh) {
  // The override lives in this test only, so the logs that the other tests compare stay free of
  // 1027 entries.
  struct HeardDocument : LogDocument {
    using LogDocument::LogDocument;
    void Notify(int code, long argument) override {
      log->push_back(name + ".Notify " + std::to_string(code) + " " + std::to_string(argument));
    }
  };
  HeardDocument first("a", &log_), second("b", &log_);
  app_.AddDocument(&first);
  app_.AddDocument(&second);
  app_.ActivateDocument(&first);
  // Drops anything the documents heard while they were added and activated, so the next comparison
  // covers the command alone.
  log_.clear();
  EXPECT_TRUE(app_.HandleCommand(10021));
  // The command runs first and the refresh follows. The active document hears it as well, not just
  // the others.
  EXPECT_EQ(log_, (std::vector<std::string>{"a.Undo", "a.Notify 1027 0", "b.Notify 1027 0"}));
  log_.clear();
  EXPECT_FALSE(app_.HandleCommand(12345));  // not handled: nobody is told
  EXPECT_TRUE(log_.empty());
  app_.HandleAction(99);
  EXPECT_EQ(log_, (std::vector<std::string>{"a.DoAction 99", "a.Notify 1027 0", "b.Notify 1027 0"}));
  // These documents are locals and are gone before TearDown runs. Left in the list, they would
  // reach its loop as dangling pointers.
  app_.RemoveDocument(&second);
  app_.RemoveDocument(&first);
}

TEST_F(FrameRouting, WindowCommandsAndActivation) {
  app_.AddDocument(a_.get());
  app_.ActivateDocument(a_.get());
  app_.HandleCommand(10076);  // one document: re-activated
  EXPECT_EQ(app_.Active(), a_.get());
  // One entry is expected after both the direct activation and the command, so only one of the two
  // may reach the window system.
  ASSERT_EQ(windows_.shown.size(), 1u);
  EXPECT_EQ(windows_.shown[0], std::make_pair(static_cast<EDocument*>(a_.get()), DocumentShow::kActivate));
  app_.AddDocument(b_.get());
  // Adding b leaves a active, so the first 10076 steps from a to b and the second wraps round to
  // a.
  app_.HandleCommand(10076);
  EXPECT_EQ(app_.Active(), b_.get());
  app_.HandleCommand(10076);  // after the last: the first
  EXPECT_EQ(app_.Active(), a_.get());
  app_.HandleCommand(10073);
  app_.HandleCommand(10075);
  EXPECT_EQ(windows_.arrangements, (std::vector<Arrangement>{Arrangement::kTileHorizontal, Arrangement::kCascade}));
  // The command marks the active document, which is a after the wrap. The close-all that follows
  // therefore asks b alone and leaves one document.
  app_.HandleCommand(10078);
  EXPECT_TRUE(a_->keep_open);
  app_.HandleCommand(10077);  // close all skips the kept one
  EXPECT_EQ(log_, (std::vector<std::string>{"b.Close"}));
  EXPECT_EQ(app_.Documents().size(), 1u);
}

// A run blocks both kinds of close request before a document is asked, which is why the log stays
// empty. With modal_while_running also set, the documents are asked and the quit can go through.
TEST_F(FrameRouting, CloseRequestsDuringARun) {
  app_.AddDocument(a_.get());
  app_.AddDocument(b_.get());
  app_.running = true;
  EXPECT_FALSE(app_.QueryClose());
  EXPECT_FALSE(app_.QueryEndSession());
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(windows_.frame_closed);

  b_->refuse = true;  // a document that refuses stops the quit
  app_.modal_while_running = true;
  EXPECT_FALSE(app_.QueryEndSession());
  EXPECT_FALSE(app_.QuitRequested());
  b_->refuse = false;
  log_.clear();
  EXPECT_TRUE(app_.QueryClose());
  // The refused attempt had already closed a, and that is not undone: the second attempt finds
  // only b to ask, yet the list ends up empty.
  EXPECT_EQ(log_, (std::vector<std::string>{"b.Close"}));
  EXPECT_TRUE(app_.QuitRequested());
  EXPECT_TRUE(windows_.frame_closed);
  EXPECT_TRUE(app_.Documents().empty());
}

TEST_F(FrameRouting, EndSessionWithoutARunClosesAllAndQuits) {
  app_.AddDocument(a_.get());
  EXPECT_TRUE(app_.QueryEndSession());
  EXPECT_TRUE(app_.QuitRequested());
  // Resuming with 1 raises an int and also clears the quit request, which the next line checks.
  EXPECT_THROW(app_.ResumeAfterQuit(1), int);
  EXPECT_FALSE(app_.QuitRequested());
}

TEST(CommandLineTokens, NamesAsGivenAndSwitches) {
  const char* arguments[] = {"a.qpf", "my file.qpf", "-RUN", "", "-proc=x"};
  EApplication& app = *EApplication::Current();
  // One leading dash makes a switch and is removed. Letter case, blanks within a name and the text
  // after "=" are kept, and the empty argument gives no token, so five arguments become four
  // tokens.
  app.ParseCommandLine(arguments);
  EXPECT_EQ(app.Tokens(), (std::vector<CommandToken>{{"a.qpf", TokenKind::kFileName},
                                                     {"my file.qpf", TokenKind::kFileName},
                                                     {"RUN", TokenKind::kSwitch},
                                                     {"proc=x", TokenKind::kSwitch}}));
}

// A dark scheme of the platform, to tell its answers from the classic colours.
struct DarkSource : ColourSource {
  // Each role gets its own grey: value 0 gives 0x101010, value 1 gives 0x202020. A query that asks
  // for the wrong role is therefore noticed.
  Colour RoleColour(PaletteRole role) const override { return 0x101010u * (static_cast<unsigned>(role) + 1); }
};

TEST(ColourManager, PaletteRolesOrTheClassicTable) {
  EColorManager m;
  DarkSource dark;
  m.SetColourSource(&dark);
  using Query = Colour (EColorManager::*)();
  // Accent and HotLight share the role kLink and differ only in their classic colour;
  // WindowBackground and Window share the classic colour and differ only in their role. It takes
  // both light modes to tell all the queries apart.
  const struct {
    Query query;
    PaletteRole role;
    Colour classic_colour;
  } cases[] = {
      {&EColorManager::WindowBackground, PaletteRole::kBase, classic::kWindow},
      {&EColorManager::WindowText, PaletteRole::kText, classic::kWindowText},
      {&EColorManager::Highlight, PaletteRole::kHighlight, classic::kHighlight},
      {&EColorManager::HighlightText, PaletteRole::kHighlightedText, classic::kHighlightText},
      {&EColorManager::ButtonFace, PaletteRole::kButton, classic::kButtonFace},
      {&EColorManager::ButtonText, PaletteRole::kButtonText, classic::kButtonText},
      {&EColorManager::Window, PaletteRole::kWindow, classic::kWindow},
      {&EColorManager::Accent, PaletteRole::kLink, classic::kActiveBorder},
      {&EColorManager::HotLight, PaletteRole::kLink, classic::kHotLight},
  };
  for (int light : {0, 1}) {
    runtime::Settings().light_mode = light;
    for (const auto& c : cases)
      EXPECT_EQ((m.*c.query)(), light ? c.classic_colour : dark.RoleColour(c.role)) << light;
  }
  // The settings are shared by the process, so the mode is put back for the tests that follow.
  runtime::Settings().light_mode = 0;
  EXPECT_EQ(classic::kActiveBorder, 0xB4B4B4u);
  // The first component goes into the lowest byte and the third into the highest of the three.
  EXPECT_EQ(MakeColour(1, 2, 3), 0x030201u);
}

TEST(ColourManager, TheProcessWideQuestionsAskTheApplication) {
  EApplication& app = *EApplication::Current();
  DarkSource dark;
  app.SetColourSource(&dark);
  using Free = Colour (*)();
  const struct {
    Free free;
    PaletteRole role;
  } cases[] = {{colours::WindowBackground, PaletteRole::kBase}, {colours::WindowText, PaletteRole::kText},
               {colours::Highlight, PaletteRole::kHighlight}, {colours::HighlightText, PaletteRole::kHighlightedText},
               {colours::ButtonFace, PaletteRole::kButton},  {colours::ButtonText, PaletteRole::kButtonText},
               {colours::Window, PaletteRole::kWindow},      {colours::Accent, PaletteRole::kLink},
               {colours::HotLight, PaletteRole::kLink}};
  for (const auto& c : cases) EXPECT_EQ(c.free(), dark.RoleColour(c.role));
  runtime::Settings().light_mode = 1;
  EXPECT_EQ(colours::Accent(), classic::kActiveBorder);
  EXPECT_EQ(colours::WindowBackground(), classic::kWindow);
  runtime::Settings().light_mode = 0;
  // Must come before dark goes out of scope, since the application holds a pointer to it.
  app.SetColourSource(nullptr);
  EXPECT_EQ(colours::WindowBackground(), classic::kWindow);  // the headless scheme again
}

TEST(HelpPages, TheIndexBesideTheProgram) {
  const EApplication& app = *EApplication::Current();
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(app.HelpIndexAddress().rfind("file:///", 0), 0u);
  EXPECT_NE(app.HelpIndexAddress().find("help/index.html"), std::string::npos);
}

}  // namespace
}  // namespace quob::framework

namespace quob::framework {
namespace {

TEST(Resources, MenusAndKeysOfTheFrame) {
  const std::string folder = QUOB_SOURCE_DIR "/framework/";
  const auto keys = ParseAcceleratorTable(ReadResource(folder, "appl_acc_table.txt"));
  // Stops the test on a shorter table, because entry 16 is read below.
  ASSERT_EQ(keys.size(), 17u);
  EXPECT_EQ(keys[5].key, "Ctrl+Shift+Z");
  EXPECT_EQ(keys[5].command, 10022);
  EXPECT_EQ(keys[16].key, "F1");
  EXPECT_EQ(keys[16].command, 10093);
  const auto menus = ParseMenuResource(ReadResource(folder, "application_menu.txt"));
  ASSERT_GE(menus.size(), 4u);
  EXPECT_EQ(menus[0].text, "&File");
  EXPECT_EQ(menus[0].items[1].command, 10005);
  EXPECT_EQ(menus[0].items[1].text, "Close");
  EXPECT_EQ(menus[0].items[1].key, "Ctrl+W");
  EXPECT_EQ(menus[0].items[6].command, 0);  // a separator
  EXPECT_EQ(ReadResource(folder, "no such file"), "");
  // An item before the first popup and an item whose number is not numeric are both dropped, so
  // only "ITEM 7 B" is left. If no popup were parsed, at(0) would throw and fail the test.
  EXPECT_TRUE(ParseMenuResource("ITEM 5 outside a popup\nPOPUP A\nITEM x bad\nITEM 7 B\n").at(0).items.size() == 1);
}

TEST(DisplayCheck, ADisplayOrAPlatformWithoutOne) {
  const struct {
    const char* platform;
    const char* display;
    const char* wayland;
    bool available;
  } cases[] = {
      {nullptr, nullptr, nullptr, false}, {nullptr, "", nullptr, false}, {nullptr, ":0", nullptr, true},
      {nullptr, nullptr, "wayland-0", true}, {"offscreen", nullptr, nullptr, true}, {"xcb", nullptr, "w", false},
      {"xcb", ":1", nullptr, true}, {"wayland", ":1", nullptr, false},
  };
  // Without a platform name, either a non-empty display or a Wayland name is enough. A named
  // platform needs its own kind: "xcb" with only a Wayland name is false, "wayland" with only ":1"
  // is false, and "offscreen" needs neither.
  for (const auto& c : cases)
    EXPECT_EQ(DisplayAvailable(c.platform, c.display, c.wayland), c.available)
        << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-");
}

}  // namespace
}  // namespace quob::framework
