// The standard estimation report: header, standard-error note, convergence message,
// labelled statistics (computing and publishing the fit statistics), coefficient table
// and the covariance/correlation table, laid out in a temporary report grid.
#pragma once
#include <cstdint>

#include "estimation/least_squares/regression_results.h"

namespace quob::language {
class SPREADREPORT;
class SERIES;
}  // namespace quob::language

namespace quob::estimation {

struct Optimizer;

//! Picture classes of REGOUT::AddStatistic.
enum StatisticPicture : int {
  kPictureTest = 0,          //!< F, Q, J, Durbin-Watson: "%12.4lg"
  kPictureSignificance = 1,  //!< "%10.7lf"
  kPictureRSquared = 2,      //!< "%10.7lf"
  kPictureLogLikelihood = 3, //!< "%12.4lg"
};

//! Flag bits of REGOUT::Statistics.
enum StatisticsFlags : int {
  kStatDependent = 0x01,
  kStatObservations = 0x02,
  kStatResidualSums = 0x04,
  kStatFit = 0x08,
  kStatDurbinWatson = 0x10,
  kStatGrowFirst = 0x20,      //!< extend the grid by a row before the dependent variable; no df line
  kStatJ = 0x40,
  kStatFunctionValue = 0x80,
  kStatLogLikelihood = 0x100,
  kStatNoDegrees = 0x200,     //!< no "Degrees of Freedom" line
};

//! The description of one coefficient table, filled by the estimator.
struct REGTABLEOUTPUT {
  virtual ~REGTABLEOUTPUT() = default;
  //! The table of a results record: its coefficients, covariance, standard errors, scale,
  //! labels, dependent variable, regressor count, degrees of freedom and covariance mode.
  static REGTABLEOUTPUT Of(const RegressionResults& r);
  //! True when a heading row (its text written into text, 256 bytes) goes before coefficient index.
  virtual bool SectionLabel(std::int64_t index, char* text) const;

  const double* coefficients = nullptr;
  const double* covariance = nullptr;       //!< packed lower triangle
  double* standard_errors = nullptr;        //!< written by the table (one per coefficient); may be null
  double scale = 1.0;                       //!< multiplies the covariance in mode 1
  const std::int64_t* position_map = nullptr;  //!< covariance position of coefficient i; null: i
  const char* labels = nullptr;             //!< kLabelSize bytes per coefficient
  language::SERIES* dependent = nullptr;
  std::int64_t count = 0;
  std::int64_t degrees_of_freedom = 0;      //!< for the t tests
  std::int64_t trailing = 0;                //!< coefficients at the end set off from the rest
  std::int32_t mode = 1;                    //!< 1 scaled covariance and t tests; else unscaled, normal tests
  bool observations_suppressed = false;     //!< copied from the results record, not read here
  bool show_errors = true;                  //!< clear: only number, label and coefficient columns
  bool untested_missing = false;            //!< a zero standard error leaves its t and significance missing, not 0
};

//! A temporary estimation report: a report grid at the current temporary level and the
//! estimator's PRINT flag. Every line operation adds one row at the current row.
class REGOUT {
 public:
  //! An empty report in the current temporary level.
  explicit REGOUT(bool print);
  //! A report into a grid made by the caller (a REGVCV, for instance).
  REGOUT(language::SPREADREPORT* grid, bool print) : grid_(grid), print_(print) {}

  //! The report grid the rows go into.
  language::SPREADREPORT& Grid() { return *grid_; }
  //! The estimator's PRINT option.
  bool PrintFlag() const { return print_; }

  //! Text cell at the current row from the start column to the last column (null: empty).
  void AddText(const char* text, std::int64_t start_column = 0);
  //! One text row per "\n"-separated piece; the piece after the last newline always.
  void AddTextLines(const char* text);
  //! Label and integer value.
  void AddCount(const char* label, std::int64_t value);
  //! Label and real value with the picture of the class (StatisticPicture).
  void AddStatistic(const char* label, double value, int picture_class);
  //! Label and real value with the given picture (null: none).
  void AddStatisticFormat(const char* label, double value, const char* picture);
  //! The range's text row when the working calendar is dated or a panel; else nothing.
  void AddDateRange(std::int64_t start, std::int64_t end);

  //! Title and first row; sets the record's observation-lines-suppressed flag to !print.
  void Header(RegressionResults& r, const char* title, const char* description, const char* method);
  //! The row on how the standard errors were computed (print flag and robust note only).
  void StdErrorNote(const RegressionResults& r);
  //! The optimiser's convergence message.
  void Convergence(const Optimizer& o);
  //! The labelled statistics by the flag bits (StatisticsFlags); residuals and dependent
  //! values entry-indexed (dependent may be null). Stores and publishes what it computes.
  void Statistics(RegressionResults& r, const double* residuals, const double* dependent, int flags);
  //! Ljung-Box Q of the residuals over the sample with arma parameters removed from its df.
  void QStatistic(const double* residuals, const ESample& sample, std::int64_t arma);
  //! The coefficient table; fills the table's standard errors.
  void CoefficientTable(REGTABLEOUTPUT& table);
  //! The labelled square table of a packed matrix (times *scale when given); with the
  //! correlation flag the cells above the diagonal hold correlations.
  void MatrixTable(const char* labels, const double* packed, std::int64_t n, const double* scale, bool correlation);

  //! Prints the report to the output unit when the print flag is set.
  void Output();

 private:
  void LabelRow(const char* label);
  void ValueRow(const char* label, double value, const char* picture);
  void NextRow();
  void ObservationLines(RegressionResults& r, int flags);
  void FitStatistics(RegressionResults& r);
  void JStatistic(RegressionResults& r);
  void DurbinWatson(const RegressionResults& r, const double* residuals);

  language::SPREADREPORT* grid_ = nullptr;
  bool print_ = false;
};

//! Shows a titled covariance/correlation table of a packed matrix on the output unit, in a REGVCV.
void ShowCovarianceReport(const char* title, const char* labels, const double* packed, std::int64_t n,
                          bool correlation);
//! The regression's covariance table (scaled by the residual variance in covariance mode 1),
//! when a covariance is available.
void ShowRegressionCovariance(const RegressionResults& r);

}  // namespace quob::estimation
