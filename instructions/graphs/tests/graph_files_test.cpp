// Auto-saved graph files read back play to the same trace as the recording kept in the
// window; a file that cannot be written stops the program with its numbered error.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "graphics/json_source.h"
#include "graphics/qgf_picture.h"
#include "graphics/qgf_source.h"
#include "instructions/graphs/tests/graph_program_fixture.h"
#include "app/graph_exporters.h"
#include "runtime/errors/error_report.h"

namespace quob::graphinstr::testing {
namespace {

// Rewinds first, so a source that was already played still gives its whole trace, and uses a fresh
// player, so the texts of two sources can be compared whole.
std::string TraceOf(graphics::GraphSource& source) {
  graphics::TracePlayer player;
  source.Rewind();
  graphics::PlaySource(source, player);
  return player.Text();
}

// Two series over 12 entries with an overlay, a key, a header and shading from entry 7 on, so one
// saved file carries several kinds of record.
const char* const kProgram =
    "all 12\nset x = t\nset y = sqrt(t)\n"
    "graph(header=\"roots\", key=below, overlay=bar, shading=t>6) 2\n# x\n# y\n";

TEST_F(GraphProgramTest, ZippedJsonFilesPlayAsTheirRecording) {
  const std::string pattern = folder.File("g*.qgfz");
  ASSERT_EQ(Run("gsave(format=qgfz) \"" + pattern + "\"\n" + kProgram).status, 0);
  const std::string kept = Trace();
  // Guards the comparison below: two empty traces would be equal too.
  ASSERT_NE(kept.find("DrawSeriesFamily"), std::string::npos);
  graphics::JSONSource loaded;
  ASSERT_EQ(loaded.Load(folder.File("g1.qgfz").c_str()), graphics::kGraphFileRead);
  EXPECT_EQ(TraceOf(loaded), kept);
}

TEST_F(GraphProgramTest, BinaryFilesPlayAsTheirRecording) {
  const std::string pattern = folder.File("b*.qgf");
  // The scatter is the second graph of the run, so its file is b2.qgf, and the trace kept in the
  // window is the scatter's.
  ASSERT_EQ(Run("gsave(format=qgf) \"" + pattern + "\"\n" + kProgram +
                "scatter(style=line, lines=||0.0,1.0||) 1\n# x y\n").status, 0);
  const std::string kept = Trace();
  std::FILE* file = std::fopen(folder.File("b2.qgf").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  auto* picture = new graphics::QGFPictureFile(file);
  ASSERT_TRUE(picture->ReadHeader());
  graphics::QGFSource loaded(picture);
  EXPECT_EQ(TraceOf(loaded), kept);
  EXPECT_NE(kept.find("DrawScatter 3 "), std::string::npos);
}

// The test never creates the folder "missing", so the save fails; the display after the graph
// shows whether the program went on.
TEST_F(GraphProgramTest, AnUnwritableAutoSaveEndsTheProgram) {
  const std::string pattern = folder.File("missing/g*.qgfz");
  const interp::testing::RunResult r =
      Run("gsave(format=qgfz) \"" + pattern + "\"\n" + kProgram + "display \"not reached\"\n");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(runtime::LastErrorNumber, 4782);
  EXPECT_EQ(r.output.find("not reached"), std::string::npos);
}


// A formats' painter comes in through the exporter table; without one the format is a
// numbered error. An export that may not overwrite leaves an existing file alone.
void WriteMark(graphics::GraphSource&, const char* path, int code) {
  // Writes the code it was called with, so the file shows both that the table's entry ran and
  // which code reached it.
  std::FILE* f = std::fopen(path, "w");
  std::fprintf(f, "painted %d", code);
  std::fclose(f);
}

// Clears the number first, so 0 means that the work raised no error. An error arrives as a thrown
// int, but its number is read from LastErrorNumber.
int ErrorOf(void (*work)(const std::string&), const std::string& path) {
  runtime::LastErrorNumber = 0;
  try {
    work(path);
  } catch (int) {
  }
  return static_cast<int>(runtime::LastErrorNumber);
}

void ExportPng(const std::string& path) {
  app::HeadlessGraphs().ExportGraphFile(&app::HeadlessGraphs().Window(), path.c_str(), 211, true);
}
void ExportKept(const std::string& path) {
  app::HeadlessGraphs().ExportGraphFile(&app::HeadlessGraphs().Window(), path.c_str(), 214, false);
}

TEST_F(GraphProgramTest, PainterFormatsComeFromTheExporterTable) {
  ASSERT_EQ(Run(kProgram).status, 0);
  const std::string png = folder.File("g.png");
  // The table outlives this test, so the entry found here is put back once both exports are done.
  const app::GraphExporter installed = app::FindGraphExporter(211);
  app::SetGraphExporter(211, nullptr);
  EXPECT_EQ(ErrorOf(&ExportPng, png), 4780);
  app::SetGraphExporter(211, &WriteMark);
  EXPECT_EQ(ErrorOf(&ExportPng, png), 0);
  app::SetGraphExporter(211, installed);
  EXPECT_EQ(folder.Read("g.png"), "painted 211");
  // The file must exist before the export, as the refusal depends on it; the old text read back
  // proves that nothing was written.
  folder.Write("kept.qgfz", "old");
  EXPECT_EQ(ErrorOf(&ExportKept, folder.File("kept.qgfz")), 4781);
  EXPECT_EQ(folder.Read("kept.qgfz"), "old");
}

}  // namespace
}  // namespace quob::graphinstr::testing
