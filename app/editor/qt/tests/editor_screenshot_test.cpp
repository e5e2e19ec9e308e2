// A coloured program window under a real X server: the picture and, beside it, where the
// glyphs of a comment line and of a string lie, for probe_editor_screenshot.py.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "app/editor/lexer_style.h"
#include "app/editor/qt/qt_text_window.h"
#include "app/editor/tests/editor_test_support.h"
#include "framework/application.h"

namespace quob::editor {
namespace {

//! The rectangle of the text from..to on the widget, as JSON.
std::string Box(QsciScintilla& widget, long from, long to) {
  // These messages take the position as their second argument; the first is unused and stays 0.
  const auto x = [&](long p) { return widget.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, p); };
  const auto y = [&](long p) { return widget.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, p); };
  const long line = widget.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
  const long height = widget.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
  // The component's points are relative to its viewport, while the picture is taken of the whole
  // window, so the viewport's origin within the window is added.
  const QPoint origin = widget.viewport()->mapTo(widget.window(), QPoint(0, 0));
  // The order is left, top, right, bottom. The bottom is the top of the first character plus one
  // line height, so both ends must lie on the same line.
  return "[" + std::to_string(origin.x() + x(from)) + ", " + std::to_string(origin.y() + y(from)) + ", " +
         std::to_string(origin.x() + x(to)) + ", " + std::to_string(origin.y() + y(from) + height) + "]";
}

std::string Json(Rgb c) { return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + "]"; }

TEST(EditorScreenshot, ColouredProgramWindow) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  // Without the folder variable there is nowhere to write the results, so an ordinary test run
  // skips this.
  if (!folder) GTEST_SKIP() << "run by testing/run_screenshot_test.sh under xvfb-run";
  QMainWindow frame;
  // Declared after the frame and so destroyed before it: the window deletes its widget, which then
  // leaves the frame's children. In the other order the frame would delete the widget first and
  // the window would delete it again.
  QtTextWindow w;
  frame.setCentralWidget(&w.Widget());
  w.on_status = [&frame](const std::string& text) { frame.statusBar()->showMessage(QString::fromLatin1(text.c_str())); };
  frame.resize(700, 300);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  const std::string text =
      "* Program: the first line is a comment\n"
      "compute x = \"a string in quotes\"\n"
      "print x\n";
  w.Editor().SetText(text);
  w.SetupLexer();
  testing::ScriptedPrompts prompts;
  prompts.chosen = {2, std::string(folder) + "/editor_program.prg"};
  w.AssignNewName();
  ASSERT_TRUE(w.Save());  // untitled: through Save As
  w.SetCaret(w.Editor().PositionFromLine(2));
  w.UpdateStatus(false);
  // Gives pending repaints time to reach the screen before the picture is taken.
  QTest::qWait(200);
  QApplication::processEvents();
  const QImage picture = frame.grab().toImage();
  ASSERT_TRUE(picture.save(QString(folder) + "/editor_program.png"));
  const framework::Colour bg = framework::EApplication::Current()->WindowBackground();
  // The colour is unpacked from its lowest byte upwards: 0xC0FF10 becomes 16, 255, 192.
  const LexerColours colours =
      ColoursOnBackground({static_cast<int>(bg & 0xFF), static_cast<int>((bg >> 8) & 0xFF), static_cast<int>((bg >> 16) & 0xFF)});
  const long string_start = static_cast<long>(text.find('"'));
  // One past the closing quote, so the box covers both quotes: here 51 to 71.
  const long string_end = static_cast<long>(text.rfind('"')) + 1;
  std::ofstream json(std::string(folder) + "/editor_program.json");
  // The fixed offsets follow from the text above: the comment is 38 characters long, its line end
  // is at 38, and 39 to 50 is "compute x =". Changing the text means changing them too.
  json << "{\"comment_box\": " << Box(w.Widget(), 0, 38) << ", \"string_box\": " << Box(w.Widget(), string_start, string_end)
       << ", \"plain_box\": " << Box(w.Widget(), 39, 50) << ", \"comment\": " << Json(colours.comment)
       << ", \"string\": " << Json(colours.string) << ", \"status\": \""
       << frame.statusBar()->currentMessage().toStdString() << "\"}\n";
}

}  // namespace
}  // namespace quob::editor
