// Recordings of GRAPH and SCATTER played onto the trace player, one case per rule of the
// instructions: each case's program, and what the trace lines of a kind must show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/json_source.h"
#include "instructions/graphs/tests/graph_program_fixture.h"

namespace quob::graphinstr::testing {
namespace {

// A trace line of the kind must contain every fragment of the list, in order; count is
// the number of lines of that kind (-1: any).
struct Expect {
  const char* kind;
  int count;
  std::vector<std::string> fragments;
};

struct TraceCase {
  const char* name;
  const char* program;
  std::vector<Expect> expects;
};

const char* const kData =
    "all 10\n"
    "set x = t\n"
    "set y = 10 - t\n"
    "set z = t * t\n"
    "set b = 2 + t\n";

const std::vector<TraceCase> kCases = {
    // One card and no options: one family of the Line style with the series' values.
    {"OneCard", "graph 1\n# x\n",
     {{"DrawSeriesFamily", 1, {"DrawSeriesFamily 1 1 10 1 1 2 ", "| 1 10 1 "}},
      {"DrawKeyBox", 0, {}},
      {"DrawTimeAxis", 1, {"DrawTimeAxis 1 1 10 0 1 "}}}},
    // Bars of data from 3 to 8 start their scale at 0.
    {"BarsStartAtZero", "graph(style=bar) 1\n# b 1 6\n",
     {{"VAxisMargin", 1, {"VAxisMargin 1 1 0 \"", "0\""}},
      {"DrawSeriesFamily", 1, {"DrawSeriesFamily 1 1 6 3 1 2 0 |"}}}},
    // OVC larger than the series: the overlay takes all but one.
    {"OverlayCountIsCapped", "graph(overlay=line, ovcount=5) 3\n# x\n# y\n# z\n",
     {{"DrawSeriesFamily", 2, {"DrawSeriesFamily 1 1 10 1 ", "DrawSeriesFamily 2 1 10 1 "}},
      {"VAxisMargin", 2, {"VAxisMargin 257 ", "VAxisMargin 258 "}}}},
    // OVS with OVR 0.5 still has two scales; the main one maps onto the lower half.
    {"SharedScaleWithHalfRatio", "graph(overlay=line, ovsame, ovrange=0.5) 2\n# x\n# z\n",
     {{"VAxisMargin", 2, {"VAxisMargin 257 ", "VAxisMargin 258 "}},
      {"DrawSeriesFamily", 2, {"| 1 10 1 0 ", " 10 0.5\n", "| 2 10 1 0.5"}}}},
    // OVS alone shares the main scale: one axis over all the series.
    {"SharedScale", "graph(overlay=line, ovsame) 2\n# x\n# z\n",
     {{"VAxisMargin", 1, {"VAxisMargin 1 "}}}},
    // An attached key is for lines, steps and symbols; bars get the key below.
    {"AttachedKeyWithBars", "graph(style=bar, key=attached) 2\n# x\n# y\n",
     {{"DrawKeyBox", 1, {"DrawKeyBox 7 1 1 ", " \"X\"", " \"Y\""}}, {"PlaceText", 0, {}}}},
    {"AttachedKeyWithLines", "graph(key=attached) 2\n# x\n# y\n",
     {{"DrawKeyBox", 0, {}}, {"PlaceText", 2, {"\"X\"", "\"Y\""}}}},
    // VTI below 3 asks the nice scale for 3 ticks at most.
    {"TwoTicksMeanThree", "graph(vticks=2) 1\n# z\n",
     {{"DrawVAxis", 1, {"DrawVAxis 3 ", "\" 150\""}}}},
    // A shading formula that is the constant 0 shades nothing; a grid at every third entry.
    {"ZeroShadingAndGrid", "graph(shading=0, grid=%mod(t,3)==0) 1\n# x\n",
     {{"DrawHighlights", 1, {"DrawHighlights 0 3 2 5 8\n"}}}},
    {"ShadingRuns", "graph(shading=t>=4.and.t<=6) 1\n# x\n",
     {{"DrawHighlights", 1, {"DrawHighlights 1 3 6 0\n"}}}},
    // LOG below 1 is linear: the axis is labelled at the nice linear ends.
    {"HalfLogIsLinear", "graph(log=0.5) 1\n# z\n", {{"VAxisMargin", 1, {"\"   0\" \" 100\""}}}},
    // Headers, key above, labels.
    {"HeadersAndKey", "graph(header=\"Top\", subheader=\"Sub\", footer=\"Foot\", key=above, klabels=||\"one\"||, hlabel=\"h\", vlabel=\"v\") 1\n# x\n",
     {{"DrawHeader", 2, {"DrawHeader 32 \"Top\"", "DrawHeader 33 \"Sub\""}},
      {"DrawFooter", 1, {"\"Foot\""}},
      {"DrawKeyBox", 1, {"DrawKeyBox 6 1 1 ", "\"one\""}},
      {"DrawVLabels", 1, {"DrawVLabels 1 \"v\""}}}},
    // Stacked bars are recorded entry by entry.
    {"StackedByEntry", "graph(style=stacked) 2\n# x\n# y\n",
     {{"DrawEntryFamily", 1, {"DrawEntryFamily 2 1 10 4 "}}, {"DrawSeriesFamily", 0, {}}}},
    // NUM labels the first entry of the graph with the number given.
    {"NumberedAxis", "graph(number=1990) 1\n# x 3 10\n", {{"DrawTimeAxis", 1, {"DrawTimeAxis 1 3 10 0 1988 "}}}},
    // XLA: one label per entry in place of the time axis.
    {"EntryLabels", "declare vect[string] lb(3)\ncompute lb(1) = \"a\"\ncompute lb(2) = \"b\"\ncompute lb(3) = \"c\"\ngraph(xlabels=lb) 1\n# x 1 3\n",
     {{"DrawHAxisStrings", 1, {"DrawHAxisStrings 2 1 1 0 3 3 \"a\" \"b\" \"c\""}}, {"DrawTimeAxis", 0, {}}}},
    // A painted overlay (bars) under lines is recorded first.
    {"PaintedOverlayFirst", "graph(overlay=bar) 2\n# x\n# y\n",
     {{"DrawSeriesFamily", 2, {"DrawSeriesFamily 1 1 10 3 ", "| 2 10 ", "DrawSeriesFamily 1 1 10 1 ", "| 1 10 "}}}},
    // VGR: a line across the plot at each value.
    {"ValueGrid", "graph(vgrid=||2.0,4.0||) 1\n# x\n", {{"DrawHairLine", 2, {"DrawHairLine 0 ", " 1 "}}}},
    // SCATTER: three X columns share the one column of Y.
    {"SharedYColumn",
     "declare rect xm(10,3) ym(10,1)\newise xm(i,j) = i * j\newise ym(i,j) = i\nscatter(x=xm, y=ym)\n",
     {{"DrawScatter", 1, {"DrawScatter 2 1 10 3 0 ", "| 1 10 ", "| 2 10 ", "| 3 10 "}}}},
    // X of 10 rows and Y of 8: 8 points per pair.
    {"ShorterY", "declare rect xm(10,1) ym(8,1)\newise xm(i,j) = i\newise ym(i,j) = i\nscatter(x=xm, y=ym)\n",
     {{"DrawScatter", 1, {"DrawScatter 2 1 8 1 0 ", "| 1 8 "}}}},
    // The function curve: 1001 points from the left end of the scale to the right end.
    {"FunctionCurve",
     "function sq v\ntype real sq v\ncompute sq = v * v\nend\nscatter(function=sq) 1\n# x z\n",
     {{"DrawScatter", 2, {"DrawScatter 2 1 10 1 ", "DrawScatter 3 1 1001 1 0 0 | 2 1001 0 0 0.001 "," 1 1\n"}}}},
    // Bars map the horizontal axis onto 0.05 to 0.95, padded by half a point spacing.
    {"ScatterBars", "scatter(style=bar) 1\n# x y\n",
     {{"DrawScatter", 1, {"DrawScatter 4 1 10 1 1 "}}, {"DrawHAxis", 1, {"DrawHAxis 2 "}}}},
    // A line given as a 2-element column is one line.
    {"OneLineFromAColumn", "declare vector ab(2)\ncompute ab = ||0.0, 1.0||\nscatter(lines=ab) 1\n# x z\n",
     {{"DrawHairLine", 1, {"DrawHairLine "}}}},
    // A card whose vertical series is missing at one end leaves a gap there.
    {"GapAtTheEnd", "set w 1 7 = t\nscatter 1\n# x w\n",
     {{"DrawScatter", 1, {"DrawScatter 2 1 10 1 0 ", "| 1 7 "}}}},
};

class GraphTrace : public GraphProgramTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(GraphTrace, ShowsTheRule) {
  const TraceCase& c = GetParam();
  const interp::testing::RunResult r = Run(std::string(kData) + c.program);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string trace = Trace();
  for (const Expect& e : c.expects) {
    const std::string lines = Lines(trace, e.kind);
    if (e.count >= 0) {
      int n = 0;
      for (char ch : lines) n += ch == '\n';
      EXPECT_EQ(n, e.count) << e.kind << "\n" << lines;
    }
    std::size_t at = 0;
    for (const std::string& f : e.fragments) {
      const std::size_t found = lines.find(f, at);
      EXPECT_NE(found, std::string::npos) << e.kind << ": " << f << "\n" << lines;
      if (found != std::string::npos) at = found + f.size();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphTrace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TraceCase>& p) { return std::string(p.param.name); });

// The key of a graph with one card and no options: one entry with the series' name, at the
// key position None (the players draw no box for it).
TEST_F(GraphProgramTest, OneCardRecordsAKeyOfPositionNone) {
  ASSERT_EQ(Run(std::string(kData) + "graph 1\n# x\n").status, 0);
  auto* source = dynamic_cast<graphics::JSONSource*>(app::HeadlessGraphs().Window().source.get());
  ASSERT_NE(source, nullptr);
  int legends = 0;
  for (const Json::Value& record : source->Items()) {
    if (!record.isMember("legend_draw")) continue;
    ++legends;
    const Json::Value& key = record["legend_draw"];
    EXPECT_EQ(key["position"].asString(), "None");
    ASSERT_EQ(key["keys"].size(), 1u);
    EXPECT_EQ(key["keys"][0]["string"].asString(), "X");
    EXPECT_EQ(key["keys"][0]["rep"].asString(), "Line");
  }
  EXPECT_EQ(legends, 1);
}

}  // namespace
}  // namespace quob::graphinstr::testing
