// Quantile regression by exchanges on a simplex tableau with a weighted-median step.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::estimation {

struct Optimizer;
}  // namespace quob::estimation

namespace quob::numerics {
class KernelTeam;
}  // namespace quob::numerics

namespace quob::estimation {

//! Gauss-Jordan exchange on element (row, column) of a tableau stored row after row;
//! status 0 and nothing changed when the element is exactly 0, else 1.
void TableauPivot(std::int16_t* status, double* tableau, std::int64_t row_length, std::int64_t rows,
                  std::int64_t row, std::int64_t column);
//! The same exchange with the rows shared out among the team (null: on this thread).
void TableauPivot(std::int16_t* status, double* tableau, std::int64_t row_length, std::int64_t rows,
                  std::int64_t row, std::int64_t column, numerics::KernelTeam* team);

//! Minimises sum rho_tau(y - Xb). data: n x (k + 1), column-major, the k regressors then y.
//! The tableau ((k + 1) x (n + k)) is handed back: row k holds the residuals in columns
//! 0..n-1 and the negated coefficients in columns n..n+k-1. Reads the iteration limit of
//! the optimizer record, writes its iteration count, status and final criterion.
//! Returns the criterion at the final point.
double QuantileRegression(const double* data, std::int64_t n, std::int64_t k, std::vector<double>& tableau,
                          double tau, Optimizer& optimizer);

}  // namespace quob::estimation
