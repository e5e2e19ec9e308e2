// The program editor over QScintilla (offscreen): a 100,000-line program opened, styled and
// scrolled end to end by PageDown (goal 2 s, each repaint within 16 ms); Replace All of a
// common token in a 10 MB text (goal 2 s) beside sed on the same file; 10^6 short output
// lines through the buffered output path, beside writing the same lines to a file.
// QUOB_REPLACE_BYTES sets the size of the replaced text (10,000,000 by default).
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/editor/qt/qt_text_window.h"
#include "app/editor/text_search.h"
#include "framework/application.h"
#include "framework/qt/qt_start.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

std::string Program(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    if (i % 10 == 0) text += "* comment line " + std::to_string(i) + " of the program\n";
    else text += "compute x" + std::to_string(i % 97) + " = 'value' + \"" + std::to_string(i) + "\" * y\n";
  }
  return text;
}

//! A window whose output is buffered, as with BUFFEROUT on.
class OutputWindow : public quob::editor::QtTextWindow {
  bool IsOutputBuffered() const override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  // Without buffering each result appears as soon as its section ends, and stays visible if a
  // later section crashes.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // Qt picks its platform plugin when the application object is created, so this must come before
  // StartQtApplication.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  quob::framework::EApplication application;
  auto app = quob::framework::qt::StartQtApplication(argc, argv);
  const std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");

  {  // open, style, scroll
    const std::string path = folder + "/quob_editor_bench.prg";
    const std::string text = Program(100000);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    quob::editor::QtTextWindow w;
    // The size is fixed before the text is loaded, since the height of the view decides how far a
    // PageDown goes and how much a repaint draws.
    w.Widget().resize(1000, 800);
    w.Widget().show();
    const auto start = Clock::now();
    std::FILE* in = std::fopen(path.c_str(), "rb");
    w.LoadFile(in, path);
    std::fclose(in);
    w.SetupLexer();
    const double opened = Ms(start);
    double worst = 0;
    int pages = 0;
    // The loop ends when the caret reaches the end of the text. The cap of 20,000 pages stops it
    // should the caret no longer advance; for 100,000 lines it is enough from five lines a page
    // upwards.
    while (w.Editor().Caret() < w.Editor().Length() && pages < 20000) {
      QTest::keyClick(&w.Widget(), Qt::Key_PageDown);
      // Only the repaint is inside this clock, not the key press. repaint() paints before it
      // returns, whereas update() would just queue the work and the time would show nothing.
      const auto paint = Clock::now();
      w.Widget().viewport()->repaint();
      worst = std::max(worst, Ms(paint));
      ++pages;
    }
    // The total runs from before the file was opened, so it includes the opening time printed
    // ahead of it.
    std::printf("open and style %zu bytes: %.0f ms; %d PageDowns to the end: %.0f ms in all; slowest repaint %.1f ms\n",
                text.size(), opened, pages, Ms(start), worst);
    std::remove(path.c_str());
  }

  {  // Replace All beside sed
    std::string text;
    // The text grows by whole programs of 1,000 lines, so it ends at or somewhat above this size,
    // and the number of replacements is a multiple of 900.
    const std::size_t bytes = std::getenv("QUOB_REPLACE_BYTES") ? std::strtoul(std::getenv("QUOB_REPLACE_BYTES"), nullptr, 10) : 10000000;
    while (text.size() < bytes) text += Program(1000);
    const std::string path = folder + "/quob_editor_bench_replace.txt";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    quob::editor::QtTextWindow w;
    w.Editor().SetText(text);
    // The search settings are shared state and not arguments of ReplaceWithState, so they are set
    // first. Case sensitivity matches what sed does by default, which the comparison of the two
    // texts needs.
    quob::editor::Search().find_text = "compute";
    quob::editor::Search().replace_text = "COMPUTE";
    quob::editor::Search().case_sensitive = true;
    auto start = Clock::now();
    const int n = quob::editor::ReplaceWithState(w, nullptr);
    const double ours = Ms(start);
    start = Clock::now();
    // The time for sed includes starting the shell and reading and writing the files, while the
    // editor works on text already in memory.
    const std::string command = "sed -e 's/compute/COMPUTE/g' " + path + " > " + path + ".sed";
    if (std::system(command.c_str()) != 0) std::printf("sed failed\n");
    const double sed = Ms(start);
    std::printf("Replace All of %d tokens in %zu bytes: %.0f ms; sed %.0f ms; ratio sed/ours %.3f\n", n, text.size(), ours,
                sed, sed / ours);
    std::FILE* expected = std::fopen((path + ".sed").c_str(), "rb");
    std::string sed_text;
    char chunk[65536];
    // If sed left no output file, the loop is skipped and the empty sed_text is reported as
    // different from the editor's text.
    for (std::size_t got; expected != nullptr && (got = std::fread(chunk, 1, sizeof chunk, expected)) > 0;)
      sed_text.append(chunk, got);
    if (expected != nullptr) std::fclose(expected);
    std::printf("the replaced text %s sed's\n", w.Editor().GetText() == sed_text ? "equals" : "DIFFERS FROM");
    std::remove(path.c_str());
    std::remove((path + ".sed").c_str());
  }

  {  // the output path
    const int lines = 1'000'000;
    OutputWindow w;
    w.BeginEdit("Output");
    auto start = Clock::now();
    for (int i = 0; i < lines; ++i) w.AppendOutput("x = " + std::to_string(i) + "\n");
    // The flush belongs inside the clock: lines still waiting in the buffer would otherwise be
    // missing from the time. The fclose below does the same for the file.
    w.FlushOutput(true);
    const double ours = Ms(start);
    const std::string path = folder + "/quob_editor_bench_output.txt";
    start = Clock::now();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < lines; ++i) std::fputs(("x = " + std::to_string(i) + "\n").c_str(), out);
    std::fclose(out);
    const double file = Ms(start);
    // The ratio compares rates, so it is the inverse of the ratio of times: 500 ms to the window
    // and 100 ms to the file print 5.000.
    std::printf("%d output lines: %.0f lines/s to the window, %.0f lines/s to a file; ratio file/window %.3f\n", lines,
                lines / ours * 1000, lines / file * 1000, ours / file);
    std::remove(path.c_str());
  }
  return 0;
}
