// Lag windows of the heteroscedasticity- and autocorrelation-consistent
// covariance matrices: kind, half-length and the weights of lags -L..L.
#pragma once
#include <cstdint>
#include <vector>

#include "language/sample.h"

namespace quob::language {

class MATRIX;
class SERIES;

//! Window codes.
enum LagWindowKind : std::int32_t {
  kWindowDefault = 0, kWindowBartlett1 = 1, kWindowBartlett = 2, kWindowPower = 3, kWindowParzen = 4,
  kWindowQuadraticSpectral = 5, kWindowFlat = 6, kWindowPanelFlat = 7, kWindowNone = 8, kWindowHC1 = 9, kWindowHC2 = 10,
  kWindowUser = -1, kWindowByGroup = -2,
};

struct LagWindow {
  std::int32_t kind = kWindowNone;
  std::int32_t ready = 0;            //!< 1 computed or user window, 4 by-group window
  double damping = 0.0;              //!< |d|
  double width = 0.0;                //!< |B|
  std::int64_t half_length = 0;      //!< L: weights cover lags -L..L
  double* weights = nullptr;         //!< 2L + 1 values centred on lag 0 (none when L = 0)
  bool symmetric = false;            //!< a user vector reads the same from both ends
  const SERIES* grouping = nullptr;  //!< by-group window: the series whose values define the groups
  const std::int16_t* mask = nullptr;
  std::vector<double> groups;        //!< distinct values of the grouping series over the sample
  //! The weight of lag i (|i| <= L).
  double Weight(std::int64_t i) const { return weights[half_length + i]; }
};

//! Largest lag setting accepted: beyond it the integer part is no longer exact.
inline constexpr double kMaxLagSetting = 9007199254740992.0;

//! Fills the window record (error 601 for a user vector without data). A lag setting that
//! is not finite or above kMaxLagSetting is error 4120; more lags than the sample range
//! minus one are cut to it with warning 4121.
void LagWindowSetup(LagWindow* window, std::int32_t kind, double bandwidth, double damping, MATRIX* user,
                    const SERIES* grouping, const ESample& sample);

//! A user window of length values (centred on element (length - 1) / 2) into the record.
void LagWindowSetupUser(LagWindow* window, double* values, std::int64_t length);

}  // namespace quob::language
