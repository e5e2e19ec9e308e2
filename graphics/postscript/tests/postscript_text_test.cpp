// The PostScript player's text, pinned as golden lines: escapes, font names, grey levels,
// path breaks, the page turn and the creation date.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "graphics/graph_source.h"
#include "graphics/postscript/postscript_player.h"
#include "graphics/qgf_graph.h"
#include "graphics/style_tables.h"

namespace quob::graphics {
namespace {

class Capture : public PostScript {
 public:
  explicit Capture(bool upright = true, const PageRect* page = nullptr)
      : PostScript(upright, page, nullptr) {
    pass = 1;
    BeginPage();  // the page set-up of the measuring pass
    pass = 2;
  }
  std::string out;

 protected:
  void Emit(const char* text) override { out += text; }
};

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PostScriptText, EscapesFontsAndGreys) {
  EXPECT_EQ(PostScriptString("a(b)c\\d"), "(a\\(b\\)c\\\\d)");
  EXPECT_EQ(PostScriptFontName("Courier New", 3), "Courier-New-BoldItalic");
  EXPECT_EQ(PostScriptFontName("courier", 1), "courier-Oblique");
  EXPECT_EQ(PostScriptFontName("Helvetica", 3), "Helvetica-BoldOblique");
  EXPECT_EQ(PostScriptFontName("Times Roman", 2), "Times-Roman-Bold");

  Capture ps;
  ps.SetFontFace("Courier New");
  ps.SetFontStyle(1, 1);
  ps.SetFontSize(10);
  ps.DrawText("(x)", 1, 2, 2, 0.5, 0.5);
  EXPECT_EQ(ps.out,
            "/Courier-New-BoldItalic findfont 7.872000 scalefont setfont\n"
            "(\\(x\\))288.00 230.40 BEGTEXT HCENTER VTOP ENDTEXT\n");

  ps.out.clear();
  ps.DrawText(std::string(300, ')').c_str(), 3, 3, 2, 0, 0);  // longer than a formatted piece
  EXPECT_EQ(Count(ps.out, "\\)"), 300);
  EXPECT_NE(ps.out.find("\\))0.00 0.00 BEGTEXT HLEFT VBOTTOM ENDTEXT\n"), std::string::npos);

  ResetStyleTables();
  FillStyle(3).grey = 0.5, FillStyle(3).bw_pattern = 2;
  ps.out.clear();
  ps.SetShading(3, 0);
  ps.Box(0, 0, 1, 1, 1);
  EXPECT_EQ(ps.out, "0.00 0.00 575.81 460.61 BOX 0.4980 setgray HATCHUP THIN OUTLINE newpath\n");
  ResetStyleTables();
}

TEST(PostScriptText, TextsAfterColourAreBlackOnce) {
  Capture ps;
  ps.SetLineStyle(1, 1, 0);  // a coloured line
  ps.out.clear();
  ps.DrawText("a", 3, 3, 2, 0, 0);
  ps.DrawText("b", 3, 3, 2, 0, 0);
  EXPECT_EQ(Count(ps.out, "0 0 0 setrgbcolor 0 setgray\n"), 1) << ps.out;
  EXPECT_EQ(ps.out.find("0 0 0 setrgbcolor"), ps.out.find("\n") + 1);  // after the font line
}

TEST(PostScriptText, LongPathsBreakEvery1500Lines) {
  Capture ps;
  ps.SetLineStyle(1, 0, 2);  // dashed: every point is written, also where columns repeat
  ps.MoveTo(0, 0);
  for (int i = 0; i < 4000; ++i) ps.LineTo(i / 4000.0, 0.5);
  EXPECT_EQ(Count(ps.out, "currentpoint stroke moveto\n"), 2);
  EXPECT_EQ(Count(ps.out, " lineto\n"), 4000);
  ps.LineDone();
  EXPECT_EQ(Count(ps.out, "currentpoint stroke moveto\n"), 3);
  ps.LineDone();  // nothing open: nothing more
  EXPECT_EQ(Count(ps.out, "currentpoint stroke moveto\n"), 3);
}

// The text a lone point would have as the given path operator.
std::string PointLine(double x, double y, const char* op) {
  Capture one;
  one.MoveTo(x, y);
  return one.out.substr(0, one.out.size() - std::string("moveto\n").size()) + op + "\n";
}

// A solid line writes, of the points that follow one another on one written x, the extremes
// in the order they came and the last; a dashed line, whose dashes run along the path, and
// the points of another x keep every point.
TEST(PostScriptText, SolidLinesWriteAColumnsExtremesAndLast) {
  const double column[] = {0.25, 0.1, 0.4, 0.6, 0.5, 0.2};
  for (const bool dashed : {false, true}) {
    Capture ps;
    if (dashed) ps.SetLineStyle(1, 0, 2);
    ps.out.clear();
    ps.MoveTo(0, 0);
    ps.LineTo(0.5, 0.3);
    for (const double y : column) ps.LineTo(0.5, y);
    ps.LineTo(0.7, 0.4);
    ps.LineDone();
    std::string expected = PointLine(0, 0, "moveto") + PointLine(0.5, 0.3, "lineto");
    if (dashed) {
      for (const double y : column) expected += PointLine(0.5, y, "lineto");
    } else {
      for (const double y : {0.1, 0.6, 0.2}) expected += PointLine(0.5, y, "lineto");
    }
    expected += PointLine(0.7, 0.4, "lineto") + "currentpoint stroke moveto\n";
    EXPECT_EQ(ps.out, expected) << (dashed ? "dashed" : "solid");
  }
  // A last point that is the column's highest is written once.
  Capture ps;
  ps.MoveTo(0, 0);
  for (const double y : {0.3, 0.2, 0.1, 0.5}) ps.LineTo(0.5, y);
  ps.LineDone();
  EXPECT_EQ(ps.out, PointLine(0, 0, "moveto") + PointLine(0.5, 0.3, "lineto") + PointLine(0.5, 0.1, "lineto") +
                        PointLine(0.5, 0.5, "lineto") + "currentpoint stroke moveto\n");
}

TEST(PostScriptText, HeaderOfUprightAndTurnedPages) {
  for (const bool upright : {true, false}) {
    Capture ps(upright);
    ps.MoveTo(0.5, 0.5);  // takes the whole page into the box
    ps.out.clear();
    ps.pass = 2;
    ps.BeginDocument();  // the header; the prolog is not found here
    const std::string want = upright ? "%%BoundingBox: 0 0 610 488\n/QGFHORZ 17 def/QGFVERT 14 def/ROTATE 0 def\n"
                                     : "%%BoundingBox: 0 0 610 763\n/QGFHORZ -741 def/QGFVERT 17 def/ROTATE -90 def\n";
    EXPECT_NE(ps.out.find(want), std::string::npos) << ps.out;
    EXPECT_EQ(ps.out.find("%!PS-Adobe-2.0 EPSF-2.0\n%%Creator: WinQUOB Pro (64-bit)\n%%CreationDate: "), 0u);
  }
}

TEST(PostScriptText, CreationDateOnATwelveHourClock) {
  std::tm t{};
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 7, t.tm_wday = 1, t.tm_min = 5, t.tm_sec = 9;
  const struct {
    int hour;
    const char* text;
  } cases[] = {{0, "Mon Dec  7 12:05:09 AM"}, {11, "Mon Dec  7 11:05:09 AM"},
               {12, "Mon Dec  7 12:05:09 PM"}, {13, "Mon Dec  7 01:05:09 PM"},
               {23, "Mon Dec  7 11:05:09 PM"}};
  for (const auto& c : cases) {
    t.tm_hour = c.hour;
    EXPECT_EQ(CreationDateText(t), c.text) << c.hour;
  }
}

TEST(PostScriptText, SymbolsOfNoSizeAreHalfAPoint) {
  Capture ps;
  ps.SetSymbolSize(0);
  ps.SymbolAt(0, 0);
  EXPECT_EQ(ps.out, " 0 0.50 0.00 0.00 SYMBOL\n");
}

TEST(PostScriptOutput, OutputColourSettingOverridesUnlessNoChange) {
  SetPostScriptResourceFolder(QUOB_BIN_DIR);
  QGFGraph graph;
  graph.BeginGraph(6.5, 4);
  std::unique_ptr<GraphSource> source(graph.MakeSource());
  source->colour_mode = 1;
  std::FILE* sink = std::tmpfile();
  SetOutputColourSetting(2);  // no change: the source keeps its mode
  EXPECT_TRUE(source->WritePostScript(sink, true, nullptr));
  EXPECT_EQ(source->colour_mode, 1);
  SetOutputColourSetting(0);  // patterns: the override stays in the source
  EXPECT_TRUE(source->WritePostScript(sink, true, nullptr));
  EXPECT_EQ(source->colour_mode, 0);
  SetOutputColourSetting(2);
  std::fclose(sink);
  SetPostScriptResourceFolder(nullptr);
}

}  // namespace
}  // namespace quob::graphics
