// The frame shared by the tests on the last regression and the restriction instructions:
// the tested coefficients, the covariance and coefficients used, the restrictions, the
// statistic form and the printing of the test statistic.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/regression_results.h"

namespace quob::regression {

//! Capability bits of the last regression's state word.
enum TestCapability : std::int32_t {
  kTestByNumber = 0x01,      //!< coefficients may be tested by number
  kTestFunctions = 0x02,     //!< functions and combinations of coefficients by number
  kTestPairs = 0x08,         //!< the regressors are (series, lag) pairs
  kTestRecompute = 0x20,     //!< the regression can be recomputed from its data
  kTestAllowed = 0x40,       //!< tests are allowed at all
};

//! The test frame: rebuilt by every test instruction.
struct TestFrame {
  std::int64_t count = 0;                  //!< q
  std::vector<std::int64_t> index;         //!< q 0-based coefficient numbers
  std::vector<estimation::Pair> labels;    //!< the tested regressors, when named on a card
  std::vector<double> covariance;          //!< K x K packed
  std::vector<double> coefficients;        //!< K
  std::vector<double> restriction;         //!< R', K x q: column i is restriction i
  std::vector<double> values;              //!< r (q)
  std::int64_t rank = 0;
};

//! The process-wide frame.
TestFrame& GetTestFrame();

//! The options every test reads: PRI, TIT, SCA and FOR (the first four of each list).
struct TestSettings {
  bool print = true;
  bool print_written = false;  //!< PRI written in the statement
  const char* title = nullptr;
  bool f_form = true;          //!< F (t) form; else chi-squared (normal)
};
//! The settings of the current instruction against the last regression's covariance form.
TestSettings ReadTestSettings();

//! The last regression after the checks: error 1401 without one or without the capability,
//! 1422 with the instruction's text when tests are not allowed.
const estimation::RegressionResults& TestedRegression(std::int32_t capability, const char* instruction);

//! Reads a regressor card (items; 0 the whole card) into the frame's labels, index and count;
//! error 1404 with the label of a pair that is not in the last regression.
void ReadTestRegressors(std::int64_t items);
//! The frame tests every coefficient 0 .. K-1.
void SelectAllCoefficients(std::int64_t k);
//! 1-based coefficient numbers into 0-based ones; error 1411 for one outside 1..K.
void CheckCoefficientNumbers(std::vector<std::int64_t>& numbers, std::int64_t k);
//! Reads a card of INTEGER coefficient numbers with TO ranges (items; 0 the whole card).
std::vector<std::int64_t> ReadCoefficientNumbers(std::int64_t items);

//! The Wald test of the frame's coefficients against h (null: zero), printed and published.
void WaldSubsetTest(const double* h, const TestSettings& settings);
//! Prints the statistic of the quadratic form w with the frame's rank and count and
//! publishes "%CDSTAT", "%SIGNIF" and "%NDFTEST" (title printed first when given).
void PrintTestStatistic(const char* title, double w, double sign, const TestSettings& settings);

}  // namespace quob::regression
