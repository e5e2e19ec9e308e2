// Trading-day and holiday regression of the X11 adjustment: weekday composition,
// Easter, Labor Day and Thanksgiving regressors, additive outliers or the exclusion of
// extreme irregulars, and the factors that follow from the fit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "instructions/transform/x11/x11_run.h"

namespace quob::transform::x11 {

//! Days of the Easter window [Easter - w, Easter - 1] in February, March and April.
struct EasterDays {
  int february, march, april;
};
EasterDays EasterWindowDays(int year, int w);

//! Share of the Thanksgiving window (from d days before Thanksgiving to 24 December)
//! that falls in November.
double ThanksgivingShare(int year, int d);
//! Share of the Labor Day window (d days before Labor Day to the day before) in September.
double LaborDayShare(int year, int d);
//! Long-run shares of the Easter window of w days (1 .. 25) in February, March and April.
const double* EasterLongRunShares(int w);

//! The regression set-up of one run and its fit in the B and C iterations.
class Regression {
 public:
  //! Builds the columns over the working span; no regressors leave the regression off.
  void Prepare(const Run& run);
  bool Active() const { return base_ > 0; }
  //! Iteration 1 or 2 on run.irregular: run.td over the working span (neutral without
  //! regressors); prints table j14 and the coefficient lines. True when a fit ran.
  bool Fit(Run& run, int iteration);

  //! Column j of the set-up, entry-indexed.
  const std::vector<double>& Column(std::size_t j) const { return columns_[j]; }
  const std::string& Name(std::size_t j) const { return names_[j]; }
  std::size_t ColumnCount() const { return columns_.size(); }
  //! Coefficients of the last fit, in regressor-list order (base regressors first).
  const double* Coefficients() const { return b_.data(); }

 private:
  struct Regressor {
    int kind;  // 0 column, 1 additive outlier, 2 level shift, 3 temporary change
    std::int64_t entry;
  };
  double RowValue(const Run& run, const Regressor& r, std::int64_t k) const;
  void Solve(const Run& run);
  void ExcludeExtremes(Run& run, int iteration);

  std::int64_t base_ = 0;
  int kind_ = 3;
  std::vector<std::vector<double>> columns_;
  std::vector<std::string> names_;
  std::vector<double> days_, y_, previous_td_, fitted_;
  std::vector<std::int16_t> mask_;
  std::vector<Regressor> list_;
  std::vector<double> xx_, xy_, b_, row_;
  double sigma2_ = 0.0;
  std::int64_t used_ = 0;
};

}  // namespace quob::transform::x11
