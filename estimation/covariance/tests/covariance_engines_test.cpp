// Sandwich covariances of an OLS fit against the textbook formulas computed with numpy
// (fixtures/make_covariance_engines.py).
#include "estimation/covariance/covariance_engines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/extended_least_squares.h"

namespace quob::estimation {
namespace {

// Slot 0 of each column is never filled from the file, so index t is entry t throughout.
struct Fixture {
  std::int64_t n = 0;
  std::vector<double> x1, x2, y, cluster;  // entry-indexed
  std::map<std::string, std::vector<double>> expected;
};

Fixture Load() {
  Fixture f;
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/estimation/tests/fixtures/covariance_engines.txt");
  in >> f.n;
  // Entries count from 1, so 40 entries need 41 elements.
  const auto size = static_cast<std::size_t>(f.n + 1);
  f.x1.resize(size), f.x2.resize(size), f.y.resize(size), f.cluster.resize(size);
  for (std::size_t t = 1; t < size; ++t) in >> f.x1[t] >> f.x2[t] >> f.y[t] >> f.cluster[t];
  std::string line;
  // Extraction with >> stops in front of the newline, so what is left of the last data row has to
  // be consumed before the result lines are read one by one.
  std::getline(in, line);
  // A result line is a name followed by its numbers, six for three coefficients: the lower
  // triangle by rows, in the same order as the packed covariance it is compared with.
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::string name;
    cells >> name;
    double v;
    while (cells >> v) f.expected[name].push_back(v);
  }
  return f;
}

struct Case {
  const char* name;
  std::int32_t kind, flags;
  std::int64_t lags;
};

TEST(CovarianceEngines, RobustCovariancesMatchTheTextbookFormulas) {
  const Fixture f = Load();
  ASSERT_EQ(f.n, 40);
  ESample sample;
  sample.start = 1;
  sample.end = f.n;
  ColumnRows rows;
  ColumnRows::BuildFromColumns(rows, {ColumnReader{}, ColumnReader::OfArray(f.x1.data(), 1, f.n, 0),
                                      ColumnReader::OfArray(f.x2.data(), 1, f.n, 0)}, &sample);
  std::vector<double> b(3), xx(6), u(static_cast<std::size_t>(f.n + 1)), row(3);
  ExtendedLeastSquares(rows.source, 3, sample, f.y.data(), b.data(), xx.data());
  ComputeResiduals(u.data(), f.y.data(), rows.source, b.data(), 3, row.data(), sample);
  // Weights 1 - |i| / 4 for lags -3 to 3, with the weight of lag 0 in the middle; three lags
  // therefore need seven values.
  const double bartlett[] = {0.25, 0.5, 0.75, 1.0, 0.75, 0.5, 0.25};
  const Case cases[] = {{"hc0", 8, kCovLagWindow, 0}, {"hc1", kWindowHC1, kCovLagWindow, 0},
                        {"hc2", kWindowHC2, kCovLagWindow, 0}, {"newey3", 1, kCovLagWindow, 3},
                        {"cluster", kWindowClustered, kCovClustered, 0}};
  for (const Case& k : cases) {
    CovarianceOptions options;
    options.kind = k.kind;
    options.flags = k.flags;
    options.lags = k.lags;
    if (k.lags == 3) options.window = bartlett;
    options.cluster_values = f.cluster.data();
    options.groups = GroupByValue(f.cluster.data(), sample);
    CovarianceContext c;
    CovarianceContext::Init(c, 3, 3, rows.source);
    // The regressors are their own instruments here, so both a and the weight matrix take the
    // inverse of X'X. F = A Z'X B then reduces to that inverse, and the result is the usual
    // sandwich.
    c.a = xx;
    CovarianceContext::SetWeightMatrix(c, xx.data());
    c.options = &options;
    std::vector<double> cov(6);
    // Init leaves Z'X at zero, so recompute must be true for it to be accumulated from the sample.
    CovarianceContext::RobustCovariance(cov.data(), u.data(), rows.source, sample, c, true);
    const std::vector<double>& want = f.expected.at(k.name);
    // The absolute term keeps the bound above zero when an expected value is zero or close to it.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(cov[i], want[i], 1e-10 * std::fabs(want[i]) + 1e-14) << k.name << " " << i;
  }
}

// A cluster of one entry sums a single score, so adding the outer products of the cluster sums
// gives the same matrix as adding those of the entries.
TEST(CovarianceEngines, SingleEntryClustersEqualWhitesForm) {
  const Fixture f = Load();
  ESample sample;
  sample.start = 1;
  sample.end = f.n;
  std::vector<double> ids(static_cast<std::size_t>(f.n + 1));
  // The ids run from n - 1 down to 0, all distinct, so the order by value is the reverse of the
  // order by entry.
  for (std::int64_t t = 1; t <= f.n; ++t) ids[static_cast<std::size_t>(t)] = static_cast<double>(f.n - t);
  ColumnRows rows;
  ColumnRows::BuildFromColumns(rows, {ColumnReader{}, ColumnReader::OfArray(f.x1.data(), 1, f.n, 0)}, &sample);
  std::vector<double> b(2), xx(3), u(static_cast<std::size_t>(f.n + 1)), row(2);
  ExtendedLeastSquares(rows.source, 2, sample, f.y.data(), b.data(), xx.data());
  ComputeResiduals(u.data(), f.y.data(), rows.source, b.data(), 2, row.data(), sample);
  std::vector<double> white(3), clustered(3);
  for (int pass = 0; pass < 2; ++pass) {
    CovarianceOptions options;
    // Both passes carry the same ids and groups; the flag alone decides which middle matrix
    // SelectCovarianceMiddle computes.
    options.flags = pass == 0 ? kCovLagWindow : kCovClustered;
    options.cluster_values = ids.data();
    options.groups = GroupByValue(ids.data(), sample);
    CovarianceContext c;
    CovarianceContext::Init(c, 2, 2, rows.source);
    c.a = xx;
    CovarianceContext::SetWeightMatrix(c, xx.data());
    c.options = &options;
    CovarianceContext::RobustCovariance(pass == 0 ? white.data() : clustered.data(), u.data(), rows.source, sample, c,
                                        true);
  }
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(white[i], clustered[i], 1e-14);
}

}  // namespace
}  // namespace quob::estimation
