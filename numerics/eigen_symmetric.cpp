// Householder reduction of a packed symmetric matrix and implicit QL with shifts.
#include "numerics/eigen_symmetric.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <utility>
#include <vector>

#include "numerics/kernel_team.h"
#include "runtime/numeric_tolerance.h"

// The loops that go along rows are built for the wider vector units too, the one that suits
// the processor chosen at run time. Elements still go one lane each through the same
// multiplications and additions (nothing is fused), so the results do not change.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define QUOB_WIDE_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define QUOB_WIDE_VECTORS
#endif

namespace quob::numerics {

namespace {

// Members of the team for a matrix of order n: threads only where the steps are large.
unsigned TeamMembers(std::int64_t n) {
  return KernelTeam::MembersFor(static_cast<double>(n) * static_cast<double>(n), 64.0 * 1024.0);
}

// Row-major view of the n x n work array that the reduction runs on.
struct RowMajor {
  double* p;
  std::int64_t n;
  double& operator()(std::int64_t i, std::int64_t j) const { return p[i * n + j]; }
};

// The reduction and the forming of the transformation run their products on a team when
// the matrix is large: each piece of a step owns a range of rows or columns, and every sum
// still adds its terms in the order of the one-thread loops, so the digits do not depend on
// the team. A step is cut when its leading block has this many elements.
inline constexpr double kParallelElements = 128.0 * 1024.0;

// Pieces of a step working on the leading (l + 1) x (l + 1) block: 1 (on this thread) for
// a small one, else a few for every member (a member the machine holds back leaves its
// share to the others).
std::int64_t StepPieces(const KernelTeam& team, std::int64_t l) {
  const double elements = static_cast<double>(l + 1) * static_cast<double>(l + 1);
  return team.Members() > 1 && elements >= kParallelElements ? 4 * team.Members() : 1;
}

// Indices taken together: a sum adds its terms one after the other, so one sum alone waits
// on every addition; several at once, each still in its own order, keep the processor busy.
// Pieces of a step own whole blocks of the scratch, so they write apart.
inline constexpr std::int64_t kBlock = 8;

// [begin, end) of piece p when 0 .. count - 1 is cut into equal ranges of whole blocks.
void BlockRange(std::int64_t count, std::int64_t piece, std::int64_t pieces, std::int64_t* begin, std::int64_t* end) {
  const std::int64_t blocks = (count + kBlock - 1) / kBlock;
  EvenRange(blocks, piece, pieces, begin, end);
  *begin = std::min(*begin * kBlock, count);
  *end = std::min(*end * kBlock, count);
}

// Rows [begin, end) of piece p when row j of the leading rows 0..l costs j + 1: the
// triangle cut into pieces of equal area.
void TriangleRange(std::int64_t l, std::int64_t piece, std::int64_t pieces, std::int64_t* begin, std::int64_t* end) {
  const auto edge = [&](std::int64_t q) -> std::int64_t {
    if (q == 0) return 0;
    if (q == pieces) return l + 1;
    const double rows = static_cast<double>(l + 1) * std::sqrt(static_cast<double>(q) / static_cast<double>(pieces));
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(rows), 0, l + 1);
  };
  *begin = edge(piece);
  *end = edge(piece + 1);
}

// sum[r] = sum over k <= j0 + r of a(j0 + r, k) ai[k], each term added in turn in the order
// of k, for r < w (w = Width when Width > 0).
template <std::int64_t Width>
void RowSums(RowMajor a, const double* ai, std::int64_t j0, std::int64_t w, double* sum) {
  if constexpr (Width > 0) w = Width;
  const double* row[kBlock];
  double g[kBlock];
  for (std::int64_t r = 0; r < w; ++r) {
    row[r] = &a(j0 + r, 0);
    g[r] = 0.0;
  }
  for (std::int64_t k = 0; k <= j0; ++k) {
    const double x = ai[k];
#pragma GCC unroll 8
    for (std::int64_t r = 0; r < w; ++r) g[r] += row[r][k] * x;
  }
  for (std::int64_t r = 1; r < w; ++r)
    for (std::int64_t k = j0 + 1; k <= j0 + r; ++k) g[r] += row[r][k] * ai[k];
  for (std::int64_t r = 0; r < w; ++r) sum[r] = g[r];
}

// e_j = sum over k <= j of a(j, k) a(i, k) + sum over j < k <= l of a(k, j) a(i, k) for the
// j of [j0, j1), each term added in turn in the order of k (the second sums are taken for
// the whole range at once in `sum`, walking the rows in storage order); a(j, i) = a(i, j) / h
// on the way.
QUOB_WIDE_VECTORS void ReflectorProducts(RowMajor a, std::int64_t i, double h, double* e, double* sum, std::int64_t j0, std::int64_t j1) {
  const std::int64_t l = i - 1;
  const double* ai = &a(i, 0);
  for (std::int64_t j = j0; j < j1; ++j) a(j, i) = ai[j] / h;
  std::int64_t j = j0;
  for (; j + kBlock <= j1; j += kBlock) RowSums<kBlock>(a, ai, j, kBlock, sum + j);
  if (j < j1) RowSums<0>(a, ai, j, j1 - j, sum + j);
  for (std::int64_t k = j0 + 1; k <= l; ++k) {
    const double aik = ai[k];
    const double* row = &a(k, 0);
    const std::int64_t stop = std::min(k, j1);
    for (j = j0; j < stop; ++j) sum[j] += row[j] * aik;
  }
  std::copy(sum + j0, sum + j1, e + j0);
}

// a(j, k) -= a(i, j) e[k] + e[j] a(i, k) for k <= j, rows j of [j0, j1).
QUOB_WIDE_VECTORS void RankTwoUpdate(RowMajor a, std::int64_t i, const double* e, std::int64_t j0, std::int64_t j1) {
  const double* ai = &a(i, 0);
  for (std::int64_t j = j0; j < j1; ++j) {
    const double f = ai[j], g = e[j];
    double* row = &a(j, 0);
    for (std::int64_t k = 0; k <= j; ++k) row[k] -= f * e[k] + g * ai[k];
  }
}

// Householder step for row i >= 2 (l = i - 1); returns h.
double HouseholderRow(KernelTeam& team, RowMajor a, std::int64_t i, double* e, double* sum) {
  const std::int64_t l = i - 1;
  double scale = 0.0;
  for (std::int64_t k = 0; k <= l; ++k) scale += std::fabs(a(i, k));
  if (scale == 0.0) {
    e[i] = a(i, l);
    return 0.0;
  }
  double h = 0.0;
  for (std::int64_t k = 0; k <= l; ++k) {
    a(i, k) /= scale;
    h += a(i, k) * a(i, k);
  }
  double f = a(i, l);
  double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
  e[i] = scale * g;
  h -= f * g;
  a(i, l) = f - g;
  const std::int64_t pieces = StepPieces(team, l);
  // Element j of the products costs l + 1 whatever j is: equal ranges are equal work.
  team.Run(pieces, [&](std::int64_t piece) {
    std::int64_t j0 = 0, j1 = 0;
    BlockRange(l + 1, piece, pieces, &j0, &j1);
    ReflectorProducts(a, i, h, e, sum, j0, j1);
  });
  f = 0.0;
  for (std::int64_t j = 0; j <= l; ++j) {
    e[j] /= h;
    f += e[j] * a(i, j);
  }
  const double hh = f / (h + h);
  for (std::int64_t j = 0; j <= l; ++j) e[j] -= hh * a(i, j);
  team.Run(pieces, [&](std::int64_t piece) {
    std::int64_t j0 = 0, j1 = 0;
    TriangleRange(l, piece, pieces, &j0, &j1);
    RankTwoUpdate(a, i, e, j0, j1);
  });
  return h;
}

// Doubles starting on a cache line: a piece of Z copied there has its rows or columns side
// by side in one stretch of memory, read in aligned lines, and no thread writes a line
// another uses.
class AlignedDoubles {
 public:
  explicit AlignedDoubles(std::int64_t count = 0) { Resize(count); }
  void Resize(std::int64_t count) {
    store_.assign(static_cast<std::size_t>(count + kBlock), 0.0);
    const auto address = reinterpret_cast<std::uintptr_t>(store_.data());
    data_ = store_.data() + (64 - address % 64) % 64 / sizeof(double);
  }
  double* data() { return data_; }

 private:
  std::vector<double> store_;
  double* data_ = nullptr;
};

// The Householder vectors as the reduction leaves them: row i (k < i) of the work array and
// h_i (d[i]). Column i above the diagonal holds row i / h_i, which is formed again from them.
struct Reflectors {
  std::vector<double> store;  // the rows, packed, then the h
  std::int64_t n;
  const double* Row(std::int64_t i) const { return store.data() + i * (i - 1) / 2; }
  double H(std::int64_t i) const { return store[static_cast<std::size_t>(n * (n - 1) / 2 + i)]; }
};

Reflectors KeepReflectors(RowMajor a, std::int64_t n, const double* d) {
  Reflectors r{std::vector<double>(static_cast<std::size_t>(n * (n - 1) / 2 + n)), n};
  double* to = r.store.data();
  for (std::int64_t i = 1; i < n; ++i) to = std::copy(&a(i, 0), &a(i, 0) + i, to);
  std::copy(d, d + n, to);
  return r;
}

// Forms the transformation in the columns [j0, j1): every step i in turn, g_j = sum over
// k < i of a(i, k) a(k, j), walking the rows in storage order (each sum still adds its terms
// for k = 0, 1, ... in turn), then a(k, j) -= g_j a(k, i), then row i and column i set to
// those of the identity. Column j is changed only by its own steps and reads the vectors
// that the steps before i leave alone (kept in r), so column ranges can go at their own pace.
// The columns are worked on in a copy whose rows lie side by side.
QUOB_WIDE_VECTORS void TransformColumns(RowMajor a, const Reflectors& r, double* g, std::int64_t j0, std::int64_t j1) {
  const std::int64_t n = r.n, w = j1 - j0, ld = (w + kBlock - 1) / kBlock * kBlock;
  if (w <= 0) return;
  AlignedDoubles copy(n * ld);  // one for each piece of the call
  double* b = copy.data();      // b[k * ld + j - j0] is a(k, j)
  double* gj = g + j0;
  for (std::int64_t k = 0; k < n; ++k) std::copy(&a(k, j0), &a(k, j0) + w, b + k * ld);
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t width = std::min(j1, i) - j0;  // the columns j0 .. j0 + width - 1 below i
    const double h = r.H(i);
    if (h != 0.0 && width > 0) {
      const double* ai = r.Row(i);
      std::fill(gj, gj + width, 0.0);
      for (std::int64_t k = 0; k < i; ++k) {
        const double aik = ai[k];
        const double* row = b + k * ld;
        for (std::int64_t j = 0; j < width; ++j) gj[j] += aik * row[j];
      }
      for (std::int64_t k = 0; k < i; ++k) {
        const double aki = ai[k] / h;
        double* row = b + k * ld;
        for (std::int64_t j = 0; j < width; ++j) row[j] -= gj[j] * aki;
      }
    }
    if (j0 <= i && i < j1) {
      b[i * ld + i - j0] = 1.0;
      for (std::int64_t k = 0; k < i; ++k) b[k * ld + i - j0] = 0.0;
    }
    for (std::int64_t j = 0; j < width; ++j) b[i * ld + j] = 0.0;
  }
  for (std::int64_t k = 0; k < n; ++k) std::copy(b + k * ld, b + k * ld + w, &a(k, j0));
}

// Forms the orthogonal transformation from the stored Householder vectors; d receives the
// diagonal. Column j costs about n^2 - j^2: the pieces are cut to equal cost.
void AccumulateTransformation(KernelTeam& team, RowMajor a, std::int64_t n, double* d, double* g) {
  const Reflectors r = KeepReflectors(a, n, d);
  for (std::int64_t i = 0; i < n; ++i) d[i] = a(i, i);
  const std::int64_t pieces = team.Members() > 1 ? 2 * team.Members() : 1;
  std::vector<std::int64_t> edges(static_cast<std::size_t>(pieces + 1), n);
  const double nn = static_cast<double>(n) * static_cast<double>(n);
  const double total = nn * n - static_cast<double>(n) * n * n / 3.0;
  double cost = 0.0;
  edges[0] = 0;
  for (std::int64_t j = 0, p = 1; j < n && p < pieces; ++j) {
    cost += nn - static_cast<double>(j) * j;
    if (cost >= total * p / pieces && (j + 1) % kBlock == 0) edges[static_cast<std::size_t>(p++)] = j + 1;
  }
  team.Run(pieces, [&](std::int64_t piece) {
    TransformColumns(a, r, g, edges[static_cast<std::size_t>(piece)], edges[static_cast<std::size_t>(piece + 1)]);
  });
}

void TransposeInPlace(double* z, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = i + 1; j < n; ++j) std::swap(z[i * n + j], z[j * n + i]);
}

// Smallest m >= l whose subdiagonal element is negligible (or m = n - 1).
std::int64_t SplitPoint(const double* d, const double* e, std::int64_t l, std::int64_t n) {
  const double tol = runtime::NumericTolerance;
  std::int64_t m = l;
  for (; m < n - 1; ++m)
    if (std::fabs(e[m]) <= tol * (std::fabs(d[m]) + std::fabs(d[m + 1]))) break;
  return m;
}

// A plane rotation of a QL sweep: columns i and i + 1 of Z become
// (c Z(k, i) - s Z(k, i + 1), s Z(k, i) + c Z(k, i + 1)) in every row k.
struct Rotation {
  double c, s;
  std::int64_t i;
};

inline constexpr std::int64_t kStripRows = 32;
inline constexpr std::int64_t kAhead = 8;  // rotations between fetching a column and using it

// Rows [0, width) of a strip (column j at strip + (j - first) kStripRows, width <= kStripRows) through the
// rotations q[0 .. count - 1] in turn. Consecutive rotations i + 1, i pass column i + 1 of the
// strip from one to the next; column i is stored when the next rotation is not i - 1.
QUOB_WIDE_VECTORS void RotateStrip(const Rotation* q, std::int64_t count, double* strip, std::int64_t first,
                                     std::int64_t width) {
  constexpr std::int64_t ld = kStripRows;
  auto column = [&](std::int64_t j) { return strip + (j - first) * ld; };
  double carry[kStripRows];  // column `at` of the strip, rotated so far
  std::int64_t at = -2;
  for (std::int64_t r = 0; r < count; ++r) {
    const double c = q[r].c, s = q[r].s;
    const std::int64_t i = q[r].i;
    if (i != at - 1) {  // not the next rotation down: a new sweep starts
      if (at >= 0) std::copy(carry, carry + width, column(at));
      std::copy(column(i + 1), column(i + 1) + width, carry);
    }
    if (r + kAhead < count) {  // the column a few rotations on, from the outer cache
      const double* next = column(q[r + kAhead].i);
      for (std::int64_t k = 0; k < width; k += 8) __builtin_prefetch(next + k);
    }
    const double* __restrict zi = column(i);
    double* __restrict zi1 = column(i + 1);
    if (width == kStripRows) {
      for (std::int64_t k = 0; k < kStripRows; ++k) {
        const double t = carry[k];
        zi1[k] = s * zi[k] + c * t;
        carry[k] = c * zi[k] - s * t;
      }
    } else {
      for (std::int64_t k = 0; k < width; ++k) {
        const double t = carry[k];
        zi1[k] = s * zi[k] + c * t;
        carry[k] = c * zi[k] - s * t;
      }
    }
    at = i;
  }
  if (at >= 0) std::copy(carry, carry + width, column(at));
}

// The sweeps' rotations do not depend on Z: they are kept and applied to Z later, many sweeps
// at once, a strip of rows at a time (the strip stays in the cache while it goes through
// them all, and strips can go to different threads). Each element of Z still gets the same
// operations in the same order as when every rotation is applied as it comes. While the
// team applies one batch, the sweeps of the next are found (they need only d and e).
class RotationQueue {
 public:
  RotationQueue(std::int64_t n, double* z) : n_(n), z_(z), team_(TeamMembers(n)) {
    // As many sweeps as fit in the cache beside a strip.
    const std::int64_t order = std::max<std::int64_t>(n, 1);
    const std::int64_t room = kCacheBytes * 5 / 8 - kStripRows * 8 * order;
    const std::int64_t sweeps = std::clamp<std::int64_t>(room / (static_cast<std::int64_t>(sizeof(Rotation)) * order), 1, 32);
    capacity_ = std::max<std::int64_t>(1, sweeps * (n - 1));
    // Two batches when a team applies them: one is kept while the other is applied.
    store_.resize(static_cast<std::size_t>(capacity_ * (team_.Members() > 1 ? 2 : 1)));
    strips_.Resize(team_.Members() * n * kStripRows);
  }
  RotationQueue(const RotationQueue&) = delete;
  RotationQueue& operator=(const RotationQueue&) = delete;
  ~RotationQueue() { team_.Finish(); }

  //! Room for one more sweep on a block of order up to n.
  void MakeRoom() {
    if (capacity_ - kept_.count < n_ - 1) Hand();
  }
  void Add(double c, double s, std::int64_t i) {
    Rotation* q = store_.data() + half_ * capacity_;
    q[kept_.count++] = {c, s, i};
    kept_.low = std::min(kept_.low, i);
    kept_.high = std::max(kept_.high, i + 1);
  }
  //! Applies every rotation kept so far to Z.
  void Apply() {
    Hand();
    team_.Finish();
  }

 private:
  struct Batch {
    const Rotation* q = nullptr;
    std::int64_t count = 0;
    std::int64_t low = 0, high = -1;  // the columns the rotations touch
  };
  struct StripTask {
    const RotationQueue* queue;
    void operator()(std::int64_t piece, unsigned member) const { queue->ApplyPiece(piece, member); }
  };

  // Starts applying the kept rotations and keeps the next ones in the other half.
  void Hand() {
    if (kept_.count == 0) return;
    team_.Finish();  // the batch before
    applying_ = kept_;
    applying_.q = store_.data() + half_ * capacity_;
    if (static_cast<std::int64_t>(store_.size()) > capacity_) half_ ^= 1;
    kept_ = Batch{nullptr, 0, n_, -1};
    team_.Start(Pieces(), task_);
  }
  std::int64_t Strips() const { return (n_ + kStripRows - 1) / kStripRows; }
  std::int64_t Pieces() const { return std::min<std::int64_t>(Strips(), 4 * team_.Members()); }
  // The strips of one piece: each copied out with its columns low .. high side by side,
  // rotated, and copied back.
  void ApplyPiece(std::int64_t piece, unsigned member) const {
    std::int64_t s0 = 0, s1 = 0;
    EvenRange(Strips(), piece, Pieces(), &s0, &s1);
    const Batch& b = applying_;
    const std::int64_t columns = b.high - b.low + 1;
    double* strip = strips_.data() + member * n_ * kStripRows;
    for (std::int64_t k = s0; k < s1; ++k) {
      const std::int64_t row = k * kStripRows, width = std::min(kStripRows, n_ - row);
      for (std::int64_t j = 0; j < columns; ++j) {
        const double* from = z_ + (b.low + j) * n_ + row;
        std::copy(from, from + width, strip + j * kStripRows);
      }
      RotateStrip(b.q, b.count, strip, b.low, width);
      for (std::int64_t j = 0; j < columns; ++j) {
        const double* from = strip + j * kStripRows;
        std::copy(from, from + width, z_ + (b.low + j) * n_ + row);
      }
    }
  }

  static constexpr std::int64_t kCacheBytes = 1 << 20;  // the cache a strip and the rotations should fit in

  std::int64_t n_;
  double* z_;
  std::int64_t capacity_ = 0;   // rotations in one batch
  std::vector<Rotation> store_;  // one or two batches
  std::int64_t half_ = 0;        // the batch being kept
  mutable AlignedDoubles strips_;  // a strip for each member
  Batch kept_{nullptr, 0, n_, -1};
  Batch applying_;
  StripTask task_{this};
  KernelTeam team_;  // last: it finishes its run before the batches go
};

// One implicit QL sweep on the block l..m; its rotations of the columns of Z are queued.
void QLSweep(double* d, double* e, std::int64_t l, std::int64_t m, RotationQueue& queue) {
  double g = (d[l + 1] - d[l]) * (0.5 / e[l]);
  double r = std::sqrt(g * g + 1.0);
  g = d[m] - d[l] + e[l] / (g + (g > 0.0 ? r : -r));
  double s = 1.0, c = 1.0, p = 0.0;
  for (std::int64_t i = m - 1; i >= l; --i) {
    const double f = s * e[i];
    const double b = c * e[i];
    if (f == 0.0 && g == 0.0) {
      // The rotation underflowed: deflate here and let the caller search again.
      e[i + 1] = 0.0;
      d[i + 1] -= p;
      e[m] = 0.0;
      return;
    }
    if (std::fabs(f) >= std::fabs(g)) {
      c = g / f;
      r = std::sqrt(c * c + 1.0);
      e[i + 1] = f * r;
      s = 1.0 / r;
      c *= s;
    } else {
      s = f / g;
      r = std::sqrt(s * s + 1.0);
      e[i + 1] = g * r;
      c = 1.0 / r;
      s *= c;
    }
    g = d[i + 1] - p;
    r = (d[i] - g) * s + 2.0 * c * b;
    p = s * r;
    d[i + 1] = g + p;
    g = c * r - b;
    queue.Add(c, s, i);
  }
  d[l] -= p;
  e[l] = g;
  e[m] = 0.0;
}

void SortDecreasing(std::int64_t n, double* z, double* d) {
  for (std::int64_t j = 0; j + 1 < n; ++j) {
    std::int64_t k = j;
    for (std::int64_t i = j + 1; i < n; ++i)
      if (d[i] > d[k]) k = i;
    if (k == j) continue;
    std::swap(d[j], d[k]);
    for (std::int64_t r = 0; r < n; ++r) std::swap(z[r + j * n], z[r + k * n]);
  }
}

}  // namespace

void SymmetricTridiagonalize(const double* s, std::int64_t n, double* z, double* d, double* e) {
  if (n <= 0) return;
  RowMajor a{z, n};
  const double* row = s;
  for (std::int64_t i = 0; i < n; ++i, row += i) {
    for (std::int64_t j = 0; j <= i; ++j) a(i, j) = row[j];
    for (std::int64_t j = i + 1; j < n; ++j) a(i, j) = 0.0;
  }
  KernelTeam team(TeamMembers(n));
  AlignedDoubles sum(n);
  for (std::int64_t i = n - 1; i >= 1; --i) {
    d[i] = i >= 2 ? HouseholderRow(team, a, i, e, sum.data()) : 0.0;
    if (i == 1) e[1] = a(1, 0);
  }
  d[0] = 0.0;
  e[0] = 0.0;
  AccumulateTransformation(team, a, n, d, sum.data());
}

std::int64_t TridiagonalQL(std::int64_t n, double* z, double* d, double* e) {
  if (n <= 0) return 0;
  // A NaN or infinite entry can never converge: the first eigenvalue fails.
  for (std::int64_t i = 0; i < n; ++i)
    if (!std::isfinite(d[i]) || !std::isfinite(e[i])) return 1;
  for (std::int64_t i = 1; i < n; ++i) e[i - 1] = e[i];
  e[n - 1] = 0.0;
  TransposeInPlace(z, n);
  RotationQueue queue(n, z);
  for (std::int64_t l = 0; l < n; ++l) {
    std::int64_t iterations = 0;
    for (;;) {
      const std::int64_t m = SplitPoint(d, e, l, n);
      if (m == l) break;
      if (++iterations == 30 * n) {
        queue.Apply();
        return l + 1;
      }
      queue.MakeRoom();
      QLSweep(d, e, l, m, queue);
    }
  }
  queue.Apply();
  SortDecreasing(n, z, d);
  return 0;
}

}  // namespace quob::numerics
