// The results record: sizing, standard errors, publication, the last regression and its
// saved copies.
#include "estimation/least_squares/regression_results.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

#include "language/reserved_variables.h"
#include "language/series_tables.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/numeric_tolerance.h"

namespace quob::estimation {
namespace {

// Fills the results record of one estimation, publishes it into reserved variables and keeps the
// process-wide last regression with its saved copies. A record is set up by Init, given arrays by
// Allocate once regressor_count is known, and passed to PublishRegression, which can compute
// standard errors, save the record and set the variables, in that order. CopyToImage makes the
// deep copies into the last regression and to and from saved copies, because a record holds raw
// pointers to its arrays. One Store holds all of this state.
constexpr int kWrongDimensions = 605;
constexpr int kNotSavedRegression = 516;
constexpr std::int64_t kSignature = 0x5245475341564531;  // marks a saved-regression vector

// A record with arrays of its own (the last regression and the saved copies).
struct Image {
  // Its array pointers refer to the vectors beside it. A plain copy of an Image would leave them
  // pointing into the source, so copies go through CopyToImage.
  RegressionResults record;
  std::vector<char> labels;
  std::vector<double> covariance, coefficients, work, t_statistics, standard_errors, residuals;
  std::vector<Pair> pairs;
  // The number of coefficients the vectors were sized for, not the number in the record: after a
  // smaller regression, elements past its own count are left over from an earlier one.
  std::int64_t capacity = 0;
};

struct Store {
  Image last;
  bool exists = false;
  LastRegressionEquation equation;  // the model's equation form, when the estimator left one
  std::map<std::int64_t, Image> saved;
  std::int64_t next_id = 1;
  // Setting the lowest bit keeps the token from being zero, so a vector of zeros is not taken for
  // a saved regression.
  std::int64_t token = static_cast<std::int64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
};

Store& GetStore() {
  // Built on the first call, which is also when the token is drawn; it then stays the same for the
  // life of the process.
  static Store store;
  return store;
}

template <class T>
T* TempArray(std::int64_t n) {
  // At least one element is requested, so a regression without coefficients still asks for a
  // nonempty block.
  return static_cast<T*>(runtime::MemAllocTempCurrent(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), sizeof(T)));
}

// Points the record's sample at its own copies.
void PointAtCopies(RegressionResults& r) {
  // Copying a record copies these pointers unchanged, and refilling a vector may move its storage,
  // so this has to run after either one.
  r.sample.spread = r.spread_copy.empty() ? nullptr : r.spread_copy.data();
  r.sample.weight = r.weight_copy.empty() ? nullptr : r.weight_copy.data();
  r.sample.entry_map = r.map_copy.empty() ? nullptr : r.map_copy.data();
  r.sample.mask = r.mask_copy.empty() ? nullptr : r.mask_copy.data();
  // mask_copy begins at the first entry of the sample, not at entry 0: with start = 5, its element
  // 0 describes entry 5.
  r.sample.mask_origin = r.mask_copy.empty() ? 0 : r.sample.start;
}

// Copies the record and its arrays into an image (capacity only grows).
void CopyToImage(const RegressionResults& r, Image& image) {
  const std::int64_t n = r.regressor_count + r.added_coefficients;
  // This also copies the source's raw pointers; they are replaced below, once the vectors have
  // their final storage.
  image.record = r;
  if (image.capacity < n) {
    image.capacity = n;
    const auto c = static_cast<std::size_t>(n);
    image.labels.assign(c * kLabelSize + 1, '\0');
    // Packed lower triangle: 3 coefficients take 6 elements, 4 take 10.
    image.covariance.assign(c * (c + 1) / 2, 0.0);
    image.coefficients.assign(c, 0.0);
    image.work.assign(c, 0.0);
    image.t_statistics.assign(c, 0.0);
    image.standard_errors.assign(c, 0.0);
    image.pairs.assign(c, Pair{nullptr, 0});
  }
  auto copy = [n](const double* from, std::vector<double>& to, std::int64_t count) {
    if (from != nullptr && count > 0) std::copy(from, from + count, to.begin());
    (void)n;
  };
  if (r.allocated) {
    if (r.labels != nullptr && n > 0) std::memcpy(image.labels.data(), r.labels, static_cast<std::size_t>(n) * kLabelSize);
    copy(r.covariance, image.covariance, n * (n + 1) / 2);
    copy(r.coefficients, image.coefficients, n);
    copy(r.second_coefficients, image.work, n);
    copy(r.t_statistics, image.t_statistics, n);
    copy(r.standard_errors, image.standard_errors, n);
    if (r.regressors != nullptr) std::copy(r.Pairs(), r.Pairs() + n, image.pairs.begin());
  }
  image.residuals.clear();
  if (r.residuals != nullptr && r.sample.start >= 0 && r.sample.end >= r.sample.start) {
    // Residuals are indexed by entry, so the vector runs from 0 to end with missing values before
    // start. For a sample of 3 to 10 it has 11 elements, and elements 0 to 2 are missing.
    image.residuals.assign(static_cast<std::size_t>(r.sample.end + 1), runtime::MissingValue());
    std::copy(r.residuals + r.sample.start, r.residuals + r.sample.end + 1, image.residuals.begin() + r.sample.start);
  }
  RegressionResults& k = image.record;
  k.labels = image.labels.empty() ? nullptr : image.labels.data();
  k.covariance = image.covariance.empty() ? nullptr : image.covariance.data();
  k.coefficients = image.coefficients.empty() ? nullptr : image.coefficients.data();
  k.second_coefficients = image.work.empty() ? nullptr : image.work.data();
  k.t_statistics = image.t_statistics.empty() ? nullptr : image.t_statistics.data();
  k.standard_errors = image.standard_errors.empty() ? nullptr : image.standard_errors.data();
  k.regressors = image.pairs.empty() ? nullptr : image.pairs.data();
  k.residuals = image.residuals.empty() ? nullptr : image.residuals.data();
  // The image has no storage for these, so they are cleared; otherwise it would keep addresses of
  // the source's working arrays.
  k.xy = k.row = nullptr;
  k.dependent_values = nullptr;
  PointAtCopies(k);
}

}  // namespace

void RegressionResults::Init(RegressionResults& r) {
  r = RegressionResults{};
  interp::RegressionResults::Init(r);
  r.labels = nullptr;
  r.covariance = r.coefficients = r.second_coefficients = r.t_statistics = r.standard_errors = nullptr;
  r.regressors = nullptr;
  for (double*& w : r.work) w = nullptr;
  // Both bounds hold the marker for a range not given until a sample is set; CountObservations and
  // CopyToImage check the bounds before using them.
  r.sample.start = r.sample.end = interp::kRangeNotGiven;
  r.sample.pending = r.sample.start_defaulted = r.sample.end_defaulted = true;
}

void RegressionResults::Allocate(RegressionResults& r, std::int64_t extra) {
  // regressor_count must be final before this call. The extra coefficients come after the
  // regressors in each array: 3 regressors and 1 extra give 4 coefficients and a packed covariance
  // of 10.
  const std::int64_t c = r.regressor_count + extra;
  r.total_coefficients = c;
  r.added_coefficients = extra;
  r.labels = TempArray<char>(c * static_cast<std::int64_t>(kLabelSize) + 1);
  r.covariance = TempArray<double>(c * (c + 1) / 2);
  r.coefficients = TempArray<double>(c);
  r.standard_errors = TempArray<double>(c);
  r.t_statistics = TempArray<double>(c);
  r.second_coefficients = TempArray<double>(c);
  r.regressors = TempArray<Pair>(c);
  r.xy = TempArray<double>(c);
  r.row = TempArray<double>(c + 1);
  // Labels, covariance and coefficient arrays start at zero. xy and row are not filled here, so
  // code that sums into them cannot count on this method for zeros.
  std::memset(r.labels, 0, static_cast<std::size_t>(c) * kLabelSize + 1);
  std::fill(r.covariance, r.covariance + c * (c + 1) / 2, 0.0);
  for (double* p : {r.coefficients, r.standard_errors, r.t_statistics, r.second_coefficients}) std::fill(p, p + c, 0.0);
  std::fill(r.Pairs(), r.Pairs() + c, Pair{nullptr, 0});
  r.least_squares = r.robust_note = false;
  r.allocated = true;
}

void RegressionResults::TakeSampleArrays(RegressionResults& r, std::int64_t last) {
  // last is the highest entry index, and pointers that are not null must cover 0..last. Passing -1
  // gives size 0 and empties the three copies; the mask ignores last and follows the sample's
  // range.
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(last + 1, 0));
  auto take = [size](const auto* from, auto& to) {
    to.clear();
    if (from != nullptr) to.assign(from, from + size);
  };
  take(r.sample.spread, r.spread_copy);
  take(r.sample.weight, r.weight_copy);
  take(r.sample.entry_map, r.map_copy);
  r.mask_copy.clear();
  if (r.sample.mask != nullptr && r.sample.end >= r.sample.start)
    for (std::int64_t t = r.sample.start; t <= r.sample.end; ++t) r.mask_copy.push_back(r.sample.Included(t) ? 1 : 0);
  PointAtCopies(r);
}

void RegressionResults::CountObservations(RegressionResults& r) {
  std::int64_t count = 0;
  double weights = 0.0;
  const bool has_range = r.sample.start >= 0 && r.sample.end >= r.sample.start;
  for (std::int64_t t = r.sample.start; has_range && t <= r.sample.end; ++t) {
    if (!r.sample.Included(t)) continue;
    ++count;
    // Included is asked about the sample entry, but the weight is looked up at the entry it maps
    // to.
    weights += r.sample.Weight(r.sample.Mapped(t));
  }
  r.Observations() = count;
  r.sum_weights = weights;
  // A range of 1 to 10 with 7 usable entries gives 3 skipped; without a range the count is 0, not
  // a negative length.
  r.Skipped() = has_range ? (r.sample.end - r.sample.start + 1) - count : 0;
  // Extra coefficients are not subtracted. With 7 observations, 2 regressors and zero adjustments
  // this leaves 5; the adjustments must therefore be set before counting.
  r.DegreesOfFreedom() = count - r.AdjustmentB() - r.AdjustmentA() - r.regressor_count;
}

void RegressionResults::SetStdErrors(RegressionResults& r) {
  const double eps = runtime::NumericTolerance;
  // A scaled covariance without residual degrees of freedom gives no t statistics.
  const bool untestable = r.covariance_mode == 1 && r.DegreesOfFreedom() <= 0;
  for (std::int64_t i = 0; i < r.regressor_count; ++i) {
    double v = r.covariance[numerics::PackedIndex(i, i)];
    // In mode 1 the stored matrix lacks the residual variance, so it is applied here and the
    // stored matrix stays unscaled; in any other mode the diagonal is used as it stands.
    if (r.covariance_mode == 1) v *= r.seesq;
    const double b = r.coefficients[i];
    if (!runtime::IsValidValue(v)) {
      // A coefficient the data do not identify: no error and no t statistic.
      r.standard_errors[i] = r.t_statistics[i] = runtime::MissingValue();
      continue;
    }
    // An error that is negligible next to its coefficient is taken as rounding and set to zero,
    // and the t statistic is then 0 rather than a huge ratio. With b = 2 and v = 0.25 the error is
    // 0.5 and t is 4.
    const double se = v > 0.0 && std::sqrt(v) > std::fabs(b) * eps ? std::sqrt(v) : 0.0;
    r.standard_errors[i] = se;
    r.t_statistics[i] = untestable ? runtime::MissingValue() : se != 0.0 ? b / se : 0.0;
  }
  language::SetReservedArray("%STDERRS", r.regressor_count, 1, r.standard_errors);
  language::SetReservedArray("%TSTATS", r.regressor_count, 1, r.t_statistics);
}

void RegressionResults::SaveAsLast(const RegressionResults& r) {
  Store& store = GetStore();
  CopyToImage(r, store.last);
  store.exists = true;
  // The equation form belongs to the regression just replaced, so an estimator that has one must
  // call SetLastRegressionEquation after the save.
  store.equation = LastRegressionEquation{};
}

void SetLastRegressionEquation(const LastRegressionEquation& equation) { GetStore().equation = equation; }

const LastRegressionEquation& LastRegressionEquationForm() { return GetStore().equation; }

void RegressionResults::Reset(RegressionResults& r) {
  const Image& image = GetStore().last;
  r = image.record;
  r.regressor_count = image.record.regressor_count;
  // After the assignment r still points into the image. Allocate gives it arrays of its own, so
  // changes to r leave the last regression alone, and it sets the extra coefficients to none.
  Allocate(r, 0);
  const std::int64_t n = r.regressor_count;
  if (n > 0 && !image.coefficients.empty()) {
    std::memcpy(r.labels, image.labels.data(), static_cast<std::size_t>(n) * kLabelSize);
    // The first n(n+1)/2 elements of a packed lower triangle are its leading block. From 3
    // regressors and 1 extra, 6 of the 10 elements are taken and the extra's row falls away.
    std::copy(image.covariance.begin(), image.covariance.begin() + n * (n + 1) / 2, r.covariance);
    std::copy(image.coefficients.begin(), image.coefficients.begin() + n, r.coefficients);
    std::copy(image.work.begin(), image.work.begin() + n, r.second_coefficients);
    std::copy(image.t_statistics.begin(), image.t_statistics.begin() + n, r.t_statistics);
    std::copy(image.standard_errors.begin(), image.standard_errors.begin() + n, r.standard_errors);
    std::copy(image.pairs.begin(), image.pairs.begin() + n, r.Pairs());
  }
  // The copied pointer refers to the image's residuals, which this record does not own.
  r.residuals = nullptr;
  PointAtCopies(r);
}

void PublishRegression(RegressionResults& r, bool show_covariance, int flags) {
  (void)show_covariance;  // the covariance table belongs to the estimation report
  const bool has_cov = r.covariance_switch != 0;
  // Standard errors come before the save so that the last regression receives them too.
  if ((flags & kPublishStdErrors) != 0 && has_cov) RegressionResults::SetStdErrors(r);
  if ((flags & kPublishSaveLast) != 0) RegressionResults::SaveAsLast(r);
  Image& last = GetStore().last;
  const std::int64_t nreg = r.regressor_count, all = r.regressor_count + r.added_coefficients;
  if ((flags & kPublishCoefficients) != 0) {
    // The image's storage is used just when this call saved the record; otherwise it holds the
    // coefficients of an earlier regression.
    const bool own = (flags & kPublishSaveLast) != 0 && !last.coefficients.empty();
    double* coefficients = own ? last.coefficients.data() : r.coefficients;
    language::SetReservedMatrix("%BETA", nreg, 1, coefficients);
    language::SetReservedArray("%BETASYS", all, 1, r.coefficients);
    // Both are SYMMETRIC: they take the packed lower triangle, whose leading part is the
    // block of the regressors.
    language::SetReservedArray("%XX", has_cov ? nreg : 0, has_cov ? nreg : 0, r.covariance);
    language::SetReservedArray("%XXSYS", has_cov ? all : 0, has_cov ? all : 0, r.covariance);
  }
  // This runs without kPublishSaveLast too: the last regression then takes over this record's
  // sample while its other results stay.
  if ((flags & kPublishSample) != 0 && GetStore().exists) {
    RegressionResults& k = last.record;
    k.sample.start = r.sample.start;
    k.sample.end = r.sample.end;
    RegressionResults::TakeSampleArrays(k, -1);  // drops SPREAD/WEIGHT/map views of another record
    k.mask_copy.clear();
    if (r.sample.mask != nullptr)
      for (std::int64_t t = r.sample.start; t <= r.sample.end; ++t) k.mask_copy.push_back(r.sample.Included(t) ? 1 : 0);
    // These come from the record's own copies, so SPREAD, WEIGHT and the map reach the last
    // regression if TakeSampleArrays has run on r; pointers in r.sample alone are not followed.
    k.spread_copy = r.spread_copy;
    k.weight_copy = r.weight_copy;
    k.map_copy = r.map_copy;
    PointAtCopies(k);
  }
  language::SetReservedScalar("%NREG", nreg);
  language::SetReservedScalar("%NFREE", r.FreeParameters());
  if ((flags & kPublishSums) != 0) {
    language::SetReservedScalar("%SIGMASQ", r.ml_variance);
    language::SetReservedScalar("%RSS", r.rss);
    language::SetReservedScalar("%SSERROR", r.rss);
    if ((flags & kPublishNoDegrees) == 0) {
      language::SetReservedScalar("%NDF", r.DegreesOfFreedom());
      language::SetReservedScalar("%SEESQ", r.seesq);
    }
  }
  if ((flags & kPublishCounts) != 0) {
    language::SetReservedScalar("%NOBS", r.Observations());
    language::SetReservedScalar("%NMISS", r.Skipped());
  }
}

void PublishRegressionTable(RegressionResults& r, bool show_covariance, int flags, std::int64_t count) {
  count = std::min(count, r.regressor_count + r.added_coefficients);
  const bool has_cov = r.covariance_switch != 0;
  const std::int64_t nreg = r.regressor_count;
  // The extra coefficients' standard errors are in the record before it is saved as the last one.
  if ((flags & kPublishStdErrors) != 0 && has_cov && count > nreg) {
    // SetStdErrors loops over regressor_count, so the count is raised for one call to cover the
    // extra coefficients. It is put back before PublishRegression, which publishes %NREG and saves
    // the record with the true count.
    r.regressor_count = count;
    RegressionResults::SetStdErrors(r);
    r.regressor_count = nreg;
  }
  PublishRegression(r, show_covariance, flags);
  if (count <= nreg) return;
  // PublishRegression has just cut these variables back to the regressors. With 3 regressors and
  // count = 4 they went from 4 elements to 3, and this makes them 4 again.
  if ((flags & kPublishStdErrors) != 0 && has_cov) {
    language::SetReservedArray("%STDERRS", count, 1, r.standard_errors);
    language::SetReservedArray("%TSTATS", count, 1, r.t_statistics);
  }
  if ((flags & kPublishCoefficients) != 0) {
    Image& last = GetStore().last;
    const bool own = (flags & kPublishSaveLast) != 0 && !last.coefficients.empty();
    language::SetReservedMatrix("%BETA", count, 1, own ? last.coefficients.data() : r.coefficients);
    language::SetReservedArray("%XX", has_cov ? count : 0, has_cov ? count : 0, r.covariance);
  }
}

void SetSigmaLogdet(double* packed, std::int64_t n) {
  language::SetReservedArray("%SIGMA", n, n, packed);  // SYMMETRIC: the packed triangle, before it is factored
  double log_det = 0.0;
  const std::int64_t rank = numerics::CholeskyFactor(packed, n, numerics::kCholeskyFactorOnly, &log_det);
  // A rank below n means no log determinant can be given for the full matrix, so the variable is
  // set to missing.
  language::SetReservedScalar("%LOGDET", rank == n ? log_det : runtime::MissingValue());
}

void SaveRegressionCopy(std::int64_t* words) {
  Store& store = GetStore();
  const std::int64_t id = store.next_id++;
  CopyToImage(store.last.record, store.saved[id]);
  Image& copy = store.saved[id];
  // CopyToImage keeps just the residuals inside the record's present range. Taking the whole
  // vector retains those outside a range that was narrowed after the estimation.
  copy.residuals = store.last.residuals;
  copy.record.residuals = copy.residuals.empty() ? nullptr : copy.residuals.data();
  std::fill(words, words + kSavedRegressionWords, 0);
  words[0] = store.token;
  words[1] = id;
  // Ties the id to this run's token, so a vector whose id alone was changed fails the test in
  // LoadRegressionCopy. That test uses words 0 to 2; the later words describe the copy and are not
  // read back.
  words[2] = store.token ^ id ^ kSignature;
  words[3] = copy.record.state;
  words[4] = copy.record.sample.start;
  words[5] = copy.record.sample.end;
  words[6] = copy.record.regressor_count;
}

void LoadRegressionCopy(const std::int64_t* words, std::int64_t rows, std::int64_t cols) {
  // Either orientation is accepted, 87 x 1 or 1 x 87. The size is checked before any word is read.
  if (rows * cols != kSavedRegressionWords || (rows != 1 && cols != 1))
    runtime::ReportError(kWrongDimensions, static_cast<long>(kSavedRegressionWords), 1L, static_cast<long>(rows),
                         static_cast<long>(cols));
  Store& store = GetStore();
  const auto it = store.saved.find(words[1]);
  if (words[0] != store.token || words[2] != (store.token ^ words[1] ^ kSignature) || it == store.saved.end())
    runtime::ReportError(kNotSavedRegression);
  const Image& saved = it->second;
  // Copied rather than moved, so the same vector can be loaded again.
  CopyToImage(saved.record, store.last);
  store.last.residuals = saved.residuals;
  store.last.record.residuals = store.last.residuals.empty() ? nullptr : store.last.residuals.data();
  store.exists = true;
  const RegressionResults& r = store.last.record;
  if (r.residuals != nullptr) language::StoreGlobalResiduals(r.residuals, {r.sample.start, r.sample.end});
  language::SetReservedScalar("%RSS", r.rss);
  language::SetReservedScalar("%SSERROR", r.rss);
  language::SetReservedScalar("%SEESQ", r.seesq);
  language::SetReservedScalar("%LOGL", r.log_likelihood);
  language::SetReservedScalar("%NOBS", const_cast<RegressionResults&>(r).Observations());
  language::SetReservedScalar("%NDF", const_cast<RegressionResults&>(r).DegreesOfFreedom());
  language::SetReservedScalar("%NREG", r.regressor_count);
}

bool LastRegressionExists() { return GetStore().exists; }
const RegressionResults& LastRegressionRecord() { return GetStore().last.record; }
RegressionResults& MutableLastRegressionRecord() { return GetStore().last.record; }

void ResetLastRegression() {
  Store& store = GetStore();
  store.last = Image{};
  store.exists = false;
  store.equation = LastRegressionEquation{};
  // next_id and the token are kept, so ids are not used twice and a vector saved before the reset
  // gives error 516 instead of finding a newer copy.
  store.saved.clear();
}

}  // namespace quob::estimation
