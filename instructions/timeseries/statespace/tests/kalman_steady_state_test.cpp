// The settled stretch of a pass: where the predicted variance repeats bit for bit, the
// pass carries the variance, gain and factor forward; every figure is the one the full
// recursion gives (the same pass with a hook, which forms every entry anew), and a change
// of an input (a missing component, an entry outside the range, A, SV or the shocks at
// one entry) ends the stretch there.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instructions/timeseries/statespace/kalman_model.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

using Vec = std::vector<double>;
constexpr std::int64_t kEntries = 120;

// Fixed arrays, with another value at one entry where a case asks for it.
struct Varying {
  Vec usual, other;
  std::int64_t at = -1;  //!< the entry of the other value; -1 none
  bool every_entry = false;  //!< a fresh value at every entry (never the same twice)
  Vec fresh = {};
};
const double* VaryingAt(std::int64_t t, void* data) {
  auto& v = *static_cast<Varying*>(data);
  if (v.every_entry) {
    v.fresh = v.usual;
    for (double& x : v.fresh) x *= 1.0 + 1e-3 * static_cast<double>(t);
    return v.fresh.data();
  }
  return t == v.at ? v.other.data() : v.usual.data();
}

struct Outputs {
  Vec states, variances, svhat, gain, vhat, yhat, what, lik;
  EntryBlock sb, vb, fb, gb, eb, yb, wb;
};

struct Case {
  const char* name;
  std::int64_t n, p;  //!< one state and one observable settle; with two observables the variance cycles in its last bits
  std::int64_t missing_at;   //!< entry whose second component is missing (-1 none)
  std::int64_t excluded_at;  //!< entry outside the range's mask (-1 none)
  std::int64_t a_at, sv_at, sw_at;  //!< entry with another A, SV or SW (-1 none)
  bool sv_every_entry;
  bool with_f_and_discount;
  bool settles_before_end;  //!< carried entries expected
};

struct PassResult {
  std::int64_t settled = 0;
  double value = 0.0;
  Outputs out;
};

PassResult Pass(const Case& c, bool smoother, bool with_hook) {
  const std::int64_t n = c.n, kP = c.p;
  const bool three = n == 3;
  Varying a{three ? Vec{0.7, 0.0, 0.0, 0.2, 0.5, 0.0, 0.0, 0.1, 0.3} : Vec{0.7}, {}, c.a_at};
  a.other = a.usual;
  a.other[0] = 0.6;
  Varying sv = kP == 2 ? Varying{{0.3, 0.1, 0.4}, {0.6, 0.1, 0.4}, c.sv_at, c.sv_every_entry}
                       : Varying{{0.3}, {0.6}, c.sv_at, c.sv_every_entry};
  const std::int64_t k = c.with_f_and_discount ? (three ? 2 : 1) : n;
  Vec sw_usual = three ? (c.with_f_and_discount ? Vec{0.5, 0.1, 0.8} : Vec{0.5, 0.0, 1.0, 0.0, 0.0, 0.8}) : Vec{0.5};
  Varying sw{sw_usual, sw_usual, c.sw_at};
  sw.other[0] = 0.9;
  Vec cm = three ? Vec{1.0, 0.4, 0.0, 0.5, 1.0, 0.7} : Vec{1.0, 0.5};
  cm.resize(static_cast<std::size_t>(n * kP));
  Vec f = three ? Vec{1.0, 0.3, 0.0, 0.0, 1.0, 0.5} : Vec{0.8};
  double discount = 0.98;
  Vec y(static_cast<std::size_t>(kP * (kEntries + 1)));
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = 0.8 * std::sin(0.7 * static_cast<double>(i)) + 0.1 * static_cast<double>(i % 5);
  if (c.missing_at > 0) y[static_cast<std::size_t>(kP * (c.missing_at + 1) - 1)] = runtime::MissingValue();
  std::vector<std::uint16_t> mask(static_cast<std::size_t>(kEntries + 1), 1);
  if (c.excluded_at > 0) mask[static_cast<std::size_t>(c.excluded_at)] = 0;
  EntryBlock yb{0, kP, y.data()};

  PassResult r;
  Outputs& o = r.out;
  const auto block = [&](Vec& v, EntryBlock& b, std::int64_t size) {
    v.assign(static_cast<std::size_t>(size * (kEntries + 1)), 0.0);
    b = {0, size, v.data()};
    return KalmanDestination{EntryBlockDestination, &b};
  };
  KalmanModel km;
  km.Init(n, 0, kP, k);
  km.A = {VaryingAt, &a};
  km.C = {FixedArray, cm.data()};
  km.SV = {VaryingAt, &sv};
  km.SW = {VaryingAt, &sw};
  if (c.with_f_and_discount) {
    km.F = {FixedArray, f.data()};
    km.DISCOUNT = {FixedArray, &discount};
  }
  km.Y = {EntryBlockAddress, &yb};
  km.states = block(o.states, o.sb, n);
  km.state_variances = block(o.variances, o.vb, n * (n + 1) / 2);
  km.SVHAT = block(o.svhat, o.fb, kP * (kP + 1) / 2);
  km.VHAT = block(o.vhat, o.eb, kP);
  if (!smoother) {
    km.GAIN = block(o.gain, o.gb, n * kP);
    km.YHAT = block(o.yhat, o.yb, kP);
    km.WHAT = block(o.what, o.wb, k);
  }
  o.lik.assign(static_cast<std::size_t>(kEntries + 1), 0.0);
  km.lik = o.lik.data();
  km.presample = kPresampleErgodic;
  km.variance_mode = kVarianceKnown;
  km.first_counted = 1;
  if (with_hook) km.hook = [](int, double*, double*, void*) {};
  const KalmanRange range{1, kEntries, mask.data()};
  if (smoother) KalmanSmootherPass(km, range);
  else KalmanFilterPass(km, range);
  r.settled = km.settled_entries;
  r.value = km.function_value;
  return r;
}

bool SameBits(const Vec& a, const Vec& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

TEST(KalmanSteadyState, CarriedEntriesGiveTheFullRecursionsFigures) {
  const Case cases[] = {
      {"settles", 1, 1, -1, -1, -1, -1, -1, false, false, true},
      {"missing observation", 1, 1, 70, -1, -1, -1, -1, false, false, true},
      {"entry outside the mask", 1, 1, -1, 60, -1, -1, -1, false, false, true},
      {"A at one entry", 1, 1, -1, -1, 80, -1, -1, false, false, true},
      {"SV at one entry", 1, 1, -1, -1, -1, 80, -1, false, false, true},
      {"SW at one entry", 1, 1, -1, -1, -1, -1, 80, false, false, true},
      {"F, SW and a discount", 1, 1, -1, -1, -1, -1, 90, false, true, true},
      {"SV new at every entry", 1, 1, -1, -1, -1, -1, -1, true, false, false},
      {"two observables, cycling", 1, 2, 70, -1, -1, -1, -1, false, false, false},
      {"three states, F and a discount", 3, 2, 70, -1, -1, -1, -1, false, true, false},
  };
  std::int64_t settled_all = 0;
  for (const Case& c : cases) {
    for (const bool smoother : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (smoother ? ", smoother" : ", filter"));
      const PassResult carried = Pass(c, smoother, false), full = Pass(c, smoother, true);
      EXPECT_EQ(full.settled, 0);
      if (c.settles_before_end) EXPECT_GT(carried.settled, 20);
      else EXPECT_EQ(carried.settled, 0);
      if (std::string(c.name) == "settles") {
        settled_all = carried.settled;
      } else if (c.settles_before_end) {
        EXPECT_LT(carried.settled, settled_all);
      }
      EXPECT_EQ(std::memcmp(&carried.value, &full.value, sizeof(double)), 0);
      EXPECT_TRUE(runtime::IsValidValue(carried.value));
      const Outputs &a = carried.out, &b = full.out;
      EXPECT_TRUE(SameBits(a.states, b.states));
      EXPECT_TRUE(SameBits(a.variances, b.variances));
      EXPECT_TRUE(SameBits(a.svhat, b.svhat));
      EXPECT_TRUE(SameBits(a.vhat, b.vhat));
      EXPECT_TRUE(SameBits(a.gain, b.gain));
      EXPECT_TRUE(SameBits(a.yhat, b.yhat));
      EXPECT_TRUE(SameBits(a.what, b.what));
      EXPECT_TRUE(SameBits(a.lik, b.lik));
    }
  }
}

}  // namespace
}  // namespace quob::timeseries
