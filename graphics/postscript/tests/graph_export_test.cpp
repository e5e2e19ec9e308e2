// EPS and PDF export of recorded graphs, checked by the outside PostScript interpreter's
// own reading of the files (skipped where it is not installed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/graph_geometry.h"
#include "graphics/graph_recorder.h"
#include "graphics/graph_renderer.h"
#include "graphics/graph_source.h"
#include "graphics/json_graph.h"
#include "graphics/postscript/postscript_player.h"
#include "graphics/qgf_graph.h"
#include "platform/child_process.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::graphics {
namespace {

// Records small graphs into a JSONGraph, exports each one through the GraphSource made from it,
// and judges the EPS or PDF that lands on disk. The drawing scripts take any GraphRecorder, so the
// same four graphs serve the error tests and the files written for viewing. Verdicts come from the
// text gs prints, from the first bytes of the file and from what is left in the temporary folder.
// The PostScript resource folder, PATH and the current directory belong to the whole process, so a
// test that changes one has to put it back for the next.
void NoTick() {}

// Drops the exit status: a program that fails or cannot be started shows only through the text
// collected. The bounding box test needs standard error in that text too, because gs's bbox device
// reports there.
std::string RunProgram(std::vector<std::string> words) {
  std::string out;
  platform::RunAndCollect(words, nullptr, out, NoTick);
  return out;
}

// The shell prints "yes" only when command -v succeeds, so a missing program gives an empty
// string. The name goes unquoted into the shell line and must be a plain word.
bool HaveProgram(const char* name) {
  return RunProgram({"sh", "-c", std::string("command -v ") + name + " >/dev/null && echo yes"}) == "yes\n";
}

// A file that is missing gives an empty string, so the comparisons made on the result fail instead
// of throwing.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Uses the first place the key occurs; "%%BoundingBox: 0 0 610 488" fills box with 0, 0, 610, 488.
// False means that the key is absent or that fewer than four numbers follow it, and box is then
// not to be used.
bool ReadBox(const std::string& text, const char* key, double box[4]) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return false;
  std::istringstream in(text.substr(at + std::string(key).size()));
  return static_cast<bool>(in >> box[0] >> box[1] >> box[2] >> box[3]);
}

void MonthlyWithKey(GraphRecorder& r) {
  r.StartItem();
  // Parentheses and the backslash are special inside PostScript strings, so this header fails to
  // read back if they go out unescaped.
  r.Header("Monthly (output) \\ prices");
  r.HeadersDone();
  const char* texts[] = {"Output", "Prices"};
  const int symbols[] = {1, 2};
  r.LegendDraw(texts, symbols, GENERALMODE(1), KEYPOSITION(7), 2, 2, KEYREP(2), KEYREP(2), nullptr,
               nullptr, 1);
  r.VAxisInit(SCALEPOSITION(1), TICKSTYLE(1), 0, "-1.0", "1.0");
  // The range is state outside the recorder and has to be set before TSAxis. Entries 1 to 120 at
  // 12 a year from 1990:1 run to 1999:12.
  GraphRange() = {1, 120};
  runtime::ECalendar cal;
  cal.calendar_class = runtime::kPerYear, cal.frequency = 12;
  cal.start_year = 1990, cal.start_period = 1;
  r.TSAxis(cal, 1);
  runtime::CategoryBins bins;
  bins.unit = 0.5, bins.start = -2, bins.units_per_bin = 1, bins.count = 4;
  AxisMapping m;
  m.Init(0, 1, -1, 1, 0);
  r.AxisDraw(bins, SCALEPOSITION(1), SCALETYPE(0), TICKSTYLE(1), 1, &m, nullptr);
  r.AxesDone();
  r.GraphFrame(1);
  r.FamilyBegin(2, 1, 120, LINESTYLE(1), GENERALMODE(1), BARTYPE(2), 0);
  for (int s = 0; s < 2; ++s) {
    r.FamilyMapping(s + 1);
    for (int e = 1; e <= 120; ++e) r.FamilyEntry(e, 0.5 + 0.4 * std::sin(e / (10.0 + 5 * s)));
    r.FamilySeriesData();
  }
  r.FamilyEnd();
  r.EndItem();
}

void Bars(GraphRecorder& r) {
  r.StartItem();
  r.FamilyBegin(2, 1, 12, LINESTYLE(3), GENERALMODE(0), BARTYPE(2), 0.1);
  for (int s = 0; s < 2; ++s) {
    r.FamilyMapping(s + 1);
    for (int e = 1; e <= 12; ++e) r.FamilyEntry(e, 0.2 + 0.05 * e + 0.1 * s);
    r.FamilySeriesData();
  }
  r.FamilyEnd();
  r.EndItem();
}

// Values go in entry by entry, all five series at a time, not series by series as in Bars. The
// middle series stays at 0.5 while the outer two spread to 0.1 and 0.9 at entry 20, inside the 0
// to 1 of the page.
void Fan(GraphRecorder& r) {
  r.StartItem();
  r.Family2Begin(5, 1, 20, LINESTYLE(10), GENERALMODE(1), BARTYPE(0), 0);
  for (int i = 0; i < 5; ++i) r.Family2Mappings(i, 3);
  r.Family2EntryBegin();
  for (int e = 1; e <= 20; ++e) {
    r.Family2ValueBegin();
    for (int i = 0; i < 5; ++i) r.Family2Mapping(i, 0.5 + (i - 2) * 0.01 * e);
    r.Family2EntryEnd();
  }
  r.Family2End();
  r.EndItem();
}

void Scatter(GraphRecorder& r) {
  r.StartItem();
  r.ScatterBegin(SCATTERSTYLE(2), GENERALMODE(1), 50, 1);
  r.ScatterMapping(1);
  for (int i = 0; i < 50; ++i) r.ScatterMap(0.1 + 0.016 * i, 0.5 + 0.4 * std::cos(i / 5.0));
  r.ScatterData();
  r.ScatterEnd();
  r.EndItem();
}

// The page size has to be recorded before the script draws. MakeSource returns a raw pointer that
// the caller owns, hence the wrapping; callers declare g before the source, so the graph outlives
// it.
std::unique_ptr<GraphSource> Source(JSONGraph& g, void (*script)(GraphRecorder&)) {
  g.BeginGraph(6.5, 4);
  script(g);
  return std::unique_ptr<GraphSource>(g.MakeSource());
}

class GraphExport : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from here, so without gs neither the folder is set nor the test body run.
  void SetUp() override {
    if (!HaveProgram("gs")) GTEST_SKIP() << "gs is not installed";
    SetPostScriptResourceFolder(QUOB_BIN_DIR);
  }
  // Also undoes the folder that a test body has set for itself.
  void TearDown() override { SetPostScriptResourceFolder(nullptr); }
  testing_support::TempFolder folder;
};

TEST_F(GraphExport, EpsFilesReadWithoutErrorInsideTheirBox) {
  struct Case {
    const char* name;
    void (*script)(GraphRecorder&);
    bool upright;
  } cases[] = {{"monthly", MonthlyWithKey, true}, {"bars", Bars, true}, {"fan", Fan, true},
               {"scatter", Scatter, true}, {"landscape", MonthlyWithKey, false}};
  const PageRect landscape{0, 0, 720, 540};
  for (const Case& c : cases) {
    JSONGraph g;
    auto source = Source(g, c.script);
    const std::string eps = folder.File(std::string(c.name) + ".eps");
    ASSERT_TRUE(source->WritePostScriptFile(eps.c_str(), c.upright, c.upright ? nullptr : &landscape));
    const std::string text = ReadAll(eps);
    EXPECT_NE(text.find("%%Pages: 1\n"), std::string::npos) << c.name;
    // With -q and no display gs has nothing to say about a good file, so any output at all is an
    // error message.
    EXPECT_EQ(RunProgram({"gs", "-q", "-dSAFER", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", eps}), "") << c.name;
    double written[4], drawn[4];
    ASSERT_TRUE(ReadBox(text, "%%BoundingBox:", written)) << c.name;
    // The bbox device draws nothing; it reports the smallest box around the marks, which must lie
    // within the one the file declares.
    const std::string bbox = RunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", eps});
    ASSERT_TRUE(ReadBox(bbox, "%%BoundingBox:", drawn)) << c.name << ": " << bbox;
    EXPECT_GE(drawn[0], written[0]) << c.name << ": " << bbox;
    EXPECT_GE(drawn[1], written[1]) << c.name << ": " << bbox;
    EXPECT_LE(drawn[2], written[2]) << c.name << ": " << bbox;
    EXPECT_LE(drawn[3], written[3]) << c.name << ": " << bbox;
    // An almost empty page would pass the four checks above, so the marks must also span over half
    // the declared width: more than 305 for a box 610 wide.
    EXPECT_GT(drawn[2] - drawn[0], 0.5 * (written[2] - written[0])) << c.name << ": " << bbox;
  }
}

TEST_F(GraphExport, PdfOpensWithOnePage) {
  JSONGraph g;
  auto source = Source(g, MonthlyWithKey);
  // In an output name gs would replace %d by the page number, so finding this exact name below
  // also shows that it was taken literally.
  const std::string pdf = folder.File("-monthly %d.pdf");  // read as a file, not an option
  ASSERT_TRUE(source->ExportPDF(pdf.c_str(), true, nullptr));
  EXPECT_EQ(ReadAll(pdf).substr(0, 4), "%PDF");
  EXPECT_EQ(RunProgram({"gs", "-q", "-dSAFER", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", pdf}), "");
  if (HaveProgram("pdfinfo")) {
    // the count after "Pages:", however many blanks the version pads it with
    const std::string info = RunProgram({"pdfinfo", pdf});
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    std::istringstream count(info.substr(at + 6));
    int pages = 0;
    count >> pages;
    EXPECT_EQ(pages, 1) << info;
  }
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(folder.Path())) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"-monthly %d.pdf"});  // no part files stay

  // relative names that an option or a device name would start with stay file names
  const std::filesystem::path before = std::filesystem::current_path();
  // Only a relative name puts the odd first character at the very start of what the interpreter is
  // given.
  std::filesystem::current_path(folder.Path());
  // To gs a leading -s sets a parameter, %stdout% is a device and @ names a file of arguments.
  for (const char* name : {"-sDEVICE=bbox.pdf", "%stdout%.pdf", "@args.pdf"}) {
    // EXPECT, not ASSERT, so that a failure still reaches the line that restores the directory.
    EXPECT_TRUE(source->ExportPDF(name, true, nullptr)) << name;
    EXPECT_EQ(ReadAll(name).substr(0, 4), "%PDF") << name;
  }
  std::filesystem::current_path(before);
}

// A source that asks for a stop at its n-th record.
class StoppingSource : public GraphSource {
 public:
  StoppingSource(GraphSource& inner, int at) : inner_(inner), at_(at) {}
  int NextOpcode() override { return inner_.NextOpcode(); }
  // Starts the count again, so a source that is played more than once stops at the same record
  // each time.
  void Rewind() override {
    inner_.Rewind();
    seen_ = 0;
  }
  void Perform(int op) override {
    // The player is set on this wrapper, but the inner source does the drawing, so it is handed on
    // before each record.
    inner_.SetPlayer(player_);
    // This only asks for the stop; the record itself is still performed.
    if (++seen_ == at_) RequestGraphStop();
    inner_.Perform(op);
  }
  int Save(const char*) override { return 0; }

 private:
  GraphSource& inner_;
  int at_, seen_ = 0;
};

TEST_F(GraphExport, StoppedOrFailedExportsLeaveNoFile) {
  JSONGraph g;
  auto inner = Source(g, MonthlyWithKey);
  StoppingSource stopping(*inner, 2);
  const std::string pdf = folder.File("stopped.pdf"), eps = folder.File("stopped.eps");
  EXPECT_EQ(testing_support::ErrorNumberOf([&] { stopping.ExportPDF(pdf.c_str(), true, nullptr); }), 4593);
  EXPECT_EQ(testing_support::ErrorNumberOf([&] { stopping.WritePostScriptFile(eps.c_str(), true, nullptr); }), 4592);
  SetPostScriptResourceFolder("/nonexistent");  // no prolog: the player cannot begin
  // The inner source asks for no stop, so this error can come only from the resource folder.
  EXPECT_EQ(testing_support::ErrorNumberOf([&] { inner->ExportPDF(pdf.c_str(), true, nullptr); }), 4593);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// The outside interpreter as PATH finds it: missing, or one that writes the head of a PDF
// and then fails. Either is error 4593, and neither leaves a PDF or the EPS behind.
TEST_F(GraphExport, AMissingOrFailingInterpreterIsAnErrorAndLeavesNoFile) {
  JSONGraph g;
  auto source = Source(g, MonthlyWithKey);
  testing_support::TempFolder bin;
  // The script takes the argument after -o as the output file, writes "%PDF-1.4" there and exits
  // with 3. The file then starts like a real PDF and only the exit status tells of the failure.
  bin.Write("gs", "#!/bin/sh\nfor a; do case $a in -o) o=1;; *) [ -n \"$o\" ] && { printf '%%PDF-1.4' > \"$a\"; o=; };; esac; done\nexit 3\n");
  std::filesystem::permissions(bin.File("gs"), std::filesystem::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  const std::string pdf = folder.File("failed.pdf");
  // The first path finds the script ahead of any installed gs; the second finds no program at all.
  for (const std::string& path : {bin.Path() + ":/bin:/usr/bin", std::string("/nonexistent")}) {
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(testing_support::ErrorNumberOf([&] { source->ExportPDF(pdf.c_str(), true, nullptr); }), 4593) << path;
    // Restored in every round, since later tests look for gs through PATH.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << path;
  }
}

// Stands outside the fixture, so it runs without gs and sets and clears the resource folder
// itself. The variable is a prefix, not a folder: "/tmp/x-" gives "/tmp/x-monthly.eps", and the
// files stay.
TEST(GraphExportImage, WriteForViewing) {
  const char* out = std::getenv("QUOB_GRAPH_EPS");
  if (out == nullptr) GTEST_SKIP() << "set QUOB_GRAPH_EPS to a name prefix to write the test graphs";
  SetPostScriptResourceFolder(QUOB_BIN_DIR);
  const std::pair<const char*, void (*)(GraphRecorder&)> graphs[] = {
      {"monthly", MonthlyWithKey}, {"bars", Bars}, {"fan", Fan}, {"scatter", Scatter}};
  for (const auto& [name, script] : graphs) {
    JSONGraph g;
    auto source = Source(g, script);
    EXPECT_TRUE(source->WritePostScriptFile((std::string(out) + name + ".eps").c_str(), true, nullptr));
  }
  SetPostScriptResourceFolder(nullptr);
}

}  // namespace
}  // namespace quob::graphics
