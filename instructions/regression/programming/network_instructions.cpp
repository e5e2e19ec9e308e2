// NNLEARN (key NNL) and NNTEST (key NNT): the sample and the scaled data around the
// network engine; the trained network is kept in a memory vector.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/least_squares/estimation_sample.h"
#include "estimation/nonparametric/neural_net.h"
#include "estimation/least_squares/regressor_list.h"
#include "instructions/regression/entry_parameter.h"
#include "instructions/regression/option_formula.h"
#include "instructions/regression/programming/programming_instructions.h"
#include "instructions/transform/handler_arguments.h"
#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/instructions/equation_handler_support.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/range_expansion.h"
#include "language/reserved_variables.h"
#include "language/sample.h"
#include "language/series.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::regression {
namespace {

using estimation::Pair;

// Trains a feed-forward network on sample data and later applies it to other entries. InstrNNL
// reads the input and output cards, gathers the included entries into dense columns, scales each
// to its range and trains on a working memory vector, which it copies to the SAVE array at the
// end. InstrNNT takes such a vector as a parameter, checks its mark, counts and length, and then
// either fills the output series or publishes a single validation result. That vector is the only
// link between the two: it holds a header, the weights and, at its end, a low and high value for
// each series. Both handlers build their data with SampleColumns, so row order follows entry
// order.
enum NnlOption : int {
  kTra, kSmp, kDir, kSqu, kMod, kHid, kCvc, kRsq, kKap, kThe, kPhi, kMu, kSav, kXmi, kXma, kYmi, kYma, kPri, kIte, kPad,
  kRes, kMet, kTit, kShu,
};
// These are option positions like those above; the sample option needs its own name because
// unscoped enumerators share one namespace.
enum NntOption : int { kTestSmp, kVal };
constexpr int kMissingParameter = 403, kNullArray = 615, kNoData = 601;
constexpr int kNetworkMismatch = 1217;
constexpr std::int64_t kSeriesTarget = 49;  // a SERIES[REAL] card item: the name may be new
constexpr int kPassLimitReached = 4401;
// Back-propagation passes allowed when ITERS is absent or not positive.
constexpr std::int64_t kDefaultPassLimit = 100000;
// Applies when neither kCvc is written nor kRsq gives a value strictly between 0 and 1.
constexpr double kDefaultCriterion = 1e-5;

// The values at the included entries, column by column (N x k, observation fastest).
std::vector<double> SampleColumns(const estimation::ESample& s, const std::vector<Pair>& pairs, std::int64_t& n) {
  // A first pass counts the included entries, because the column offset j * n has to be known
  // before anything is stored. With n 3, row 2 of column 1 is element 5.
  n = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) n += s.Included(t) ? 1 : 0;
  std::vector<double> m(static_cast<std::size_t>(n) * pairs.size());
  std::size_t row = 0;
  for (std::int64_t t = s.start; t <= s.end; ++t) {
    if (!s.Included(t)) continue;
    for (std::size_t j = 0; j < pairs.size(); ++j)
      m[j * static_cast<std::size_t>(n) + row] = estimation::PairValue(pairs[j], t);
    // Advances only for included entries, so excluded ones leave no gap in the columns.
    ++row;
  }
  return m;
}

// The sample of the instruction's range over the series of the lists (missing values out).
estimation::ESample NetworkSample(const std::vector<Pair>& a, const std::vector<Pair>& b, const OptionFormula& smpl) {
  estimation::ESample s;
  s.start = EntryParameter(1);
  s.end = EntryParameter(2);
  s.pending = true;
  // Both lists take part in setting the range before missing values are marked, so that an entry
  // missing in either list is dropped for both and inputs stay aligned with outputs.
  estimation::ESample::IncludeSeries(s, a);
  if (!b.empty()) estimation::ESample::IncludeSeries(s, b);
  estimation::ESample::MarkMissing(s, a);
  if (!b.empty()) estimation::ESample::MarkMissing(s, b);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  language::ESample::Normalize(s);
  language::ESample::Check(s);
  return s;
}

// Maps lo to 0 and hi to 1: with the range 10 to 30, the value 15 becomes 0.25. A constant column
// has lo == hi, and the width of 1 then turns it into zeros instead of dividing by zero.
void Scale(double* column, std::int64_t n, double lo, double hi) {
  const double width = lo == hi ? 1.0 : hi - lo;
  for (std::int64_t t = 0; t < n; ++t) column[t] = (column[t] - lo) / width;
}

// The smallest positive mean squared deviation among the columns; 0 when none is positive.
double SmallestOutputVariance(const std::vector<double>& y, std::int64_t n, std::int64_t columns) {
  // Zero doubles as the mark for none found yet, which works because only positive variances are
  // accepted. Variances of 0, 0.04 and 0.02 give 0.02.
  double best = 0.0;
  for (std::int64_t j = 0; j < columns; ++j) {
    const double* c = y.data() + j * n;
    double mean = 0.0;
    for (std::int64_t t = 0; t < n; ++t) mean += c[t];
    mean /= static_cast<double>(n);
    double v = 0.0;
    for (std::int64_t t = 0; t < n; ++t) v += (c[t] - mean) * (c[t] - mean);
    v /= static_cast<double>(n);
    if (v > 0.0 && (best == 0.0 || v < best)) best = v;
  }
  return best;
}

// The fallback is used both when the option is not written and when its value is missing.
double OptionOr(int option, double fallback) {
  return interp::OptionWritten(option) && runtime::IsValidValue(interp::OptionRealValue(option))
             ? interp::OptionRealValue(option)
             : fallback;
}

}  // namespace

void InstrNNL() {
  estimation::NeuralNet net;
  net.method = static_cast<std::int32_t>(interp::OptionCount(kMet));
  net.kappa = OptionOr(kKap, 0.1);
  net.phi = OptionOr(kPhi, 0.5);
  net.theta = OptionOr(kThe, 0.7);
  // A value outside 0 to 1 returns to the default and is not clamped to the nearer end; mu is
  // treated the same way, while kappa and phi are taken as given.
  if (net.theta < 0.0 || net.theta > 1.0) net.theta = 0.7;
  net.mu = OptionOr(kMu, 0.0);
  if (net.mu < 0.0 || net.mu > 1.0) net.mu = 0.0;

  // The cards are read in the order they are supplied, inputs first; swapping these two calls
  // would swap the roles of the lists.
  const std::vector<Pair> inputs = interp::ReadRegressorCard(0);
  const std::vector<Pair> outputs = interp::ReadRegressorCard(0);
  const auto ni = static_cast<std::int64_t>(inputs.size()), no = static_cast<std::int64_t>(outputs.size());
  if (ni == 0) runtime::ReportError(kMissingParameter, "NNLEARN", "inputs");
  if (no == 0) runtime::ReportError(kMissingParameter, "NNLEARN", "outputs");
  const std::int64_t hidden_option = interp::OptionCount(kHid);
  // A negative count means one hidden unit per input, so 3 inputs give 3; an explicit 0 is kept.
  const std::int64_t nh = hidden_option < 0 ? ni : hidden_option;
  net.input_count = ni;
  net.hidden_count = nh;
  net.output_count = no;
  net.direct = interp::OptionOn(kDir);
  net.activation = static_cast<std::int32_t>(interp::OptionCount(kSqu));
  net.update_mode = static_cast<std::int32_t>(interp::OptionCount(kMod));

  const OptionFormula smpl(kSmp);
  const estimation::ESample s = NetworkSample(inputs, outputs, smpl);
  std::int64_t n = 0;
  // Both calls use the same sample, so n comes out the same and row i of x belongs to row i of y.
  std::vector<double> x = SampleColumns(s, inputs, n), y = SampleColumns(s, outputs, n);

  // The working memory vector: a copy of SAVE when it holds a network of these counts.
  const std::int64_t length = estimation::NetMemoryLength(ni, nh, no, net.direct);
  // Training works on this copy, so the SAVE array is not changed until the run has ended.
  std::vector<double> memory(static_cast<std::size_t>(length), 0.0);
  language::MATRIX* save = interp::OptionArray(kSav);
  if (save != nullptr) {
    // The element count is compared first, which makes the header reads below stay within the
    // array. With kRes on, or with any mismatch in mark or counts, the weights start from zeros.
    const bool had_data = save->RawData() != nullptr && save->ElementCount() == length;
    if (had_data && !interp::OptionOn(kRes)) {
      const auto* old = static_cast<const double*>(save->RawData());
      if (runtime::IsValidValue(old[0]) && old[0] == estimation::kNetMark && old[1] == static_cast<double>(ni) &&
          old[2] == static_cast<double>(nh) && old[3] == static_cast<double>(no))
        std::copy(old, old + length, memory.begin());
    }
  }

  // Ranges after the weights, then every column scaled to the unit interval; XMIN and XMAX
  // widen the inputs' ranges as YMIN and YMAX widen the outputs'.
  double* ranges = memory.data() + length - 2 * (ni + no);
  for (std::int64_t j = 0; j < ni; ++j) {
    const double* c = x.data() + j * n;
    double lo = *std::min_element(c, c + n), hi = *std::max_element(c, c + n);
    // The option can only widen the range. For data from 2 to 8, a minimum of 0 lowers lo to 0,
    // while 5 leaves it at 2.
    if (interp::OptionWritten(kXmi) && runtime::IsValidValue(interp::OptionRealValue(kXmi)))
      lo = std::min(lo, interp::OptionRealValue(kXmi));
    if (interp::OptionWritten(kXma) && runtime::IsValidValue(interp::OptionRealValue(kXma)))
      hi = std::max(hi, interp::OptionRealValue(kXma));
    ranges[2 * j] = lo;
    ranges[2 * j + 1] = hi;
    Scale(x.data() + j * n, n, lo, hi);
  }
  const double pad = interp::OptionWritten(kPad) ? interp::OptionRealValue(kPad) : 0.0;
  for (std::int64_t j = 0; j < no; ++j) {
    const double* c = y.data() + j * n;
    double lo = *std::min_element(c, c + n), hi = *std::max_element(c, c + n);
    if (interp::OptionWritten(kYmi) && runtime::IsValidValue(interp::OptionRealValue(kYmi)))
      lo = std::min(lo, interp::OptionRealValue(kYmi));
    if (interp::OptionWritten(kYma) && runtime::IsValidValue(interp::OptionRealValue(kYma)))
      hi = std::max(hi, interp::OptionRealValue(kYma));
    if (pad > 0.0 && pad < 1.0) {
      // Leaves the share pad of the interval free, half at each end. With pad 0.2 and data from 0
      // to 8, widen is 0.5 * 0.25 * 8 = 1, the range becomes -1 to 9 and the data cover 80 percent
      // of it.
      const double widen = 0.5 * pad / (1.0 - pad) * (hi - lo);
      lo -= widen;
      hi += widen;
    }
    // Stored after widening, so the vector keeps the very range that scaled the column.
    double* r = ranges + 2 * ni + 2 * j;
    r[0] = lo;
    r[1] = hi;
    Scale(y.data() + j * n, n, lo, hi);
  }
  // Has to follow the scaling: the criterion and the R-squared below compare it with errors
  // measured on the scaled outputs.
  net.output_variance = SmallestOutputVariance(y, n, no);

  double criterion = kDefaultCriterion;
  // An explicit criterion wins over a target R-squared. The latter becomes a mean squared error:
  // 0.9 with variance 0.05 gives 0.1 * 0.05 = 0.005.
  if (interp::OptionWritten(kCvc)) {
    criterion = interp::OptionRealValue(kCvc);
  } else if (interp::OptionWritten(kRsq)) {
    const double r = interp::OptionRealValue(kRsq);
    if (r > 0.0 && r < 1.0) criterion = (1.0 - r) * net.output_variance;
  }
  std::int64_t limit = interp::OptionCount(kIte);
  if (limit <= 0) limit = kDefaultPassLimit;
  net.observations = n;
  // The network holds bare pointers into these local vectors, so they must not be resized before
  // Train returns.
  net.inputs = x.data();
  net.targets = y.data();
  net.memory = memory.data();
  net.Train(limit, interp::OptionOn(kTra), criterion);

  // Only method 1 can be reported as stopped; it counts as such when the epochs have gone past the
  // limit.
  const bool stopped = net.method == 1 && net.epochs > limit;
  if (stopped) runtime::ReportWarning(kPassLimitReached, static_cast<long>(limit));
  if (interp::OptionOn(kPri)) {
    const char* title = interp::OptionString(kTit);
    runtime::FormatOutput("\n%s\n", title != nullptr ? title : "Neural Network");
    if (stopped) runtime::FormatOutput("Convergence not achieved in %ld epochs\n", static_cast<long>(limit));
    else runtime::FormatOutput("The weights converged after %ld epochs\n", static_cast<long>(net.epochs));
    // R-squared is printed as missing when no output varies, because there is then no variance to
    // divide by.
    runtime::FormatOutput("Mean Squared Error = %le, RSquared = %10.6lf\n", net.best_error,
                          net.output_variance > 0.0 ? 1.0 - net.best_error / net.output_variance : runtime::MissingValue());
    runtime::FormatOutput("\n\n");
  }
  if (save != nullptr) {
    // Dimension comes before the copy, since the array may have had another size or no data; the
    // pointer it returns is the one to fill.
    auto* data = static_cast<double*>(language::MATRIX::Dimension(save, length, 1));
    std::copy(memory.begin(), memory.end(), data);
  }
  language::SetReservedScalar("%NOBS", n);
  language::SetReservedScalar("%SIGMASQ", net.best_error);
}

void InstrNNT() {
  const std::vector<Pair> inputs = interp::ReadRegressorCard(0);
  const auto ni = static_cast<std::int64_t>(inputs.size());
  const OptionFormula smpl(kTestSmp);
  if (!transform::ParameterGiven(3)) runtime::ReportError(kMissingParameter, "NNTEST", "Memory Vector");
  language::MATRIX* vector = transform::MatrixParameter(3);
  if (vector == nullptr) runtime::ReportError(kNullArray, 0L, 0L);
  if (vector->RawData() == nullptr) runtime::ReportError(kNoData, vector->Name());
  const auto* stored = static_cast<const double*>(vector->RawData());
  const std::int64_t size = vector->ElementCount();
  // The mark and the length the counts call for, before any weight is read.
  if (size < estimation::kNetHeaderWords || stored[0] != estimation::kNetMark)
    runtime::ReportError(kNetworkMismatch, "mark of the memory vector", static_cast<long>(size >= 1 ? stored[0] : 0),
                         static_cast<long>(estimation::kNetMark));
  const auto si = static_cast<std::int64_t>(stored[1]), sh = static_cast<std::int64_t>(stored[2]),
             so = static_cast<std::int64_t>(stored[3]);
  // Negative counts give -1, which no element count equals, so the check below rejects them as
  // well.
  const std::int64_t length = si >= 0 && sh >= 0 && so >= 0 ? estimation::NetMemoryLength(si, sh, so, stored[4] != 0.0) : -1;
  if (length != size)
    runtime::ReportError(kNetworkMismatch, "length of the memory vector", static_cast<long>(size), static_cast<long>(length));
  if (ni != si) runtime::ReportError(kNetworkMismatch, "count of input series", static_cast<long>(ni), static_cast<long>(si));
  // The output card is read only after the stored network has passed its checks, because its count
  // is compared with the one in the header.
  const interp::CardValues card = interp::ReadSupplementaryCard(kSeriesTarget, 0, true);
  const std::vector<std::int64_t> series = language::ExpandToRanges(language::kTypeSeriesReal, card.words.data(), card.count, true);
  if (static_cast<std::int64_t>(series.size()) != so)
    runtime::ReportError(kNetworkMismatch, "count of output series", static_cast<long>(series.size()), static_cast<long>(so));
  // The words are converted to SERIES pointers further down, so a zero must be stopped here.
  for (std::int64_t word : series)
    if (word == 0) runtime::ReportError(kMissingParameter, "NNTEST", "output series");

  // The range: absent ends from the defaults (error 513 without an end).
  estimation::ESample s;
  s.start = EntryParameter(1);
  s.end = EntryParameter(2);
  s.pending = true;
  // Only the inputs shape the range and its missing entries; the output series play no part, as
  // they may be the targets to be filled.
  estimation::ESample::IncludeSeries(s, inputs);
  estimation::ESample::MarkMissing(s, inputs);
  language::ESample::ApplySmpl(s, smpl.OrNull());
  language::ESample::Check(s);
  std::int64_t n = 0;
  std::vector<double> x = SampleColumns(s, inputs, n);
  const bool validate = interp::OptionOn(kVal);
  std::vector<double> out(static_cast<std::size_t>(n * so), runtime::MissingValue());
  // For validation the buffer carries the actual outputs into Test, packed in the same row order
  // as x; otherwise it starts out missing and receives the results.
  if (validate)
    for (std::int64_t j = 0; j < so; ++j) {
      auto* target = reinterpret_cast<language::SERIES*>(series[static_cast<std::size_t>(j)]);
      language::SERIES::Reserve(target, {s.start, s.end}, "Using");
      std::int64_t row = 0;
      for (std::int64_t t = s.start; t <= s.end; ++t)
        if (s.Included(t)) out[static_cast<std::size_t>(j * n + row++)] = target->Value(t);
    }
  // Test is given a copy, which leaves the user's memory vector unchanged.
  std::vector<double> memory(stored, stored + size);
  estimation::NeuralNet net;
  net.memory = memory.data();
  const double result = net.Test(n, ni, so, x.data(), out.data(), validate);
  // Validation publishes its figure and returns here, so the output series are not written.
  if (validate) {
    language::SetReservedScalar("%FUNCVAL", result);
    return;
  }
  for (std::int64_t j = 0; j < so; ++j) {
    auto* target = reinterpret_cast<language::SERIES*>(series[static_cast<std::size_t>(j)]);
    auto* data = static_cast<double*>(language::SERIES::BeginWrite(target, {s.start, s.end}));
    std::int64_t row = 0;
    // Unpacks the dense rows back to entries. For entries 1 to 4 with 3 excluded, rows 0, 1 and 2
    // go to entries 1, 2 and 4, and entry 3 is set to missing, replacing any earlier value.
    for (std::int64_t t = s.start; t <= s.end; ++t)
      data[t - target->StorageFirst()] = s.Included(t) ? out[static_cast<std::size_t>(j * n + row++)] : runtime::MissingValue();
  }
}

}  // namespace quob::regression
