// The quick views against outside values (fixtures/make_quickview_fixtures.py: scipy,
// statsmodels, numpy and R on 200 seeded observations), the lag and bin rules, the
// titles, and the views that draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_graph_windows.h"
#include "datawindows/quickviews/quick_graphs.h"
#include "datawindows/quickviews/quick_statistics.h"
#include "graphics/builders/box_plot.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {
namespace {

// The path starts at the source directory compiled in, so the tests do not depend on the directory
// they run from.
std::string FixturePath(const char* name) {
  return std::string(QUOB_SOURCE_DIR) + "/datawindows/quickviews/tests/fixtures/" + name;
}

// A file that cannot be opened gives an empty vector, not an error; the check for 200 values in
// the first test shows that plainly.
std::vector<double> Data() {
  std::ifstream in(FixturePath("quickview_data.txt"));
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// Each line is a key followed by its numbers, so "acf 1 0.5" becomes out["acf"] = {1, 0.5}. A key
// that appears again appends to the same vector, and a key without numbers gets no entry.
std::map<std::string, std::vector<double>> Expected() {
  std::ifstream in(FixturePath("quickview_expected.txt"));
  std::map<std::string, std::vector<double>> out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    for (double x; words >> x;) out[key].push_back(x);
  }
  return out;
}

// The alert hook is a plain function pointer, so the lambda put there cannot capture anything; a
// function-local static gives it a place to record to. It outlives each test, which is why SetUp
// clears it.
std::vector<std::string>& Alerts() {
  static std::vector<std::string> alerts;
  return alerts;
}

// Gives each test empty headless windows and an alert hook that records the text instead of
// showing it.
class QuickViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::InstallHeadlessGraphWindows();
    app::HeadlessGraphs().Reset();
    Alerts().clear();
    // The old hook has to be saved before it is replaced, so that TearDown can put it back for
    // tests that run later in the same process.
    saved_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { Alerts().push_back(text); };
  }
  void TearDown() override { runtime::GetApplicationHooks().alert_box = saved_; }
  void (*saved_)(const char*) = nullptr;
};

// The series only points at the vector's data, so v must outlive it and must not be resized
// meanwhile; a temporary vector would leave a dangling pointer. The calendar is quarterly, 4
// periods per year.
QuickSeries Series(const char* name, const std::vector<double>& v) {
  QuickSeries s;
  s.name = name;
  s.values = v.data();
  s.count = static_cast<std::int64_t>(v.size());
  s.calendar.calendar_class = runtime::kPerYear;
  s.calendar.frequency = 4;
  return s;
}

TEST_F(QuickViewTest, StatisticsEqualScipyAndR) {
  const std::vector<double> x = Data();
  ASSERT_EQ(x.size(), 200u);
  auto expected = Expected();
  const SeriesStatistics st = ComputeSeriesStatistics(Series("X", x));
  EXPECT_EQ(st.observations, 200);
  EXPECT_NEAR(st.mean, expected["mean"][0], 1e-10);
  EXPECT_NEAR(st.variance, expected["variance"][0], 1e-10);
  EXPECT_NEAR(st.skewness, expected["skewness"][0], 1e-10);
  EXPECT_NEAR(st.kurtosis, expected["kurtosis"][0], 1e-10);
  // A missing value counts as missing and leaves the figures of the others.
  std::vector<double> y(x.begin(), x.begin() + 10);
  y.push_back(runtime::MissingValue());
  const SeriesStatistics sy = ComputeSeriesStatistics(Series("Y", y));
  EXPECT_EQ(sy.observations, 10);
  EXPECT_EQ(sy.missing, 1);
  // Descriptive statistics leave out series without observations.
  const std::vector<double> none = {runtime::MissingValue()};
  const auto rows = DescriptiveStatistics({Series("X", x), Series("EMPTY", none)});
  ASSERT_EQ(rows.size(), 1u);
  // The table divides by N - 1 just as the single-series statistics do, so the root of the same
  // expected variance fits both.
  EXPECT_NEAR(rows[0].std_deviation, std::sqrt(expected["variance"][0]), 1e-10);
}

TEST_F(QuickViewTest, AutocorrelationsEqualStatsmodels) {
  const std::vector<double> x = Data();
  auto expected = Expected();
  const AutocorrelationFigures f = ComputeAutocorrelationFigures(Series("X", x));
  ASSERT_TRUE(f.defined);
  ASSERT_EQ(f.lags, 30);
  // Holds the squared autocorrelations of the lags before k. It grows only after lag k is checked,
  // since the band at a lag uses the earlier lags alone: lag 1 has 2 * sqrt(1 / 200), about 0.141,
  // and an autocorrelation of 0.5 there would widen lag 2 to 2 * sqrt(1.5 / 200), about 0.173.
  double sum = 0;
  for (int k = 0; k <= 30; ++k) {
    EXPECT_NEAR(f.acf[k], expected["acf"][k], 1e-10) << k;
    EXPECT_NEAR(f.pacf[k], expected["pacf"][k], 1e-10) << k;
    if (k > 0) {
      EXPECT_NEAR(f.acf_band[k], 2 * std::sqrt((1 + 2 * sum) / 200), 1e-12) << k;
      EXPECT_NEAR(f.pacf_band[k], 2 / std::sqrt(200.0), 1e-12) << k;
      sum += expected["acf"][k] * expected["acf"][k];
    }
  }
  ASSERT_TRUE(QuickAutocorrelations(Series("X", x)));
  EXPECT_EQ(app::HeadlessGraphs().Window().title, "Autocorrelations of X");
  // The cases sit around the cap: 179 / 6 is 29 in integer division, 180 / 6 is exactly 30, 5 / 6
  // is 0, and a million entries still give 30.
  struct Case {
    std::int64_t entries, lags;
  } cases[] = {{179, 29}, {180, 30}, {5, 0}, {1000000, 30}};
  for (const Case& c : cases) EXPECT_EQ(AutocorrelationLags(c.entries), c.lags) << c.entries;
}

// The 50 values are all valid, so this covers the path where data exists but the variance is 0; it
// must give the same alert as no data and leave no graph behind.
TEST_F(QuickViewTest, ZeroVarianceShowsNoData) {
  const std::vector<double> flat(50, 2.5);
  EXPECT_FALSE(ComputeAutocorrelationFigures(Series("F", flat)).defined);
  EXPECT_FALSE(QuickAutocorrelations(Series("F", flat)));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "No Data");
  EXPECT_EQ(app::HeadlessGraphs().GraphCount(), 0);
}

TEST_F(QuickViewTest, HistogramCountsEqualNumpy) {
  const std::vector<double> x = Data();
  auto expected = Expected();
  HistogramFigures f;
  ASSERT_TRUE(ComputeHistogram(Series("X", x), f));
  // The fixture row holds the low edge, the bin width, the number of bins and then one count per
  // bin, so bin k is at h[3 + k].
  const std::vector<double>& h = expected["histogram"];
  EXPECT_DOUBLE_EQ(f.bins.LowEdge(), h[0]);
  EXPECT_DOUBLE_EQ(f.bins.BinWidth(), h[1]);
  ASSERT_EQ(f.bins.count, static_cast<int>(h[2]));
  for (int k = 0; k < f.bins.count; ++k) EXPECT_EQ(f.counts[k], static_cast<std::int64_t>(h[3 + k])) << k;
  // These cases pin the range of bin counts tried: 6 to 9 for 20 entries and 11 to 16 for 100. The
  // number finally chosen may be anywhere in that range, so it is only checked against both ends.
  struct Case {
    std::size_t entries;
    int first, last;
  } cases[] = {{20, 6, 9}, {100, 11, 16}};
  for (const Case& c : cases) {
    const std::vector<double> part(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(c.entries));
    ASSERT_TRUE(ComputeHistogram(Series("P", part), f));
    EXPECT_EQ(f.first_try, c.first) << c.entries;
    EXPECT_EQ(f.last_try, c.last) << c.entries;
    EXPECT_GE(f.bins.count, c.first) << c.entries;
    EXPECT_LE(f.bins.count, c.last) << c.entries;
  }
  ASSERT_TRUE(QuickHistogram(Series("X", x)));
  EXPECT_EQ(app::HeadlessGraphs().Window().title, "Frequency Plot: X");
  const std::vector<double> none = {runtime::MissingValue()};
  EXPECT_FALSE(QuickHistogram(Series("N", none)));
  EXPECT_EQ(Alerts().back(), "No Data");
}

TEST_F(QuickViewTest, BoxPlotQuartilesEqualNumpy) {
  const std::vector<double> x = Data();
  auto expected = Expected();
  const std::vector<double> sorted = SortedValidValues(Series("X", x));
  std::vector<const double*> p;
  // The box statistics take pointers to the values, so the loop variable must be a reference into
  // sorted; a copy would leave every pointer at the same dead variable. Sorted must stay unchanged
  // while p is in use.
  for (const double& v : sorted) p.push_back(&v);
  const graphics::BoxStatistics b = graphics::ComputeBoxStatistics(p.data(), static_cast<std::int64_t>(p.size()));
  EXPECT_NEAR(b.lower_quartile, expected["quartiles"][0], 1e-12);
  EXPECT_NEAR(b.median, expected["quartiles"][1], 1e-12);
  EXPECT_NEAR(b.upper_quartile, expected["quartiles"][2], 1e-12);
  const graphics::BoxExtent three = graphics::BoxSpan(0, 3);
  // The left edge is half of what a box 2/11 wide leaves free in a slot of 1/3, about 0.0758; with
  // four boxes it is 1/24, about 0.0417.
  EXPECT_NEAR(three.left, (1.0 / 3 - 2.0 / 11) / 2, 1e-15);
  EXPECT_NEAR(graphics::BoxSpan(0, 4).left, 1.0 / 24, 1e-15);
  ASSERT_TRUE(QuickBoxPlot({Series("X", x), Series("Y", x)}));
  EXPECT_EQ(app::HeadlessGraphs().Window().title, "Box Plot");
}

TEST_F(QuickViewTest, TimeGraphsAndTheirLimit) {
  const std::vector<double> x = Data();
  EXPECT_EQ(TimeGraphTitle({Series("X", x)}), "Time:X");
  EXPECT_EQ(TimeGraphTitle({Series("X", x), Series("Y", x)}), "Time:X..");
  ASSERT_TRUE(TimeGraphOfSelection({Series("X", x), Series("Y", x)}));
  EXPECT_EQ(app::HeadlessGraphs().Window().title, "Time:X..");
  ASSERT_TRUE(QuickSeriesGraph(Series("X", x)));
  EXPECT_EQ(app::HeadlessGraphs().Window().title, "Graph: X");
  // Taken after the graphs above were recorded, so that the refused call can be shown to add none.
  const int before = app::HeadlessGraphs().GraphCount();
  // Ten is the smallest number over the limit of 9, so this tests the boundary itself.
  std::vector<QuickSeries> ten(10, Series("S", x));
  EXPECT_FALSE(TimeGraphOfSelection(ten));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "Sorry.  I Can Graph At Most 9");
  EXPECT_EQ(app::HeadlessGraphs().GraphCount(), before);
  // A series on another calendar class cannot share the graph.
  QuickSeries monthly = Series("M", x);
  // Series X is on a per-year calendar, so the per-week class here makes the two differ. The
  // mismatch is reported by an exception, not by an alert and a false result.
  monthly.calendar.calendar_class = runtime::kPerWeek;
  monthly.calendar.frequency = 5;
  EXPECT_ANY_THROW(TimeGraphOfSelection({Series("X", x), monthly}));
}

}  // namespace
}  // namespace quob::datawindows
