// The settled stretch of a filter pass. Once an entry's predicted variance is that of the
// entry before bit for bit, with the same observed components, C and SV, the entry's
// variance, gain and prediction-error variance (with its factor and log determinant) are
// those of the entry before; while A, the shocks and the discount then stay bit for bit the
// same, so do those of every later entry, and the pass carries them forward instead of
// forming them again. Every figure is the one the full recursion gives.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::timeseries {

class KalmanModel;

//! The system arrays of one entry that the variance recursion reads (none: absent).
struct KalmanPropagationInputs {
  const double* a = nullptr;
  const double* discount = nullptr;
  const double* sw = nullptr;
  const double* f = nullptr;
};

class KalmanSteadyState {
 public:
  //! Sized for the model's dimensions once (KalmanModel::Init), so that no pass allocates.
  void Init(std::int64_t n, std::int64_t p, std::int64_t k);
  //! The start of a pass: the forms of its shocks and discount; forgets earlier entries.
  void Begin(std::int64_t discount_size, bool with_f);
  //! True when the model's variance, gain and factor are those of every entry from here on,
  //! as long as the inputs stay those the model settled with.
  bool Settled() const { return settled_; }
  void Unsettle() { settled_ = false; }
  //! The entry's inputs to the prediction of the variance are those the model settled with.
  bool SamePropagation(const KalmanPropagationInputs& in) const;
  //! The entry's observed components, their C columns and SV are those held.
  bool SameObservation(const KalmanModel& km) const;
  //! Before the predicted variance of an entry is formed into Sp (which every product
  //! overwrites): keeps the previous entry's by exchanging the arrays, without a copy.
  void HoldPrediction(std::vector<double>& sp) { sp_.swap(sp); }
  //! After an entry whose variance recursion ran in full: settles when its predicted
  //! variance (against the one held) and observation are those of the entry before, else
  //! holds the observation for the next.
  void AfterFullEntry(const KalmanModel& km, const KalmanPropagationInputs& in);
  //! After an entry whose recursion is not of the settled kind (diffuse, no update, a hook).
  void Interrupt() { settled_ = have_previous_ = false; }

 private:
  void HoldObservation(const KalmanModel& km);
  std::int64_t n_ = 0, p_ = 0, k_ = 0, discount_size_ = 1, sw_size_ = 0;
  bool with_f_ = false;
  bool settled_ = false, have_previous_ = false;
  std::int64_t m_ = 0;
  std::vector<double> sp_, cc_, svc_, a_, discount_, sw_, f_;
  std::vector<std::uint16_t> observed_;
  bool a_given_ = false, discount_given_ = false, sw_given_ = false, f_given_ = false;
};

}  // namespace quob::timeseries
