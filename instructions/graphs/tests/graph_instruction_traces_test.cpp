// Recorder-call traces of GCONTOUR, GBOX, SPGRAPH, GRPARM and GRTEXT: programs run as a
// batch run does, their last graph played onto the trace player and checked against the
// rules the instructions follow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/headless_graph_windows.h"
#include "app/installed_services.h"
#include "graphics/font_code.h"
#include "graphics/graph_renderer.h"
#include "graphics/graph_windows.h"
#include "graphics/trace_player.h"
#include "runtime/errors/error_report.h"
#include "runtime/settings/settings_table.h"
#include "runtime/tests/temp_folder.h"
#include "runtime/text/formatter.h"
#include "runtime/units/standard_units.h"

namespace quob::graphinstr {
namespace {

class TempFolder : public test_files::TempFolder {
 public:
  TempFolder() : test_files::TempFolder("quob-graphs-") {}
};

// The newline that ends the text adds no empty last line, since getline stops at the end of the
// input.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The numbers after the call's name.
std::vector<double> Numbers(const std::string& line) {
  // Reading stops at the first word that is no number: PlaceText 11 0.5 0.25 "at" gives 11, 0.5
  // and 0.25. A line without a space is read from its start, as npos + 1 is 0.
  std::istringstream in(line.substr(line.find(' ') + 1));
  std::vector<double> v;
  for (double d; in >> d;) v.push_back(d);
  return v;
}

// With position 0, rfind compares at the start of the line only. A space at the end of a prefix
// makes the last number match whole.
bool Starts(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

// True when the lines hold every expected line, whole, in the order given.
::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  // The position never moves back, so other lines may stand between the expected ones, but a line
  // that comes too early is not found.
  std::size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    if (at == lines.size()) return ::testing::AssertionFailure() << "no line \"" << want << "\" in its place";
    // Steps past the match, so a line expected twice must occur twice.
    ++at;
  }
  return ::testing::AssertionSuccess();
}

int Count(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += Starts(l, prefix) ? 1 : 0;
  return n;
}

// Settings, units, graph parameters and the headless window are shared by the whole process, so
// they are set up afresh before each test and cleared after it.
class GraphTraces : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResetSettings();
    runtime::ApplyProgramStartSettings();
    runtime::CreateStandardUnits();
    runtime::OpenMessageFileAt(QUOB_SOURCE_DIR "/messages/quoberrs.msg");
    app::InstallServices();
    app::HeadlessGraphs().Reset();
    runtime::ResetGraphParameters();
  }
  void TearDown() override {
    app::HeadlessGraphs().Reset();
    runtime::ResetGraphParameters();
    runtime::ReleaseAllUnits();
    runtime::ResetFormatter();
    runtime::ResetSettings();
  }

  // Runs the program; the trace of the graph still being recorded, or else of the last
  // graph ended.
  std::vector<std::string> Trace(const std::string& program, int* status = nullptr, std::string* output = nullptr) {
    // The run leaves its output in prog.out beside the program. A second call in the same test
    // overwrites both files.
    folder.Write("prog.qpf", program);
    const int s = app::RunProgramFile(folder.File("prog.qpf"));
    if (status != nullptr) *status = s;
    if (output != nullptr) *output = folder.Read("prog.out");
    graphics::GraphWindow& w = app::HeadlessGraphs().Window();
    std::unique_ptr<graphics::GraphSource> open;
    graphics::GraphSource* source = w.source.get();
    // While a page is open, the window's source is not the graph being recorded, so a source is
    // made from the recorder instead.
    if (graphics::CurrentGraphPage() != nullptr || source == nullptr) {
      if (w.recorder == nullptr) return {};
      // The unique_ptr owns the source made here and is declared outside this block, because the
      // renderer below still reads it through the plain pointer.
      open.reset(w.recorder->MakeSource());
      source = open.get();
    }
    graphics::TracePlayer player;
    graphics::GraphRenderer(player, *source).Render();
    return Lines(player.Text());
  }

  TempFolder folder;
};

struct TraceCase {
  const char* name;
  const char* program;
  std::function<void(const std::vector<std::string>&)> check;
};

// The lines that draw: MoveTo and LineTo after the frame (the contour segments).
std::vector<std::vector<double>> PointsAfterFrame(const std::vector<std::string>& lines) {
  // The flag is never cleared, so the moves of a second graph's axes would count as segments; use
  // this for traces of a single graph.
  std::vector<std::vector<double>> points;
  bool framed = false;
  for (const std::string& l : lines) {
    if (Starts(l, "DrawGraphFrame")) framed = true;
    else if (framed && (Starts(l, "MoveTo") || Starts(l, "LineTo"))) points.push_back(Numbers(l));
  }
  return points;
}

TEST_F(GraphTraces, RecordingsFollowTheRulesOfTheInstructions) {
  const std::vector<TraceCase> cases = {
      {"GCONTOUR with one level: halfway between the least and greatest value, F = x + 2y on "
       "0..2 x 0..2 (level 3, the line u + 2v = 1.5 on the unit square)",
       "declare vect x(3) y(3)\ndeclare rect f(3,3)\newise x(i) = i-1\newise y(i) = i-1\n"
       "ewise f(i,j) = x(i)+2*y(j)\ngcontour(x=x,y=y,f=f,number=1)\n",
       [](const std::vector<std::string>& t) {
         EXPECT_TRUE(InOrder(t, {"ComposeViewport 0.95 0 0.025 0 0.9 0.05", "AxesDone", "DrawGraphFrame 1"}));
         const auto points = PointsAfterFrame(t);
         // Without two segments at least, the loop below could pass with nothing checked.
         ASSERT_GE(points.size(), 4u);
         // F runs from 0 to 6, so the level is 3. With x = 2u and y = 2v this is 2u + 4v = 3; the
         // point (0.5, 0.5), for example, gives 0.5 + 1 = 1.5.
         for (const auto& p : points) EXPECT_NEAR(p[0] + 2 * p[1], 1.5, 1e-8) << p[0] << " " << p[1];
       }},
      {"GBOX of one series: margins (1 - 2/9)/2 on each side",
       "allocate 5\nset a = t\ngbox 1\n# a\n",
       [](const std::vector<std::string>& t) {
         EXPECT_TRUE(InOrder(t, {"DrawHAxisStrings 3 1 0 1 1 1 \"A\"", "AxesDone", "DrawGraphFrame 1"}));
         // The box is 2/9 wide and centred: its left side is at 7/18 = 0.388888889 and its right
         // side at 11/18 = 0.611111111.
         int left = 0, right = 0;
         for (const std::string& l : t) {
           left += Starts(l, "MoveTo 0.388888889 ") || Starts(l, "LineTo 0.388888889 ") ? 1 : 0;
           right += Starts(l, "LineTo 0.611111111 ") ? 1 : 0;
         }
         EXPECT_EQ(left, 4);   // the box's left side twice, the median's start, the box's return
         EXPECT_EQ(right, 3);  // two corners of the box and the median's end
       }},
      {"GBOX of four series: margins of a sixth of the cell",
       "allocate 5\nset a = t\nset b = 2*t\nset c = 3*t\nset d = 4*t\ngbox 4\n# a\n# b\n# c\n# d\n",
       [](const std::vector<std::string>& t) {
         EXPECT_TRUE(InOrder(t, {"DrawHAxisStrings 3 1 0 1 4 4 \"A\" \"B\" \"C\" \"D\""}));
         // Each cell is 1/4 wide, so the margin is 1/24 = 0.0416666667 and the last box ends at 1
         // - 1/24 = 0.958333333.
         EXPECT_EQ(Count(t, "MoveTo 0.0416666667 "), 2);  // the first box and its median
         EXPECT_EQ(Count(t, "LineTo 0.958333333 "), 3);   // the last box's right side
       }},
      {"SPGRAPH 2 x 2: four panes filled down the first column first",
       "allocate 5\nset a = t\nspgraph(vfields=2,hfields=2)\ngbox 1\n# a\ngbox 1\n# a\ngbox 1\n# a\ngbox 1\n# a\n"
       "spgraph(done)\n",
       [](const std::vector<std::string>& t) {
         // The third and sixth numbers are the offsets across and up. The panes come at (0, 0.5),
         // (0, 0), (0.5, 0.5) and (0.5, 0), so the column changes only after both of its rows.
         EXPECT_TRUE(InOrder(t, {"ComposeViewport 1 0 0 0 1 0", "ComposeViewport 0.95 0 0.025 0 0.9 0.05",
                                 "ComposeViewport 0.5 0 0 0 0.5 0.5", "ComposeViewport 0.5 0 0 0 0.5 0",
                                 "ComposeViewport 0.5 0 0.5 0 0.5 0.5", "ComposeViewport 0.5 0 0.5 0 0.5 0"}));
         EXPECT_EQ(Count(t, "DrawHAxisStrings"), 4);
       }},
      {"SPGRAPH(QGF=...) keeps the viewport stack as a graph in the pane does: one pop, one push",
       "spgraph(vfields=1,hfields=2)\nspgraph(qgf=\"nosuch.qgf\")\nspgraph(done)\n",
       [](const std::vector<std::string>& t) {
         // SPGRAPH: the page's pane and the first pane's viewport; the named graph: one pop and
         // its pane; DONE: one pop. As with a graph in that pane (the next case).
         EXPECT_EQ(Count(t, "PushViewport"), 3);
         // No test here writes nosuch.qgf, yet the loop below still expects the run to complete.
         EXPECT_EQ(Count(t, "PopViewport"), 2);
       }},
      {"SPGRAPH with a graph in the pane: the same pushes and pops",
       "allocate 3\nset a = t\nspgraph(vfields=1,hfields=2)\ngbox 1\n# a\nspgraph(done)\n",
       [](const std::vector<std::string>& t) {
         // These counts must stay equal to those of the case before, which is what the two cases
         // prove together.
         EXPECT_EQ(Count(t, "PushViewport"), 3);
         EXPECT_EQ(Count(t, "PopViewport"), 2);
       }},
      {"GRPARM(BOLD) HEADER 30 gives headers 30 points bold (\"%GRPARM\" element 1 is 286)",
       "grparm(bold) header 30\ndeclare vect[int] g\ncompute g = %grparm()\nif g(1)<>286 ; display 1/0\n"
       "allocate 3\nset a = t\ngbox(header=\"Big\") 1\n# a\n",
       [](const std::vector<std::string>& t) {
         // The parameter table keeps its value after the run, so it can be read here: 30 for the
         // size plus 256 for bold.
         EXPECT_EQ(graphics::GraphSettings()[0], 286);
         EXPECT_TRUE(InOrder(t, {"SetFontStyle 1 0", "SetFontSize 30", "DrawHeader 32 \"Big\""}));
       }},
      {"GRTEXT at the left and right fits the text beside the plot (codes 1013 and 1014)",
       "spgraph\ngrtext(position=left,box) \"L\"\ngrtext(position=right,transparent) \"R\"\n"
       "grtext(dir=90) \"E\"\nspgraph(done)\n",
       [](const std::vector<std::string>& t) {
         // The side texts mirror each other, as 0.008125 + 0.991875 = 1. The text with dir=90
         // starts right of the middle by twice that gap: 0.5 + 0.01625.
         EXPECT_TRUE(InOrder(t, {"PlaceText 1013 0.008125 0.5 \"L\"", "PlaceText 1014 0.991875 0.5 \"R\"",
                                 "PlaceText 13 0.51625 0.5 \"E\""}));
       }},
      {"GRTEXT at data values of the last GCONTOUR and at an entry of the last GBOX; values "
       "outside the data range fall back to the middle",
       "declare vect x(3) y(3)\ndeclare rect f(3,3)\newise x(i) = i-1\newise y(i) = i-1\n"
       "ewise f(i,j) = x(i)+2*y(j)\nspgraph(hfields=2)\ngcontour(x=x,y=y,f=f)\n"
       "grtext(x=1.0,y=0.5) \"at\"\ngrtext(x=7.0,y=9.0) \"outside\"\n"
       "allocate 5\nset a = t\ngbox 1\n# a\ngrtext(entry=3) \"third\"\nspgraph(done)\n",
       [](const std::vector<std::string>& t) {
         // The data run from 0 to 2 both ways, so x = 1.0 lands at 0.5 and y = 0.5 at 0.25. The
         // values 7 and 9 lie outside, so both coordinates become 0.5.
         EXPECT_TRUE(InOrder(t, {"PlaceText 11 0.5 0.25 \"at\"", "PlaceText 11 0.5 0.5 \"outside\"",
                                 "PlaceText 11 0.41 0.5 \"third\""}));
       }},
      {"GRTEXT at an entry of the last GRAPH and at a value of the last SCATTER",
       "allocate 5\nset a = t\nspgraph(hfields=2)\ngraph 1\n# a\ngrtext(entry=3) \"third\"\n"
       "scatter(vmin=0.0,vmax=10.0) 1\n# a a\ngrtext(x=2.0,y=5.0) \"mid\"\nspgraph(done)\n",
       [](const std::vector<std::string>& t) {
         // Gives the numbers of the first PlaceText line holding the text, or an empty vector when
         // there is none; the size is therefore asserted before an element is read.
         const auto at = [&t](const std::string& text) {
           for (const std::string& l : t)
             if (Starts(l, "PlaceText") && l.find(text) != std::string::npos) return Numbers(l);
           return std::vector<double>{};
         };
         ASSERT_EQ(at("third").size(), 3u);
         EXPECT_NEAR(at("third")[1], 0.41, 1e-9);
         ASSERT_EQ(at("mid").size(), 3u);
         EXPECT_LT(at("mid")[1], 0.45);  // the value 2 lies left of the middle of 1 to 5
         // On the fixed scale from 0 to 10 the value 5 is halfway up.
         EXPECT_NEAR(at("mid")[2], 0.5, 1e-9);
       }},
  };
  // All cases run in one fixture, so the parameters are reset for each; otherwise the bold
  // 30-point header would carry over into later cases.
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.name);
    runtime::ResetGraphParameters();
    // Starts at a value that is no result of the run, and the output is printed on failure, so the
    // program's own messages explain it.
    int status = -1;
    std::string output;
    const std::vector<std::string> trace = Trace(c.program, &status, &output);
    EXPECT_EQ(status, app::kRunCompleted) << output;
    c.check(trace);
  }
}

TEST_F(GraphTraces, AFifthLevelIsRefusedWithNothingRecorded) {
  const std::string four = "spgraph(vfields=2)\nspgraph(hfields=2)\nspgraph(vfields=2)\nspgraph(hfields=2)\n";
  // The baseline is the same four levels without the fifth. Both runs end with these levels closed
  // by the warning, so the traces can be compared whole.
  const std::vector<std::string> open = Trace(four);
  int status = -1;
  std::string output;
  const std::vector<std::string> refused = Trace(four + "spgraph(vfields=3,header=\"five\")\n", &status, &output);
  EXPECT_EQ(status, app::kRunFailed);
  EXPECT_NE(output.find("## A page of panes holds at most 4 nested levels"), std::string::npos) << output;
  // Equal traces show that neither the panes nor the header of the refused level reached the
  // recorder.
  EXPECT_EQ(refused, open);
  // The four open levels are closed when the run ends, with a warning.
  EXPECT_NE(output.find("## The page of panes was not closed with SPGRAPH(DONE) (4 levels open)"), std::string::npos)
      << output;
  // Level -1 means that no level is open, even though the program failed before any SPGRAPH(DONE).
  EXPECT_EQ(app::HeadlessGraphs().Window().recorder->CurrentLevel(), -1);
}

// The programs draw nothing, so the traces are ignored. The setting outlives a run, and the second
// program must replace the value left by the first.
TEST_F(GraphTraces, TheGraphFileSwitchChoosesTheRecorder) {
  int status = -1;
  Trace("grparm(qgf)\n", &status);
  EXPECT_EQ(runtime::Settings().qgf_format, 201);
  Trace("grparm(noqgf)\n", &status);
  EXPECT_EQ(runtime::Settings().qgf_format, 214);
}

}  // namespace
}  // namespace quob::graphinstr
