// PRB and LGT: outcome coding, the likelihood with its analytic derivatives, the fit
// statistics and the outputs, inside the limited-dependent frame.
#include "instructions/regression/limited/probit_logit.h"
#include "instructions/transform/handler_arguments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "estimation/least_squares/row_block_reader.h"
#include "estimation/least_squares/row_pieces.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "interpreter/reader/dispatcher.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/type_table.h"
#include "numerics/kernel_team.h"
#include "numerics/normal_distribution.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

enum Option : int { kEqu = 15, kClu = 16, kDer = 18, kShu = 19 };

constexpr int kErrNoVariation = 1415;
constexpr double kInvSqrt2Pi = 0.3989422804014327;
constexpr int kPublishFlags = 101;

using transform::IsSeriesType;
using transform::SeriesParameter;

double Dot(const double* a, const double* b, std::int64_t n) {
  double s = 0;
  for (std::int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

// s += w1 x1 x1' and then w2 x2 x2' (packed), in one sweep over s: each element adds the
// first row's term before the second's, as two separate updates would.
void AddTwoScaledOuterProducts(double* s, const double* x1, double w1, const double* x2, double w2, std::int64_t n) {
  for (std::int64_t i = 0; i < n; s += i + 1, ++i) {
    const double a1 = w1 * x1[i], a2 = w2 * x2[i];
    for (std::int64_t j = 0; j <= i; ++j) s[j] = (s[j] + a1 * x1[j]) + a2 * x2[j];
  }
}

// log(1 + e^u) without overflow.
double LogOnePlusExp(double u) { return u > 0 ? u + std::log1p(std::exp(-u)) : std::log1p(std::exp(u)); }

// The probability of the observed outcome at index u = q z.
double OutcomeProbability(double u, bool probit) {
  return probit ? numerics::NormalCDF(u) : 1.0 / (1.0 + std::exp(-u));
}

// Outcome flags by data entry (1 for a value neither missing nor 0); error 1415 when the
// outcome does not vary.
void CodeOutcomes(LimitedDepModel& m) {
  const estimation::ESample& s = m.Sample();
  std::int64_t n = 0, ones = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    double& y = m.dependent[static_cast<std::size_t>(s.Mapped(t))];
    y = runtime::IsValidValue(y) && y != 0 ? 1.0 : 0.0;
    ++n;
    if (y != 0) ++ones;
  }
  if (ones == 0 || ones == n) {
    char name[17];
    std::snprintf(name, sizeof name, "%.16s", m.dependent_series->Name());
    runtime::ReportError(kErrNoVariation, name, ones == 0 ? "Zero" : "NonZero");
  }
}

// DERIVES: per coefficient, the observation's derivative of the log likelihood x_s r
// at the included entries, missing elsewhere.
void StoreDerivatives(LimitedDepModel& m, language::MATRIX* target) {
  const estimation::ESample& s = m.Sample();
  language::MATRIX::Dimension(target, m.k, 1);
  double* x = m.row.data();
  for (std::int64_t i = 0; i < m.k; ++i) {
    auto* series = static_cast<language::SERIES*>(language::MATRIX::VectorElementAddress(target, i + 1));
    language::SERIES::BeginWrite(series, {s.start, s.end});
    for (std::int64_t t = s.start; t <= s.end; ++t) {
      auto* cell = static_cast<double*>(language::SERIES::EntryAddress(series, t));
      if (cell == nullptr) continue;
      *cell = estimation::RowSource::FetchRow(m.rows.source, t, x)
                  ? x[i] * m.residuals[static_cast<std::size_t>(s.Mapped(t))]
                  : runtime::MissingValue();
    }
  }
}

double Evaluate(const double* b, LimitedDepModel& m, bool derivatives) {
  return EvaluateProbitLogit(b, m, derivatives);
}

}  // namespace

namespace {

// The log likelihood over the rows of entries first..last; with derivatives, also subtracts
// its gradient from g and adds its Hessian to H (packed), and writes the rows' residuals and
// scores. x is scratch for a row (k values).
double EvaluatePiece(const double* b, LimitedDepModel& m, bool derivatives, std::int64_t first, std::int64_t last,
                     double* g, double* H, double* x) {
  const std::int64_t k = m.k;
  const estimation::ESample& s = m.Sample();
  double L = 0;
  // The Hessian takes rows two at a time: a row waits in held for the next one.
  std::vector<double> held(static_cast<std::size_t>(k));
  double held_weight = 0;
  bool holding = false;
  estimation::RowBlockReader reader(m.rows.source, first, last);
  for (std::int64_t t = 0; reader.Next(t, x);) {
    const std::int64_t d = s.Mapped(t);
    const double q = m.dependent[static_cast<std::size_t>(d)] != 0 ? 1.0 : -1.0;
    const double u = q * Dot(x, b, k);
    // exp(u) at u <= 0 serves the logit's log likelihood and its derivative alike.
    const double e = !m.probit && u <= 0 ? std::exp(u) : 0.0;
    L += m.probit ? std::log(numerics::NormalCDF(u)) : u - (u > 0 ? LogOnePlusExp(u) : std::log1p(e));
    if (!derivatives) continue;
    double lambda, w;
    if (!runtime::IsValidValue(u)) {
      lambda = w = runtime::MissingValue();
    } else if (m.probit) {
      if (u >= -5) {
        lambda = kInvSqrt2Pi * std::exp(-u * u / 2) / numerics::NormalCDF(u);
      } else {
        double tail = 0, ratio = 0;
        numerics::NormalTail(u, &tail, &ratio);
        lambda = ratio;
      }
      w = (u + lambda) * lambda;
    } else {
      lambda = 1.0 / (1.0 + (u <= 0 ? e : std::exp(u)));
      w = lambda * (1.0 - lambda);
    }
    const double r = q * lambda;
    for (std::int64_t i = 0; i < k; ++i) g[i] -= r * x[i];
    if (holding) {
      AddTwoScaledOuterProducts(H, held.data(), held_weight, x, w, k);
    } else {
      std::copy_n(x, k, held.data());
      held_weight = w;
    }
    holding = !holding;
    m.residuals[static_cast<std::size_t>(d)] = r;
    if (double* score = m.Scores(t))
      for (std::int64_t i = 0; i < k; ++i) score[i] = r * x[i];
  }
  if (holding) numerics::AddScaledOuterProduct(H, held.data(), k, held_weight);
  return L;
}

}  // namespace

double EvaluateProbitLogit(const double* b, LimitedDepModel& m, bool derivatives) {
  estimation::Optimizer& op = m.optimizer;
  const estimation::ESample& s = m.Sample();
  double* g = op.g();
  double* H = op.inverse_hessian();
  const auto packed = static_cast<std::size_t>(op.PackedSize());
  if (derivatives) {
    std::fill_n(g, m.P, 0.0);
    std::fill_n(H, packed, 0.0);
  }
  // A long sample is summed a piece of entries at a time on a team, the pieces' sums then
  // added in order; an entry map could give two rows one entry's residual, so it stays whole.
  const bool parallel = s.entry_map == nullptr && estimation::ReadableInParallel(m.rows.source);
  const estimation::RowPieces pieces = estimation::RowPieces::Of(s.start, s.end, parallel);
  if (pieces.count == 1) return -EvaluatePiece(b, m, derivatives, s.start, s.end, g, H, m.row.data());
  const auto k = static_cast<std::size_t>(m.k);
  const std::size_t stride = 1 + k + packed + k;  // L, the gradient, the Hessian, a row
  std::vector<double> sums(static_cast<std::size_t>(pieces.count) * stride, 0.0);
  numerics::KernelTeam team(pieces.Members());
  team.Run(pieces.count, [&](std::int64_t p) {
    double* at = sums.data() + static_cast<std::size_t>(p) * stride;
    at[0] = EvaluatePiece(b, m, derivatives, pieces.First(p), pieces.Last(p), at + 1, at + 1 + k, at + 1 + k + packed);
  });
  double L = 0;
  for (std::int64_t p = 0; p < pieces.count; ++p) {
    const double* at = sums.data() + static_cast<std::size_t>(p) * stride;
    L += at[0];
    if (!derivatives) continue;
    for (std::size_t i = 0; i < k; ++i) g[i] += at[1 + i];
    for (std::size_t i = 0; i < packed; ++i) H[i] += at[1 + k + i];
  }
  return -L;
}

double EvaluateProbitLogitValue(const double* b, LimitedDepModel& m) { return EvaluateProbitLogit(b, m, false); }

void ProbitLogitStatistics(estimation::REGOUT& report, estimation::RegressionResults& r, LimitedDepModel& m,
                           const double* b, language::SERIES* probabilities) {
  const estimation::ESample& s = m.Sample();
  if (probabilities != nullptr) language::SERIES::BeginWrite(probabilities, {s.start, s.end});
  double L = 0;
  std::int64_t correct = 0, n = 0, ones = 0;
  double* x = m.row.data();
  estimation::RowBlockReader reader(m.rows.source, s.start, s.end);
  for (std::int64_t t = 0; reader.Next(t, x);) {
    const bool one = m.dependent[static_cast<std::size_t>(s.Mapped(t))] != 0;
    const double p = OutcomeProbability((one ? 1.0 : -1.0) * Dot(x, b, m.k), m.probit);
    L += std::log(p);
    if (p >= 0.5) ++correct;
    ++n;
    if (one) ++ones;
    if (probabilities != nullptr)
      if (auto* cell = static_cast<double*>(language::SERIES::EntryAddress(probabilities, t))) *cell = p;
  }
  const double N = static_cast<double>(n), A = static_cast<double>(ones), share = A / N;
  const double L0 = (N - A) * std::log(1.0 - share) + A * std::log(share);
  const double rsquared = 1.0 - std::pow(L0 / L, 2.0 * L0 / N);
  r.function_value = r.log_likelihood = L;
  language::SetReservedScalar("%LOGL", L);
  language::SetReservedScalar("%NCORRECT", correct);
  language::SetReservedScalar("%RSQUARED", rsquared);
  report.AddCount("Cases Correct", correct);
  report.AddStatistic("Log Likelihood", L, estimation::kPictureLogLikelihood);
  report.AddStatistic("Average Likelihood", std::exp(L / N), estimation::kPictureSignificance);
  report.AddStatistic("Pseudo-R^2", rsquared, estimation::kPictureRSquared);
}

void InstrPRB(int logit) {
  const LimitedDepOptions o = ReadLimitedDepOptions(kEqu, kClu, -1);
  LimitedDepModel m;
  m.probit = logit == 0;
  TakeLimitedDepRegressors(m, o, "Lgt/Prbit", 0);
  language::SERIES* shuffle = nullptr;
  if (interp::OptionGiven(kShu) && IsSeriesType(interp::CurrentOptions()[kShu].type_id))
    shuffle = reinterpret_cast<language::SERIES*>(interp::CurrentOptions()[kShu].value);
  BuildLimitedDepSample(m, o, shuffle, false);
  CodeOutcomes(m);
  StartLimitedDep(m, o, m.k, {});
  m.function = &Evaluate;
  IterateLimitedDep(m, o);
  estimation::RegressionResults& r = m.results;
  estimation::REGOUT report(o.print);
  report.Header(r, nullptr, m.probit ? "Probit" : "Logit", "Newton-Raphson");
  report.Convergence(m.optimizer);
  report.StdErrorNote(r);
  report.Statistics(r, nullptr, nullptr, estimation::kStatDependent | estimation::kStatObservations);
  ProbitLogitStatistics(report, r, m, r.coefficients, SeriesParameter(4));
  estimation::REGTABLEOUTPUT table = estimation::REGTABLEOUTPUT::Of(r);
  table.count = m.P;
  table.mode = 2;
  report.CoefficientTable(table);
  report.Output();
  estimation::PublishRegression(r, o.vcv, kPublishFlags);
  PublishLimitedDepIterations(m.optimizer);
  if (language::MATRIX* derives = interp::OptionArray(kDer)) StoreDerivatives(m, derives);
  if (language::SERIES* coefficients = SeriesParameter(5)) coefficients->SetFromArray(r.coefficients, m.k);
}

void InstallProbitLogitHandlers() {
  const auto table = interp::InstructionTable();
  for (int n = interp::kFirstDispatchedRow; n <= interp::kInstructionCount; ++n) {
    const std::string_view key = table[static_cast<std::size_t>(n - 1)].key;
    if (key == "PRB") interp::RegisterInstructionHandler(n, [] { InstrPRB(0); });
    else if (key == "LGT") interp::RegisterInstructionHandler(n, [] { InstrPRB(1); });
  }
}

}  // namespace quob::regression
