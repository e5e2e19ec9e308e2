// The test graphs as pictures: written to PNG, JPEG, GIF and EMF, probed pixel by pixel by
// the Python script beside this file, and compared with the PostScript of the same graphs.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/painter/graph_image_export.h"
#include "framework/painter/painter_player.h"
#include "framework/painter/qt/font_setup.h"
#include "framework/painter/qt/image_surface.h"
#include "framework/painter/qt/qt_text_metrics.h"
#include "framework/painter/tests/test_graphs.h"
#include "graphics/graph_renderer.h"
#include "graphics/postscript/postscript_player.h"
#include "graphics/style_tables.h"
#include "platform/child_process.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::painter {
namespace {

using graphics::GraphRecorder;

void NoTick() {}

std::chrono::steady_clock::time_point office_started;
// Gives up on a conversion that has not ended after 2 minutes.
void OfficeTick() {
  if (std::chrono::steady_clock::now() - office_started > std::chrono::minutes(2)) throw 0;
}

// the system's Python, which has numpy, scipy and PIL
constexpr const char* kPython = "/usr/bin/python3";

int RunProgram(std::vector<std::string> words, std::string* out) {
  std::string text;
  const int status = platform::RunAndCollect(words, nullptr, text, NoTick);
  if (out != nullptr) *out = text;
  return status;
}

bool HaveProgram(const char* name) {
  std::string out;
  RunProgram({"sh", "-c", std::string("command -v ") + name + " >/dev/null && echo yes"}, &out);
  return out == "yes\n";
}

std::string Hex(std::uint32_t colour) {
  std::ostringstream s;
  s << "[" << (colour & 0xFF) << ", " << ((colour >> 8) & 0xFF) << ", " << ((colour >> 16) & 0xFF) << "]";
  return s.str();
}

// Notes the plot box in device pixels when the axes are done.
class BoxProbe : public PainterPlayer {
 public:
  using PainterPlayer::PainterPlayer;
  void AxesDone() override {
    PainterPlayer::AxesDone();
    top_left = ToDevice(0, 1), bottom_right = ToDevice(1, 0);
  }
  DevicePoint top_left{0, 0}, bottom_right{DeviceWidth() - 1, DeviceHeight() - 1};  // no axes: the page
};

// The EPS of a graph laid out with the painter's font metrics, so that both pictures have
// the same layout: the two passes of the PostScript export.
bool WriteEps(graphics::GraphSource& source, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  graphics::PostScriptFile player(file, true, nullptr, std::make_unique<QtTextMetrics>());
  player.SetSource(&source);
  graphics::GraphRenderer renderer(player, source);
  bool done = true;
  for (int pass = 1; pass <= 2 && done; ++pass) {
    player.pass = pass;
    done = renderer.Render() == graphics::RenderResult::kCompleted;
  }
  return std::fclose(file) == 0 && done;
}

// One graph's entry of the probe file: its picture, the plot box the layout gave, the
// line colours of styles 1 and 2 and the monthly values; eps: empty for no comparison.
std::string ProbeEntry(graphics::GraphSource& source, const char* name, const std::string& png,
                       const std::string& eps, int width, int height) {
  ImageSurface surface(width, height);
  BoxProbe probe(surface, width, height);
  EXPECT_EQ(graphics::GraphRenderer(probe, source).Render(), graphics::RenderResult::kCompleted);
  std::ostringstream json;
  json << "{\"name\": \"" << name << "\", \"png\": \"" << std::filesystem::absolute(png).string()
       << "\", \"eps\": \"" << eps << "\", \"width\": " << width << ", \"height\": " << height
       << ", \"plot\": [" << probe.top_left.x << ", " << probe.top_left.y << ", " << probe.bottom_right.x << ", "
       << probe.bottom_right.y << "], \"line1\": " << Hex(graphics::LineStyle(1).colour)
       << ", \"line2\": " << Hex(graphics::LineStyle(2).colour) << ", \"values\": [";
  for (int e = 1; e <= 120; ++e) json << (e > 1 ? ", " : "") << testing::MonthlyValue(0, e);
  json << "]}";
  return json.str();
}

//! Runs the probes on the entries; the script's report.
std::string Probe(const std::string& file, const std::string& entries) {
  std::ofstream(file) << "{\"differing\": 0.03, \"graphs\": [" << entries << "]}";
  std::string out;
  RunProgram({kPython, QUOB_SOURCE_DIR "/framework/painter/tests/probe_pictures.py", file}, &out);
  return out;
}

class GraphPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetFontAliasFile(QUOB_BIN_DIR "/quob-fonts.conf");
    EnsurePainting();
  }
  void SetUp() override {
    graphics::ResetStyleTables();
    graphics::SetPostScriptResourceFolder(QUOB_BIN_DIR);
    std::filesystem::create_directories(kKept);
  }
  void TearDown() override { graphics::SetPostScriptResourceFolder(nullptr); }
  // one picture of each kind stays here for a person to look at
  static constexpr const char* kKept = "pictures";
  testing_support::TempFolder folder;
};

TEST_F(GraphPictures, AliasedFacesAreTheFreeFonts) {
  const struct {
    const char* face;
    const char* family;
  } cases[] = {{"Arial", "Liberation Sans"}, {"Courier New", "Liberation Mono"}, {"Tahoma", "DejaVu Sans"},
               {"Calibri", "Carlito"}};
  for (const auto& c : cases) {
    const QFontInfo info(FontOf({c.face, 20, false, false}));
    EXPECT_EQ(info.family().toStdString(), c.family) << c.face;
  }
  // texts are measured without a window: wider texts measure wider
  QtTextMetrics metrics;
  metrics.SetFontFace("Arial");
  metrics.SetFontHeight(12);
  double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  metrics.Measure("i", &w1, &h1);
  metrics.Measure("WWWW", &w2, &h2);
  EXPECT_GT(w1, 0);
  EXPECT_GT(w2, 8 * w1);
  EXPECT_NEAR(h1, h2, 1e-12);
  metrics.SetFontEscapement(12);
  metrics.Measure("WWWW", &w1, &h1);
  EXPECT_NEAR(w1, h2 * 4800 / 6400, 1e-12);
}

TEST_F(GraphPictures, ProbedPicturesAgreeWithThePostScript) {
  if (!HaveProgram("gs")) GTEST_SKIP() << "gs is not installed";
  const struct {
    const char* name;
    void (*script)(GraphRecorder&);
  } graphs[] = {{"monthly", testing::MonthlyWithKey}, {"bars", testing::Bars}, {"fan", testing::Fan},
                {"scatter", testing::Scatter}};
  // the PostScript player's page is 10 by 8 inches: the picture has its proportions
  const int width = 1250, height = 1000;
  std::string entries;
  for (const auto& g : graphs) {
    graphics::JSONGraph recording;
    auto source = testing::Source(recording, g.script);
    const std::string png = std::string(kKept) + "/" + g.name + ".png";
    const std::string eps = std::filesystem::absolute(std::string(kKept) + "/" + g.name + ".eps").string();
    ASSERT_TRUE(ExportGraphImage(*source, png.c_str(), GraphImageFormat::kPng, width, height)) << g.name;
    ASSERT_TRUE(WriteEps(*source, eps)) << g.name;
    entries += (entries.empty() ? "" : ", ") + ProbeEntry(*source, g.name, png, eps, width, height);
  }
  const std::string out = Probe(std::string(kKept) + "/probes.json", entries);
  EXPECT_NE(out.find("all probes passed"), std::string::npos) << out;
}

TEST_F(GraphPictures, EveryFormatIsWrittenWholeOrNotAtAll) {
  const struct {
    const char* name;
    GraphImageFormat format;
    std::string magic;
  } cases[] = {{"monthly-small.png", GraphImageFormat::kPng, "\x89PNG"},
               {"monthly.jpg", GraphImageFormat::kJpeg, "\xFF\xD8\xFF"},
               {"monthly.gif", GraphImageFormat::kGif, "GIF8"},
               {"monthly.emf", GraphImageFormat::kEmf, std::string("\x01\0\0\0", 4)}};
  graphics::JSONGraph recording;
  auto source = testing::Source(recording, testing::MonthlyWithKey);
  for (const auto& c : cases) {
    const std::string path = std::string(kKept) + "/" + c.name;
    ASSERT_TRUE(ExportGraphImage(*source, path.c_str(), c.format, 650, 400)) << c.name;
    std::ifstream in(path, std::ios::binary);
    std::string head(c.magic.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, c.magic) << c.name;
    if (c.format != GraphImageFormat::kEmf) {
      const QImage back(QString::fromStdString(path));
      EXPECT_EQ(back.width(), 650) << c.name;
      EXPECT_EQ(back.height(), 400) << c.name;
    }
  }
  // a folder that does not exist: error 4760 and nothing left; a size out of range: 4761
  const std::string missing = folder.File("none/graph.png");
  EXPECT_EQ(testing_support::ErrorNumberOf([&] {
              ExportGraphImage(*source, missing.c_str(), GraphImageFormat::kPng, 100, 100);
            }), 4760);
  const std::string plain = folder.File("graph.png");
  for (const auto& [w, h] : {std::pair{0, 100}, std::pair{100, -1}, std::pair{20001, 10}}) {
    EXPECT_EQ(testing_support::ErrorNumberOf([&] {
                ExportGraphImage(*source, plain.c_str(), GraphImageFormat::kPng, w, h);
              }), 4761);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(GraphPictures, MetafilesReadBackRecordByRecord) {
  graphics::JSONGraph recording;
  auto source = testing::Source(recording, testing::MonthlyWithKey);
  const int width = 1250, height = 1000;
  const std::string emf = std::string(kKept) + "/metafile.emf", drawn = std::string(kKept) + "/metafile.emf.png";
  ASSERT_TRUE(ExportGraphImage(*source, emf.c_str(), GraphImageFormat::kEmf, width, height));
  std::string out;
  RunProgram({kPython, QUOB_SOURCE_DIR "/framework/painter/tests/read_emf.py", emf, std::to_string(width),
              std::to_string(height), drawn}, &out);
  ASSERT_NE(out.find("the metafile reads back whole"), std::string::npos) << out;
  // the records drawn by the reader pass the probes of the picture
  out = Probe(folder.File("probes.json"), ProbeEntry(*source, "monthly", drawn, "", width, height));
  EXPECT_NE(out.find("all probes passed"), std::string::npos) << out;
  if (!HaveProgram("soffice")) return;  // an office suite's rendering is checked where one is installed
  // the conversion names its picture after the metafile
  const std::string png = folder.File("metafile.png");
  // a profile of its own, so that no other running suite is asked to convert; at most 2 minutes
  std::vector<std::string> words = {"soffice", "-env:UserInstallation=file://" + folder.Path() + "profile",
                                    "--headless", "--convert-to", "png", "--outdir", folder.Path(), emf};
  office_started = std::chrono::steady_clock::now();
  try {
    platform::RunAndCollect(words, nullptr, out, OfficeTick);
  } catch (int) {
    FAIL() << "the office suite did not convert the metafile within 2 minutes";
  }
  if (!std::filesystem::exists(png) && out.find("could not be loaded") != std::string::npos)
    GTEST_SKIP() << "the office suite here has no drawing program to read metafiles: " << out;
  ASSERT_TRUE(std::filesystem::exists(png)) << out;
  const std::string rendered = std::string(kKept) + "/metafile.emf.office.png";
  std::filesystem::copy_file(png, rendered, std::filesystem::copy_options::overwrite_existing);
  const std::string reference = folder.File("reference.png");
  ASSERT_TRUE(ExportGraphImage(*source, reference.c_str(), GraphImageFormat::kPng, width, height));
  std::string entry = ProbeEntry(*source, "monthly", rendered, "", width, height);
  entry.insert(1, "\"fitted_to\": \"" + reference + "\", ");  // the suite draws it on a page of its own
  out = Probe(folder.File("office.json"), entry);
  EXPECT_NE(out.find("all probes passed"), std::string::npos) << out;
}

// Dots and single pixels are stored in place; the picture is the one the painter's 1 x 1
// fills make, off the edges included.
TEST(ImageDots, InPlacePixelsAreThePaintersFills) {
  EnsurePainting();
  ImageSurface surface(16, 12);
  QImage expected(16, 12, QImage::Format_RGB32);
  expected.fill(Qt::white);
  QPainter painter(&expected);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const std::uint32_t red = 0x0000FF, teal = 0x808000;
  surface.SetBrush({red, 0});
  struct Dot {
    double x, y;
  };
  for (const Dot d : {Dot{3, 4}, Dot{15, 11}, Dot{0, 0}, Dot{-1, 5}, Dot{16, 2}, Dot{7, 12}}) {
    surface.FillEllipse(d.x, d.y, d.x + 1, d.y + 1);
    painter.fillRect(static_cast<int>(d.x), static_cast<int>(d.y), 1, 1, ColourOf(red));
  }
  surface.SetPixel(5, 6, teal);
  surface.SetPixel(3, 4, teal);  // over a dot
  surface.SetPixel(-3, 20, teal);
  for (const Dot d : {Dot{5, 6}, Dot{3, 4}, Dot{-3, 20}})
    painter.fillRect(static_cast<int>(d.x), static_cast<int>(d.y), 1, 1, ColourOf(teal));
  painter.end();
  EXPECT_EQ(surface.Finish(), expected);
}

}  // namespace
}  // namespace quob::painter
