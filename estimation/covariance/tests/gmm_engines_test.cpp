// The GMM step and gradient, the full lag-window middle matrix, moment look-ups, the
// re-expression of encoded regressors and the panel callback triples, against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimation/covariance/covariance_engines.h"
#include "estimation/least_squares/cross_moment_state.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/panel/panel_callbacks.h"
#include "estimation/least_squares/extended_least_squares.h"
#include "estimation/least_squares/regression_results.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"

namespace quob::estimation {
namespace {

// y = 1 + 2 x + noise over entries 1..12, entry-indexed.
struct Data {
  std::vector<double> x, y;
  ESample sample;
  ColumnRows rows;
  Data() : x(13), y(13) {
    const double noise[] = {0.3, -0.2, 0.5, -0.4, 0.1, 0.0, -0.3, 0.2, 0.4, -0.1, -0.5, 0.25};
    for (int t = 1; t <= 12; ++t) {
      // The sine keeps x from being constant, so X'X with the constant column has full rank and
      // can be inverted.
      x[static_cast<std::size_t>(t)] = std::sin(0.7 * t) + 0.1 * t;
      y[static_cast<std::size_t>(t)] = 1.0 + 2.0 * x[static_cast<std::size_t>(t)] + noise[t - 1];
    }
    sample.start = 1;
    sample.end = 12;
    // The default reader supplies the constant column, which is why the first diagonal element of
    // X'X is 12, one for each row.
    ColumnRows::BuildFromColumns(rows, {ColumnReader{}, ColumnReader::OfArray(x.data(), 1, 12, 0)}, &sample);
  }
};

// With Z = X and W the inverse of X'X, the product X'Z W Z'X collapses to X'X. The step from zero
// is then the inverse of X'X times X'y, which is the least squares solution.
TEST(GmmEngines, OneStepFromZeroWithZEqualXIsLeastSquares) {
  Data d;
  std::vector<double> b(2), xx(3), row(2);
  ExtendedLeastSquares(d.rows.source, 2, d.sample, d.y.data(), b.data(), xx.data());
  CovarianceContext c;
  CovarianceContext::Init(c, 2, 2, d.rows.source);
  // Init leaves a at zero, so Z'Z is accumulated into it and inverted in place; the step needs
  // this weight before it is called.
  AccumulateCrossProducts(c.a.data(), nullptr, c.rows, 2, c.row.data(), d.sample, 0);
  numerics::CholeskyFactor(c.a.data(), 2, numerics::kCholeskyInverse);
  // Residuals at b = 0 are y itself: one Gauss-Newton step lands on the estimate.
  std::vector<double> p(3), q(2), r(2), diagonal(2);
  // On return p holds the inverse of the normal matrix, comparable with xx, while diagonal keeps
  // the diagonal as it was before the inversion.
  EXPECT_EQ(GMMCrossProducts(p.data(), q.data(), r.data(), diagonal.data(), d.rows.source, d.y.data(), 2, row.data(),
                             d.sample, c),
            2);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(r[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)], 1e-12);
  EXPECT_DOUBLE_EQ(diagonal[0], 12.0);  // X'ZWZ'X = X'X here
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[static_cast<std::size_t>(i)], xx[static_cast<std::size_t>(i)], 1e-12);
  // At the estimate the gradient vanishes.
  std::vector<double> u(13), gradient(2);
  // The gradient needs residuals at the estimate; these are orthogonal to both columns of X, so
  // Z'u and with it the gradient is zero up to rounding.
  ComputeResiduals(u.data(), d.y.data(), d.rows.source, b.data(), 2, row.data(), d.sample);
  EXPECT_TRUE(GMMGradient(gradient.data(), d.rows.source, u.data(), 2, row.data(), d.sample, c));
  EXPECT_NEAR(gradient[0], 0.0, 1e-12);
  EXPECT_NEAR(gradient[1], 0.0, 1e-12);
}

// The term of lag -i is the transpose of the term of lag i, so the symmetric part depends only on
// the mean of the two weights. Here (0.2 + 0.4) / 2 = 0.3 and (0.6 + 0.8) / 2 = 0.7 give the
// averaged window.
TEST(GmmEngines, FullLagWindowMiddleHasTheAveragedWindowAsItsSymmetricPart) {
  Data d;
  CovarianceContext c;
  CovarianceContext::Init(c, 2, 2, d.rows.source);
  const double asymmetric[] = {0.2, 0.6, 1.0, 0.8, 0.4}, averaged[] = {0.3, 0.7, 1.0, 0.7, 0.3};
  CovarianceOptions options;
  options.flags = kCovLagWindow;
  options.lags = 2;
  // The context keeps a pointer, so assigning options.window below changes the weights of the next
  // call without touching c.
  c.options = &options;
  // The full matrix has 2 x 2 elements by columns, the packed one only the lower triangle. Element
  // (1,1) is therefore full[3] but packed[2].
  std::vector<double> full(4), packed(3);
  options.window = asymmetric;
  // The series y takes the place of the residuals; the identity is algebraic and holds without a
  // fit.
  CovarianceMiddleLagsFull(full.data(), d.y.data(), c, 0, d.sample);
  options.window = averaged;
  CovarianceMiddleLags(packed.data(), d.y.data(), c, 0, d.sample);
  EXPECT_NEAR(full[0], packed[0], 1e-12);
  EXPECT_NEAR(0.5 * (full[1] + full[2]), packed[1], 1e-12);
  EXPECT_NEAR(full[3], packed[2], 1e-12);
  EXPECT_GT(std::fabs(full[1] - full[2]), 1e-6);  // the full matrix is not symmetric
  // With the symmetric window the full form is the packed one.
  CovarianceMiddleLagsFull(full.data(), d.y.data(), c, 0, d.sample);
  EXPECT_NEAR(full[1], full[2], 1e-12);
  EXPECT_NEAR(full[1], packed[1], 1e-12);
}

TEST(GmmEngines, FindPairInMomentsReadsRowsOfTheStoredMatrix) {
  // The pointers serve only as identities to compare; no series lives at these addresses.
  auto* a = reinterpret_cast<language::SERIES*>(0x10);
  auto* b = reinterpret_cast<language::SERIES*>(0x20);
  const std::vector<language::EquationTerm> pairs = {{a, 0}, {b, 0}, {a, 1}};
  const std::vector<double> packed = {1, 2, 3, 4, 5, 6};  // (0,0) (1,0) (1,1) (2,0) (2,1) (2,2)
  std::vector<std::int64_t> indices;
  double out[3];
  // The pair (a, 1) is row 2. No index is stored yet, so the only value written is its own
  // diagonal element 6, and index 2 is appended.
  EXPECT_EQ(FindPairInMoments(packed, pairs, out, indices, true, a, 1), 2);
  EXPECT_EQ(out[0], 6.0);
  // Row 1 is read at the stored indices in their order, its own last: element (1,2) is 5 and
  // element (1,1) is 3.
  EXPECT_EQ(FindPairInMoments(packed, pairs, out, indices, true, b, 0), 1);
  EXPECT_EQ(indices, std::vector<std::int64_t>({2, 1}));
  EXPECT_EQ(out[0], 5.0);
  EXPECT_EQ(out[1], 3.0);
  // Without appending, row 0 is read only at the stored indices 2 and 1, which gives 4 and 2; its
  // own diagonal element 1 is left out.
  EXPECT_EQ(FindPairInMoments(packed, pairs, out, indices, false, a, 0), 0);  // not appended
  EXPECT_EQ(indices.size(), 2u);
  EXPECT_EQ(out[0], 4.0);
  EXPECT_EQ(out[1], 2.0);
  // Series b occurs only at lag 0, and a pair must match in both series and lag, so the result is
  // -1 and not a row.
  EXPECT_EQ(FindPairInMoments(packed, pairs, out, indices, true, b, 3), -1);
}

// Four distinct addresses to tell the series apart; nothing is stored behind them.
language::SERIES* const kEncoded = reinterpret_cast<language::SERIES*>(0x100);
language::SERIES* const kFirst = reinterpret_cast<language::SERIES*>(0x200);
language::SERIES* const kSecond = reinterpret_cast<language::SERIES*>(0x300);
language::SERIES* const kPlain = reinterpret_cast<language::SERIES*>(0x400);

// kEncoded = kFirst + 2 kSecond{1}.
std::vector<EncodingComponent> TestEncoding(const language::SERIES* s) {
  // An empty list says that the series is not encoded, and its regressor then stays as it is.
  if (s != kEncoded) return {};
  // The lag of a component adds to the lag of the regressor: kEncoded at lag 2 brings in kSecond
  // at lag 2 + 1 = 3.
  return {{{kFirst, 0}, 1.0}, {{kSecond, 1}, 2.0}};
}

TEST(RegressionStore, EncodedRegressorsAreReexpressedInTheirComponents) {
  SetEncodingLookup(TestEncoding);
  RegressionResults r;
  RegressionResults::Init(r);
  // The count is set before Allocate because the arrays behind Pairs, coefficients and covariance
  // depend on it.
  r.regressor_count = 3;
  RegressionResults::Allocate(r, 0);
  const Pair pairs[] = {{kEncoded, 2}, {kPlain, 0}, {kFirst, 2}};
  std::copy(pairs, pairs + 3, r.Pairs());
  const double b[] = {1.5, -1.0, 0.25}, v[] = {4, 1, 9, 0.5, 2, 16};
  std::copy(b, b + 3, r.coefficients);
  std::copy(v, v + 6, r.covariance);
  // The trailing kFirst at lag 2 equals one of the new components, yet it stays a regressor of its
  // own and is not merged with it.
  RegressionResults::ExpandEncoded(r, 1);  // the last coefficient is kept as it is
  // The lookup is shared state. It is reset before the first ASSERT_EQ, which leaves the test on
  // failure and would hand the encoding on to later tests.
  SetEncodingLookup(nullptr);
  // Components (kFirst,2) and (kSecond,3), then kPlain, then the trailing (kFirst,2).
  ASSERT_EQ(r.regressor_count, 4);
  EXPECT_EQ(r.Pairs()[0].series, kFirst);
  EXPECT_EQ(r.Pairs()[0].lag, 2);
  EXPECT_EQ(r.Pairs()[1].series, kSecond);
  EXPECT_EQ(r.Pairs()[1].lag, 3);
  EXPECT_EQ(r.Pairs()[2].series, kPlain);
  EXPECT_EQ(r.Pairs()[3].series, kFirst);
  // The coefficient 1.5 is multiplied by the component weights 1 and 2, giving 1.5 and 3.0; the
  // others move along unchanged.
  EXPECT_EQ(std::vector<double>(r.coefficients, r.coefficients + 4), std::vector<double>({1.5, 3.0, -1.0, 0.25}));
  // M V M' with M = [1 0 0; 2 0 0; 0 1 0; 0 0 1].
  const double m[4][3] = {{1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j <= i; ++j) {
      // For element (1,0) only k = l = 0 contributes: 2 x 4 x 1 = 8, the covariance of the two
      // components of one regressor.
      double want = 0.0;
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) want += m[i][k] * numerics::SymmetricAt(v, k, l) * m[j][l];
      EXPECT_DOUBLE_EQ(r.covariance[numerics::PackedIndex(i, j)], want) << i << " " << j;
    }
}

// No lookup is installed here, so the count and the coefficient must come through untouched.
TEST(RegressionStore, WithoutEncodedRegressorsNothingChanges) {
  RegressionResults r;
  RegressionResults::Init(r);
  r.regressor_count = 1;
  RegressionResults::Allocate(r, 0);
  r.Pairs()[0] = {kPlain, 0};
  r.coefficients[0] = 2.0;
  RegressionResults::ExpandEncoded(r, 0);
  EXPECT_EQ(r.regressor_count, 1);
  EXPECT_EQ(r.coefficients[0], 2.0);
}

// Walks every group of a triple: the entries of each group, in order.
std::vector<std::vector<std::int64_t>> Walk(const CallbackTriple& t, std::int64_t groups, PanelCallbackRecord& r) {
  std::vector<std::vector<std::int64_t>> out;
  for (std::int64_t g = 0; g < groups; ++g) {
    std::vector<std::int64_t> entries;
    // The bound 6 ends a walk that steps past the last entry without reporting kGroupEnd.
    for (std::int64_t e = t.first(g, r); e != kGroupEnd && e <= 6; e = t.next(e, r)) entries.push_back(e);
    out.push_back(entries);
  }
  return out;
}

TEST(PanelCallbacks, BlocksPositionsAndValueGroups) {
  // Two individuals of three periods, entries 1..6.
  PanelCallbackRecord r;
  // Three periods to a block put entry 5 in block (5 - 1) / 3 = 1 at position (5 - 1) % 3 = 1,
  // both counted from 0.
  r.periods = 3;
  CallbackTriple individual{}, period{};
  PanelTriples(PanelLayout::kByIndividual, individual, period);
  using Groups = std::vector<std::vector<std::int64_t>>;
  EXPECT_EQ(Walk(individual, 2, r), Groups({{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(Walk(period, 3, r), Groups({{1, 4}, {2, 5}, {3, 6}}));
  EXPECT_EQ(individual.group_of(5, r), 1);
  EXPECT_EQ(period.group_of(5, r), 1);
  // The layout swaps the roles: a block is now a period, and an individual is found by its
  // position within the block.
  PanelTriples(PanelLayout::kByPeriod, individual, period);
  EXPECT_EQ(individual.group_of(5, r), 1);  // position within the block
  EXPECT_EQ(period.group_of(5, r), 1);
  // Groups of equal values 7, 3, 7, 3, 3, 9.
  std::vector<double> values = {0, 7, 3, 7, 3, 3, 9};
  ESample s;
  s.start = 1;
  s.end = 6;
  // Groups are ordered by value, not by first appearance: value 3 is group 0, value 7 is group 1
  // and value 9 is group 2.
  std::vector<ValueGroup> groups = GroupByValue(values.data(), s);
  GROUPSEARCH search(&groups);
  // The record holds pointers to the values, the groups and the search, so all three must outlive
  // the walks below.
  r.first = {values.data(), &groups, &search, -1};
  PanelTriples(PanelLayout::kValueGroups, individual, period);
  EXPECT_EQ(Walk(individual, 3, r), Groups({{2, 4, 5}, {1, 3}, {6}}));
  EXPECT_EQ(individual.group_of(3, r), 1);
  // Only the first grouping of the record is filled, so the period triple has no group to report
  // and gives -1.
  EXPECT_EQ(period.group_of(3, r), -1);
}

}  // namespace
}  // namespace quob::estimation
