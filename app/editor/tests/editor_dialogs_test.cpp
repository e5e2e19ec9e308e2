// The text windows' dialogs headless: what the search and replace dialogs open with and
// store, the "Replace?" answers, go to a line, the value to find, the properties, the note,
// and the menu commands that reach the window.
#include <gtest/gtest.h>

#include "app/editor/editor_dialogs.h"
#include "app/editor/search_dialogs.h"
#include "app/editor/tests/editor_test_support.h"
#include "app/editor/text_search.h"
#include "app/editor/text_window_commands.h"
#include "framework/dialogs/tests/dialog_test_support.h"
#include "runtime/missing_value.h"

namespace quob::editor {
namespace {

using framework::dialogs::EDialog;
using framework::dialogs::MemoryDialogHost;
using framework::dialogs::PressItem;
using framework::dialogs::ScriptedDialogRunner;
using framework::dialogs::testing::Alerts;
using framework::dialogs::testing::DialogFixture;
using testing::MemoryWindow;
using testing::ScriptedPrompts;

class EditorDialogs : public ::testing::Test {
 protected:
  void SetUp() override { Search() = SearchState(); }
  DialogFixture dialogs;
  ScriptedPrompts prompts;
  MemoryWindow w;
  std::deque<ScriptedDialogRunner::Script>& Scripts() { return dialogs.runner.scripts; }
};

// A selection over two lines opens the search with its first line's part; Backward, case
// and the history are stored on OK, and the search then selects the first match in the text.
TEST_F(EditorDialogs, SearchOpensWithTheSelectionsFirstLineAndStoresTheChoices) {
  w.editor->SetText("ab x\nab ab\nab\n");
  std::string opened;
  Scripts().push_back([&](EDialog& d, MemoryDialogHost& host) {
    opened = host.ItemText(4);
    host.SetCheck(8, 1);  // Case Sensitive? (the box keeps its own state)
    PressItem(d, 7);      // Backward
    PressItem(d, 1);
  });
  w.editor->SetSelection(8, 13);  // "ab\nab": the second line's last word and the third line
  w.document.Find();
  EXPECT_EQ(opened, "ab");
  EXPECT_EQ(Search().direction, 2);
  EXPECT_TRUE(Search().case_sensitive);
  EXPECT_EQ(Search().find_history, std::vector<std::string>{"ab"});
  EXPECT_EQ(w.editor->SelectionStart(), 0);  // the first "ab" in the text, not the nearest
  EXPECT_EQ(w.editor->SelectionEnd(), 2);
  EXPECT_TRUE(prompts.alerts.empty());
}

// Without a selection the replace covers the entire file (both scope buttons greyed); with
// prompting, Skip at every question changes nothing, still one undo step, and no message.
TEST_F(EditorDialogs, ReplaceOverTheEntireFileAndSkipEveryQuestion) {
  w.editor->SetText("aaa");
  bool scope_enabled = true;
  int entire = -1;
  Scripts().push_back([&](EDialog& d, MemoryDialogHost& host) {
    scope_enabled = host.At(7).enabled || host.At(8).enabled;
    entire = host.Check(7);
    host.SetItemText(4, "a");
    host.SetItemText(6, "bb");
    PressItem(d, 1);
  });
  w.document.Replace();
  EXPECT_FALSE(scope_enabled);
  EXPECT_EQ(entire, 1);
  EXPECT_EQ(w.editor->GetText(), "bbbbbb");

  w.editor->SetText("aaa");
  Search().prompt_on_replace = true;
  Scripts().push_back([&](EDialog& d, MemoryDialogHost& host) {
    EXPECT_EQ(host.Check(9), 1);
    PressItem(d, 1);
  });
  for (int i = 0; i < 3; ++i) Scripts().push_back(ScriptedDialogRunner::Press(4));  // Skip
  w.document.Replace();
  EXPECT_EQ(w.editor->GetText(), "aaa");
  EXPECT_EQ(dialogs.runner.titles.back(), "Replace");
  std::string label;
  ASSERT_TRUE(w.document.UndoText(label));
  EXPECT_EQ(label, "Replace");
  EXPECT_TRUE(prompts.alerts.empty());
}

// The question's four buttons and the close box, by the answers the replace loop reads.
TEST_F(EditorDialogs, TheReplaceQuestionAnswersByItsButtons) {
  const struct {
    int item;  // 1 Replace, 3 Replace All, 4 Skip, 2 Cancel
    int answer;
  } cases[] = {{1, 1}, {3, 2}, {4, 0}, {2, -1}};
  for (const auto& c : cases) {
    Scripts().push_back(ScriptedDialogRunner::Press(c.item));
    EXPECT_EQ(AskReplaceOccurrence(), c.answer) << c.item;
  }
  EXPECT_EQ(AskReplaceOccurrence(), -1);  // closed without a button
  EXPECT_NE(dialogs.runner.texts.front().find("Replace?"), std::string::npos);
}

// Relative from line 1: -1 is refused with the framework's message and the dialog stays; n - 1
// goes to the last line.
TEST_F(EditorDialogs, GoToRelativeRefusesALineBeforeTheFirst) {
  w.editor->SetText("one\ntwo\nthree\nfour");
  std::string prompt;
  bool open_after = false;
  Scripts().push_back([&](EDialog& d, MemoryDialogHost& host) {
    prompt = host.ItemText(3);
    host.SetItemText(4, "-1");
    PressItem(d, 1);
    open_after = d.IsOpen();
    host.SetItemText(4, "3");
    PressItem(d, 1);
  });
  EXPECT_TRUE(w.document.OtherCommand(10042));
  EXPECT_EQ(prompt, "Move to Line(+/-) Relative to 1");
  EXPECT_TRUE(open_after);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Value is too Small"});
  EXPECT_EQ(w.editor->SelectionStart(), 14);  // the start of "four"
}

TEST_F(EditorDialogs, ValueFindReadsNaAndRefusesABadNumber) {
  double value = 0;
  Scripts().push_back(ScriptedDialogRunner::TypeAndAccept({{4, "na"}}));
  ASSERT_TRUE(RunValueFindDialog(value));
  EXPECT_FALSE(runtime::IsValidValue(value));
  Scripts().push_back(ScriptedDialogRunner::TypeAndAccept({{4, " -2.5 "}}));
  ASSERT_TRUE(RunValueFindDialog(value));
  EXPECT_EQ(value, -2.5);
  bool open_after = false;
  Scripts().push_back([&](EDialog& d, MemoryDialogHost& host) {
    host.SetItemText(4, "N/A");
    PressItem(d, 1);
    open_after = d.IsOpen();
    PressItem(d, 2);
  });
  EXPECT_FALSE(RunValueFindDialog(value));
  EXPECT_TRUE(open_after);
  EXPECT_EQ(Alerts().back(), "Ill-Formatted Number");
}

TEST_F(EditorDialogs, PropertiesHideThePathWhenThereIsNone) {
  for (const std::string path : {"/tmp/a.qpf", ""}) {
    std::vector<std::string> texts;
    bool path_shown = false, label_shown = false;
    Scripts().push_back([&](EDialog& d, MemoryDialogHost& host) {
      texts = {host.ItemText(3), host.ItemText(5), host.ItemText(7)};
      path_shown = host.At(7).shown;
      label_shown = host.At(6).shown;
      PressItem(d, 1);
    });
    RunPropertiesDialog("a.qpf", "Edit File", path);
    EXPECT_EQ(texts, (std::vector<std::string>{"a.qpf", "Edit File", path}));
    EXPECT_EQ(path_shown, !path.empty());
    EXPECT_EQ(label_shown, !path.empty());
  }
  EXPECT_EQ(dialogs.runner.titles.back(), "File/Window Properties");
}

// "Add Note" opens on the line's note, OK sets it, and 10210 removes it; the rewrites and
// markers reach the window through the same command path.
TEST_F(EditorDialogs, NotesAndLineCommandsReachTheWindow) {
  w.editor->SetText("x = 1\ny = 2\n");
  Scripts().push_back(ScriptedDialogRunner::TypeAndAccept({{4, "first line\nsecond"}}));
  EXPECT_TRUE(w.document.OtherCommand(10209));
  EXPECT_EQ(w.document.GetNote(0), "first line\nsecond");
  std::string reopened;
  Scripts().push_back([&](EDialog& d, MemoryDialogHost& host) {
    reopened = host.ItemText(4);
    PressItem(d, 2);
  });
  w.document.OtherCommand(10209);
  EXPECT_EQ(reopened, "first line\nsecond");
  EXPECT_TRUE(w.document.OtherCommand(10210));
  EXPECT_FALSE(w.document.HasNote(0));

  w.editor->SetSelection(0, 12);
  EXPECT_TRUE(w.document.OtherCommand(10206));  // Indent Lines, INDENT 3
  EXPECT_EQ(w.editor->GetText(), "   x = 1\n   y = 2\n");
  EXPECT_FALSE(w.document.OtherCommand(10104));  // not a text window command
}

}  // namespace
}  // namespace quob::editor
