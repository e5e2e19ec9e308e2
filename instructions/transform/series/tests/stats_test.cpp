// STATS and SST: certified univariate results, moments and fractiles against numpy and
// scipy, weights, missing values, the small-sample rows and SST's modes.
#include <fstream>
#include <map>
#include <sstream>

#include "instructions/transform/series/sst_instruction.h"
#include "instructions/transform/series/stats_instruction.h"
#include "instructions/transform/tests/transform_test_util.h"
#include "language/spreadreport.h"

namespace quob::transform::testing {
namespace {

// Checks ComputeStats and ComputeSst against certified values, a reference table read from a file
// and small samples worked by hand. The helpers read the data and the certified numbers, the
// fixture turns them into series, and CorrectDigits measures the agreement where rounding matters.
// Results come back in two ways, in the returned structure and in reserved variables such as
// %MEAN, and the tests compare both. The reserved variables describe the latest call, so they are
// read before the next computation.
std::vector<double> ReadColumn(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::vector<double> values;
  while (std::getline(in, line))
    if (!line.empty()) values.push_back(std::stod(line));
  return values;
}

// A plain text search, not a JSON parser: it finds the quoted key, the next colon and then the
// text between the following two quotes. For "mean": "9.5" it returns 9.5. The key must be present
// and its value must be a quoted string without escaped quotes.
std::string CertifiedField(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::size_t at = all.find("\"" + key + "\"");
  // The search starts behind the colon so that the closing quote of the key is not taken for the
  // opening quote of the value.
  const std::size_t open = all.find('"', all.find(':', at) + 1);
  return all.substr(open + 1, all.find('"', open + 1) - open - 1);
}

class StatsTest : public TransformTest {};

TEST_F(StatsTest, CertifiedUnivariateMeansAndStandardDeviations) {
  // At least 12 digits, except where the data do not allow them: exact arithmetic on the
  // binary forms of the NumAcc3 and NumAcc4 values gives standard deviations good to only
  // 9.5 and 8.3 digits.
  struct Case {
    const char* name;
    // Lowest number of correct digits accepted for each statistic of this data set.
    double mean_digits, sd_digits;
  };
  const Case cases[] = {{"PiDigits", 13, 12}, {"Lottery", 13, 12}, {"Lew", 13, 12}, {"Mavro", 13, 12},
                        {"Michelso", 13, 12}, {"NumAcc1", 13, 12}, {"NumAcc2", 13, 12}, {"NumAcc3", 13, 9},
                        {"NumAcc4", 13, 8}};
  for (const Case& c : cases) {
    const std::string base = std::string(QUOB_TEST_DATA) + "/nist/univariate/" + c.name;
    // The data sets differ in length and the ranges below are left out, so sample defaults from
    // one set must not carry over to the next.
    language::ResetSampleState();
    language::SERIES* y = Series(c.name, ReadColumn(base + ".csv"));
    const StatsResult r = ComputeStats(y, kNotGiven, kNotGiven, {});
    const double mean = std::stod(CertifiedField(base + ".certified.json", "mean"));
    const double sd = std::stod(CertifiedField(base + ".certified.json", "standard_deviation"));
    // The mean is read from the reserved variable and the deviation from the returned structure,
    // so both ways of delivering results are covered.
    EXPECT_GE(CorrectDigits(Reserved("%MEAN"), mean), c.mean_digits) << c.name;
    EXPECT_GE(CorrectDigits(std::sqrt(r.statistics.variance), sd), c.sd_digits) << c.name;
    EXPECT_EQ(Reserved("%NOBS"), std::stod(CertifiedField(base + ".certified.json", "n_observations"))) << c.name;
  }
}

TEST_F(StatsTest, MomentsTestsAndFractilesMatchScipy) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/instructions/transform/tests/fixtures/stats_reference.csv");
  std::string line;
  // The first line holds the column titles and is dropped.
  std::getline(in, line);
  std::vector<double> data;
  std::map<std::string, double> stat;
  std::vector<std::pair<double, double>> fractiles;
  // Each row is kind, name, value. The kind decides the use of the name: a key for "stat" rows and
  // a probability for "fractile" rows, while "data" rows do not use it.
  while (std::getline(in, line)) {
    std::stringstream row(line);
    std::string kind, name, value;
    std::getline(row, kind, ',');
    std::getline(row, name, ',');
    // No separator is given here, so the value is the whole rest of the line.
    std::getline(row, value);
    if (kind == "data") data.push_back(std::stod(value));
    if (kind == "stat") stat[name] = std::stod(value);
    if (kind == "fractile") fractiles.emplace_back(std::stod(name), std::stod(value));
  }
  language::SERIES* x = Series("X", data);
  StatsOptions options;
  options.fractiles = true;
  const StatsResult r = ComputeStats(x, kNotGiven, kNotGiven, options);
  const DescriptiveStatistics& d = r.statistics;
  // The names must match those in the reference file exactly. The map creates an entry of 0 for an
  // unknown name, and the comparison would then be made against 0.
  const std::pair<const char*, double> checks[] = {
      {"mean", d.mean}, {"variance", d.variance}, {"t", d.t}, {"t_signif", d.t_signif},
      {"skewness", d.skewness}, {"skew_signif", d.skew_signif}, {"kurtosis", d.kurtosis},
      {"kurt_signif", d.kurt_signif}, {"jb", d.jarque_bera}, {"jb_signif", d.jb_signif}};
  for (const auto& [name, value] : checks) EXPECT_GE(CorrectDigits(value, stat[name]), 10) << name;
  EXPECT_EQ(Reserved("%SKEWNESS"), d.skewness);
  EXPECT_EQ(Reserved("%JBSIGNIF"), d.jb_signif);
  // The index k is shared by the file, kFractileTable and the result, so the three must list the
  // fractiles in the same order. The exact comparison of probabilities checks this before the
  // values are compared.
  for (std::size_t k = 0; k < fractiles.size(); ++k) {
    EXPECT_EQ(kFractileTable[k].p, fractiles[k].first);
    EXPECT_GE(CorrectDigits(r.fractiles[k], fractiles[k].second), 13) << kFractileTable[k].label;
    EXPECT_EQ(Reserved(kFractileTable[k].variable), r.fractiles[k]);
  }
  // The median is the last element of the fractiles and not in its numerical place between the
  // lower and upper ones.
  EXPECT_EQ(Reserved("%MEDIAN"), r.fractiles.back());
}

TEST_F(StatsTest, SmallSamplesConstantSeriesAndFractilesOfOneToFive) {
  // Constant: s = 0, so t, skewness and kurtosis are not computed.
  const StatsResult constant = ComputeStats(Series("C", {2, 2, 2, 2, 2}), kNotGiven, kNotGiven, {});
  EXPECT_EQ(constant.statistics.variance, 0.0);
  EXPECT_TRUE(IsNA(constant.statistics.t));
  EXPECT_FALSE(constant.statistics.has_skewness);
  // Three values: skewness but no kurtosis; four: both.
  EXPECT_TRUE(ComputeStats(Series("A", {1, 2, 4}), kNotGiven, kNotGiven, {}).statistics.has_skewness);
  // Skewness needs three values and kurtosis four, so {1, 2, 4} is the smallest sample with the
  // one and {1, 2, 4, 8} the smallest with both.
  EXPECT_FALSE(ComputeStats(Series("A", {1, 2, 4}), kNotGiven, kNotGiven, {}).statistics.has_kurtosis);
  EXPECT_TRUE(ComputeStats(Series("B", {1, 2, 4, 8}), kNotGiven, kNotGiven, {}).statistics.has_kurtosis);
  StatsOptions options;
  options.fractiles = true;
  // The values are deliberately out of order, since fractiles depend on the sorted data 1 to 5.
  const StatsResult r = ComputeStats(Series("F", {3, 1, 5, 2, 4}), kNotGiven, kNotGiven, options);
  EXPECT_DOUBLE_EQ(r.fractiles[8], 2.0);  // the 25-%ile row
  EXPECT_DOUBLE_EQ(Reserved("%FRACT25"), 2.0);
  // This agrees with linear interpolation at position 1 + p * (n - 1): for p = 0.10 the position
  // is 1.4, between the sorted values 1 and 2. For p = 0.25 it is exactly 2, which gives the 2.0
  // above.
  EXPECT_DOUBLE_EQ(Reserved("%FRACT10"), 1.4);
  EXPECT_DOUBLE_EQ(Reserved("%MINIMUM"), 1.0);
  EXPECT_DOUBLE_EQ(Reserved("%MEDIAN"), 3.0);
  // No valid value in an explicit range: every fractile is missing, and the sample is empty.
  Series("N", {kNA, kNA, 1});
  // The range 1 to 2 leaves out the valid third entry. An explicit range with nothing but missing
  // values is not an error; it gives zero observations and two missing ones.
  EXPECT_EQ(ErrorOf([&] { ComputeStats(Series("N"), 1, 2, options); }), 0);
  EXPECT_TRUE(IsNA(Reserved("%FRACT50")));
  EXPECT_EQ(Reserved("%NOBS"), 0.0);
  EXPECT_EQ(Reserved("%NMISS"), 2.0);
}

TEST_F(StatsTest, WeightsMissingValuesAndErrors) {
  language::SERIES* x = Series("X", {1, kNA, 3, 4, 5, 6});
  Series("W", {1, 1, -1, kNA, 1, 1});
  StatsOptions options;
  const CompiledFormula& w = Formula("W");
  options.weights = &w;
  const StatsResult r = ComputeStats(x, 1, 6, options);
  EXPECT_EQ(r.statistics.n, 3);  // entries 1, 5, 6: missing value, negative and missing weights drop
  EXPECT_EQ(Reserved("%NMISS"), 3.0);
  // The remaining entries 1, 5 and 6 have weight 1 each, so the mean is (1 + 5 + 6) / 3 = 4.
  EXPECT_DOUBLE_EQ(r.statistics.mean, 4.0);
  EXPECT_DOUBLE_EQ(r.statistics.effective, 3.0);  // equal weights: K = n
  struct Case {
    const char* what;
    std::function<void()> call;
    int error;
  };
  // An inverted range reports 511 when the caller gave both ends, while a range that has nothing
  // to work on reports 510.
  const std::vector<Case> cases = {
      {"no series", [] { ComputeStats(nullptr, 1, 3, {}); }, 1210},
      {"inverted, both given", [&] { ComputeStats(x, 5, 2, {}); }, 511},
      {"no storage", [&] { ComputeStats(Series("EMPTY"), kNotGiven, kNotGiven, {}); }, 510},
      {"everything excluded",
       [&] {
         // A sample value of 0 excludes an entry, so this leaves none. Unlike a range whose values
         // are all missing, that is an error.
         StatsOptions o;
         o.sample = Lambda([](std::int64_t) { return 0.0; });
         ComputeStats(x, 1, 6, o);
       },
       510},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
}

TEST_F(StatsTest, ReportRowsFollowWhatWasComputed) {
  // Three valid values are enough for skewness but not for kurtosis, so the report should have the
  // first row and not the second.
  language::SERIES* x = Series("X", {1, 2, kNA, 4});
  StatsOptions options;
  options.fractiles = true;
  const StatsResult r = ComputeStats(x, 1, 4, options);
  language::SPREADREPORT* report = BuildStatsReport(r, options, nullptr, x);
  language::CellDisplay cell;
  ASSERT_TRUE(report->CellText(0, 0, cell));
  EXPECT_STREQ(cell.text, "Statistics on Series X");
  ASSERT_TRUE(report->CellText(1, 3, cell));
  EXPECT_STREQ(cell.text, "Skipped/Missing");
  ASSERT_TRUE(report->CellText(5, 0, cell));
  EXPECT_STREQ(cell.text, "Skewness");
  // There may be no cell at this position, so the text is looked at only if CellText found one.
  // Either no cell or another label passes.
  EXPECT_FALSE(report->CellText(6, 0, cell) && std::string(cell.text) == "Kurtosis (excess)");
}

class SstTest : public TransformTest {};

TEST_F(SstTest, ModesOverCommonRange) {
  // The valid values are 2, 5, 5 and 1. They give the sum 13, the mean 13 / 4 = 3.25, the product
  // 50 and the median 3.5, halfway between 2 and 5.
  Series("X", {2, 5, kNA, 5, 1});
  const CompiledFormula& x = Formula("X");
  struct Case {
    const char* what;
    SstOptions options;
    double value;
    double entry;  // %MAXENT or %MINENT, -1 when not checked
  };
  SstOptions sum, mean_product, product, maximum, minimum, median;
  // Both switches are set on purpose, to fix which one takes effect.
  mean_product.mean = mean_product.product = true;
  product.product = true;
  maximum.maximum = true;
  minimum.minimum = true;
  median.fractile = true;
  median.probability = 0.5;
  // The maximum 5 occurs at entries 2 and 4, and the expected entry 2 fixes that the first one is
  // reported.
  const Case cases[] = {{"sum", sum, 13, -1},      {"mean wins over product", mean_product, 3.25, -1},
                        {"product", product, 50, -1}, {"maximum: first entry", maximum, 5, 2},
                        {"minimum", minimum, 1, 5},   {"median", median, 3.5, -1}};
  for (const Case& c : cases) {
    const std::vector<SstResult> r = ComputeSst(1, 5, {&x}, c.options);
    ASSERT_EQ(r.size(), 1u) << c.what;
    EXPECT_DOUBLE_EQ(r[0].value, c.value) << c.what;
    EXPECT_EQ(Reserved("%NOBS"), 4.0) << c.what;
    if (c.entry > 0) {
      EXPECT_EQ(Reserved(c.options.maximum ? "%MAXENT" : "%MINENT"), c.entry) << c.what;
    }
  }
  // No valid value: 0 when summing, missing otherwise.
  Series("E", {kNA, kNA});
  const CompiledFormula& e = Formula("E");
  // An empty sum is 0, but no value can be named as the maximum of nothing, so that result is
  // missing.
  EXPECT_EQ(ComputeSst(1, 2, {&e}, sum)[0].value, 0.0);
  EXPECT_TRUE(IsNA(ComputeSst(1, 2, {&e}, maximum)[0].value));
}

TEST_F(SstTest, WeightsAndShuffle) {
  Series("X", {1, 2, 3, 4});
  Series("W", {1, 3, kNA, -1});
  const CompiledFormula& x = Formula("X");
  SstOptions mean;
  mean.mean = true;
  mean.weights = &Formula("W");
  const SstResult weighted = ComputeSst(1, 4, {&x}, mean)[0];
  // Only entries 1 and 2 have usable weights, so the weighted mean is (1 + 6) / 4 = 1.75, divided
  // by the sum of the weights and not by the count.
  EXPECT_DOUBLE_EQ(weighted.value, (1 * 1 + 3 * 2) / 4.0);  // missing and negative weights drop
  EXPECT_EQ(weighted.count, 2);
  // The shuffle series names the entry read at each position: 4, 4, 1, 2.
  auto* shuffle = static_cast<language::SERIES*>(language::DeclareGlobalVariable("S", language::kTypeSeriesInteger));
  // The entries of an integer series are 64-bit integers, so they are written through their
  // addresses, after the range 1 to 4 has been opened for writing.
  language::SERIES::BeginWrite(shuffle, {1, 4});
  const std::int64_t order[] = {4, 4, 1, 2};
  for (std::int64_t i = 1; i <= 4; ++i) *static_cast<std::int64_t*>(language::SERIES::EntryAddress(shuffle, i)) = order[i - 1];
  SstOptions sum;
  sum.shuffle = shuffle;
  // X(i) equals i, so each term shows which entry was read. Entry 4 counts twice and entry 3 not
  // at all, which gives 11, and the mean 11 / 4 below follows from the same map.
  EXPECT_DOUBLE_EQ(ComputeSst(1, 4, {&x}, sum)[0].value, 4 + 4 + 1 + 2);
  StatsOptions stats;
  stats.shuffle = shuffle;
  EXPECT_DOUBLE_EQ(ComputeStats(Series("X"), 1, 4, stats).statistics.mean, 11.0 / 4);
}

}  // namespace
}  // namespace quob::transform::testing
