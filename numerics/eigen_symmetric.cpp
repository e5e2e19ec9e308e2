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
// The thread sanitizer starts after the load-time resolver of the clones would run, so its
// build takes the one plain version.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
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

// Doubles starting on a cache line: a piece of a matrix copied there has its rows or columns
// side by side in one stretch of memory, read in aligned lines, and no thread writes a line
// another uses.
class AlignedDoubles {
 public:
  explicit AlignedDoubles(std::int64_t count = 0) { Resize(count); }
  void Resize(std::int64_t count) {
    store_.assign(static_cast<std::size_t>(count + 8), 0.0);
    const auto address = reinterpret_cast<std::uintptr_t>(store_.data());
    data_ = store_.data() + (64 - address % 64) % 64 / sizeof(double);
  }
  double* data() { return data_; }
  const double* data() const { return data_; }

 private:
  std::vector<double> store_;
  double* data_ = nullptr;
};

// The reduction and the forming of the transformation run their products on a team when
// the matrix is large: each piece of a step owns a range of columns, and every sum still adds
// its terms in the order of the one-thread loops, so the digits do not depend on the team. A
// step is cut when its leading block has this many elements.
inline constexpr double kParallelElements = 128.0 * 1024.0;

// Pieces of a step working on the leading (l + 1) x (l + 1) block: 1 (on this thread) for
// a small one, else a few for every member (a member the machine holds back leaves its
// share to the others).
std::int64_t StepPieces(const KernelTeam& team, std::int64_t l) {
  const double elements = static_cast<double>(l + 1) * static_cast<double>(l + 1);
  return team.Members() > 1 && elements >= kParallelElements ? 2 * team.Members() : 1;
}

// Pieces own whole blocks of columns: with rows on whole cache lines they write apart.
inline constexpr std::int64_t kBlock = 8;

// [begin, end) of piece p when 0 .. count - 1 is cut into equal ranges of whole blocks.
void BlockRange(std::int64_t count, std::int64_t piece, std::int64_t pieces, std::int64_t* begin, std::int64_t* end) {
  const std::int64_t blocks = (count + kBlock - 1) / kBlock;
  EvenRange(blocks, piece, pieces, begin, end);
  *begin = std::min(*begin * kBlock, count);
  *end = std::min(*end * kBlock, count);
}

// The matrix the reduction works on, held whole: the lower triangle of the algorithm and its
// mirror image, which every update keeps equal to it bit for bit (the update of (j, k) is
// u_j e_k + e_j u_k, of (k, j) the same two products added the other way round). Row i is at
// a + i * ld, on whole cache lines.
struct WorkMatrix {
  AlignedDoubles store;
  std::int64_t n, ld;
  double* Row(std::int64_t i) { return store.data() + i * ld; }
};

WorkMatrix SymmetricWork(const double* s, std::int64_t n) {
  WorkMatrix w{AlignedDoubles(0), n, (n + kBlock - 1) / kBlock * kBlock};
  w.store.Resize(n * w.ld);
  for (std::int64_t i = 0; i < n; ++i, s += i) std::copy(s, s + i + 1, w.Row(i));
  // The mirror image, a square of the lower triangle at a time (rows and columns in the cache).
  constexpr std::int64_t kTile = 32;
  for (std::int64_t i0 = 0; i0 < n; i0 += kTile)
    for (std::int64_t j0 = 0; j0 <= i0; j0 += kTile)
      for (std::int64_t i = i0; i < std::min(n, i0 + kTile); ++i)
        for (std::int64_t j = j0; j < std::min(i, j0 + kTile); ++j) w.Row(j)[i] = w.Row(i)[j];
  return w;
}

// The Householder vector of row i (l = i - 1), scaled in place; returns h (0 when the row is
// zero, which leaves it alone).
double HouseholderVector(double* ai, std::int64_t i, double* e) {
  const std::int64_t l = i - 1;
  double scale = 0.0;
  for (std::int64_t k = 0; k <= l; ++k) scale += std::fabs(ai[k]);
  if (scale == 0.0) {
    e[i] = ai[l];
    return 0.0;
  }
  double h = 0.0;
  for (std::int64_t k = 0; k <= l; ++k) {
    ai[k] /= scale;
    h += ai[k] * ai[k];
  }
  const double f = ai[l];
  const double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
  e[i] = scale * g;
  h -= f * g;
  ai[l] = f - g;
  return h;
}

// One pass over rows 0 .. last, columns [j0, j1): first the update left by the step before,
// a(k, j) -= u_k v_j + v_k u_j (when u is given), then the products of this step,
// sum_j = sum over k of a(k, j) w_k, the terms added in the order of k (when w is given).
// The sums of a column taken down the whole matrix are those of its row part (k <= j) then
// of its column part (k > j), in the order the reduction takes them.
QUOB_WIDE_VECTORS void ReductionPass(WorkMatrix& a, std::int64_t last, std::int64_t j0, std::int64_t j1,
                                     const double* __restrict u, const double* __restrict v,
                                     const double* __restrict w, double* __restrict sum) {
  if (w != nullptr) std::fill(sum + j0, sum + j1, 0.0);
  for (std::int64_t k = 0; k <= last; ++k) {
    double* __restrict row = a.Row(k);
    if (u != nullptr && w != nullptr) {
      const double uk = u[k], vk = v[k], wk = w[k];
      for (std::int64_t j = j0; j < j1; ++j) {
        const double x = row[j] - (uk * v[j] + vk * u[j]);
        row[j] = x;
        sum[j] += x * wk;
      }
    } else if (u != nullptr) {
      const double uk = u[k], vk = v[k];
      for (std::int64_t j = j0; j < j1; ++j) row[j] -= uk * v[j] + vk * u[j];
    } else {
      const double wk = w[k];
      for (std::int64_t j = j0; j < j1; ++j) sum[j] += row[j] * wk;
    }
  }
}

// The same pass on a team: rows [j0, j1) (by symmetry, row j holds column j), so that each
// member works on whole rows of its own. Each sum is taken along its row in the order of k;
// a few rows at a time keep the processor busy, a stretch of columns at a time in the cache.
template <std::int64_t Width>
[[gnu::always_inline]] inline void ReductionRowBlock(WorkMatrix& a, std::int64_t last, std::int64_t j, std::int64_t rows, const double* __restrict u,
                       const double* __restrict v, const double* __restrict w, double* __restrict sum) {
  if constexpr (Width > 0) rows = Width;
  constexpr std::int64_t kStretch = 256;
  double* row[kBlock];
  double g[kBlock];
  for (std::int64_t r = 0; r < rows; ++r) {
    row[r] = a.Row(j + r);
    g[r] = 0.0;
  }
  for (std::int64_t k0 = 0; k0 <= last; k0 += kStretch) {
    const std::int64_t k1 = std::min(last + 1, k0 + kStretch);
    if (u != nullptr) {
      for (std::int64_t r = 0; r < rows; ++r) {
        double* __restrict x = row[r];
        const double ur = u[j + r], vr = v[j + r];
        for (std::int64_t k = k0; k < k1; ++k) x[k] -= ur * v[k] + vr * u[k];
      }
    }
    if (w != nullptr) {
      for (std::int64_t k = k0; k < k1; ++k) {
        const double wk = w[k];
#pragma GCC unroll 8
        for (std::int64_t r = 0; r < rows; ++r) g[r] += row[r][k] * wk;
      }
    }
  }
  if (w != nullptr)
    for (std::int64_t r = 0; r < rows; ++r) sum[j + r] = g[r];
}

QUOB_WIDE_VECTORS void ReductionRows(WorkMatrix& a, std::int64_t last, std::int64_t j0, std::int64_t j1,
                                     const double* u, const double* v, const double* w, double* sum) {
  std::int64_t j = j0;
  for (; j + kBlock <= j1; j += kBlock) ReductionRowBlock<kBlock>(a, last, j, kBlock, u, v, w, sum);
  if (j < j1) ReductionRowBlock<0>(a, last, j, j1 - j, u, v, w, sum);
}

// Householder reduction of the work matrix: d receives the h of every step, e the
// subdiagonal. Step i's update of the leading rows is made in the pass of step i - 1 (row
// i - 1, which that step needs first, at once), so each step reads the matrix once.
void Reduce(KernelTeam& team, WorkMatrix& a, double* d, double* e, double* sum) {
  const std::int64_t n = a.n;
  std::int64_t pending = 0;  // a step whose update rows 0 .. pending - 2 still wait for
  for (std::int64_t i = n - 1; i >= 2; --i) {
    const std::int64_t l = i - 1;
    double* ai = a.Row(i);
    const double h = HouseholderVector(ai, i, e);
    d[i] = h;
    const double* u = pending != 0 ? a.Row(pending) : nullptr;
    const double* w = h != 0.0 ? ai : nullptr;
    if (u != nullptr || w != nullptr) {
      const std::int64_t pieces = StepPieces(team, l);
      if (pieces == 1) {
        ReductionPass(a, l, 0, l + 1, u, e, w, sum);
      } else {
        team.Run(pieces, [&](std::int64_t piece) {
          std::int64_t j0 = 0, j1 = 0;
          BlockRange(l + 1, piece, pieces, &j0, &j1);
          ReductionRows(a, l, j0, j1, u, e, w, sum);
        });
      }
    }
    pending = 0;
    if (h == 0.0) continue;
    double f = 0.0;
    for (std::int64_t j = 0; j <= l; ++j) {
      e[j] = sum[j] / h;
      f += e[j] * ai[j];
    }
    const double hh = f / (h + h);
    for (std::int64_t j = 0; j <= l; ++j) e[j] -= hh * ai[j];
    // Row l gets this step's update now; the rows above it in the next step's pass.
    double* al = a.Row(l);
    for (std::int64_t k = 0; k <= l; ++k) al[k] -= ai[l] * e[k] + e[l] * ai[k];
    pending = i;
  }
  if (pending != 0) {  // the last step (i = 2) leaves row 0
    const double* u = a.Row(pending);
    a.Row(0)[0] -= u[0] * e[0] + e[0] * u[0];
  }
  if (n >= 2) {
    d[1] = 0.0;
    e[1] = a.Row(1)[0];
  }
}

// Forms the transformation in the columns [j0, j1) of Z (row-major): every step i in turn,
// g_j = sum over k < i of a(i, k) b(k, j), the terms added in the order of k, then
// b(k, j) -= g_j a(i, k) / h_i, then row i and column i set to those of the identity (a holds
// the Householder vectors, b the transformation being formed). Column j is changed only by
// its own steps, so column ranges can go at their own pace. The columns are formed in a
// copy whose rows lie side by side; every element is set before it is read.
// Room for the copy of TransformColumns: n rows of ld doubles and one more row for g_j.
std::int64_t CopyLeading(std::int64_t w) { return (w + kBlock - 1) / kBlock * kBlock; }

QUOB_WIDE_VECTORS void TransformColumns(WorkMatrix& a, const double* h, double* z, std::int64_t j0, std::int64_t j1,
                                        double* b) {
  const std::int64_t n = a.n, w = j1 - j0, ld = CopyLeading(w);
  if (w <= 0) return;
  // b[k * ld + j - j0] is b(k, j)
  double* g = b + n * ld;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t width = std::min(j1, i) - j0;  // the columns j0 .. j0 + width - 1 below i
    if (h[i] != 0.0 && width > 0) {
      const double* ai = a.Row(i);
      std::fill(g, g + width, 0.0);
      for (std::int64_t k = 0; k < i; ++k) {
        const double aik = ai[k];
        const double* row = b + k * ld;
        for (std::int64_t j = 0; j < width; ++j) g[j] += aik * row[j];
      }
      for (std::int64_t k = 0; k < i; ++k) {
        const double aki = ai[k] / h[i];
        double* row = b + k * ld;
        for (std::int64_t j = 0; j < width; ++j) row[j] -= g[j] * aki;
      }
    }
    if (j0 <= i && i < j1) {
      b[i * ld + i - j0] = 1.0;
      for (std::int64_t k = 0; k < i; ++k) b[k * ld + i - j0] = 0.0;
    }
    for (std::int64_t j = 0; j < width; ++j) b[i * ld + j] = 0.0;
  }
  for (std::int64_t k = 0; k < n; ++k) std::copy(b + k * ld, b + k * ld + w, z + k * n + j0);
}

// Forms the orthogonal transformation into Z from the Householder vectors; d holds the h of
// every step and receives the diagonal. Column j costs about n^2 - j^2: the pieces are cut
// to equal cost.
void AccumulateTransformation(KernelTeam& team, WorkMatrix& a, double* z, double* d) {
  const std::int64_t n = a.n;
  const std::vector<double> h(d, d + n);
  for (std::int64_t i = 0; i < n; ++i) d[i] = a.Row(i)[i];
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
  // The copies of all pieces, taken here (a failure to get them is the caller's to see).
  std::vector<std::int64_t> offsets(static_cast<std::size_t>(pieces + 1), 0);
  for (std::int64_t p = 0; p < pieces; ++p) {
    const std::int64_t w = edges[static_cast<std::size_t>(p + 1)] - edges[static_cast<std::size_t>(p)];
    offsets[static_cast<std::size_t>(p + 1)] = offsets[static_cast<std::size_t>(p)] + (n + 1) * CopyLeading(w);
  }
  AlignedDoubles copies(offsets.back());
  team.Run(pieces, [&](std::int64_t piece) {
    const auto p = static_cast<std::size_t>(piece);
    TransformColumns(a, h.data(), z, edges[p], edges[p + 1], copies.data() + offsets[p]);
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
    // Z cut into strips of rows, each with its columns side by side, for the whole call.
    strips_.Resize(Strips() * n * kStripRows);
    team_.Run(Strips(), [&](std::int64_t k) { CopyStrip(k, true); });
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
  }
  //! Applies every rotation kept so far to Z.
  void Apply() {
    Hand();
    team_.Finish();
    team_.Run(Strips(), [&](std::int64_t k) { CopyStrip(k, false); });
  }

 private:
  struct Batch {
    const Rotation* q = nullptr;
    std::int64_t count = 0;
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
    kept_ = Batch{};
    team_.Start(Pieces(), task_);
  }
  std::int64_t Strips() const { return (n_ + kStripRows - 1) / kStripRows; }
  std::int64_t Pieces() const { return std::min<std::int64_t>(Strips(), 4 * team_.Members()); }
  // Strip k of Z into its place in strips_ (or back).
  void CopyStrip(std::int64_t k, bool out) const {
    const std::int64_t row = k * kStripRows, width = std::min(kStripRows, n_ - row);
    double* strip = strips_.data() + k * n_ * kStripRows;
    for (std::int64_t j = 0; j < n_; ++j) {
      double* column = z_ + j * n_ + row;
      if (out) std::copy(column, column + width, strip + j * kStripRows);
      else std::copy(strip + j * kStripRows, strip + j * kStripRows + width, column);
    }
  }
  // The strips of one piece through the batch being applied.
  void ApplyPiece(std::int64_t piece, unsigned) const {
    std::int64_t s0 = 0, s1 = 0;
    EvenRange(Strips(), piece, Pieces(), &s0, &s1);
    const Batch& b = applying_;
    for (std::int64_t k = s0; k < s1; ++k) {
      const std::int64_t row = k * kStripRows, width = std::min(kStripRows, n_ - row);
      RotateStrip(b.q, b.count, strips_.data() + k * n_ * kStripRows, 0, width);
    }
  }

  static constexpr std::int64_t kCacheBytes = 1 << 20;  // the cache a strip and the rotations should fit in

  std::int64_t n_;
  double* z_;
  std::int64_t capacity_ = 0;   // rotations in one batch
  std::vector<Rotation> store_;  // one or two batches
  std::int64_t half_ = 0;        // the batch being kept
  mutable AlignedDoubles strips_;  // Z by strips of rows while the rotations are applied
  Batch kept_;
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
    // When |f| >= |g|: c = g / f, r = sqrt(c^2 + 1), e = f r, s = 1 / r, c = c s; else the
    // same with f and g, c and s exchanged. The two are one computation on chosen operands
    // (the choice is taken without a jump: it goes either way at random).
    const bool f_larger = std::fabs(f) >= std::fabs(g);
    const double num = f_larger ? g : f, den = f_larger ? f : g;
    const double t = num / den;
    r = std::sqrt(t * t + 1.0);
    e[i + 1] = den * r;
    const double inverse = 1.0 / r, product = t * inverse;
    c = f_larger ? product : inverse;
    s = f_larger ? inverse : product;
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
  WorkMatrix a = SymmetricWork(s, n);
  KernelTeam team(TeamMembers(n));
  AlignedDoubles sum(n);
  Reduce(team, a, d, e, sum.data());
  d[0] = 0.0;
  e[0] = 0.0;
  AccumulateTransformation(team, a, z, d);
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
