/*
 * Tells when the variance recursion has begun to repeat itself, so that a pass may reuse its
 * results. HoldPrediction leaves the previous entry's Sp in sp_ before the new one is formed, and
 * AfterFullEntry compares the two afterwards, so an entry needs both calls in that order. The
 * first full entry after Begin or Interrupt only stores its observation; the next one can settle,
 * and only then are the propagation inputs copied for SamePropagation to test against.
 */
#include "instructions/timeseries/statespace/kalman_steady_state.h"

#include <algorithm>
#include <cstring>

#include "instructions/timeseries/statespace/kalman_model.h"

namespace quob::timeseries {
namespace {

std::size_t Sz(std::int64_t v) { return static_cast<std::size_t>(v); }

// Bit for bit: -0.0 and 0.0 differ, as the products they enter may.
bool SameBits(const double* a, const double* b, std::int64_t count) {
  return std::memcmp(a, b, Sz(count) * sizeof(double)) == 0;
}

bool SameArray(const std::vector<double>& held, bool held_given, const double* now, std::int64_t count) {
  // Absent and given count as different, while two absent arrays are equal whatever held still
  // contains.
  if ((now != nullptr) != held_given) return false;
  return now == nullptr || SameBits(held.data(), now, count);
}

void Hold(std::vector<double>& held, bool& held_given, const double* now, std::int64_t count) {
  held_given = now != nullptr;
  // held is not resized here, so Init must have given it at least count elements.
  if (now != nullptr) std::copy_n(now, count, held.begin());
}

}  // namespace

void KalmanSteadyState::Init(std::int64_t n, std::int64_t p, std::int64_t k) {
  n_ = n;
  p_ = p;
  k_ = k;
  const std::int64_t np = std::max<std::int64_t>(p, 1), wide = std::max(n, k);
  sp_.assign(Sz(n * n), 0.0);
  cc_.assign(Sz(n * np), 0.0);
  svc_.assign(Sz(np * np), 0.0);
  a_.assign(Sz(n * n), 0.0);
  discount_.assign(Sz(std::max<std::int64_t>(n, 1)), 0.0);
  // Room for the packed triangle of either shock form: with n = 2 and k = 3, wide is 3 and 6
  // elements are held.
  sw_.assign(Sz(wide * (wide + 1) / 2), 0.0);
  f_.assign(Sz(n * k), 0.0);
  observed_.assign(Sz(np), 0);
  settled_ = have_previous_ = false;
}

void KalmanSteadyState::Begin(std::int64_t discount_size, bool with_f) {
  discount_size_ = std::min<std::int64_t>(discount_size, static_cast<std::int64_t>(discount_.size()));
  with_f_ = with_f;
  const std::int64_t shocks = with_f ? k_ : n_;
  sw_size_ = shocks * (shocks + 1) / 2;
  settled_ = have_previous_ = false;
}

bool KalmanSteadyState::SamePropagation(const KalmanPropagationInputs& in) const {
  return SameArray(a_, a_given_, in.a, n_ * n_) && SameArray(discount_, discount_given_, in.discount, discount_size_) &&
         SameArray(sw_, sw_given_, in.sw, sw_size_) && (!with_f_ || SameArray(f_, f_given_, in.f, n_ * k_));
}

bool KalmanSteadyState::SameObservation(const KalmanModel& km) const {
  // An entry with nothing observed never matches, so it cannot settle the pass.
  if (km.m != m_ || km.m == 0) return false;
  if (!std::equal(observed_.begin(), observed_.begin() + p_, km.observed.begin())) return false;
  return SameBits(cc_.data(), km.cc.data(), n_ * m_) && SameBits(svc_.data(), km.svc.data(), m_ * m_);
}

void KalmanSteadyState::HoldObservation(const KalmanModel& km) {
  m_ = km.m;
  std::copy_n(km.observed.begin(), p_, observed_.begin());
  std::copy_n(km.cc.begin(), n_ * m_, cc_.begin());
  std::copy_n(km.svc.begin(), m_ * m_, svc_.begin());
}

void KalmanSteadyState::AfterFullEntry(const KalmanModel& km, const KalmanPropagationInputs& in) {
  // Without have_previous_, sp_ could hold a variance from before Begin or Interrupt.
  if (have_previous_ && SameBits(sp_.data(), km.Sp.data(), n_ * n_) && SameObservation(km)) {
    // This entry's recursion repeated the one before it: hold the inputs it was predicted with.
    Hold(a_, a_given_, in.a, n_ * n_);
    Hold(discount_, discount_given_, in.discount, discount_size_);
    Hold(sw_, sw_given_, in.sw, sw_size_);
    if (with_f_) Hold(f_, f_given_, in.f, n_ * k_);
    settled_ = true;
    return;
  }
  HoldObservation(km);
  have_previous_ = true;
  settled_ = false;
}

}  // namespace quob::timeseries
