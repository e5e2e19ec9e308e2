// The extended-precision least-squares kernel on the certified linear reference datasets.
#include "estimation/least_squares/extended_least_squares.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/packed_kernels.h"

namespace quob::estimation {
namespace {

// One reference problem with its certified results. beta and se run parallel to columns, the
// constant first when there is one.
struct Dataset {
  std::vector<std::vector<double>> columns;  // entry-indexed (element 0 unused)
  std::vector<double> y;
  std::vector<double> beta, se;
  double residual_sd = 0, r_squared = 0;
  // Decides both whether a constant column leads the design and whether R^2 is measured around the
  // mean of y.
  bool intercept = true;
  std::int64_t rows = 0;
};

std::vector<std::vector<double>> ReadCsv(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  // The first line holds the column names and is thrown away.
  std::getline(in, line);
  std::vector<std::vector<double>> table;
  while (std::getline(in, line)) {
    // Blank lines are skipped so that the table size equals the number of observations.
    if (line.empty()) continue;
    std::vector<double> row;
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) row.push_back(std::stod(cell));
    table.push_back(row);
  }
  return table;
}

// Turns a csv file and its certificate into entry-indexed columns. Column 0 of the csv is y and
// the rest are regressors. At least one data row is needed, since table[0] gives the width.
Dataset Load(const std::string& name) {
  const std::string base = std::string(QUOB_TEST_DATA) + "/nist/linear/" + name;
  Json::Value cert;
  std::ifstream json(base + ".certified.json");
  json >> cert;
  Dataset d;
  const auto table = ReadCsv(base + ".csv");
  d.rows = static_cast<std::int64_t>(table.size());
  d.intercept = cert["intercept"].asBool();
  // Powers are generated only when the certificate names a degree and the file has a single x
  // column. With degree 3, x = 2 gives the regressors 2, 4 and 8; otherwise the csv columns are
  // used directly.
  const bool polynomial = cert["polynomial_degree"].isInt() && table[0].size() == 2;
  const int degree = polynomial ? cert["polynomial_degree"].asInt() : static_cast<int>(table[0].size()) - 1;
  d.y.assign(static_cast<std::size_t>(d.rows + 1), 0.0);
  // An empty vector marks the constant; FitAndScore turns it into a default ColumnReader.
  if (d.intercept) d.columns.emplace_back();  // the constant
  for (int j = 1; j <= degree; ++j) d.columns.emplace_back(static_cast<std::size_t>(d.rows + 1), 0.0);
  for (std::int64_t t = 1; t <= d.rows; ++t) {
    // Entry t comes from csv row t - 1, because entries start at 1.
    const auto& r = table[static_cast<std::size_t>(t - 1)];
    d.y[static_cast<std::size_t>(t)] = r[0];
    for (int j = 1; j <= degree; ++j)
      d.columns[static_cast<std::size_t>(j - 1 + (d.intercept ? 1 : 0))][static_cast<std::size_t>(t)] =
          polynomial ? std::pow(r[1], j) : r[static_cast<std::size_t>(j)];
  }
  for (const auto& p : cert["parameters"]) {
    d.beta.push_back(std::stod(p["estimate"].asString()));
    d.se.push_back(std::stod(p["standard_deviation"].asString()));
  }
  d.residual_sd = std::stod(cert["residual_standard_deviation"].asString());
  d.r_squared = std::stod(cert["r_squared"].asString());
  return d;
}

// Log relative error: correct significant digits (absolute when the certified value is 0).
double Digits(double estimate, double certified) {
  // An estimate of 1.001 against 1 has a relative error of about 1e-3 and scores 3 digits. An
  // exact match scores 15, which is also the cap.
  const double err = certified == 0.0 ? std::fabs(estimate) : std::fabs(estimate - certified) / std::fabs(certified);
  return err == 0.0 ? 15.0 : std::min(15.0, -std::log10(err));
}

// Fits one dataset and returns the lowest score among the residual standard deviation, every
// coefficient, every standard error and R^2, so one poor figure decides the result.
double FitAndScore(const std::string& name) {
  const Dataset d = Load(name);
  ESample sample;
  sample.start = 1;
  sample.end = d.rows;
  std::vector<ColumnReader> columns;
  for (const auto& c : d.columns)
    columns.push_back(c.empty() ? ColumnReader{} : ColumnReader::OfArray(c.data(), 1, d.rows, 0));
  ColumnRows rows;
  ColumnRows::BuildFromColumns(rows, columns, &sample);
  const std::int64_t k = rows.source.n;
  // v holds a packed lower triangle, k(k + 1)/2 elements: 6 for three regressors.
  std::vector<double> b(static_cast<std::size_t>(k)), v(static_cast<std::size_t>(k * (k + 1) / 2));
  const ExtendedFit fit = ExtendedLeastSquares(rows.source, k, sample, d.y.data(), b.data(), v.data());
  // The degrees of freedom below use k, and a dropped column would have a zero coefficient, so the
  // scores need full rank to mean anything.
  EXPECT_EQ(fit.rank, k) << name;
  const double df = static_cast<double>(fit.rows - k);
  const double s2 = fit.rss / df;
  double worst = Digits(std::sqrt(s2), d.residual_sd);
  // The environment variable adds printed detail and leaves the scores unchanged.
  if (std::getenv("QUOB_LRE_DETAIL")) std::printf("%s sd %.1f\n", name.c_str(), worst);
  for (std::int64_t i = 0; i < k; ++i) {
    worst = std::min(worst, Digits(b[static_cast<std::size_t>(i)], d.beta[static_cast<std::size_t>(i)]));
    // v is the inverse of X'X without the residual variance, so each diagonal element is
    // multiplied by s2 before the root is taken.
    const double se = std::sqrt(s2 * v[static_cast<std::size_t>(numerics::PackedIndex(i, i))]);
    worst = std::min(worst, Digits(se, d.se[static_cast<std::size_t>(i)]));
    if (std::getenv("QUOB_LRE_DETAIL"))
      std::printf("  b%ld %.1f se %.1f\n", static_cast<long>(i), Digits(b[static_cast<std::size_t>(i)], d.beta[static_cast<std::size_t>(i)]), Digits(se, d.se[static_cast<std::size_t>(i)]));
  }
  double sy = 0, syy = 0;
  for (std::int64_t t = 1; t <= d.rows; ++t) sy += d.y[static_cast<std::size_t>(t)], syy += d.y[static_cast<std::size_t>(t)] * d.y[static_cast<std::size_t>(t)];
  // With an intercept the total is taken around the mean: y = 1, 3 gives sy = 4, syy = 10 and 10 -
  // 16/2 = 2. Without one it stays the raw sum, 10.
  const double tss = d.intercept ? syy - sy * sy / static_cast<double>(d.rows) : syy;
  worst = std::min(worst, Digits(1.0 - fit.rss / tss, d.r_squared));
  return worst;
}

TEST(ExtendedLeastSquares, CertifiedLinearDatasetsReachNineDigits) {
  for (const char* name : {"Norris", "Pontius", "NoInt1", "NoInt2", "Longley", "Wampler1", "Wampler2", "Wampler3"}) {
    const double digits = FitAndScore(name);
    std::printf("%-9s %.1f digits\n", name, digits);
    EXPECT_GE(digits, 9.0) << name;
  }
}

// The coefficients reach about 15 digits; the standard errors, read from the inverse of the
// rounded X'X, about 11.4.
TEST(ExtendedLeastSquares, LongleyReachesElevenDigits) { EXPECT_GE(FitAndScore("Longley"), 11.0); }

TEST(ExtendedLeastSquares, HardDatasetsReported) {
  // The scores of these two are printed without a lower bound, though FitAndScore still expects
  // full rank from them.
  for (const char* name : {"Wampler4", "Wampler5"}) std::printf("%-9s %.1f digits\n", name, FitAndScore(name));
  // Filip's X'X fails the Cholesky pivot test; the QR pass keeps every power. The powers
  // rounded to doubles limit the agreement with the certified values to about 7.7 digits.
  const double filip = FitAndScore("Filip");
  std::printf("%-9s %.1f digits\n", "Filip", filip);
  EXPECT_GE(filip, 7.5);
}

TEST(ExtendedLeastSquares, CollinearColumnIsDroppedFromTheRank) {
  std::vector<double> x(6), y(6);
  for (int t = 1; t <= 5; ++t) x[t] = t, y[t] = 2.0 + 3.0 * t;
  std::vector<double> twice(6);
  // Exactly twice x, so the third column adds nothing to the constant and x. As y is exactly 2 +
  // 3x, the fit should return those coefficients, a 0 for the dropped column and no residual.
  for (int t = 1; t <= 5; ++t) twice[t] = 2.0 * x[t];
  ESample sample;
  sample.start = 1;
  sample.end = 5;
  ColumnRows rows;
  ColumnRows::BuildFromColumns(rows, {ColumnReader{}, ColumnReader::OfArray(x.data(), 1, 5, 0),
                                      ColumnReader::OfArray(twice.data(), 1, 5, 0)}, &sample);
  std::vector<double> b(3), v(6);
  const ExtendedFit fit = ExtendedLeastSquares(rows.source, 3, sample, y.data(), b.data(), v.data());
  EXPECT_EQ(fit.rank, 2);
  EXPECT_NEAR(b[0], 2.0, 1e-12);
  EXPECT_NEAR(b[1], 3.0, 1e-12);
  EXPECT_EQ(b[2], 0.0);
  EXPECT_NEAR(fit.rss, 0.0, 1e-20);
  // Dropped columns are listed by their position counted from 0, the constant included, so 2 is
  // the last column.
  EXPECT_EQ(fit.dropped, std::vector<std::int64_t>({2}));
}

// The QR pass of a weighted design with a collinear middle column gives what the Cholesky
// pass gives without that column: coefficients, RSS and (X'X)^-1 with a zero row and column.
TEST(ExtendedLeastSquares, CollinearWeightedDesignMatchesTheReducedOne) {
  const int n = 9;
  std::vector<double> x(n + 1), sum(n + 1), y(n + 1), w(n + 1), s(n + 1);
  for (int t = 1; t <= n; ++t) {
    x[t] = 0.5 * t + std::sin(t);
    sum[t] = 1.0 + x[t];  // = constant + x
    // Because sum = 1 + x, the part 2 - 0.7x equals 2.7 - 0.7 sum. The constant and sum therefore
    // describe y as well as all three columns do, and x, coming last, is the one dropped.
    y[t] = 2.0 - 0.7 * x[t] + std::cos(3.0 * t);
    // Weights run from 1.1 to 1.9 and spreads from 0.55 to 4.55, so a row scaled wrongly in either
    // pass would move the results apart.
    w[t] = 1.0 + 0.1 * t;
    s[t] = 0.5 + 0.05 * t * t;
  }
  ESample sample;
  sample.start = 1;
  sample.end = n;
  sample.weight = w.data();
  sample.spread = s.data();
  ColumnRows full, reduced;
  ColumnRows::BuildFromColumns(full, {ColumnReader{}, ColumnReader::OfArray(sum.data(), 1, n, 0),
                                      ColumnReader::OfArray(x.data(), 1, n, 0)}, &sample);
  ColumnRows::BuildFromColumns(reduced, {ColumnReader{}, ColumnReader::OfArray(sum.data(), 1, n, 0)}, &sample);
  std::vector<double> b3(3), v3(6), b2(2), v2(3);
  const ExtendedFit qr = ExtendedLeastSquares(full.source, 3, sample, y.data(), b3.data(), v3.data());
  const ExtendedFit chol = ExtendedLeastSquares(reduced.source, 2, sample, y.data(), b2.data(), v2.data());
  ASSERT_EQ(qr.rank, 2);
  EXPECT_EQ(qr.dropped, std::vector<std::int64_t>({2}));
  EXPECT_NEAR(b3[0], b2[0], 1e-13 * std::fabs(b2[0]));
  EXPECT_NEAR(b3[1], b2[1], 1e-13 * std::fabs(b2[1]));
  EXPECT_EQ(b3[2], 0.0);
  EXPECT_NEAR(qr.rss, chol.rss, 1e-13 * chol.rss);
  // The first three packed elements are the block of the two kept columns; the last three are the
  // row of the dropped one, which must be 0.
  const double want[] = {v2[0], v2[1], v2[2], 0, 0, 0};
  // Adding v2[0] keeps the allowance above 0 where the expected element is 0.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(v3[static_cast<std::size_t>(i)], want[i], 1e-12 * (std::fabs(want[i]) + v2[0])) << i;
}

// Unweighted designs far from collinear take X'X from BLAS block updates; a WEIGHT of 1
// gives the same regression through the extended-precision sums. The block sums are
// rounded in double, so the two agree within 1e-13 in the coefficients and the RSS and
// 1e-11 in (X'X)^-1 (scaled by its diagonal), over sizes around the block of 512 rows
// with masked entries and a lag, and one long enough to be summed in pieces on threads.
TEST(ExtendedLeastSquares, BlasCrossProductsAgreeWithExtendedSums) {
  // The sample starts at entry 2, so it spans rows - 1 entries before masking: 510, 511 and 512
  // for the sizes around a block, and 1536, three blocks, for 1537.
  for (const std::int64_t rows : {std::int64_t{20}, std::int64_t{511}, std::int64_t{512}, std::int64_t{513},
                                  std::int64_t{1537}, std::int64_t{70001}}) {
    std::vector<double> x1(static_cast<std::size_t>(rows + 1)), x2(x1), y(x1), ones(x1.size(), 1.0);
    std::vector<std::int16_t> mask(static_cast<std::size_t>(rows), 1);
    for (std::int64_t t = 0; t <= rows; ++t) {
      x1[static_cast<std::size_t>(t)] = std::sin(0.37 * static_cast<double>(t)) * 10.0 + 3.0;
      x2[static_cast<std::size_t>(t)] = std::cos(1.3 * static_cast<double>(t * t % 97));
      y[static_cast<std::size_t>(t)] = 1.0 + 0.5 * x1[static_cast<std::size_t>(t)] - 2.0 * x2[static_cast<std::size_t>(t)] +
                                       std::sin(5.1 * static_cast<double>(t));
    }
    ESample plain;
    // The last column is lagged by one, so entry 1 would need a value from before the data; entry
    // 2 is the first usable one.
    plain.start = 2;
    plain.end = rows;
    // Drops entries 3, 14, 25 and so on; element t - 1 is entry t as the mask's origin is 1. With
    // 20 rows, 17 of the 19 entries remain.
    for (std::int64_t t = 3; t <= rows; t += 11) mask[static_cast<std::size_t>(t - 1)] = 0;
    plain.mask = mask.data();
    plain.mask_origin = 1;
    // Copied after the mask is set, so both samples leave out the same entries and differ in the
    // weight alone.
    ESample weighted = plain;
    weighted.weight = ones.data();
    ColumnRows a, b;
    const std::vector<ColumnReader> columns = {ColumnReader{}, ColumnReader::OfArray(x1.data(), 1, rows, 0),
                                               ColumnReader::OfArray(x2.data(), 1, rows, 1)};
    ColumnRows::BuildFromColumns(a, columns, &plain);
    ColumnRows::BuildFromColumns(b, columns, &weighted);
    std::vector<double> b1(3), v1(6), b2(3), v2(6), u1(x1.size()), u2(x1.size()), want1(x1.size()), want2(x1.size());
    const ExtendedFit blas = ExtendedLeastSquares(a.source, 3, plain, y.data(), b1.data(), v1.data(), u1.data());
    const ExtendedFit ext = ExtendedLeastSquares(b.source, 3, weighted, y.data(), b2.data(), v2.data(), u2.data());
    ASSERT_EQ(blas.rank, 3);
    // The residuals filled by the RSS pass are those of ComputeResidualsExtended, bit for bit.
    ASSERT_TRUE(blas.residuals_written && ext.residuals_written);
    // The fit's own coefficients go in here, not the doubles in b1, since the residuals are
    // compared bit for bit.
    ComputeResidualsExtended(want1.data(), y.data(), a.source, blas.coefficients.data(), 3, plain);
    ComputeResidualsExtended(want2.data(), y.data(), b.source, ext.coefficients.data(), 3, weighted);
    // Element 2 is the sample's first entry and rows - 1 doubles reach its last. The masked
    // entries in between are compared too.
    EXPECT_EQ(std::memcmp(u1.data() + 2, want1.data() + 2, sizeof(double) * static_cast<std::size_t>(rows - 1)), 0);
    EXPECT_EQ(std::memcmp(u2.data() + 2, want2.data() + 2, sizeof(double) * static_cast<std::size_t>(rows - 1)), 0);
    EXPECT_EQ(blas.rows, ext.rows);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b1[i], b2[i], 1e-13 * (std::fabs(b2[i]) + 1.0)) << rows << " " << i;
    EXPECT_NEAR(blas.rss, ext.rss, 1e-13 * ext.rss) << rows;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j) {
        const std::size_t p = static_cast<std::size_t>(numerics::PackedIndex(i, j));
        // The root of the product of the two diagonal elements gives a tolerance that still makes
        // sense when an off-diagonal element is close to 0.
        const double scale = std::sqrt(v2[static_cast<std::size_t>(numerics::PackedIndex(i, i))] *
                                       v2[static_cast<std::size_t>(numerics::PackedIndex(j, j))]);
        EXPECT_NEAR(v1[p], v2[p], 1e-11 * scale) << rows << " " << i << " " << j;
      }
  }
}

// A nearly collinear design keeps the extended-precision sums: the fit is the same, bit for
// bit, as the one a WEIGHT of 1 sends through them.
TEST(ExtendedLeastSquares, NearlyCollinearDesignKeepsExtendedSums) {
  // Large enough to go past one block of 512, so the size alone does not keep it from the block
  // sums.
  const std::int64_t rows = 700;
  std::vector<double> x(static_cast<std::size_t>(rows + 1)), y(x), ones(x.size(), 1.0);
  for (std::int64_t t = 1; t <= rows; ++t) {
    // x moves by 0.01 around 1000. Once the constant is taken out, no more than about (0.01 /
    // 1000)^2 = 1e-10 of its sum of squares is left.
    x[static_cast<std::size_t>(t)] = 1000.0 + 0.01 * std::sin(static_cast<double>(t));  // a share near 1e-10
    y[static_cast<std::size_t>(t)] = 2.0 + 3.0 * x[static_cast<std::size_t>(t)] + std::cos(static_cast<double>(t));
  }
  ESample plain;
  plain.start = 1;
  plain.end = rows;
  ESample weighted = plain;
  weighted.weight = ones.data();
  ColumnRows a, b;
  const std::vector<ColumnReader> columns = {ColumnReader{}, ColumnReader::OfArray(x.data(), 1, rows, 0)};
  ColumnRows::BuildFromColumns(a, columns, &plain);
  ColumnRows::BuildFromColumns(b, columns, &weighted);
  std::vector<double> b1(2), v1(3), b2(2), v2(3);
  const ExtendedFit one = ExtendedLeastSquares(a.source, 2, plain, y.data(), b1.data(), v1.data());
  const ExtendedFit two = ExtendedLeastSquares(b.source, 2, weighted, y.data(), b2.data(), v2.data());
  // Exact equality is intended: sums rounded along another route would be expected to differ in
  // the last bits, so a tolerance would hide a change of route.
  EXPECT_EQ(one.rss, two.rss);
  EXPECT_EQ(b1, b2);
  EXPECT_EQ(v1, v2);
}

}  // namespace
}  // namespace quob::estimation
