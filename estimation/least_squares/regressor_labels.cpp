/*
 * Gives the interpreter's choice lists a function that copies the last regression's labels out of
 * their fixed 33-byte slots into strings.
 */
#include "estimation/least_squares/regressor_labels.h"

#include <cstring>

#include "estimation/least_squares/regression_results.h"
#include "interpreter/instructions/choice_list.h"
#include "runtime/errors/error_report.h"

namespace quob::estimation {
namespace {

constexpr int kNoRegression = 1401;
constexpr std::size_t kLabelBytes = 33;

std::vector<std::string> LastRegressorLabels() {
  std::vector<std::string> labels;
  if (!LastRegressionExists()) {
    runtime::ReportError(kNoRegression);
    return labels;
  }
  const interp::RegressionResults& r = LastRegressionRecord();
  // A record without labels gives an empty list.
  for (std::int64_t i = 0; r.labels != nullptr && i < r.regressor_count; ++i) {
    const char* label = r.labels + i * static_cast<std::int64_t>(kLabelBytes);
    // The search for the terminator stops at the slot's end, so a full slot cannot run into the
    // next label.
    std::size_t n = strnlen(label, kLabelBytes);
    while (n > 0 && label[n - 1] == ' ') --n;
    labels.emplace_back(label, n);
  }
  return labels;
}

}  // namespace

void InstallRegressorLabelSource() { interp::SetRegressorLabelSource(&LastRegressorLabels); }

}  // namespace quob::estimation
