// The OECD download against a fake service on 127.0.0.1: the engine's pieces by table, and
// whole downloads whose files are read back and compared with what make_oecd_fixtures.py
// computed from the same replies with lxml.
#include <gtest/gtest.h>
#include <json/json.h>
#include <tinyxml.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "datafiles/native_file.h"
#include "runtime/missing_value.h"
#include "runtime/settings/settings_table.h"
#include "framework/application.h"
#include "framework/progress/headless_progress_view.h"
#include "framework/progress/progress_box.h"
#include "runtime/progress_hooks.h"
#include "services/dialogs/oecd_download_ui_hooks.h"
#include "services/oecd_download.h"
#include "services/oecd_download_hooks.h"
#include "services/sdmx_dataflow.h"
#include "services/series_matching.h"

namespace quob::services {
namespace {

namespace fs = std::filesystem;
// Tests the OECD download from its parts up to complete runs. Period placement, name building,
// mapping order and series matching are called directly with small tables. The fixture tests start
// a Python service, point the settings at it and at a temporary output folder, run the download on
// its own thread or by calling the worker, and read the written files back with ReadNative. Hooks,
// settings and g_alerts are process-wide, so SetUp prepares them and TearDown resets the hooks and
// settings.
const std::string kFixtures = std::string(QUOB_SOURCE_DIR) + "/services/tests/fixtures";

TEST(OECDPeriods, PlacesByFrequencyAndRefusesImpossiblePeriods) {
  // Array 0 takes months, 1 quarters and 2 years, and the index counts periods from the start of
  // 1960. 2021-Q3 is 61 * 4 + 2 = 246, and 2021-07 is 61 * 12 + 6 = 738. Periods before 1960 are
  // placed too, with a negative index: 1959-Q4 gives -1.
  const struct {
    const char* period;
    bool placed;
    int array;
    std::int64_t index;
  } cases[] = {
      {"2021-Q3", true, 1, 246}, {"2021-07", true, 0, 738}, {"2021", true, 2, 61},  {"1960-01", true, 0, 0},
      {"1959-Q4", true, 1, -1},  {"2021-Q5", false, 0, 0},  {"2021-Q0", false, 0, 0}, {"2021-13", false, 0, 0},
      {"2021-00", false, 0, 0},  {"2021-W05", false, 0, 0}, {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period);
    int array = -1;
    // The index starts at -99, not -1, because -1 is a real result in the table and an unwritten
    // index would pass for it.
    std::int64_t index = -99;
    ASSERT_EQ(PlacePeriod(c.period, array, index), c.placed);
    if (c.placed) {
      EXPECT_EQ(array, c.array);
      EXPECT_EQ(index, c.index);
    }
  }
}

TEST(OECDNames, SuffixesAreShortened) {
  // IX shrinks to X and a closing SA to S, so IXNSA becomes XNS; SAIXSA leaves a single S. Two
  // blanks at the end of an area or a stem come out as one.
  const struct {
    const char* area;
    const char* stem;
    const char* suffix;
    const char* name;
  } cases[] = {
      {"AUS", "PRINTO01", "IXNSA", "AUSPRINTO01XNS"}, {"USA", "CPALTT01", "IX", "USACPALTT01X"},
      {"G-7", "LRHUTTTT", "STSA", "G-7LRHUTTTTSTS"},  {"AUS  ", "AB  ", "", "AUS AB "},
      {"FRA", "X", "SAIXSA", "FRAXS"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildSeriesName(c.area, c.stem, c.suffix), c.name) << c.suffix;
}

TEST(OECDMapping, RowsSortByDataflowThenStemWithMissingCellsLast) {
  // Cell 0 is the stem and cell 3 the dataflow. The dataflow decides first: rows c and a share DF1
  // and are ordered by their stems, A before B, and both precede b, whose stem is A but whose
  // dataflow is DF2.
  MappingRow a{std::string("B"), {}, {}, std::string("DF1")};
  MappingRow b{std::string("A"), {}, {}, std::string("DF2")};
  MappingRow c{std::string("A"), {}, {}, std::string("DF1")};
  // This row ends after its stem. Its dataflow cell is absent, which places it after the rows that
  // have one, and it must still compare equal to itself.
  MappingRow none{std::string("A")};
  EXPECT_LT(CompareMappingRows(c, a), 0);
  EXPECT_LT(CompareMappingRows(a, b), 0);
  EXPECT_LT(CompareMappingRows(b, none), 0);
  EXPECT_EQ(CompareMappingRows(none, none), 0);
}

// A dataflow whose series keys have 40 dimensions; the row requires values of dimensions
// past the 30th, which must restrict the match as the first ones do.
TEST(OECDMatching, ManyDimensionsAndAbsentValues) {
  OECDDownloadState state;
  state.dictionary.AddDimension("REF_AREA");
  const std::int32_t freq = state.dictionary.AddDimension("FREQ");
  // The ids of the three frequencies are entered before the parse, so the state already knows them
  // when the series with FREQ "A" are read.
  state.freq_monthly = state.dictionary.AddValue(freq, "M");
  state.freq_quarterly = state.dictionary.AddValue(freq, "Q");
  state.freq_annual = state.dictionary.AddValue(freq, "A");
  std::string xml = "<message:GenericData><message:DataSet>";
  // The four series differ only in D35 and in their one value, both equal to the series number.
  // D35 therefore tells which series was matched.
  for (int s = 0; s < 4; ++s) {
    xml += "<generic:Series><generic:SeriesKey><generic:Value id=\"REF_AREA\" value=\"AUS\"/>"
           "<generic:Value id=\"FREQ\" value=\"A\"/>";
    for (int d = 2; d < 40; ++d)
      xml += "<generic:Value id=\"D" + std::to_string(d) + "\" value=\"" + (d == 35 ? std::to_string(s) : "x") + "\"/>";
    xml += "</generic:SeriesKey><generic:Obs><generic:ObsDimension value=\"2000\"/><generic:ObsValue value=\"" +
           std::to_string(s) + "\"/></generic:Obs></generic:Series>";
  }
  xml += "</message:DataSet></message:GenericData>";
  ASSERT_TRUE(ParseDataflow(state, xml.c_str()));
  // The index is built from the parsed series, so it has to come after ParseDataflow and before
  // the first search.
  IndexDataflowSeries(state);
  // REF_AREA, FREQ and D2 to D39 make 2 + 38 = 40.
  EXPECT_EQ(state.dimension_count, 40);
  // Row 1 names dimensions and row 2, in the same columns, the values required of them. Column 5
  // asks for D35 = "2", which picks series 2. Column 6 names D3 but holds no value at first, so it
  // restricts nothing.
  state.mapping = {MappingRow{}, MappingRow(37), MappingRow(37)};
  state.mapping[1][5] = "D35";
  state.mapping[1][6] = "D3";
  state.mapping[2][5] = "2";
  EXPECT_EQ(FindMatchingSeries(state, 0, "AUS", 2), 2);
  EXPECT_EQ(FindMatchingSeries(state, 3, "AUS", 2), -1);
  EXPECT_EQ(FindMatchingSeries(state, 0, "USA", 2), -1);
  // A required value the dataflow does not hold matches nothing (not every series).
  state.mapping[2][6] = "y";
  EXPECT_EQ(FindMatchingSeries(state, 0, "AUS", 2), -1);
  // No requirement: the first of the annual series.
  state.mapping[2][5].reset();
  state.mapping[2][6].reset();
  EXPECT_EQ(FindMatchingSeries(state, 0, "AUS", 2), 0);
}

// The fake service of the fixtures folder, with its request log.
class OECDServer {
 public:
  OECDServer() {
    // The object's address is part of the name, so two servers alive in one process cannot share a
    // folder.
    folder_ = fs::temp_directory_path() / ("quob-oecd-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(folder_ / "out");
    log_ = (folder_ / "requests.jsonl").string();
    // The quotes keep a path with blanks together as one argument when the shell splits the
    // command.
    const std::string command = "/usr/bin/python3 '" + kFixtures + "/oecd_server.py' '" + kFixtures + "' '" + log_ + "'";
    pipe_ = popen(command.c_str(), "r");
    // The read waits until the script prints its port or ends, so the port is known once the
    // constructor returns. A failure leaves 0, which SetUp refuses.
    if (pipe_ == nullptr || std::fscanf(pipe_, "%d", &port_) != 1) port_ = 0;
  }
  ~OECDServer() {
    // pclose waits for the script to end, so the stop file must exist before it. The folder goes
    // last, because the log and the stop file lie in it.
    std::ofstream(log_ + ".stop") << "";
    if (pipe_ != nullptr) pclose(pipe_);
    // With an error code remove_all reports a failed removal without throwing, which a destructor
    // must not do.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  int Port() const { return port_; }
  std::string Out() const { return (folder_ / "out").string(); }
  std::vector<std::string> RequestPaths() const {
    std::vector<std::string> paths;
    std::ifstream in(log_);
    Json::CharReaderBuilder builder;
    for (std::string line; std::getline(in, line);) {
      Json::Value value;
      std::istringstream text(line);
      std::string errors;
      // Each line of the log is parsed as a JSON value of its own; a line that does not parse is
      // skipped.
      if (Json::parseFromStream(builder, text, &value, &errors)) paths.push_back(value["path"].asString());
    }
    return paths;
  }

 private:
  fs::path folder_;
  std::string log_;
  std::FILE* pipe_ = nullptr;
  int port_ = 0;
};

struct StoredSeries {
  std::string name;
  runtime::ECalendar calendar;
  std::string comment1, comment2;
  std::vector<double> values;
};

std::vector<StoredSeries> ReadNative(const std::string& path) {
  std::vector<StoredSeries> out;
  datafiles::QUOBCore core;
  // An unreadable file gives the same empty list as a file without series. Tests that must tell
  // the two apart also check that the file exists or opens.
  if (!core.OpenForReading(path.c_str())) return out;
  while (core.NextSeries()) {
    StoredSeries s;
    // One buffer serves the name and both comments, so each text is copied into its string before
    // the next call overwrites it.
    char text[96];
    core.GetSeriesName(text);
    s.name = text;
    while (!s.name.empty() && s.name.back() == ' ') s.name.pop_back();
    core.GetCalendar(s.calendar);
    core.GetComment(0, text);
    s.comment1 = text;
    core.GetComment(1, text);
    s.comment2 = text;
    // The vector gets its full length first, since ReadSeriesData writes straight into its
    // storage.
    s.values.resize(static_cast<std::size_t>(core.ObservationCount()));
    core.ReadSeriesData(core.ObservationCount(), s.values.data());
    out.push_back(std::move(s));
  }
  core.Close();
  return out;
}

std::vector<std::string> g_alerts;

class OECDDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This check comes before the one on the port: without python3 the service cannot start and
    // the port is 0, which would fail the test instead of skipping it.
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is missing";
    ASSERT_NE(server_.Port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(server_.Port());
    // One fake service answers for both settings, so requests meant for either one end up in the
    // same log.
    std::snprintf(runtime::Settings().oecd_service, sizeof runtime::Settings().oecd_service, "%s", base.c_str());
    std::snprintf(runtime::Settings().maker_server, sizeof runtime::Settings().maker_server, "%s", base.c_str());
    std::snprintf(runtime::Settings().oecd_directory, sizeof runtime::Settings().oecd_directory, "%s",
                  server_.Out().c_str());
    g_alerts.clear();
    GetOECDDownloadHooks().alert = [](const char* text) { g_alerts.emplace_back(text); };
  }
  void TearDown() override {
    ResetOECDDownloadHooks();
    runtime::ResetSettings();
  }
  // GoogleTest builds a new fixture object for each test, so each one gets its own service, output
  // folder and request log.
  OECDServer server_;
};

TEST_F(OECDDownloadTest, FilesHoldWhatTheReferenceComputationGives) {
  runtime::EThread* thread = StartOECDDownload();
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(StartOECDDownload(), nullptr);  // one at a time (the first may still run)
  thread->Join();
  EXPECT_FALSE(OECDDownloadRunning().load());
  // Whether the second start meets a running download depends on timing, so one alert and none are
  // both accepted. The alerts are read after the join, when the download thread no longer adds to
  // them.
  std::vector<std::string> expected_alerts = {"Cancelled Download Isn't Cleared Yet. Please Wait"};
  if (g_alerts.size() == 0) expected_alerts.clear();  // the first had already ended
  EXPECT_EQ(g_alerts, expected_alerts);

  Json::Value expected;
  std::ifstream json(kFixtures + "/oecd_expected.json");
  json >> expected;
  const std::vector<StoredSeries> all = ReadNative(server_.Out() + "/allcountries.quo");
  ASSERT_EQ(all.size(), expected.size());
  std::map<std::string, std::vector<StoredSeries>> files;
  for (const Json::Value& e : expected) {
    const std::string file = e["file"].asString();
    // A country file is read once, at its first entry, and kept for the entries that follow.
    if (!files.count(file)) files[file] = ReadNative(server_.Out() + "/" + file);
  }
  std::map<std::string, std::size_t> taken;
  for (Json::ArrayIndex i = 0; i < expected.size(); ++i) {
    const Json::Value& e = expected[i];
    const std::string file = e["file"].asString();
    // Entry i of the expected list is series i of the combined file, but in its country file it is
    // the next one not yet taken. If entry 5 is the first for its file, all[5] is compared with
    // series 0 of that file.
    const std::size_t k = taken[file]++;
    ASSERT_LT(k, files[file].size()) << file;
    // Each series is written twice, to the combined file and to its country's file, and both
    // copies must agree with the expected entry.
    const StoredSeries* both[] = {&all[i], &files[file][k]};
    for (const StoredSeries* s : both) {
      SCOPED_TRACE(e["name"].asString() + " in " + file);
      EXPECT_EQ(s->name, e["name"].asString());
      EXPECT_EQ(s->calendar.calendar_class, runtime::kPerYear);
      EXPECT_EQ(s->calendar.frequency, e["frequency"].asInt());
      EXPECT_EQ(s->calendar.start_year, e["start_year"].asInt());
      EXPECT_EQ(s->calendar.start_period, e["start_period"].asInt());
      EXPECT_EQ(s->comment1, e["comments"][0].asString());
      EXPECT_EQ(s->comment2, e["comments"][1].asString());
      ASSERT_EQ(s->values.size(), e["values"].size());
      for (Json::ArrayIndex j = 0; j < e["values"].size(); ++j) {
        // A null in the expected values stands for a missing observation; a number there must be
        // met within 1e-9.
        if (e["values"][j].isNull()) EXPECT_FALSE(runtime::IsValidValue(s->values[j])) << j;
        else EXPECT_NEAR(s->values[j], e["values"][j].asDouble(), 1e-9) << j;
      }
    }
  }
  // The loop above looks only at series that are expected. Comparing the counts also catches
  // surplus series at the end of a country file.
  for (const auto& [file, series] : files) EXPECT_EQ(taken[file], series.size()) << file;
  // No file for areas without series; country files in lower case.
  EXPECT_FALSE(fs::exists(server_.Out() + "/autoecd.quo"));
  EXPECT_TRUE(fs::exists(server_.Out() + "/ausoecd.quo"));
  // One data request per dataflow, the "@" kept in the path.
  int kei = 0, lfs = 0;
  // A comparison adds 0 or 1, so the sums count the exact matches; a second request for another
  // area would make them 2.
  for (const std::string& path : server_.RequestPaths()) {
    kei += path == "/public/rest/data/OECD.SDD.STES,DSD_KEI@DF_KEI,/........./?startPeriod=1960";
    lfs += path == "/public/rest/data/OECD.SDD.TPS,DSD_LFS@DF_IALFS,/........./?startPeriod=1960";
  }
  EXPECT_EQ(kei, 1);
  EXPECT_EQ(lfs, 1);
}

TEST_F(OECDDownloadTest, CancelAfterTheFirstAreaLeavesCompleteFiles) {
  // A static is within reach of a lambda without captures. It keeps its value when the test is
  // repeated in one process, hence the separate reset to 0.
  static int yields;
  yields = 0;
  // The first yield comes before the first dataflow, then one per area: cancel at the second area.
  GetOECDDownloadHooks().yield = [] {
    // Yield 1 precedes the dataflow, yield 2 the first area and yield 3 the second. The throw at 3
    // stands for a cancel, and the worker must absorb it and return 0.
    if (++yields == 3) throw 1;
  };
  // The worker is called directly here, without StartOECDDownload, so the test raises the running
  // flag itself and then checks that the worker lowers it.
  OECDDownloadRunning().store(true);
  EXPECT_EQ(OECDDownloadWorker(), 0);
  EXPECT_FALSE(OECDDownloadRunning().load());
  const std::vector<StoredSeries> all = ReadNative(server_.Out() + "/allcountries.quo");
  // The area finished before the cancel must be complete in both files, with all 36 values, and
  // nothing of the second area may appear.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].name, "ARGCPALTT01X");
  EXPECT_EQ(all[0].values.size(), 36u);
  EXPECT_EQ(ReadNative(server_.Out() + "/argoecd.quo").size(), 1u);
  EXPECT_TRUE(ReadNative(server_.Out() + "/aggoecd.quo").empty());
}

// The desktop's hooks: the download thread's box is made on this (the user-interface)
// thread, and its Cancel ends the run with files that open.
TEST_F(OECDDownloadTest, TheDesktopBoxsCancelEndsTheRunWithFilesThatOpen) {
  static std::atomic<framework::progress::ProgressState*> box_state{nullptr};
  static std::thread::id box_thread;
  // The statics survive a repeated run, and an old pointer would make the loop below cancel a box
  // that is gone.
  box_state = nullptr;
  // The factory and the hooks must be in place before the download starts, so that its box is
  // built here as a headless view and its address reaches the loop.
  framework::progress::SetProgressViewFactory(
      [](framework::progress::ProgressState& state, const std::string& text)
          -> std::unique_ptr<framework::progress::ProgressBoxView> {
        box_thread = std::this_thread::get_id();
        box_state = &state;
        return std::make_unique<framework::progress::HeadlessProgressView>(text);
      });
  dialogs::InstallOECDDownloadUiHooks();
  framework::progress::InstallProgressHooks();
  runtime::EThread* thread = StartOECDDownload();
  ASSERT_NE(thread, nullptr);
  bool cancelled = false;
  while (OECDDownloadRunning().load()) {
    // The box is made on this thread, so the loop has to keep dispatching while the download runs.
    // Going straight to Join would leave the download's request for a box unserved.
    framework::EApplication::Current()->Windows().DispatchPending();
    if (!cancelled && box_state.load() != nullptr) {
      auto* view = dynamic_cast<framework::progress::HeadlessProgressView*>(
          framework::progress::FindProgressView(*box_state.load()));
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view->text, "Downloading OECD MEI");
      framework::progress::CancelProgressBox(*box_state.load());
      cancelled = true;
    }
  }
  thread->Join();
  // Work queued just before the thread ended, such as closing the box, is handled here, before the
  // hooks go and the test checks that the view is gone.
  framework::EApplication::Current()->Windows().DispatchPending();
  runtime::ResetProgressHooks();
  framework::progress::SetProgressViewFactory(nullptr);
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(box_thread, std::this_thread::get_id());
  EXPECT_EQ(framework::progress::FindProgressView(*box_state.load()), nullptr);
  Json::Value expected;
  std::ifstream json(kFixtures + "/oecd_expected.json");
  json >> expected;
  datafiles::QUOBCore core;
  // Opening is checked by itself, because ReadNative would return an empty list for an unreadable
  // file and the size comparison would still pass.
  EXPECT_TRUE(core.OpenForReading((server_.Out() + "/allcountries.quo").c_str()));
  EXPECT_LT(ReadNative(server_.Out() + "/allcountries.quo").size(), expected.size());
  // A cancel is no error, so it must end the run without an alert.
  EXPECT_TRUE(g_alerts.empty());
}

TEST_F(OECDDownloadTest, AFailedDataRequestEndsTheDownloadWithItsAlert) {
  // The added path leads to nothing on the fake service, so the server is reached but the data
  // request fails.
  std::snprintf(runtime::Settings().oecd_service, sizeof runtime::Settings().oecd_service, "%s/nothing-here",
                ("http://127.0.0.1:" + std::to_string(server_.Port())).c_str());
  EXPECT_EQ(OECDDownloadWorker(), 0);
  ASSERT_EQ(g_alerts.size(), 1u);
  EXPECT_EQ(g_alerts[0].rfind("Can't Open http://127.0.0.1:", 0), 0u) << g_alerts[0];
  // The combined file is already there when the request fails. It must be left as a file without
  // series.
  EXPECT_TRUE(fs::exists(server_.Out() + "/allcountries.quo"));
  EXPECT_TRUE(ReadNative(server_.Out() + "/allcountries.quo").empty());
}

TEST_F(OECDDownloadTest, APlainHttpServiceElsewhereIsRefusedBeforeAnyRequest) {
  // The maker_server setting still leads to the fake service, so a request sent there before the
  // refusal would show in its log. The missing output file shows that the refusal also comes
  // before anything is written.
  std::snprintf(runtime::Settings().oecd_service, sizeof runtime::Settings().oecd_service, "http://oecd.example.org");
  EXPECT_EQ(OECDDownloadWorker(), 0);
  EXPECT_TRUE(server_.RequestPaths().empty());
  EXPECT_FALSE(fs::exists(server_.Out() + "/allcountries.quo"));
}

}  // namespace
}  // namespace quob::services
