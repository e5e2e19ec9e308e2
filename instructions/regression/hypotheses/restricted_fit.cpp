// RESTRICT and MRESTRICT: the test of linear restrictions R b = r on the last regression,
// the restricted coefficients and covariance, and the restricted regression recomputed.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/estimation_report.h"
#include "estimation/least_squares/regressor_list.h"
#include "estimation/least_squares/row_source.h"
#include "instructions/regression/hypotheses/hypothesis_instructions.h"
#include "instructions/regression/hypotheses/test_frame.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "language/equation.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/type_table.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::RegressionResults;

constexpr int kMissingParameter = 403;
constexpr int kNotPositive = 1502;
constexpr int kNoData = 601;
constexpr int kWrongSize = 605;
constexpr int kCardCount = 703;
constexpr int kInconsistent = 4505;
constexpr int kPublishRestricted = 0x6F;
constexpr int kRestrictedStatistics = estimation::kStatDependent | estimation::kStatObservations |
                                      estimation::kStatResidualSums | estimation::kStatFit |
                                      estimation::kStatDurbinWatson | estimation::kStatLogLikelihood;

enum RestrictOption : int { kCoe = 4, kCov = 5, kRep = 6, kCre = 7, kDef = 8, kVcv = 9, kFrm = 10, kUnr = 11, kVec = 12 };

using transform::SeriesParameter;

// The restriction count q (403 without it, 1502 below 1).
std::int64_t RestrictionCount(const char* instruction) {
  // A REAL is truncated before the test below, so 2.7 means two restrictions, while 0.9 becomes 0
  // and is refused.
  const interp::ParameterRecord& p = interp::CurrentParameters().Record(1);
  if (p.type == 0) runtime::ReportError(kMissingParameter, instruction, "restrictions");
  const std::int64_t q = p.type == language::kTypeReal ? static_cast<std::int64_t>(p.Real()) : p.Integer();
  if (q < 1) runtime::ReportError(kNotPositive, "restrictions parameter", static_cast<long>(q), "positive");
  return q;
}

// The rank of the q restrictions' rows of R (column i of R', K x q), each extended by its
// value r(i) when values is given; Gram-Schmidt with a tolerance relative to the longest row.
std::int64_t RestrictionRank(const double* rt, std::int64_t k, std::int64_t q, const double* values) {
  const std::int64_t w = values != nullptr ? k + 1 : k;
  std::vector<double> rows(static_cast<std::size_t>(q * w));
  double largest = 0.0;
  for (std::int64_t i = 0; i < q; ++i) {
    double* v = rows.data() + i * w;
    std::copy(rt + i * k, rt + (i + 1) * k, v);
    if (values != nullptr) v[k] = values[i];
    double norm = 0.0;
    for (std::int64_t j = 0; j < w; ++j) norm += v[j] * v[j];
    largest = std::max(largest, std::sqrt(norm));
  }
  std::int64_t rank = 0;  // the first rank rows hold the orthonormal basis found so far
  for (std::int64_t i = 0; i < q; ++i) {
    double* v = rows.data() + i * w;
    for (std::int64_t e = 0; e < rank; ++e) {
      const double* u = rows.data() + e * w;
      double dot = 0.0;
      for (std::int64_t j = 0; j < w; ++j) dot += v[j] * u[j];
      for (std::int64_t j = 0; j < w; ++j) v[j] -= dot * u[j];
    }
    double norm = 0.0;
    for (std::int64_t j = 0; j < w; ++j) norm += v[j] * v[j];
    norm = std::sqrt(norm);
    // What is left of a dependent row is rounding noise and adds nothing to the rank: rows (1,0)
    // and (2,0) leave a zero second row, so the rank is 1. The negated test also skips a NaN norm,
    // and a zero row when largest is 0.
    if (!(norm > 1e-10 * largest)) continue;
    // rank never exceeds i, so the basis vector lands on row i itself or on an earlier row already
    // dealt with, not on one still to be read.
    double* u = rows.data() + rank * w;
    for (std::int64_t j = 0; j < w; ++j) u[j] = v[j] / norm;
    ++rank;
  }
  return rank;
}

// Restrictions R b = r that no b satisfies (R of rank below q with r outside its column
// space) are refused before anything is printed.
void CheckConsistent(const char* instruction, const TestFrame& f, std::int64_t k, std::int64_t q) {
  const std::int64_t rank = RestrictionRank(f.restriction.data(), k, q, nullptr);
  if (rank == q) return;
  // Appending r raises the rank when a dependent row of R carries a value that disagrees with the
  // others. b1 = 1 with 2 b1 = 2 stays at rank 1 and passes as redundant; b1 = 1 with 2 b1 = 3
  // goes to rank 2 and is an error.
  if (RestrictionRank(f.restriction.data(), k, q, f.values.data()) > rank)
    runtime::ReportError(kInconsistent, instruction, static_cast<long>(q), static_cast<long>(rank));
}

// A coefficient table of the restricted coefficients under the header of the restricted
// regression, with the dependent-variable line only.
void PrintRestrictedTable(RegressionResults& r, const double* b, const double* v) {
  estimation::REGOUT report(true);
  report.Header(r, nullptr, "Linear Model", "Restricted Regression");
  report.Statistics(r, nullptr, nullptr, estimation::kStatDependent);
  estimation::REGTABLEOUTPUT table;
  std::vector<double> errors(static_cast<std::size_t>(r.regressor_count));
  table.coefficients = b;
  table.covariance = v;
  table.standard_errors = errors.data();
  table.scale = r.seesq;
  table.labels = r.labels;
  table.dependent = r.dependent;
  table.count = r.regressor_count;
  table.degrees_of_freedom = r.DegreesOfFreedom();
  table.mode = r.covariance_mode;
  report.CoefficientTable(table);
  report.Output();
}

// CREATE: the restricted regression from its data, reported and published as the new last
// regression; its outputs go to DEFINE, FRML and the series parameters.
void RecomputeRestricted(int residual_position, const TestSettings& settings) {
  // Depends on RestrictedFit having put b* and V* into the last regression record and the rank
  // into the frame; nothing in here applies the restrictions again.
  TestFrame& f = GetTestFrame();
  RegressionResults w;
  RegressionResults::Reset(w);
  // Expanding can change the number of regressors, so it and the new labels come before n is read
  // and the pairs are copied.
  if (interp::OptionOn(kUnr)) {
    RegressionResults::ExpandEncoded(w, 0);
    if (w.regressor_count > 0) estimation::FormatRegressorLabels(w.Pairs(), w.regressor_count, w.labels);
  }
  w.covariance_mode = settings.f_form ? 1 : 2;
  w.variance_mode = settings.f_form ? 0 : 2;
  const std::int64_t n = w.regressor_count;
  estimation::ESample& s = w.sample;
  language::SERIES::Reserve(w.dependent, {s.start, s.end}, "Using");
  // Under an entry map a sample entry can point beyond s.end, so the dependent variable's array is
  // sized by the furthest mapped entry: with end 100 and an entry mapped to 120 it covers 0 to
  // 120.
  std::int64_t last = s.end;
  if (s.entry_map != nullptr)
    for (std::int64_t t = s.start; t <= s.end; ++t) last = std::max(last, s.Mapped(t));
  std::vector<double> dependent(static_cast<std::size_t>(last + 1), runtime::MissingValue());
  for (std::int64_t t = 0; t <= last; ++t) dependent[static_cast<std::size_t>(t)] = w.dependent->Value(t);
  std::vector<double> residuals(static_cast<std::size_t>(s.end + 1), runtime::MissingValue());
  const std::vector<estimation::Pair> pairs(w.Pairs(), w.Pairs() + n);
  estimation::ColumnRows rows;
  estimation::ColumnRows::Build(rows, pairs, &s);
  std::vector<double> row(static_cast<std::size_t>(n + 1));
  estimation::ComputeResiduals(residuals.data(), dependent.data(), rows.source, w.coefficients, n, row.data(), s);
  // w borrows local vectors from here on, so the reports and stores that use them have to run
  // before this function returns.
  w.residuals = residuals.data();
  w.dependent_values = dependent.data();
  w.AdjustmentB() -= f.rank;
  w.least_squares = true;
  w.robust_note = false;
  w.log_likelihood = runtime::MissingValue();
  // Counts the independent restrictions, not q, so a redundant one is not charged for. With n = 5,
  // two restrictions of rank 1 and variance_mode 0 this is 5 - 1 + 1 = 5.
  w.FreeParameters() = n - f.rank + (w.variance_mode == 0 ? 1 : 0);
  estimation::REGOUT report(settings.print);
  report.Header(w, nullptr, "Linear Model", "Restricted Regression");
  report.Statistics(w, residuals.data(), dependent.data(), kRestrictedStatistics);
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(w);
  table.count = n;
  report.CoefficientTable(table);
  report.Output();
  if (interp::OptionOn(kVcv)) estimation::ShowRegressionCovariance(w);
  estimation::PublishRegression(w, interp::OptionOn(kVcv), kPublishRestricted);
  RegressionResults::StoreInEquation(w, static_cast<language::EQUATION*>(interp::OptionPointer(kDef)), residuals.data());
  if (auto* frml = static_cast<language::FRML*>(interp::OptionPointer(kFrm))) {
    frml->BuildLinear(n, w.Pairs(), w.coefficients, nullptr, nullptr);
    frml->dependent = w.dependent;
    frml->variance = w.seesq;
  }
  if (language::SERIES* target = SeriesParameter(residual_position))
    language::StoreResiduals(residuals.data(), target, {s.start, s.end}, w.dependent->Name());
  // The coefficient series follows the residual series, so it is parameter 3 for RESTRICT and 5
  // for MRESTRICT. It receives n values, counted after the expansion above.
  if (language::SERIES* target = SeriesParameter(residual_position + 1)) target->SetFromArray(w.coefficients, n);
}

}  // namespace

// Expects the test frame's count, R' and r to be filled for the last regression's K. The test
// comes from c = r - R b and A = R V R'; b and V are then corrected by the closed form, without a
// new estimation, if something asks for them. The results go to the frame and the option arrays
// and, when replacing, over the last regression before the recomputation reads it.
void RestrictedFit(int residual_position) {
  const TestSettings settings = ReadTestSettings();
  TestFrame& f = GetTestFrame();
  RegressionResults& last = estimation::MutableLastRegressionRecord();
  const std::int64_t k = last.regressor_count, q = f.count;
  const bool create = interp::OptionOn(kCre);
  // CREATE includes the replacement because RecomputeRestricted works from the coefficients in the
  // record.
  const bool replace = create || interp::OptionOn(kRep);
  auto* coe = interp::OptionArray(kCoe);
  auto* cov = interp::OptionArray(kCov);
  const bool print_table = settings.print_written && settings.print;
  // The table printed under PRI shows the restricted standard errors, so it needs the
  // restricted covariance as well.
  const bool want_covariance = replace || cov != nullptr || print_table;
  // The covariance step sits inside the coefficient branch below, so wanting V* has to switch b*
  // on as well.
  const bool want_coefficients = want_covariance || coe != nullptr || interp::OptionOn(kVec);
  // v and b point into the record itself, so A, c, P and V* must be finished before the
  // replacement further down overwrites it.
  const double* v = last.covariance;
  const double* b = last.coefficients;
  const double* rt = f.restriction.data();  // R', K x q

  // A = R V R', c = r - R b.
  std::vector<double> a(static_cast<std::size_t>(q * (q + 1) / 2)), work(static_cast<std::size_t>(k));
  numerics::MultiplyXtSX(v, rt, a.data(), work.data(), k, q);
  std::vector<double> c(static_cast<std::size_t>(q)), reference(a.size(), 0.0);
  for (std::int64_t i = 0; i < q; ++i) {
    double rb = 0.0;
    for (std::int64_t j = 0; j < k; ++j) rb += rt[j + i * k] * b[j];
    const double ci = f.values[static_cast<std::size_t>(i)] - rb;
    c[static_cast<std::size_t>(i)] = ci;
    const double ri = f.values[static_cast<std::size_t>(i)];
    reference[static_cast<std::size_t>(numerics::PackedIndex(i, i))] = ci * ci + ri * ri;
  }
  // The factorization works in place: a holds A before this line and its inverse after it, which
  // both the statistic and P need. The returned rank is kept on the frame for the parameter counts
  // of the recomputed regression.
  f.rank = numerics::CholeskyFactor(a.data(), q, numerics::kCholeskyInverse, nullptr, reference.data());
  // The statistic is c' A^-1 c. One restriction with c = 0.3 and A = 0.04 gives 0.09 / 0.04 =
  // 2.25.
  const double w = numerics::QuadraticForm(a.data(), c.data(), q);
  // The quadratic form loses the direction of the departure, so for a single restriction the sign
  // of r - R b is passed along; with several there is no one direction and it stays +1.
  const double sign = q == 1 && c[0] < 0.0 ? -1.0 : 1.0;

  std::vector<double> restricted_b, restricted_v;
  if (want_coefficients) {
    // P = V R' A^-1; b* = b + P c; V* = V - P (V R')'.
    std::vector<double> vr(static_cast<std::size_t>(k * q)), p(static_cast<std::size_t>(k * q));
    numerics::MultiplySymMatrix(v, rt, vr.data(), k, q);
    numerics::MultiplyMatrixSym(vr.data(), a.data(), p.data(), k, q);
    // With b = (0.7, 0.2), V = diag(0.04, 0.01) and the restriction b1 = 1: c = 0.3, V R' = (0.04,
    // 0) and P = (1, 0), so b* = (1, 0.2) and V* = diag(0, 0.01). The restricted coefficient meets
    // its value with zero variance.
    restricted_b.assign(b, b + k);
    for (std::int64_t i = 0; i < k; ++i)
      for (std::int64_t l = 0; l < q; ++l) restricted_b[static_cast<std::size_t>(i)] += p[i + l * k] * c[static_cast<std::size_t>(l)];
    if (want_covariance) {
      restricted_v.assign(v, v + k * (k + 1) / 2);
      for (std::int64_t i = 0; i < k; ++i)
        for (std::int64_t j = 0; j <= i; ++j) {
          double s = 0.0;
          for (std::int64_t l = 0; l < q; ++l) s += p[i + l * k] * vr[j + l * k];
          restricted_v[static_cast<std::size_t>(numerics::PackedIndex(i, j))] -= s;
        }
    }
    const bool unravel = interp::OptionOn(kUnr);
    if (coe != nullptr && !unravel) {
      auto* out = static_cast<double*>(language::MATRIX::Dimension(coe, k, 1));
      std::copy(restricted_b.begin(), restricted_b.end(), out);
    }
    if (cov != nullptr && !unravel && want_covariance) {
      auto* out = static_cast<double*>(language::MATRIX::Dimension(cov, k, k));
      std::copy(restricted_v.begin(), restricted_v.end(), out);
    }
    // restricted_v is filled whenever this branch runs, since replace is one of the conditions of
    // want_covariance.
    if (replace) {
      std::copy(restricted_b.begin(), restricted_b.end(), last.coefficients);
      std::copy(restricted_v.begin(), restricted_v.end(), last.covariance);
    }
  }
  // If neither was wanted these assign empty vectors, which clears what an earlier test left on
  // the frame.
  f.coefficients = restricted_b;
  f.covariance = restricted_v;
  PrintTestStatistic(settings.title, w, sign, settings);
  if (!create) {
    if (print_table && (last.state & kTestPairs) != 0) {
      RegressionResults shown = last;
      PrintRestrictedTable(shown, restricted_b.data(), restricted_v.data());
    }
    return;
  }
  // A regression without the recompute state ends here with no message; by now the test is printed
  // and b* and V* are already in the record.
  if ((last.state & kTestRecompute) == 0) return;
  RecomputeRestricted(residual_position, settings);
}

// Reads the coefficient numbers of each restriction and then a card with their weights followed by
// r(i), building one column of R' at a time. The tested regression is settled before the cards
// because K sets the column length and the limit for the numbers.
void InstrRES() {
  const std::int64_t q = RestrictionCount("RESTRICT");
  const estimation::RegressionResults& r = TestedRegression(kTestByNumber, "RESTRICT/MRESTRICT Instruction");
  const std::int64_t k = r.regressor_count;
  TestFrame& f = GetTestFrame();
  f.count = q;
  f.restriction.assign(static_cast<std::size_t>(k * q), 0.0);
  f.values.assign(static_cast<std::size_t>(q), 0.0);
  f.index.clear();
  f.labels.clear();
  for (std::int64_t i = 0; i < q; ++i) {
    std::vector<std::int64_t> numbers = ReadCoefficientNumbers(0);
    CheckCoefficientNumbers(numbers, k);
    const auto h = static_cast<std::int64_t>(numbers.size());
    const interp::CardValues card = interp::ReadSupplementaryCard(language::kTypeReal, h + 1, true);
    // A short card is an error, a long one a warning: the first h + 1 values are used and the rest
    // ignored.
    if (card.count < h + 1) runtime::ReportError(kCardCount, static_cast<int>(h + 1), static_cast<int>(card.count));
    if (card.count > h + 1) runtime::ReportWarning(kCardCount, static_cast<int>(h + 1), static_cast<int>(card.count));
    // Weights are added, so a number listed twice gets the sum of its weights. Offsets 1 and 2
    // with k = 3 and i = 1 land on elements 4 and 5, and card values 1, -1, 0 state that those two
    // coefficients are equal.
    for (std::int64_t j = 0; j < h; ++j)
      f.restriction[static_cast<std::size_t>(numbers[static_cast<std::size_t>(j)] + i * k)] +=
          std::bit_cast<double>(card.words[static_cast<std::size_t>(j)]);
    f.values[static_cast<std::size_t>(i)] = std::bit_cast<double>(card.words[static_cast<std::size_t>(h)]);
  }
  CheckConsistent("RESTRICT", f, k, q);
  RestrictedFit(2);
}

// Fills the same frame as RESTRICT from matrices, so the consistency check and the fit are shared.
void InstrMRE() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  if (block.Record(1).type == 0) runtime::ReportError(kMissingParameter, "MRESTRICT", "restrictions");
  const std::int64_t q = RestrictionCount("MRESTRICT");
  const estimation::RegressionResults& r = TestedRegression(kTestByNumber, "RESTRICT/MRESTRICT Instruction");
  const std::int64_t k = r.regressor_count;
  if (block.Record(2).type == 0) runtime::ReportError(kMissingParameter, "MRESTRICT", "R Matrix");
  auto* rm = static_cast<language::MATRIX*>(block.Record(2).Object());
  const auto* data = static_cast<const double*>(language::MATRIX::Data(rm, q, k));
  TestFrame& f = GetTestFrame();
  f.count = q;
  f.index.clear();
  f.labels.clear();
  f.restriction.assign(static_cast<std::size_t>(k * q), 0.0);
  // The matrix has one restriction per row and the frame one per column, so this transposes. With
  // K = 3, element (2,1) of R, where i = 1 and j = 0, goes to position 3.
  for (std::int64_t i = 0; i < q; ++i)
    for (std::int64_t j = 0; j < k; ++j)
      f.restriction[static_cast<std::size_t>(j + i * k)] =
          *static_cast<const double*>(language::MATRIX::RectElementAddress(rm, i + 1, j + 1));
  (void)data;
  // Without a third parameter the zeros stay and the restrictions are R b = 0.
  f.values.assign(static_cast<std::size_t>(q), 0.0);
  if (block.Record(3).type != 0) {
    auto* rv = static_cast<language::MATRIX*>(block.Record(3).Object());
    if (rv == nullptr || rv->RawData() == nullptr) runtime::ReportError(kNoData, rv != nullptr ? rv->Name() : "r");
    const std::int64_t rows = rv->Rows(), cols = rv->Cols();
    // r may stand as a column or as a row; its q values are contiguous either way, so one straight
    // copy serves both. A column count of 0 is taken as a single column.
    const bool fits = (rows == q && (cols == 1 || cols == 0)) || (rows == 1 && cols == q);
    if (!fits) runtime::ReportError(kWrongSize, static_cast<long>(q), 1L, static_cast<long>(rows), static_cast<long>(cols));
    const auto* values = static_cast<const double*>(rv->RawData());
    std::copy(values, values + q, f.values.begin());
  }
  CheckConsistent("MRESTRICT", f, k, q);
  // Parameters 1 to 3 hold q, R and r, so the output series start at 4.
  RestrictedFit(4);
}

}  // namespace quob::regression
