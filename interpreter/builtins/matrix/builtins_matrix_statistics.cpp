// Array statistics built-ins: inner products and differences, moments, row and
// column sums, sorting, order statistics, binning and annuity arithmetic.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "numerics/vector_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/missing_value.h"
#include "runtime/order_statistics.h"
#include "runtime/sort_array.h"

namespace quob::interp {
namespace {

using language::MATRIX;
using namespace mx;
using language::kShapeSymmetric;
using runtime::IsValidValue;

// The keys of one family share a body through kRows; the body tells them apart by the key.
enum Key : int {
  kAnnuity = 107, kPayment = 108, kNormsqr = 221, kQformd = 283, kDot = 286, kCov = 287, kCorr = 288,
  kFractiles = 297, kWfractiles = 298, kSort = 299, kRanks = 300, kIndex = 301, kSortc = 302,
  kSortcl = 303, kSumc = 304, kSumr = 305, kBin = 306, kTestdiff = 307,
};

// True when cell k of both arrays holds the same element (i,j), given equal dimensions. Symmetric
// arrays are excluded because one stored cell stands for two elements there.
bool PairedByStorage(const OperandView& a, const OperandView& b) {
  return a.shape != kShapeSymmetric && b.shape != kShapeSymmetric && a.transposed == b.transposed;
}

// Sum of A(i,j) B(i,j), pairs with a missing element skipped.
double SumOfProducts(const OperandView& a, const OperandView& b) {
  double sum = 0.0;
  // The flat scan is a shortcut for matching layouts and must give the same sum as the element
  // walk below.
  if (PairedByStorage(a, b)) {
    const double *pa = Cells(a), *pb = Cells(b);
    for (std::int64_t k = 0, n = StoredCount(a); k < n; ++k)
      if (IsValidValue(pa[k]) && IsValidValue(pb[k])) sum += pa[k] * pb[k];
    return sum;
  }
  // Visits every logical element, so symmetric off-diagonals count twice: the array with rows 1 2
  // and 2 3 times itself gives 1 + 4 + 4 + 9 = 18, not the 14 of its three stored cells.
  for (std::int64_t j = 0; j < a.cols; ++j)
    for (std::int64_t i = 0; i < a.rows; ++i) {
      const double x = OperandReal(a, i, j), y = OperandReal(b, i, j);
      if (IsValidValue(x) && IsValidValue(y)) sum += x * y;
    }
  return sum;
}

// Treats d as the diagonal of a weight matrix and adds d v v cell by cell: d = (2, 3) and v = (1,
// 2) give 2 + 12 = 14. A missing value on either side drops that term.
double DiagonalQuadraticSum(const OperandView& d, const OperandView& v) {
  double sum = 0.0;
  const double *pd = Cells(d), *pv = Cells(v);
  for (std::int64_t k = 0, n = StoredCount(d); k < n; ++k)
    if (IsValidValue(pd[k]) && IsValidValue(pv[k])) sum += pd[k] * pv[k] * pv[k];
  return sum;
}

// The first operand is the base, so swapping the operands can change the result.
double MaxRelativeDifference(const OperandView& a, const OperandView& b) {
  double largest = 0.0;
  for (std::int64_t j = 0; j < a.cols; ++j)
    for (std::int64_t i = 0; i < a.rows; ++i) {
      const double x = OperandReal(a, i, j), y = OperandReal(b, i, j);
      // Relative from magnitude 1 upwards, absolute below it, so a base of 0 is not divided by:
      // 100 against 101 gives 0.01, and 0.5 against 0.6 gives 0.1.
      const double diff = std::fabs(x) >= 1.0 ? std::fabs((y - x) / x) : std::fabs(y - x);
      // A NaN difference fails this comparison and leaves the maximum as it was.
      if (diff > largest) largest = diff;
    }
  return largest;
}

void InnerProducts(int key) {
  const bool single = key == kNormsqr;
  EvalSlot* s = Arguments(single ? 1 : 2);
  OperandView a = ViewOf(s[0]);
  // The one-argument form pairs the array with itself, so the sum of products becomes the sum of
  // squares.
  OperandView b = single ? a : ViewOf(s[1]);
  // Has to come before the loops, which take their bounds from the first operand and apply them to
  // both.
  CheckConformable(&a, &b, 1, key);
  switch (key) {
    case kQformd: return SetRealResult(DiagonalQuadraticSum(a, b));
    case kTestdiff: return SetRealResult(MaxRelativeDifference(a, b));
    default: return SetRealResult(SumOfProducts(a, b));
  }
}

// Cross moment without skipping missing values (they make the moment missing).
double RawCrossMoment(const OperandView& a, const OperandView& b) {
  // Same split as in SumOfProducts, but the kernel gets the cells unfiltered.
  if (PairedByStorage(a, b)) return numerics::VectorDot(Cells(a), Cells(b), StoredCount(a));
  double sum = 0.0;
  for (std::int64_t j = 0; j < a.cols; ++j)
    for (std::int64_t i = 0; i < a.rows; ++i) sum += OperandReal(a, i, j) * OperandReal(b, i, j);
  return sum;
}

// Moments divide by N, not N - 1. For a = (1, 2, 3) and b = (2, 4, 6) the mean product is 28/3 and
// the means are 2 and 4, so the covariance is 28/3 - 8 = 1.333. The variances 0.667 and 2.667 then
// give the correlation 1.333 / 1.333 = 1.
void Moments(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]), b = ViewOf(s[1]);
  CheckConformable(&a, &b, 1, key);
  const std::int64_t d = StoredCount(a);
  const double g = 1.0 / static_cast<double>(d);
  const double mean_a = numerics::VectorSum(Cells(a), d) * g, mean_b = numerics::VectorSum(Cells(b), d) * g;
  const double cov = RawCrossMoment(a, b) * g - mean_a * mean_b;
  if (key == kCov) return SetRealResult(cov);
  const double va = RawCrossMoment(a, a) * g - mean_a * mean_a, vb = RawCrossMoment(b, b) * g - mean_b * mean_b;
  // A constant operand has variance 0, or slightly below it through rounding; the result is then
  // missing instead of a division by zero or the root of a negative number.
  SetRealResult(va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : runtime::MissingValue());
}

// One pass adds every element to the total of its column or its row: a 2x3 array gives 3 column
// sums or 2 row sums, returned as a vector in both cases. Missing values are not filtered out.
void RowColumnSums(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  a.no_share = 1;
  const bool columns = key == kSumc;
  const std::int64_t n = columns ? a.cols : a.rows;
  // The extra cell keeps the request above zero bytes when n is 0; the other temporary buffers
  // follow the same habit.
  auto* sums = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  std::fill(sums, sums + n, 0.0);
  for (std::int64_t j = 0; j < a.cols; ++j)
    for (std::int64_t i = 0; i < a.rows; ++i) sums[columns ? j : i] += OperandReal(a, i, j);
  OperandView r = NewRealResult(n, 1, language::kShapeVector, &a);
  if (n > 0) std::memcpy(r.data, sums, static_cast<std::size_t>(n) * sizeof(double));
}

// Pointers to the stored elements: valid values ascending (ties in storage order), then
// the missing ones in storage order; *valid receives the count of valid values.
const double** SortedPointers(const double* data, std::int64_t n, std::int64_t* valid) {
  // The range is inclusive at both ends, hence n - 1.
  runtime::EntryRange range;
  range.first = 0;
  range.last = n - 1;
  std::int64_t included = 0;
  const double** p = runtime::SortSamplePointers(data, range, true, &included, valid);
  // The pointers all lead into one array, so ordering the tail by address restores storage order
  // among the missing elements.
  std::sort(p + *valid, p + n);
  return p;
}

// A result laid out like the operand (the operand itself kept intact).
OperandView CopyOfView(OperandView* v) {
  // Only the layout is taken over; the cells are left for the caller to fill.
  OperandView request;
  request.shape = v->shape, request.rows = v->rows, request.cols = v->cols, request.transposed = v->transposed;
  v->no_share = 1;
  return NewResultFor(request, v, nullptr);
}

// The arguments are addresses of entries in a pointer table, so one dereference gives the text
// itself.
int CompareTexts(const void* a, const void* b, void*) {
  const char* x = *static_cast<const char* const*>(a);
  const char* y = *static_cast<const char* const*>(b);
  // A null text ranks below a real one and equal to another null: null against a text gives 0 - 1
  // = -1.
  if (x == nullptr || y == nullptr) return (x != nullptr) - (y != nullptr);
  return std::strcmp(x, y) < 0 ? -1 : std::strcmp(x, y) > 0;
}

// Signed-character comparison of texts, a null text first.
int CompareSignedTexts(const void* a, const void* b, void* user) {
  const auto* x = *static_cast<const signed char* const*>(a);
  const auto* y = *static_cast<const signed char* const*>(b);
  // Leaves the null cases to CompareTexts, so the loop below can dereference both texts.
  if (x == nullptr || y == nullptr) return CompareTexts(a, b, user);
  for (;; ++x, ++y) {
    // Bytes of 128 and above are negative here and sort before ASCII. They also sort before the
    // terminating 0, so a text continued by such a byte comes ahead of its own prefix.
    if (*x != *y) return *x < *y ? -1 : 1;
    if (*x == 0) return 0;
  }
}

// INTEGER or STRING arrays: the element addresses are sorted, the result holds every element.
void SortByAddress(const OperandView& a, bool texts) {
  MATRIX* source = a.object;
  const std::int64_t n = source->ElementCount();
  const std::int64_t size = source->ElementSize();
  auto** order = static_cast<const char**>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  // Sorting addresses moves 8-byte pointers rather than whole elements and leaves the source array
  // untouched.
  for (std::int64_t k = 0; k < n; ++k) order[k] = static_cast<const char*>(source->RawData()) + k * size;
  runtime::SortArray(order, static_cast<std::size_t>(n), sizeof(char*),
                     texts ? CompareSignedTexts : runtime::CompareIntegerPointers, nullptr);
  const std::int64_t type = texts ? language::kTypeVectorString : language::kTypeVectorInteger;
  // The result is a column of n elements, whatever the dimensions of the source.
  MATRIX* out = NewArrayOfType(type, n, 1);
  auto* d = static_cast<char*>(out->RawData());
  for (std::int64_t k = 0; k < n; ++k) {
    if (texts) std::strncpy(d + k * size, order[k], static_cast<std::size_t>(size) - 1);
    else std::memcpy(d + k * size, order[k], static_cast<std::size_t>(size));
  }
  SetArrayResult(out, type);
}

void Sort(int key) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  // INTEGER and STRING cells are not doubles, so they must leave before the REAL path below reads
  // them through Cells.
  if (a.element_type == language::kTypeInteger || a.element_type == language::kTypeString)
    return SortByAddress(a, a.element_type == language::kTypeString);
  if (a.element_type != language::kTypeReal) {
    runtime::ReportError(607, OperatorDisplayName(key), "REAL/INTEGER/STRING");
    throw 0;
  }
  const std::int64_t n = StoredCount(a);
  std::int64_t valid = 0;
  const double** p = SortedPointers(Cells(a), n, &valid);
  auto* values = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  // The pointers lead into the operand, so the values are gathered in a buffer before the result
  // is created. The elements 3, missing, 1 become 1, 3, missing, laid out like the operand.
  for (std::int64_t k = 0; k < n; ++k) values[k] = *p[k];
  OperandView r = CopyOfView(&a);
  if (n > 0) std::memcpy(r.data, values, static_cast<std::size_t>(n) * sizeof(double));
}

// Whole rows are moved: the keys produce a row permutation, which is then applied to every column.
void SortRows(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]);
  int single = 0;
  const int* keys = &single;
  int count = 1;
  if (key == kSortc) {
    single = static_cast<int>(s[1].integer);
  } else {
    OperandView list = ViewOf(s[1]);
    count = static_cast<int>(std::max(list.rows, list.cols));
    auto* copy = static_cast<int*>(runtime::MemAllocTemp8(static_cast<std::size_t>(count + 1)));
    // The list holds 64-bit integers while the sort takes int keys, so they are narrowed into a
    // copy.
    for (int k = 0; k < count; ++k) copy[k] = static_cast<int>(static_cast<const std::int64_t*>(list.data)[k]);
    keys = copy;
  }
  // A key that is 0 or points past the last column raises a warning, not an error, and sorting
  // goes on. Negative keys are accepted and judged by their magnitude.
  for (int k = 0; k < count; ++k)
    if (keys[k] == 0 || std::abs(keys[k]) > a.cols) runtime::ReportWarning(616, static_cast<long>(keys[k]));
  // The expanded column-major copy serves both as sort input and as the source for the result, so
  // it must stay unchanged until the last row is written.
  double* plain = PlainCopy(a);
  const std::int64_t* perm = runtime::SortIndicesByKeys(plain, a.rows, a.cols, count, keys);
  OperandView r = CopyOfView(&a);
  // perm[i] is the source row of result row i: with perm = 2, 0, 1 the first result row is the
  // third source row.
  for (std::int64_t j = 0; j < a.cols; ++j)
    for (std::int64_t i = 0; i < a.rows; ++i) PutReal(r, i, j, plain[perm[i] + j * a.rows]);
}

void Fractiles(int key) {
  const bool weighted = key == kWfractiles;
  EvalSlot* s = Arguments(weighted ? 3 : 2);
  OperandView data = ViewOf(s[0]);
  // The weights come second in the weighted form, which moves the fractile list to the third
  // argument.
  OperandView p = ViewOf(s[weighted ? 2 : 1]);
  data.no_share = 1;
  const std::int64_t n = StoredCount(data);
  std::int64_t valid = 0;
  const double** sorted = SortedPointers(Cells(data), n, &valid);
  double* shares = nullptr;
  if (weighted) {
    OperandView w = ViewOf(s[1]);
    // Weights are matched to the data through their position in the array, so the dimensions must
    // agree exactly.
    if (w.rows != data.rows || w.cols != data.cols) ReportSizes(data.rows, data.cols, w.rows, w.cols, key);
    shares = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(valid + 1)));
    runtime::CumulativeShares(sorted, Cells(data), Cells(w), shares, valid);
  }
  const std::int64_t m = StoredCount(p);
  auto* out = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(m + 1)));
  for (std::int64_t k = 0; k < m; ++k) {
    // A fractile outside 0..1 is taken at the nearer end.
    const double q = std::clamp(Cells(p)[k], 0.0, 1.0);
    // No valid data, or a missing fractile, gives a missing result for that entry; the other
    // entries are still computed.
    if (valid == 0 || !IsValidValue(Cells(p)[k])) {
      out[k] = runtime::MissingValue();
    } else if (!weighted) {
      out[k] = runtime::Fractile(sorted, valid, q);
    } else {
      // Picks the first value whose cumulative share reaches q: shares 0.2, 0.5, 1.0 with q = 0.4
      // select the second. The bound valid - 1 falls back on the largest value if rounding leaves
      // the last share below q.
      std::int64_t at = 0;
      while (at < valid - 1 && shares[at] < q) ++at;
      out[k] = *sorted[at];
    }
  }
  // The result takes its layout from the fractile list, not from the data. The list may also lend
  // its storage, so the answers are first collected in out.
  OperandView request;
  request.shape = p.shape, request.rows = p.rows, request.cols = p.cols, request.transposed = p.transposed;
  OperandView r = NewResultFor(request, &p, &data);
  if (m > 0) std::memcpy(r.data, out, static_cast<std::size_t>(m) * sizeof(double));
}

// The ranks are built in a buffer, since both the sorted pointers and the original cells are still
// needed while they are computed.
void Ranks(int) {
  EvalSlot* s = Arguments(1);
  OperandView a = ViewOf(s[0]);
  const std::int64_t n = StoredCount(a);
  std::int64_t valid = 0;
  const double** sorted = SortedPointers(Cells(a), n, &valid);
  auto* ranks = static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n + 1)));
  runtime::RankWithTies(sorted, ranks, Cells(a), n, valid);
  OperandView r = CopyOfView(&a);
  if (n > 0) std::memcpy(r.data, ranks, static_cast<std::size_t>(n) * sizeof(double));
}

void Index(int) {
  EvalSlot* s = Arguments(1);
  OperandView v = ViewOf(s[0]);
  const std::int64_t n = StoredCount(v);
  std::int64_t valid = 0;
  const double** sorted = SortedPointers(Cells(v), n, &valid);
  MATRIX* out = NewArrayOfType(language::kTypeVectorInteger, n, 1);
  auto* d = static_cast<std::int64_t*>(out->RawData());
  // The distance from the start of the array is the storage position, made 1-based: 30, 10, 20
  // gives 2, 3, 1. Missing elements take the last places.
  for (std::int64_t k = 0; k < n; ++k) d[k] = (sorted[k] - Cells(v)) + 1;
  SetArrayResult(out, language::kTypeVectorInteger);
}

// Counts the leading breaks that x has reached, so they must ascend: breaks 10, 20, 30 give 2 for
// x = 20 and 0 for x = 5. A missing x also gives 0.
void Bin(int) {
  EvalSlot* s = Arguments(2);
  const double x = s[0].real;
  OperandView breaks = ViewOf(s[1]);
  std::int64_t passed = 0;
  if (IsValidValue(x))
    while (passed < breaks.rows && x >= Cells(breaks)[passed]) ++passed;
  SetIntegerResult(passed);
}

// The factor is the present value of 1 paid per period. With amount 100, rate 0.1 and 2 periods it
// is (1 - 1/1.21) / 0.1 = 1.7355, so kAnnuity returns 173.55 and kPayment 57.62.
void Annuity(int key) {
  EvalSlot* s = Arguments(3);
  const double amount = s[0].real, rate = s[1].real, periods = s[2].real;
  // The factor divides by the rate, so a zero rate is answered with a missing value, as are
  // negative rates and missing arguments.
  if (!IsValidValue(amount) || !IsValidValue(rate) || !IsValidValue(periods) || rate <= 0)
    return SetRealResult(runtime::MissingValue());
  const double factor = (1.0 - std::pow(1.0 + rate, -periods)) / rate;
  if (key == kPayment) return SetRealResult(amount / factor);
  // Negative periods make the factor negative; the sign is turned so that the value keeps the sign
  // of the amount.
  SetRealResult(periods >= 0 ? factor * amount : -(factor * amount));
}

constexpr bodies::BodyRow kRows[] = {
    {kDot, InnerProducts}, {kNormsqr, InnerProducts}, {kQformd, InnerProducts}, {kTestdiff, InnerProducts},
    {kCorr, Moments}, {kCov, Moments}, {kSumc, RowColumnSums}, {kSumr, RowColumnSums}, {kSort, Sort},
    {kSortc, SortRows}, {kSortcl, SortRows}, {kFractiles, Fractiles}, {kWfractiles, Fractiles},
    {kRanks, Ranks}, {kIndex, Index}, {kBin, Bin}, {kAnnuity, Annuity}, {kPayment, Annuity},
};

}  // namespace

// Makes the table known to the dispatcher; a key absent from kRows gets no body from here.
void InstallMatrixStatisticsBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp
