// An exchange of the quantile-regression tableau together with the gains of the tableau it
// leaves, in one pass over the rows.
#pragma once
#include <cstdint>

namespace quob::numerics {
class KernelTeam;
}  // namespace quob::numerics

namespace quob::estimation {

//! TableauPivot on (row, column) of the (k + 1) x (n + k) tableau t, whose last row holds
//! the residuals, followed by ExchangeGains of the k basis rows into gains: the same figures
//! to the last bit. Each row is exchanged and its gain summed a block of columns at a time,
//! while the block is in the cache; the pivot row and the residuals are exchanged first,
//! then groups of basis rows are shared out among the team (null: on this thread). A pivot
//! of 0 changes nothing (status 0) and the gains are those of the tableau as it is.
void ExchangeWithGains(std::int16_t* status, double* t, std::int64_t n, std::int64_t k, std::int64_t row,
                       std::int64_t column, double tau, double* gains, numerics::KernelTeam* team);

}  // namespace quob::estimation
