// RLS: least squares estimated recursively, with the histories of the recursion.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/least_squares/regression_results.h"
#include "language/sample.h"

namespace quob::regression {

//! What one RLS estimates and where its histories go (null: not written).
struct RlsRequest {
  language::SERIES* dependent = nullptr;
  std::vector<estimation::Pair> regressors;
  std::int64_t start = -32766, end = -32766;
  const language::EntryFormula* smpl = nullptr;
  const language::EntryFormula* spread = nullptr;
  const language::EntryFormula* weight = nullptr;
  const language::EntryFormula* order = nullptr;  //!< ORD: processing order
  language::SERIES* index = nullptr;              //!< IND: the processing order by position
  language::SERIES *sighist = nullptr, *csum = nullptr, *csquared = nullptr, *dfh = nullptr, *likelihood = nullptr;
  std::int64_t initial = 0;  //!< CON: size of the initial block (raised to k)
  double discount = 1.0;     //!< DIS
  bool print = true, vcv = false;
  const char* title = nullptr;
};

//! The final regression, the residual array (initial-block residuals, then recursive
//! residuals; entry-indexed) and the dependent values.
struct RlsResult {
  estimation::RegressionResults record;
  std::vector<double> residuals;
  std::vector<double> dependent;
};

//! Runs the recursion, writes the histories, reports and publishes the final regression.
//! COH and SEH are read from the current instruction's options.
RlsResult EstimateRls(const RlsRequest& request);

//! The RLS instruction.
void InstrRLS();

}  // namespace quob::regression
