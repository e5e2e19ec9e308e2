// Forward differences of per-entry contributions (a log likelihood's terms) at every
// perturbed point x + h_i e_i in one pass over the entries, a block at a time.
#pragma once
#include <cstdint>

namespace quob::estimation {

//! The contributions at point i (parameter i moved by its step) of entries
//! first .. first + count - 1 into out.
using PointBlockValues = void (*)(std::int64_t i, std::int64_t first, int count, double* out, void* context);

//! One set of forward differences and where their sums go.
struct ForwardDifferences {
  std::int64_t n = 0;                   //!< parameters, so perturbed points
  std::int64_t first = 0, last = -1;    //!< the entries
  int block_entries = 256;              //!< entries evaluated at every point in turn
  const double* base = nullptr;         //!< the contributions at x, indexed from first
  const double* steps = nullptr;        //!< h_i
  const std::int16_t* mask = nullptr;   //!< indexed from first, 0 excluded; null: every entry
  const double* weights = nullptr;      //!< entry-indexed; null: all 1
  double* derivatives = nullptr;        //!< n columns of last - first + 1; NA where none
  double* gradient = nullptr;           //!< g_i := minus the weighted sum of the differences
  double* squares = nullptr;            //!< null, or the weighted sums of their squares
};

//! Fills the derivative columns and the sums, each summed in entry order with the
//! arithmetic of one parameter at a time, d = (f(x + h_i e_i) - f(x)) / h_i, so they are
//! the same to the last bit. Answers whether some difference was not a number (its entry
//! left out of the sums and NA in its column).
bool ForwardDifferencePass(const ForwardDifferences& d, PointBlockValues values, void* context);

}  // namespace quob::estimation
