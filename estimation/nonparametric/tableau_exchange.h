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
//! to the last bit. The columns are cut into ranges, one to a member of the team (null: all
//! on this thread), each exchanged in every row where its data already is; the gain sums of
//! a few rows at a time then pass from range to range, each adding its terms in the order of
//! the observations. A pivot of 0 changes nothing (status 0) and the gains are those of the
//! tableau as it is.
void ExchangeWithGains(std::int16_t* status, double* t, std::int64_t n, std::int64_t k, std::int64_t row,
                       std::int64_t column, double tau, double* gains, numerics::KernelTeam* team);

}  // namespace quob::estimation
