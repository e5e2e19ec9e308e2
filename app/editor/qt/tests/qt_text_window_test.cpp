// The text window over QScintilla, offscreen: bytes through the component unchanged,
// replaces against Python, the lexer's styles, typing by keys with undo, and saving.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/editor/qt/lexer_quob.h"
#include "app/editor/qt/qt_text_window.h"
#include "app/editor/tests/editor_test_support.h"
#include "app/editor/tests/search_test_cases.h"
#include "app/editor/text_search.h"
#include "framework/qt/qt_start.h"
#include "testing/qt/offscreen_application.h"

namespace quob::editor {
namespace {

namespace fs = std::filesystem;

// Initialised before main runs, so the application is registered before the first test creates a
// widget.
const auto* const g_environment = test_support::RegisterOffscreenApplication();

// Each test gets a folder named after itself, emptied first so that files left by an earlier run
// cannot affect the result.
fs::path TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path folder = fs::temp_directory_path() / (std::string("quob_qt_editor_") + info->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Binary mode keeps line ends and every other byte as stored, which the comparisons rely on.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QtTextWindow, AllByteValuesOpenAndSaveBack) {
  const fs::path copy = TestFolder() / "all.txt";
  fs::copy_file(testing::SearchFixture("all_bytes_input.txt"), copy);
  QtTextWindow w;
  std::FILE* stream = std::fopen(copy.c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  w.LoadFile(stream, copy.string());
  std::fclose(stream);
  // The text is compared with the file as opened, but after saving with a fixture of its own,
  // because the saved bytes are not taken to equal the input.
  EXPECT_EQ(w.Editor().GetText(), ReadBytes(copy));
  EXPECT_FALSE(w.IsModified());
  ASSERT_TRUE(w.Save());
  EXPECT_EQ(ReadBytes(copy), testing::ReadFixture("all_bytes_saved.txt"));
}

TEST(QtTextWindow, CrLfAcrossAChunkIsOneLineEnd) {
  const fs::path file = TestFolder() / "straddle.txt";
  // Counting from 0, CR is byte 510, LF is 511 and "b" is 512. Had the pair been treated as two
  // line ends, the text would have 3 lines instead of 2.
  const std::string bytes = std::string(510, 'a') + "\r\nb";
  std::ofstream(file, std::ios::binary) << bytes;
  QtTextWindow w;
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  w.LoadFile(stream, file.string());
  std::fclose(stream);
  EXPECT_EQ(w.Editor().GetText(), bytes);
  EXPECT_EQ(w.Editor().LineCount(), 2);
}

TEST(QtTextWindow, ReplacesAgreeWithPython) {
  testing::ScriptedPrompts prompts;
  {
    // Three matches of one byte each become two bytes, giving 6 in all, and a single undo must
    // take back the whole replacement.
    QtTextWindow w;
    w.Editor().SetText("aaa");
    Search() = SearchState();
    Search().find_text = "a";
    Search().replace_text = "bb";
    ReplaceWithState(w, nullptr);
    EXPECT_EQ(w.Editor().GetText(), "bbbbbb");
    w.Undo();
    EXPECT_EQ(w.Editor().GetText(), "aaa");
  }
  const std::string input = testing::ReadFixture("search_input.txt");
  for (const testing::ReplaceCase& c : testing::ReadReplaceCases()) {
    QtTextWindow w;
    w.Editor().SetText(input);
    // The search state is global, so it is reset for each case; otherwise options from the case
    // before would carry over.
    Search() = SearchState();
    Search().find_text = c.pattern;
    Search().replace_text = c.replacement;
    Search().regular_expressions = true;
    Search().case_sensitive = true;
    ReplaceWithState(w, nullptr);
    EXPECT_EQ(w.Editor().GetText(), testing::ReadFixture(c.expected_file)) << c.pattern;
  }
  QtTextWindow empty_matches;
  empty_matches.Editor().SetText("abc\n");
  // The state is not reset here, so regular expressions stay on from the last case. "x*" matches
  // nothing at each position of "abc", which would loop forever if the search did not advance.
  Search().find_text = "x*";
  Search().replace_text = "";
  ReplaceWithState(empty_matches, nullptr);  // ends: each empty match moves on by one
  EXPECT_EQ(empty_matches.Editor().GetText(), "abc\n");
}

TEST(QtTextWindow, BackwardFindSelectsTheFirstMatch) {
  testing::ScriptedPrompts prompts;
  QtTextWindow w;
  w.Editor().SetText("x1 x2 x3 x4");
  Search() = SearchState();
  Search().find_text = "x";
  Search().direction = 2;
  // The matches start at 0, 3, 6 and 9. From caret 9 the backward search is expected to select the
  // one at 0, the first in the text, not the nearest one at 6.
  w.SetCaret(9);
  ASSERT_TRUE(FindWithState(w));
  EXPECT_EQ(w.Editor().SelectionStart(), 0);
}

int StyleAt(QsciScintilla& widget, long position) {
  return static_cast<int>(widget.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
}

TEST(QtTextWindow, LexerStylesTheWholeText) {
  QtTextWindow w;
  // The lines start at 0, 10, 24, 36 and 42, from which the positions checked below are counted: 3
  // is the first "*", 14 and 20 the opening quotes on the second line, and 30 the quote that is
  // never closed.
  w.Editor().SetText("   * note\nx = 'a' + \"b\"\nprint 'open\n#hash\n" + std::string(1500, '*') + "\n");
  w.Editor().SetLineState(3, 1);
  w.SetupLexer();
  QsciScintilla& widget = w.Widget();
  EXPECT_EQ(StyleAt(widget, 3), kStyleComment);
  EXPECT_EQ(StyleAt(widget, 10), kStyleDefault);
  EXPECT_EQ(StyleAt(widget, 14), kStyleString);
  EXPECT_EQ(StyleAt(widget, 20), kStyleString);
  EXPECT_EQ(StyleAt(widget, 30), kStyleOpenString);
  EXPECT_EQ(StyleAt(widget, 36), kStyleHash);
  const long long_line = w.Editor().PositionFromLine(4);
  // Offset 1022 is the last byte of the line's first 1023, and 1023 begins the next piece; both
  // are expected in comment style.
  EXPECT_EQ(StyleAt(widget, long_line + 1022), kStyleComment);
  EXPECT_EQ(StyleAt(widget, long_line + 1023), kStyleComment);  // a piece of its own, beginning "*"
}

TEST(QtTextWindow, TypingByKeysUndoAndStatusAfterSave) {
  testing::ScriptedPrompts prompts;
  QtTextWindow w;
  w.AssignNewName();
  std::string status;
  w.on_status = [&](const std::string& text) { status = text; };
  QsciScintilla& widget = w.Widget();
  widget.show();
  QTest::keyClicks(&widget, "abc");
  // Moving the caret away and back must not split the typing: the undo below removes all of
  // "abcdef" in one step.
  QTest::keyClick(&widget, Qt::Key_Left);
  QTest::keyClick(&widget, Qt::Key_Right);
  QTest::keyClicks(&widget, "def");
  EXPECT_EQ(w.Editor().GetText(), "abcdef");
  std::string label;
  ASSERT_TRUE(w.UndoText(label));
  EXPECT_EQ(label, "Typing");
  w.Undo();
  EXPECT_EQ(w.Editor().GetText(), "");

  QTest::keyClicks(&widget, "x = 1");
  QTest::keyClick(&widget, Qt::Key_Return);
  QTest::keyClicks(&widget, "* two");
  QTest::keyClick(&widget, Qt::Key_Return);
  // The Return key must put a bare LF into a new text, and the saved file must hold the same
  // bytes.
  EXPECT_EQ(w.Editor().GetText(), "x = 1\n* two\n");
  prompts.chosen = {2, (TestFolder() / "typed.prg").string()};
  ASSERT_TRUE(w.Save());  // untitled: Save As
  EXPECT_EQ(ReadBytes(prompts.chosen.path), "x = 1\n* two\n");
  w.UpdateStatus(false);
  // After the last Return the caret is on the empty third line; the status counts lines and
  // columns from 1.
  EXPECT_EQ(status, "Line 3:Col 1 ");
}

TEST(QtTextWindow, NotesAreAnnotationsAndNotSaved) {
  testing::ScriptedPrompts prompts;
  QtTextWindow w;
  w.Editor().SetText("a\nb\n");
  w.SetNote(2, "a note\non two lines");
  w.ShowNotes(true);
  EXPECT_TRUE(w.HasNote(2));
  EXPECT_EQ(w.GetNote(3), "a note\non two lines");
  // The note's line break makes two annotation lines, yet the line count of the text and the saved
  // file must not include them.
  EXPECT_EQ(w.Editor().AnnotationLines(1), 2);
  EXPECT_EQ(w.Editor().AnnotationVisible(), 2);
  prompts.chosen = {2, (TestFolder() / "noted.txt").string()};
  ASSERT_TRUE(w.SaveAsChosen());
  EXPECT_EQ(ReadBytes(prompts.chosen.path), "a\nb\n");
}

}  // namespace
}  // namespace quob::editor
