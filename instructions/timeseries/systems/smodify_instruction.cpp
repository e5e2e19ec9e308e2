// SMODIFY: rewrites a system of equations with correlated residuals into one whose new
// residuals are uncorrelated, fully recursive (P = M D M', new residuals M^-1 u) or by
// blocks (the trailing equations made uncorrelated with the leading block).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "instructions/timeseries/systems/equation_modification.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/reader/option_values.h"
#include "language/equation_listing.h"
#include "language/frml.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"

namespace quob::timeseries {
namespace {

// Replaces equations by combinations of themselves whose residuals are uncorrelated, either
// throughout or between a leading block and the rest. InstrSMO reads one card per equation, puts
// the covariance matrix into card order and derives from it the weights with which earlier
// equations are added to later ones. The new equations are collected in builders and written to
// their targets at the end, each with its new variance from the transformed covariance matrix.
enum Option : int { kPri, kBlo, kCvo };

constexpr int kErrMissingParameter = 403;
constexpr int kErrOutsideRange = 1501;
constexpr int kErrNotAllowed = 1502;

// Must follow the builder's Build, because an attached formula is regenerated here from the
// equation's new terms and coefficients.
void Finish(language::EQUATION* out, const language::EQUATION* in, double variance) {
  out->dependent = in->dependent;
  out->variance = variance;
  if (transform::OptionSwitch(kPri)) language::PrintEquationListing(*out);
  if (out->formula != nullptr) {
    out->formula->BuildLinear(out->size, out->terms, out->Coefficients(), nullptr, nullptr);
    out->formula->dependent = out->dependent;
  }
}

}  // namespace

void InstrSMO() {
  const std::int64_t n = transform::EntryParameter(1);
  if (n == transform::kNotGiven || n <= 0)
    runtime::ReportError(kErrNotAllowed, "equations", static_cast<long>(n == transform::kNotGiven ? 0 : n), ">0");
  language::MATRIX* matrix = transform::MatrixParameter(2);
  if (matrix == nullptr) runtime::ReportError(kErrMissingParameter, "SMODIFY", "VCV Matrix");
  const auto* s = static_cast<const double*>(language::MATRIX::Data(matrix, n, n));
  const std::int64_t packed = n * (n + 1) / 2;
  std::vector<double> scratch;
  double* cv = nullptr;
  // The new covariance matrix goes straight into the user's array if one is given. Otherwise
  // scratch space is needed, since the equations' variances are read from it either way.
  if (auto* target = static_cast<language::MATRIX*>(transform::OptionObject(kCvo))) {
    cv = static_cast<double*>(language::MATRIX::Dimension(target, n, n));
  } else {
    scratch.assign(static_cast<std::size_t>(packed), 0.0);
    cv = scratch.data();
  }
  // Cells for pairs made uncorrelated are not written below, so they must start at zero.
  std::fill_n(cv, packed, 0.0);

  std::vector<language::EQUATION*> inputs, outputs;
  std::vector<std::int64_t> rows;
  const std::vector<std::int64_t> types = {language::kTypeEquation, language::kTypeEquation, language::kTypeInteger};
  for (std::int64_t i = 0; i < n; ++i) {
    const std::vector<interp::CardItem> card = interp::NextSupplementaryCard(i, types);
    // An item beyond the end of a short card reads as an empty one, which lets the output equation
    // and the column be omitted.
    auto item = [&](std::size_t k) { return k < card.size() ? card[k] : interp::CardItem{}; };
    if (item(0).type == 0 || item(0).value == nullptr) runtime::ReportError(kErrMissingParameter, "SMODIFY", "equation");
    auto* in = static_cast<language::EQUATION*>(item(0).value);
    in->Validate(true);
    // Without an output equation the input itself is overwritten.
    auto* out = item(1).type != 0 && item(1).value != nullptr ? static_cast<language::EQUATION*>(item(1).value) : in;
    // The covariance column defaults to the card's own number; it is given from 1 and stored from
    // 0.
    std::int64_t row = i + 1;
    if (item(2).type != 0 && item(2).value != nullptr) row = *static_cast<std::int64_t*>(item(2).value);
    if (row < 1 || row > n) runtime::ReportError(kErrOutsideRange, "column", static_cast<long>(row), 1L, static_cast<long>(n));
    inputs.push_back(in);
    outputs.push_back(out);
    rows.push_back(row - 1);
  }
  std::vector<double> p(static_cast<std::size_t>(packed));
  // From here on, index i means card i in the matrix as well as in the equation lists.
  PermuteCovariance(s, p.data(), n, rows);

  // Every equation is built from the inputs before any output is written, since an output
  // may be another card's input.
  std::vector<language::EquationBuilder> builders(static_cast<std::size_t>(n));
  if (!transform::OptionGiven(kBlo)) {
    std::vector<double> inverse(p);
    numerics::CholeskyFactor(inverse.data(), n, numerics::kCholeskyInverseFactor);
    std::vector<double> row(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
      // The reciprocal of the inverse factor's diagonal is the factor's own diagonal. Its square
      // is the new variance, and multiplying row i by it gives a row of M^-1 with a unit diagonal.
      // For variances 4 and 5 with covariance 2, the second row is (-0.5, 1) and the new variance
      // 4.
      const double m = 1.0 / inverse[static_cast<std::size_t>(numerics::PackedIndex(i, i))];
      cv[numerics::PackedIndex(i, i)] = m * m;
      for (std::int64_t j = 0; j <= i; ++j) row[static_cast<std::size_t>(j)] = m * inverse[static_cast<std::size_t>(numerics::PackedIndex(i, j))];
      language::EquationBuilder& b = builders[static_cast<std::size_t>(i)];
      b.Reset(inputs[static_cast<std::size_t>(i)]);
      // The builder already holds equation i, so the count i limits the step to the equations
      // before it and leaves out the unit diagonal.
      SystemTransformStep(b, inputs, row.data(), i);
    }
  } else {
    // With 0 or n, no equation has weights applied.
    const std::int64_t h = std::clamp<std::int64_t>(transform::OptionInteger(kBlo), 0, n);
    // The leading equations stay as they are, and so does their part of the covariance matrix.
    for (std::int64_t i = 0; i < h; ++i)
      for (std::int64_t j = 0; j <= i; ++j) cv[numerics::PackedIndex(i, j)] = p[static_cast<std::size_t>(numerics::PackedIndex(i, j))];
    std::vector<double> minus_inverse(static_cast<std::size_t>(h * (h + 1) / 2));
    for (std::int64_t i = 0; i < h; ++i)
      for (std::int64_t j = 0; j <= i; ++j)
        minus_inverse[static_cast<std::size_t>(numerics::PackedIndex(i, j))] = p[static_cast<std::size_t>(numerics::PackedIndex(i, j))];
    if (h > 0) numerics::CholeskyFactor(minus_inverse.data(), h, numerics::kCholeskyInverse);
    // With the sign reversed, the product below gives weights that subtract the projection on the
    // leading residuals when the equations are added.
    for (double& v : minus_inverse) v = -v;
    std::vector<double> lead(static_cast<std::size_t>(h)), weights(static_cast<std::size_t>(h));
    for (std::int64_t i = 0; i < n; ++i) {
      language::EquationBuilder& b = builders[static_cast<std::size_t>(i)];
      b.Reset(inputs[static_cast<std::size_t>(i)]);
      if (i < h) continue;
      for (std::int64_t k = 0; k < h; ++k) lead[static_cast<std::size_t>(k)] = p[static_cast<std::size_t>(numerics::PackedIndex(i, k))];
      numerics::MultiplySymVector(minus_inverse.data(), lead.data(), weights.data(), h);
      SystemTransformStep(b, inputs, weights.data(), h);
      // The covariance left between trailing equations i and j after the projection. With leading
      // variance 4, covariance 2 and own variance 5, the weight is -0.5 and v = 5 - 0.5 * 2 = 4.
      // Trailing equations may remain correlated with one another.
      for (std::int64_t j = h; j <= i; ++j) {
        double v = p[static_cast<std::size_t>(numerics::PackedIndex(i, j))];
        for (std::int64_t k = 0; k < h; ++k) v += weights[static_cast<std::size_t>(k)] * p[static_cast<std::size_t>(numerics::PackedIndex(j, k))];
        cv[numerics::PackedIndex(i, j)] = v;
      }
    }
  }
  std::vector<language::SERIES*> dependents;
  // Taken before any output is written, because writing one may change the dependent variable of
  // another card's input.
  for (const language::EQUATION* e : inputs) dependents.push_back(e->dependent);
  for (std::int64_t i = 0; i < n; ++i) {
    language::EQUATION* out = outputs[static_cast<std::size_t>(i)];
    builders[static_cast<std::size_t>(i)].Build(out, true);
    out->dependent = dependents[static_cast<std::size_t>(i)];
    Finish(out, out, cv[numerics::PackedIndex(i, i)]);
  }
}

}  // namespace quob::timeseries
