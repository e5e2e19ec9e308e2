// Cross products that overflow: every estimator refuses them with the same message.
#include "estimation/least_squares/overflow_check.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "interpreter/reader/instruction_lookup.h"
#include "runtime/errors/error_report.h"

namespace quob::estimation {
namespace {

constexpr int kOverflow = 4471;

// Instructions whose names are longer than their three-letter keys.
struct LongName {
  const char* key;
  const char* name;
};
constexpr LongName kLongNames[] = {
    {"LIN", "LINREG"}, {"STW", "STWISE"}, {"SWE", "SWEEP"},   {"RRE", "RREG"},
    {"PRE", "PREGRESS"}, {"NLL", "NLLS"}, {"NLS", "NLSYSTEM"}, {"EST", "ESTIMATE"},
};

}  // namespace

const char* EstimatorName() {
  const char* key = interp::CurrentInstruction().key;
  for (const LongName& n : kLongNames)
    if (std::strcmp(key, n.key) == 0) return n.name;
  return key;
}

double LargestMagnitude(double largest, const double* values, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i)
    if (std::isfinite(values[i]) && std::fabs(values[i]) > largest) largest = std::fabs(values[i]);
  return largest;
}

void RefuseOverflow(const double* values, std::int64_t count, double largest) {
  for (std::int64_t i = 0; i < count; ++i) {
    if (!std::isinf(values[i])) continue;  // sums of squares overflow to infinity
    const double near = largest > 0.0 ? largest : std::sqrt(std::numeric_limits<double>::max());
    runtime::ReportError(kOverflow, EstimatorName(), near);
  }
}

}  // namespace quob::estimation
