// The one-pass likelihood of several vectors (MinusLogLikelihoods) against the passes of
// MinusLogLikelihood one after another, bit for bit: the values, the per-entry values and
// what is left of earlier arrays where a pass stops early, and the model's stores after the
// last vector; and the driver's one-pass numerical derivatives against separate passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "instructions/timeseries/garch/garch_driver.h"
#include "instructions/timeseries/garch/garch_model.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {


bool Same(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

struct Variant {
  std::int64_t p = 1, q = 1;
  int mean = 1;  // 0 none, 1 a constant, 2 two data columns, 3 a constant and %MVGAVGE{1}, 4 with %GARCHV
  bool asymmetric = false, exponential = false, conditional = false;
  int integrated = kGarchNotIntegrated;
  int distribution = kGarchNormal;
  bool shape_estimated = false;
  std::int64_t shifts = 0;
  double sign = 0;
};

GarchModel MakeModel(const Variant& v, std::mt19937_64& rng, std::int64_t length = 300) {
  GarchModel m;
  m.start = 0;
  m.end = length - 1;
  m.p = v.p;
  m.q = v.q;
  m.asymmetric = v.asymmetric;
  m.exponential = v.exponential;
  m.conditional = v.conditional;
  m.integrated = v.integrated;
  m.distribution = v.distribution;
  m.shape_estimated = v.shape_estimated;
  m.fixed_shape = v.distribution == kGarchNormal || v.shape_estimated ? 0.0 : 6.0;
  m.sign = v.sign;
  m.shift_count = v.shifts;
  std::normal_distribution<double> z(0, 1);
  m.y.resize(length);
  for (double& y : m.y) y = 0.1 + z(rng) * (1 + 0.5 * std::fabs(z(rng)));
  m.constants_only = v.mean <= 1;
  m.mean_count = v.mean == 0 ? 0 : (v.mean == 1 ? 1 : 2);
  if (v.mean >= 2) {
    m.columns.resize(static_cast<std::size_t>(2 * length));
    for (std::int64_t t = 0; t < length; ++t) {
      m.columns[static_cast<std::size_t>(t)] = 1.0;
      m.columns[static_cast<std::size_t>(length + t)] = z(rng);
    }
  }
  if (v.mean >= 3) {
    m.column_kind = {0, v.mean == 3 ? 1 : 2};
    m.column_lag = {0, 1};
  }
  m.shifts.resize(static_cast<std::size_t>(v.shifts * length));
  for (double& s : m.shifts) s = std::fabs(z(rng)) * 0.1;
  m.Layout();
  m.presample = 1.3;
  return m;
}

std::vector<double> StartVector(const GarchModel& m, std::mt19937_64& rng) {
  std::vector<double> theta(static_cast<std::size_t>(m.count), 0.0);
  m.StartValues(theta.data());
  std::uniform_real_distribution<double> jiggle(-0.02, 0.02);
  for (std::int64_t i = 0; i < m.mean_count; ++i) theta[static_cast<std::size_t>(i)] = 0.1 + jiggle(rng);
  for (std::int64_t i = m.mean_count; i < m.count; ++i) theta[static_cast<std::size_t>(i)] += jiggle(rng) * 0.5;
  for (std::int64_t r = 0; r < m.shift_count; ++r) theta[static_cast<std::size_t>(m.v_base + r)] = 0.05;
  return theta;
}

// Lanes: the vector, each coordinate pushed up, a full pass again, then one that stops late
// and one that stops early (a negative or exploding variance, a log variance out of range),
// so that the stores left behind come from three lanes.
std::vector<double> Lanes(const GarchModel& m, const std::vector<double>& theta, std::int64_t& lanes) {
  std::vector<double> all(theta);
  const std::int64_t K = m.count;
  for (std::int64_t i = 0; i < K; ++i) {
    std::vector<double> x(theta);
    x[static_cast<std::size_t>(i)] += 1e-5 * std::max(1.0, std::fabs(x[static_cast<std::size_t>(i)]));
    all.insert(all.end(), x.begin(), x.end());
  }
  all.insert(all.end(), theta.begin(), theta.end());
  std::vector<double> late(theta), early(theta);
  if (m.exponential) {
    late[static_cast<std::size_t>(m.c_base)] = 60;
    early[static_cast<std::size_t>(m.c_base)] = 200;
  } else {
    if (m.p > 0) late[static_cast<std::size_t>(m.b_base)] = 1.2;
    else late[static_cast<std::size_t>(m.a_base)] = 3;
    early[static_cast<std::size_t>(m.c_base)] = -3;
    if (m.integrated == kGarchNoDrift) early[static_cast<std::size_t>(m.q > 0 ? m.a_base : m.b_base)] = -5;
  }
  all.insert(all.end(), late.begin(), late.end());
  all.insert(all.end(), early.begin(), early.end());
  lanes = static_cast<std::int64_t>(all.size()) / K;
  return all;
}

// The lanes at points (lanes vectors of model.count) in one pass against the passes one after
// another, from the same stores: the values, per-entry values and their counts, and the stores
// left behind; the one pass on a team of `members` (0: as the model chooses). The number of
// lanes that stopped; each lane's entries written into reached when given.
int ExpectPassesMatch(const GarchModel& model, const std::vector<double>& points, std::int64_t lanes,
                      unsigned members = 0, std::vector<std::int64_t>* reached_out = nullptr) {
  const std::int64_t K = model.count, length = model.Length();
  GarchModel separate = model, together = model;
  together.lane_members = members;
  EXPECT_TRUE(together.LanesUsable());
  std::vector<std::vector<double>> out_separate(static_cast<std::size_t>(lanes)), out_together;
  for (std::int64_t l = 0; l < lanes; ++l)
    out_separate[static_cast<std::size_t>(l)].assign(length, 1000.0 + static_cast<double>(l));
  out_together = out_separate;
  std::vector<double> value_separate(static_cast<std::size_t>(lanes)), value_together(value_separate.size());
  std::vector<std::int64_t> written(static_cast<std::size_t>(lanes));
  for (std::int64_t l = 0; l < lanes; ++l)
    value_separate[static_cast<std::size_t>(l)] =
        separate.MinusLogLikelihood(points.data() + l * K, out_separate[static_cast<std::size_t>(l)].data());
  std::vector<double*> outs;
  for (auto& o : out_together) outs.push_back(o.data());
  EXPECT_TRUE(together.MinusLogLikelihoods(points.data(), K, lanes, outs.data(), value_together.data(), written.data()));
  int stopped = 0;
  for (std::int64_t l = 0; l < lanes; ++l) {
    const auto s = static_cast<std::size_t>(l);
    EXPECT_EQ(std::memcmp(&value_separate[s], &value_together[s], sizeof(double)), 0) << "lane " << l;
    EXPECT_TRUE(Same(out_separate[s], out_together[s])) << "lane " << l;
    std::int64_t reached = 0;
    while (reached < length && out_separate[s][static_cast<std::size_t>(reached)] != 1000.0 + static_cast<double>(l)) ++reached;
    EXPECT_EQ(written[s], reached) << "lane " << l;
    if (!runtime::IsValidValue(value_separate[s])) ++stopped;
    if (reached_out != nullptr) reached_out->push_back(written[s]);
  }
  EXPECT_TRUE(Same(separate.h, together.h));
  EXPECT_TRUE(Same(separate.u, together.u));
  EXPECT_TRUE(Same(separate.u2, together.u2));
  EXPECT_TRUE(Same(separate.v, together.v));
  EXPECT_TRUE(Same(separate.work, together.work));
  return stopped;
}

void ExpectLanesMatchSeparatePasses(const Variant& v, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  GarchModel model = MakeModel(v, rng);
  const std::vector<double> theta = StartVector(model, rng);
  // Stores left by an earlier evaluation elsewhere, so that what a stopped pass leaves shows.
  std::vector<double> earlier(theta);
  earlier[static_cast<std::size_t>(model.c_base)] *= 1.5;
  model.MinusLogLikelihood(earlier.data(), nullptr);
  std::int64_t lanes = 0;
  const std::vector<double> points = Lanes(model, theta, lanes);
  EXPECT_GE(ExpectPassesMatch(model, points, lanes), 1);
  // Fewer lanes (the counts the recursion takes apart), running through and stopping: one
  // lane at the vector, at the late stop and at the early one; two, four and five lanes.
  const auto K = static_cast<std::size_t>(model.count);
  const auto at = [&](std::int64_t l) { return std::vector<double>(points.begin() + l * model.count, points.begin() + (l + 1) * model.count); };
  const std::int64_t late = lanes - 2, early = lanes - 1;
  for (const std::vector<std::int64_t>& pick : std::vector<std::vector<std::int64_t>>{
           {0}, {late}, {early}, {0, late}, {1, 0, 2, late}, {0, 1, 2, 3, early}}) {
    std::vector<double> some;
    for (const std::int64_t l : pick) {
      const std::vector<double> x = at(l);
      some.insert(some.end(), x.begin(), x.end());
    }
    SCOPED_TRACE(pick.size());
    ExpectPassesMatch(model, some, static_cast<std::int64_t>(some.size() / K));
  }
}

TEST(GarchLanes, MatchSeparatePassesAcrossTheModels) {
  std::vector<Variant> variants;
  variants.push_back({});
  variants.push_back({.p = 2, .q = 3});
  variants.push_back({.p = 0, .q = 2});
  variants.push_back({.p = 2, .q = 0, .mean = 0});
  variants.push_back({.mean = 0, .sign = 1});
  variants.push_back({.mean = 2, .asymmetric = true});
  variants.push_back({.mean = 3, .asymmetric = true, .sign = 1});
  variants.push_back({.mean = 4, .sign = -1});
  variants.push_back({.exponential = true});
  variants.push_back({.q = 2, .asymmetric = true, .exponential = true, .conditional = true});
  variants.push_back({.mean = 4, .exponential = true});
  variants.push_back({.integrated = kGarchNoDrift});
  variants.push_back({.p = 2, .q = 2, .integrated = kGarchDrift});
  variants.push_back({.distribution = kGarchStudent});
  variants.push_back({.distribution = kGarchStudent, .shape_estimated = true});
  variants.push_back({.distribution = kGarchGed});
  variants.push_back({.q = 2, .conditional = true, .distribution = kGarchGed, .shape_estimated = true});
  variants.push_back({.shifts = 2});
  variants.push_back({.sign = 1});
  variants.push_back({.q = 2, .conditional = true});
  variants.push_back({.mean = 2, .asymmetric = true, .exponential = true, .distribution = kGarchStudent, .shifts = 1});
  std::uint64_t seed = 101;
  for (const Variant& v : variants) {
    SCOPED_TRACE(seed);
    ExpectLanesMatchSeparatePasses(v, seed++);
  }
}

TEST(GarchLanes, RefusedWhereTheLikelihoodReadsMoreThanItsPass) {
  std::mt19937_64 rng(3);
  GarchModel m = MakeModel({.mean = 3}, rng);
  EXPECT_TRUE(m.LanesUsable());
  m.column_lag = {0, 0};  // the residual of the entry itself: the previous evaluation's
  EXPECT_FALSE(m.LanesUsable());
  m.column_kind = {0, 3};
  EXPECT_FALSE(m.LanesUsable());
  double value = 0;
  std::vector<double> theta(static_cast<std::size_t>(m.count), 0.1);
  EXPECT_FALSE(m.MinusLogLikelihoods(theta.data(), m.count, 1, nullptr, &value, nullptr));
}

// The model behind the driver with the lanes turned off: the separate passes of before.
struct SeparatePassesOnly final : GarchLikelihood {
  GarchModel* model = nullptr;
  double MinusLogLikelihood(const double* theta, double* out) override { return model->MinusLogLikelihood(theta, out); }
  std::int64_t Length() const override { return model->Length(); }
  std::int64_t Skipped() const override { return model->Skipped(); }
};

void Derivatives(GarchRun& run, GarchLikelihood* likelihood, const std::vector<double>& theta, std::int32_t order) {
  run.model = likelihood;
  run.k = static_cast<std::int64_t>(theta.size());
  estimation::Optimizer::Init(run.record, run.k, false);
  estimation::Optimizer::AllocateHillClimbing(run.record, run.k, false);
  run.record.settings.derivative_order = order;
  std::copy(theta.begin(), theta.end(), run.record.x());
  run.derivatives.assign(static_cast<std::size_t>(run.k * likelihood->Length()), 0.0);
  GarchDerivatives(run, true, false, false);
}

TEST(GarchLanes, DriverDerivativesMatchSeparatePasses) {
  for (const Variant& v : {Variant{}, Variant{.p = 2, .q = 2, .mean = 2, .asymmetric = true},
                           Variant{.exponential = true, .distribution = kGarchStudent, .shape_estimated = true}}) {
    for (std::int32_t order : {1, 2, 3}) {
      std::mt19937_64 rng(77);
      GarchModel a = MakeModel(v, rng);
      const std::vector<double> theta = StartVector(a, rng);
      GarchModel b = a;
      SeparatePassesOnly old;
      old.model = &b;
      GarchRun together, separate;
      Derivatives(together, &a, theta, order);
      Derivatives(separate, &old, theta, order);
      EXPECT_TRUE(Same(together.derivatives, separate.derivatives)) << "order " << order;
      const std::int64_t k = together.k;
      EXPECT_EQ(std::memcmp(together.record.g(), separate.record.g(), static_cast<std::size_t>(k) * sizeof(double)), 0);
      EXPECT_EQ(std::memcmp(together.record.inverse_hessian(), separate.record.inverse_hessian(),
                            static_cast<std::size_t>(together.record.PackedSize()) * sizeof(double)),
                0);
      EXPECT_EQ(together.record.function_calls, separate.record.function_calls);
      EXPECT_TRUE(Same(a.h, b.h));
      EXPECT_TRUE(Same(a.u, b.u));
    }
  }
}

// Forward differences where the lanes stop: a variance that explodes late in the sample (all
// lanes stop near the end, some entries later than others) and a negative one early, with and
// without the conditional sum; the columns then come from each lane's values as before.
TEST(GarchLanes, ForwardDifferencesMatchSeparatePassesWhereLanesStop) {
  for (const Variant& v : {Variant{}, Variant{.q = 2, .conditional = true}}) {
    for (const double b : {1.2, 1.05}) {
      for (const double c : {0.05, -3.0}) {
        std::mt19937_64 rng(91);
        GarchModel a = MakeModel(v, rng);
        std::vector<double> theta = StartVector(a, rng);
        theta[static_cast<std::size_t>(a.b_base)] = b;
        theta[static_cast<std::size_t>(a.c_base)] = c;
        GarchModel old_model = a;
        SeparatePassesOnly old;
        old.model = &old_model;
        GarchRun together, separate;
        Derivatives(together, &a, theta, 1);
        Derivatives(separate, &old, theta, 1);
        SCOPED_TRACE(b);
        SCOPED_TRACE(c);
        EXPECT_TRUE(Same(together.derivatives, separate.derivatives));
        EXPECT_EQ(std::memcmp(together.record.g(), separate.record.g(), static_cast<std::size_t>(together.k) * sizeof(double)), 0);
        EXPECT_EQ(together.record.function_calls, separate.record.function_calls);
        EXPECT_TRUE(Same(a.h, old_model.h));
        EXPECT_TRUE(Same(a.u, old_model.u));
        EXPECT_TRUE(Same(a.u2, old_model.u2));
      }
    }
  }
}

// A line search's trial at `other`, then at theta (each a pass without an output of its own),
// then the gradient at theta as the next iteration takes it.
void TrialThenDerivatives(GarchRun& run, GarchLikelihood* likelihood, const std::vector<double>& theta,
                          const std::vector<double>& other, bool poison) {
  run.model = likelihood;
  run.k = static_cast<std::int64_t>(theta.size());
  estimation::Optimizer::Init(run.record, run.k, false);
  estimation::Optimizer::AllocateHillClimbing(run.record, run.k, false);
  std::copy(theta.begin(), theta.end(), run.record.x());
  run.derivatives.assign(static_cast<std::size_t>(run.k * likelihood->Length()), 0.0);
  GarchObjective(run, other.data(), nullptr);
  GarchObjective(run, theta.data(), nullptr);
  if (poison && !run.kept_values.empty()) run.kept_values[7] += 1.0;
  GarchDerivatives(run, false, false, false);
}

// The gradient at the point of the last trial takes its differences from that trial's kept
// per-entry values (only the perturbed points run again): the same columns, gradient, calls
// and stores as separate passes, with and without a mean, the sign option and the conditional
// sum; and the columns do come from the kept values.
TEST(GarchLanes, GradientAtTheLastTrialStartsFromItsKeptValues) {
  for (const Variant& v : {Variant{}, Variant{.mean = 0, .sign = -1}, Variant{.q = 2, .conditional = true}}) {
    std::mt19937_64 rng(57);
    GarchModel a = MakeModel(v, rng);
    const std::vector<double> theta = StartVector(a, rng);
    std::vector<double> other = theta;
    other[static_cast<std::size_t>(a.c_base)] *= 1.5;
    GarchModel old_model = a, poisoned_model = a;
    SeparatePassesOnly old;
    old.model = &old_model;
    GarchRun together, separate, poisoned;
    TrialThenDerivatives(together, &a, theta, other, false);
    TrialThenDerivatives(separate, &old, theta, other, false);
    TrialThenDerivatives(poisoned, &poisoned_model, theta, other, true);
    EXPECT_TRUE(together.kept);
    EXPECT_FALSE(separate.kept);
    EXPECT_TRUE(Same(together.derivatives, separate.derivatives));
    EXPECT_EQ(std::memcmp(together.record.g(), separate.record.g(), static_cast<std::size_t>(together.k) * sizeof(double)), 0);
    EXPECT_EQ(together.record.function_calls, separate.record.function_calls);
    EXPECT_TRUE(Same(a.h, old_model.h));
    EXPECT_TRUE(Same(a.u, old_model.u));
    EXPECT_TRUE(Same(a.u2, old_model.u2));
    EXPECT_TRUE(Same(a.v, old_model.v));
    EXPECT_FALSE(Same(poisoned.derivatives, separate.derivatives));
  }
}

// The pass on a team (the values of each chunk of entries on several threads while the next
// chunk's recursion runs) against the one-thread pass and the separate passes, bit for bit, on
// a sample of several chunks: lanes that run through and lanes that stop in the first, a later
// and the last chunk, at any lane count; and the forward differences of the driver, from lane
// 0 and from a trial's kept values.
TEST(GarchLanes, TeamPassMatchesOneThreadPass) {
  constexpr std::int64_t kLong = 5000;
  for (const Variant& v : {Variant{}, Variant{.mean = 0, .sign = 1}, Variant{.p = 2, .q = 3}, Variant{.shifts = 1},
                           Variant{.q = 2, .conditional = true}, Variant{.asymmetric = true, .sign = -1}}) {
    std::mt19937_64 rng(211);
    GarchModel model = MakeModel(v, rng, kLong);
    const std::vector<double> theta = StartVector(model, rng);
    std::int64_t lanes = 0;
    std::vector<double> points = Lanes(model, theta, lanes);
    // Variances that explode later (GARCH terms summing to just above 1, so that the variance
    // grows by about that factor an entry): in the second and the last chunk.
    double garch_sum = 0;
    for (std::int64_t j = 0; j < model.p; ++j) garch_sum += theta[static_cast<std::size_t>(model.b_base + j)];
    for (const double target : {1.016, 1.0105}) {
      std::vector<double> x(theta);
      x[static_cast<std::size_t>(model.b_base)] += target - garch_sum;
      points.insert(points.end(), x.begin(), x.end());
      ++lanes;
    }
    std::vector<std::int64_t> one, team;
    SCOPED_TRACE(v.p * 10 + v.q);
    ExpectPassesMatch(model, points, lanes, 1, &one);
    ExpectPassesMatch(model, points, lanes, 3, &team);
    EXPECT_EQ(one, team);
    EXPECT_LT(*std::min_element(team.begin(), team.end()), 2048);
    EXPECT_TRUE(std::any_of(team.begin(), team.end(), [](std::int64_t w) { return w > 2048 && w < kLong; }))
        << "a lane stops past the first chunk: " << ::testing::PrintToString(team);
    // One lane at a time (a line search's trial): through, and stopping late.
    for (const std::int64_t l : {std::int64_t{0}, lanes - 1}) {
      const std::vector<double> x(points.begin() + l * model.count, points.begin() + (l + 1) * model.count);
      ExpectPassesMatch(model, x, 1, 4);
    }
  }
  for (const bool trial : {false, true}) {
    std::mt19937_64 rng(57);
    GarchModel a = MakeModel({}, rng, kLong);
    a.lane_members = 3;
    const std::vector<double> theta = StartVector(a, rng);
    std::vector<double> other = theta;
    other[static_cast<std::size_t>(a.c_base)] *= 1.5;
    GarchModel old_model = a;
    SeparatePassesOnly old;
    old.model = &old_model;
    GarchRun together, separate;
    if (trial) {
      TrialThenDerivatives(together, &a, theta, other, false);
      TrialThenDerivatives(separate, &old, theta, other, false);
      EXPECT_TRUE(together.kept);
    } else {
      Derivatives(together, &a, theta, 1);
      Derivatives(separate, &old, theta, 1);
    }
    EXPECT_TRUE(Same(together.derivatives, separate.derivatives));
    EXPECT_EQ(std::memcmp(together.record.g(), separate.record.g(), static_cast<std::size_t>(together.k) * sizeof(double)), 0);
    EXPECT_EQ(together.record.function_calls, separate.record.function_calls);
    EXPECT_TRUE(Same(a.h, old_model.h));
    EXPECT_TRUE(Same(a.u, old_model.u));
  }
}

}  // namespace
}  // namespace quob::timeseries
