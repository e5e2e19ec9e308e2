// The univariate likelihood of several parameter vectors in one pass over the data: the
// recursions of every vector run side by side, their values interleaved entry by entry, each
// lane doing the arithmetic of MinusLogLikelihood in the same order, so that every value is
// bit for bit the one a pass of that vector alone gives.
#include <algorithm>
#include <cmath>

#include "instructions/timeseries/garch/garch_model.h"
#include "numerics/block_logarithms.h"
#include "numerics/kernel_team.h"
#include "numerics/special_functions.h"
#include "runtime/missing_value.h"

namespace quob::timeseries {
namespace {

constexpr double kHalfLog2Pi = 0.9189385332046728;
constexpr double kLogPi = 1.1447298858494002;
constexpr double kMeanAbsNormal = 0.7978845608028654;  // sqrt(2/pi)

// How a lane's pass ended: it ran through, E-GARCH's log variance left the range (nothing
// stored at the entry), or the entry gave no log likelihood (variance, residual and value
// stored at the entry).
enum LaneEnd : int { kLaneRunning = 0, kLaneRangeExit = 1, kLaneValueExit = 2 };

// The loops across the lanes are built for the wider vector units too, the one that suits
// the processor chosen at run time; each lane still takes the same operations in the same
// order (nothing is fused), so the values do not change.
// The thread sanitizer starts after the load-time resolver of the clones would run, so its
// build takes the one plain version.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define QUOB_WIDE_VECTORS __attribute__((target_clones("avx2", "default"), optimize("tree-loop-vectorize", "vect-cost-model=dynamic")))
#else
#define QUOB_WIDE_VECTORS
#endif

// What the normal density's loop over the entries reads and writes (the model's lane arrays).
struct NormalLanes {
  std::int64_t L, P, Q;
  const double* coef;
  double *hl, *u2l, *vl, *ul, *work;
  double *last_h, *last_u2, *last_v, *last_u;  //!< the last lane's stores, laid out as the model's
  const double* mu;  //!< the mean's coefficient of each lane, null without a mean
  std::int64_t b_base, a_base, d_base, v_base, shift_count;
  const double* shifts;
  const double* y;
  bool asymmetric, conditional;
  double sign;
  const double* steps;      //!< the forward differences' steps, null without them
  double* const* columns;   //!< their columns, one for each lane after the first (each lane with base)
  const double* base;       //!< the per-entry values they are taken from; null: lane 0's
  std::int64_t m;           //!< the entries
  bool garch11;             //!< GARCH(1,1) without asymmetry or shifts (Garch11Entries)
};

constexpr std::int64_t kLaneBlock = 256;  // entries of a piece of the logarithms and values
constexpr std::int64_t kTeamChunk = 8 * kLaneBlock;  // entries of a chunk on a team
// Entries for each member of a team beyond the first: fewer run on one thread.
constexpr double kEntriesPerMember = 6250;

// The lanes' running sums of a block's values, W lanes from l0 at a time (up to 8), each lane's in
// entry order (the lanes' chains side by side in registers).
template <int W>
void AddLaneValues(const double* __restrict f, std::int64_t L, std::int64_t l0, std::int64_t from, std::int64_t to,
                   double* __restrict sum) {
  double t[W];
  for (int w = 0; w < W; ++w) t[w] = sum[l0 + w];
  for (std::int64_t i = from; i < to; ++i)
    for (int w = 0; w < W; ++w) t[w] += f[i * L + l0 + w];
  for (int w = 0; w < W; ++w) sum[l0 + w] = t[w];
}

// The GARCH(1,1) entries [from, to) of the normal density's lanes: x = c + b h + a u2, in that
// order, every lane at an entry before the next entry. Each lane's variance and square are
// carried from entry to entry in registers, so that the chain of an entry's multiplication
// and two additions does not wait on a store and a load, and only the variances are stored
// (one lane's straight into the last lane's stores, laid out as the model's; several lanes'
// side by side). The residuals, the last lane's layout and the squares and asymmetry terms
// are formed again from the data where they are needed (LaneValues, Garch11LaneSquares),
// off this chain. W is the lane count, or 0 for any count.
template <int W, bool kMean>
__attribute__((always_inline)) inline void Garch11Entries(const NormalLanes& s, const double* __restrict c,
                                                          std::int64_t from, std::int64_t to) {
  const std::int64_t L = W > 0 ? W : s.L;
  const double* __restrict b = s.coef + s.b_base * L;
  const double* __restrict a = s.coef + s.a_base * L;
  const double* __restrict mu = s.mu;
  const double* __restrict y = s.y;
  double* __restrict hl = s.hl;
  double* __restrict last_h = s.last_h;
  // The variance and square entry `from` starts with: the presample's, or the previous entry's.
  const auto start = [&](std::int64_t l, double& h, double& u2) __attribute__((always_inline)) {
    if (from == 0) {
      h = hl[l];
      u2 = s.u2l[l];
      return;
    }
    h = L == 1 ? last_h[from] : hl[from * L + l];
    const double r = kMean ? y[from - 1] - mu[l] : y[from - 1];
    u2 = r * r;
  };
  if constexpr (W > 0) {
    double cw[W], bw[W], aw[W], mw[W], h[W], u2[W];
    for (int w = 0; w < W; ++w) {
      cw[w] = c[w];
      bw[w] = b[w];
      aw[w] = a[w];
      mw[w] = kMean ? mu[w] : 0.0;
      start(w, h[w], u2[w]);
    }
    for (std::int64_t k = from; k < to; ++k) {
      const double yk = y[k];
      double* __restrict ho = W == 1 ? last_h + k + 1 : hl + (k + 1) * W;
      for (int w = 0; w < W; ++w) {
        double v = cw[w];
        v += bw[w] * h[w];
        v += aw[w] * u2[w];
        const double r = kMean ? yk - mw[w] : yk;
        ho[w] = h[w] = v;
        u2[w] = r * r;
      }
    }
  } else {
    for (std::int64_t l = 0; l < L; ++l) {
      double h = 0, u2 = 0;
      start(l, h, u2);
      const double cl = c[l], bl = b[l], al = a[l], ml = kMean ? mu[l] : 0.0;
      for (std::int64_t k = from; k < to; ++k) {
        double v = cl;
        v += bl * h;
        v += al * u2;
        const double r = kMean ? y[k] - ml : y[k];
        hl[(k + 1) * L + l] = h = v;
        u2 = r * r;
      }
    }
  }
}

// The residual of each lane at entries [from, to) into r, the lanes side by side (as the
// recursion forms them).
__attribute__((always_inline)) inline void LaneResiduals(const NormalLanes& s, std::int64_t from, std::int64_t to,
                                                         double* __restrict r) {
  const std::int64_t L = s.L;
  const double* __restrict y = s.y;
  const double* __restrict mu = s.mu;
  if (mu == nullptr) {
    for (std::int64_t k = from; k < to; ++k)
      for (std::int64_t l = 0; l < L; ++l) r[(k - from) * L + l] = y[k];
  } else {
    for (std::int64_t k = from; k < to; ++k)
      for (std::int64_t l = 0; l < L; ++l) r[(k - from) * L + l] = y[k] - mu[l];
  }
}

// The last lane's squares and asymmetry terms of entries [from, to), laid out as the model's,
// from its residuals (on vectors, so that the choice by the residual's sign is a blend, not a
// branch).
__attribute__((always_inline)) inline void Garch11LastSquares(const NormalLanes& s, std::int64_t from, std::int64_t to) {
  const double* __restrict u = s.last_u;
  double* __restrict u2 = s.last_u2 + 1;
  double* __restrict v = s.last_v + 1;
  if (s.sign > 0) {
    for (std::int64_t k = from; k < to; ++k) {
      const double r = u[k], sq = r * r;
      u2[k] = sq;
      v[k] = r >= 0 ? sq : 0.0;
    }
  } else {
    for (std::int64_t k = from; k < to; ++k) {
      const double r = u[k], sq = r * r;
      u2[k] = sq;
      v[k] = r < 0 ? sq : 0.0;
    }
  }
}

// The lanes' stores Garch11Entries leaves out, for entries [0, to), where a lane may stop (the
// general loop then reads and writes them): the residuals, squares and asymmetry terms, and
// with one lane its variances.
void Garch11LaneSquares(const NormalLanes& s, std::int64_t to) {
  const std::int64_t L = s.L;
  const bool above = s.sign > 0;
  if (L == 1) std::copy(s.last_h + 1, s.last_h + 1 + to, s.hl + 1);
  LaneResiduals(s, 0, to, s.ul);
  for (std::int64_t k = 0; k < to; ++k)
    for (std::int64_t l = 0; l < L; ++l) {
      const double r = s.ul[k * L + l], sq = r * r;
      s.u2l[(k + 1) * L + l] = sq;
      s.vl[(k + 1) * L + l] = (above ? r >= 0 : r < 0) ? sq : 0.0;
    }
}

template <bool kMean>
__attribute__((always_inline)) inline void Garch11Block(const NormalLanes& s, const double* c, std::int64_t from,
                                                        std::int64_t to) {
  switch (s.L) {
    case 1: Garch11Entries<1, kMean>(s, c, from, to); break;
    case 2: Garch11Entries<2, kMean>(s, c, from, to); break;
    case 3: Garch11Entries<3, kMean>(s, c, from, to); break;
    case 4: Garch11Entries<4, kMean>(s, c, from, to); break;
    case 5: Garch11Entries<5, kMean>(s, c, from, to); break;
    case 6: Garch11Entries<6, kMean>(s, c, from, to); break;
    default: Garch11Entries<0, kMean>(s, c, from, to); break;
  }
}

// The recursion of entries [from, to) of every lane: GARCH(1,1)'s variances by Garch11Block,
// else each lane's entries one after another with all its stores, the last lane's laid out.
QUOB_WIDE_VECTORS void LaneRecursion(const NormalLanes& s, const double* __restrict c, std::int64_t from,
                                     std::int64_t to) {
  if (s.garch11) {
    // The branch on the mean taken once for the range.
    if (s.mu != nullptr) Garch11Block<true>(s, c, from, to);
    else Garch11Block<false>(s, c, from, to);
    return;
  }
  const std::int64_t L = s.L, P = s.P, Q = s.Q;
  const double* __restrict coef = s.coef;
  double* __restrict hl = s.hl;
  double* __restrict u2l = s.u2l;
  double* __restrict vl = s.vl;
  double* __restrict ul = s.ul;
  const double* __restrict mu = s.mu;
  const bool above = s.sign > 0;  // the asymmetry term takes the residuals at or above 0 (else below)
  for (std::int64_t l = 0; l < L; ++l) {
    const double cl = c[l], ml = mu != nullptr ? mu[l] : 0.0;
    for (std::int64_t k = from; k < to; ++k) {
      const std::int64_t hk = k + P, qk = k + Q;
      double v = cl;
      for (std::int64_t j = 1; j <= P; ++j) v += coef[(s.b_base + j - 1) * L + l] * hl[(hk - j) * L + l];
      for (std::int64_t j = 1; j <= Q; ++j) {
        v += coef[(s.a_base + j - 1) * L + l] * u2l[(qk - j) * L + l];
        if (s.asymmetric) v += coef[(s.d_base + j - 1) * L + l] * vl[(qk - j) * L + l];
      }
      for (std::int64_t r = 0; r < s.shift_count; ++r) v += coef[(s.v_base + r) * L + l] * s.shifts[r * s.m + k];
      const double r = mu != nullptr ? s.y[k] - ml : s.y[k];
      hl[hk * L + l] = v;
      u2l[qk * L + l] = r * r;
      vl[qk * L + l] = (above ? r >= 0 : r < 0) ? r * r : 0.0;
      ul[k * L + l] = r;
    }
  }
  for (std::int64_t k = from; k < to; ++k) {
    s.last_h[k + P] = hl[(k + P) * L + L - 1];
    s.last_u2[k + Q] = u2l[(k + Q) * L + L - 1];
    s.last_v[k + Q] = vl[(k + Q) * L + L - 1];
    s.last_u[k] = ul[k * L + L - 1];
  }
}

// The values of entries [from, to) (at most kLaneBlock) of every lane once their recursion is
// done: for GARCH(1,1) the residuals (into scratch) and the last lane's stores laid out; the
// variances' logarithms (into logs), each lane's value (into f, the lanes side by side entry
// by entry, entry `from` first) and, where the differences are taken and no lane stops in the
// range, each lane's forward difference into its column. Independent of every other range, so
// that ranges can run on several threads. Returns the first entry at which a lane might stop,
// less from (to - from where none does).
QUOB_WIDE_VECTORS std::int64_t LaneValues(const NormalLanes& s, std::int64_t from, std::int64_t to,
                                          double* __restrict logs, double* __restrict scratch, double* __restrict f) {
  const std::int64_t L = s.L, B = to - from;
  // The block's variances and residuals, every lane's at an entry side by side (one lane's
  // of GARCH(1,1) in the last lane's stores).
  const bool in_last = s.garch11 && L == 1;
  const double* __restrict variances = in_last ? s.last_h + from + 1 : s.hl + (from + s.P) * L;
  const double* __restrict residuals = s.ul + from * L;
  if (s.garch11) {
    if (L == 1) {
      // One lane's residuals straight into the last lane's stores.
      LaneResiduals(s, from, to, s.last_u + from);
      residuals = s.last_u + from;
    } else {
      LaneResiduals(s, from, to, scratch);
      residuals = scratch;
      for (std::int64_t i = 0; i < B; ++i) s.last_u[from + i] = scratch[i * L + L - 1];
      for (std::int64_t k = from; k < to; ++k) s.last_h[k + 1] = s.hl[(k + 1) * L + L - 1];
    }
    Garch11LastSquares(s, from, to);
  }
  const std::int64_t cells = B * L;
  numerics::BlockLogarithms(variances, logs, cells);  // each std::log's value
  // A variance in (0, 1e20] is a valid value; a finite value is valid.
  const auto valid = [](double variance, double value) {
    return (variance > 0) & (variance <= 1e20) & (value - value == 0);
  };
  int invalid = 0;
  for (std::int64_t j = 0; j < cells; ++j) {
    const double variance = variances[j], r = residuals[j];
    const double value = -kHalfLog2Pi - 0.5 * (logs[j] + r * r / variance);
    f[j] = value;
    invalid |= valid(variance, value) ? 0 : 1;
  }
  if (invalid != 0)
    for (std::int64_t j = 0; j < cells; ++j)
      if (!valid(variances[j], f[j])) return j / L;  // a lane that stops leaves the columns to the separate arrays
  if (s.columns != nullptr) {
    // Each lane's forward difference from lane 0, entry by entry, while the block is at hand.
    if (s.base != nullptr) {
      const double* __restrict base = s.base + from;
      for (std::int64_t l = 0; l < L; ++l) {
        double* __restrict column = s.columns[l] + from;
        const double step = s.steps[l];
        for (std::int64_t i = 0; i < B; ++i) {
          const double d = (f[i * L + l] - base[i]) / step;
          column[i] = d - d == 0 ? d : 0.0;  // finite, else 0
        }
      }
    } else {
      for (std::int64_t l = 1; l < L; ++l) {
        double* __restrict column = s.columns[l - 1] + from;
        const double step = s.steps[l - 1];
        for (std::int64_t i = 0; i < B; ++i) {
          const double d = (f[i * L + l] - f[i * L]) / step;
          column[i] = d - d == 0 ? d : 0.0;  // finite, else 0
        }
      }
    }
  }
  return B;
}

// The sums of the values of a chunk's entries [0, stop) (f, the chunk from entry k0), each
// lane's in entry order after the chunk before, and the per-entry values into outs.
void LaneSums(const NormalLanes& s, const double* __restrict f, std::int64_t k0, std::int64_t stop,
              double* __restrict sum, double* const* outs) {
  const std::int64_t L = s.L;
  const std::int64_t from = s.conditional ? std::clamp<std::int64_t>(s.Q - k0, 0, stop) : 0;
  for (std::int64_t l0 = 0; l0 < L; l0 += 8) {
    switch (std::min<std::int64_t>(L - l0, 8)) {
      case 8: AddLaneValues<8>(f, L, l0, from, stop, sum); break;
      case 7: AddLaneValues<7>(f, L, l0, from, stop, sum); break;
      case 6: AddLaneValues<6>(f, L, l0, from, stop, sum); break;
      case 5: AddLaneValues<5>(f, L, l0, from, stop, sum); break;
      case 4: AddLaneValues<4>(f, L, l0, from, stop, sum); break;
      case 3: AddLaneValues<3>(f, L, l0, from, stop, sum); break;
      case 2: AddLaneValues<2>(f, L, l0, from, stop, sum); break;
      default: AddLaneValues<1>(f, L, l0, from, stop, sum); break;
    }
  }
  if (outs != nullptr)
    for (std::int64_t l = 0; l < L; ++l)
      if (double* out = outs[l]; out != nullptr)
        for (std::int64_t j = 0; j < stop; ++j) out[k0 + j] = f[j * L + l];
}

// One run of a pass's chunks: the values of the chunk [from, to), a piece of kLaneBlock entries
// each (each member with scratch of its own), and, when summed_stop >= 0, the sums of the chunk
// before (its values in summed, from entry summed_from, up to summed_stop) as piece 0, so that
// the sums too leave the thread that runs the recursion.
struct LaneChunk {
  const NormalLanes* s = nullptr;
  double* sum = nullptr;
  double* const* outs = nullptr;
  double* scratch = nullptr;     //!< 2 * kLaneBlock * L for each member
  std::int64_t* stops = nullptr; //!< each values piece's LaneValues
  double* f = nullptr;           //!< the chunk's values, the lanes side by side
  std::int64_t from = 0, to = 0;
  const double* summed = nullptr;
  std::int64_t summed_from = 0, summed_stop = -1;

  std::int64_t ValuePieces() const { return (to - from + kLaneBlock - 1) / kLaneBlock; }
  std::int64_t Pieces() const { return ValuePieces() + (summed_stop >= 0 ? 1 : 0); }
  void operator()(std::int64_t piece, unsigned member) const {
    if (summed_stop >= 0) {
      if (piece == 0) {
        LaneSums(*s, summed, summed_from, summed_stop, sum, outs);
        return;
      }
      --piece;
    }
    const std::int64_t a = from + piece * kLaneBlock, b = std::min(a + kLaneBlock, to), L = s->L;
    double* own = scratch + 2 * static_cast<std::int64_t>(member) * kLaneBlock * L;
    stops[piece] = LaneValues(*s, a, b, own, own + kLaneBlock * L, f + (a - from) * L);
  }
  //! The first entry of the chunk at which a lane might stop, less from (to - from: none).
  std::int64_t Stop() const {
    for (std::int64_t p = 0, pieces = ValuePieces(); p < pieces; ++p)
      if (const std::int64_t a = p * kLaneBlock; stops[p] < std::min(kLaneBlock, to - from - a)) return a + stops[p];
    return to - from;
  }
};

// The entries of the normal density with a plain mean, each lane's arithmetic in the order of
// MinusLogLikelihood: a chunk of entries at a time, the lanes' recursions side by side entry by
// entry, then the chunk's logarithms and values on vectors, then each lane's sum in entry
// order. With a team of several members a chunk's values run on the team, a piece of
// kLaneBlock entries to a member, beside the previous chunk's sums, while this thread runs the
// next chunk's recursion; alone, a chunk is one piece. Every value is the same either way.
// Returns the first entry at which a lane might stop, left to the general loop (which writes
// that entry's and later entries' stores again; the values and sums are kept only up to it),
// or m.
std::int64_t NormalLaneEntries(const NormalLanes& s, std::int64_t m, const double* __restrict c, double* __restrict sum,
                               double* const* outs, numerics::KernelTeam* team) {
  if (m <= 0) return m;
  const std::int64_t L = s.L;
  const bool threaded = team != nullptr && team->Members() > 1;
  const std::int64_t chunk = threaded ? kTeamChunk : kLaneBlock;
  // The chunks' values in two buffers (the next chunk's written while this one is summed),
  // then each member's scratch.
  std::int64_t stops[2][kTeamChunk / kLaneBlock];
  LaneChunk jobs[2];
  for (int b = 0; b < 2; ++b) jobs[b] = {&s, sum, outs, s.work + 2 * chunk * L, stops[b], s.work + b * chunk * L};
  // Starts the values of the chunk from entry `from` (with the sums of `before` when given).
  const auto start = [&](LaneChunk& job, std::int64_t from, const LaneChunk* before, std::int64_t before_stop) {
    job.from = from;
    job.to = std::min(from + chunk, m);
    job.summed = before != nullptr ? before->f : nullptr;
    job.summed_from = before != nullptr ? before->from : 0;
    job.summed_stop = before != nullptr ? before_stop : -1;
    if (threaded) {
      team->Start(job.Pieces(), job);
    } else {
      for (std::int64_t piece = 0, pieces = job.Pieces(); piece < pieces; ++piece) job(piece, 0);
    }
  };
  LaneRecursion(s, c, 0, std::min(chunk, m));
  start(jobs[0], 0, nullptr, -1);
  for (std::int64_t k0 = 0, i = 0; k0 < m; k0 += chunk, ++i) {
    const LaneChunk& job = jobs[i % 2];
    const std::int64_t B = job.to - job.from, next = k0 + chunk;
    if (next < m) LaneRecursion(s, c, next, std::min(next + chunk, m));  // beside the chunk's values
    if (threaded) team->Finish();
    const std::int64_t stop = job.Stop();  // the first entry of the chunk at which a lane might stop
    if (next < m && stop == B) {
      start(jobs[(i + 1) % 2], next, &job, stop);
      continue;
    }
    // The last chunk, or a lane stops in this one: its sums here.
    LaneSums(s, job.f, k0, stop, sum, outs);
    return stop < B ? k0 + stop : m;
  }
  return m;
}

}  // namespace

bool GarchModel::LanesUsable() const {
  if (hooks != nullptr || density != nullptr) return false;
  for (std::size_t i = 0; i < column_kind.size(); ++i) {
    // A live term may change as formulas run; a residual or variance term of the entry
    // itself (or a later one) reads the previous evaluation's stores.
    if (column_kind[i] == 3) return false;
    if (column_kind[i] == 1 && column_lag[i] < 1) return false;
    if (column_kind[i] == 2 && column_lag[i] < 0) return false;
  }
  return true;
}

std::int64_t GarchModel::NormalEntries(std::int64_t L, std::int64_t m, const double* c, double* sum,
                                       double* const* outs) {
  if (!lane_team_chosen) {
    // One team for the model's passes (kept until the model goes).
    lane_team_chosen = true;
    const unsigned members =
        lane_members > 0 ? lane_members : numerics::KernelTeam::MembersFor(static_cast<double>(m), kEntriesPerMember);
    if (members > 1) lane_team = std::make_shared<numerics::KernelTeam>(members);
  }
  const std::int64_t members = lane_team != nullptr ? lane_team->Members() : 1;
  const std::int64_t chunk = members > 1 ? kTeamChunk : kLaneBlock;
  lane_work.resize(static_cast<std::size_t>((2 * chunk + 2 * members * kLaneBlock) * L));
  lane_last_h.resize(h.size());
  lane_last_u2.resize(u2.size());
  lane_last_v.resize(v.size());
  lane_last_u.resize(u.size());
  NormalLanes lanes{L, p, q, lane_coefficients.data(), lane_h.data(), lane_u2.data(), lane_v.data(), lane_u.data(),
                    lane_work.data(), lane_last_h.data(), lane_last_u2.data(), lane_last_v.data(), lane_last_u.data(),
                    mean_count > 0 ? lane_coefficients.data() : nullptr, b_base, a_base, d_base,
                    v_base, shift_count, shifts.data(), y.data(), asymmetric, conditional, sign,
                    difference_steps, difference_columns, difference_base, m,
                    p == 1 && q == 1 && !asymmetric && shift_count == 0};
  const std::int64_t k = NormalLaneEntries(lanes, m, c, sum, outs, lane_team.get());
  if (k < m && p == 1 && q == 1 && !asymmetric && shift_count == 0) Garch11LaneSquares(lanes, k);
  return k;
}

bool GarchModel::ForwardDifferenceColumns(const double* thetas, std::int64_t stride, std::int64_t lanes,
                                          const double* steps, double* const* derivative_columns, const double* base) {
  difference_steps = steps;
  difference_columns = derivative_columns;
  difference_base = base;
  differences_taken = false;
  std::vector<double>& values = lane_difference_values;
  values.resize(static_cast<std::size_t>(lanes));
  const bool ran = MinusLogLikelihoods(thetas, stride, lanes, nullptr, values.data(), nullptr);
  difference_steps = nullptr;
  difference_columns = nullptr;
  difference_base = nullptr;
  return ran && differences_taken;
}

bool GarchModel::MinusLogLikelihoods(const double* thetas, std::int64_t stride, std::int64_t lanes,
                                     double* const* outs, double* values, std::int64_t* written) {
  if (lanes <= 0 || !LanesUsable()) return false;
  const std::int64_t L = lanes, m = Length(), K = count;
  const auto UL = static_cast<std::size_t>(L);
  const std::int64_t P = p, Q = q;
  // Each lane's vector as MinusLogLikelihood uses it (the integrated constraint applied),
  // then the coefficients regrouped lane by lane: coefficient j of every lane together.
  std::vector<double>& theta = lane_theta;
  theta.resize(static_cast<std::size_t>(L * K));
  for (std::int64_t l = 0; l < L; ++l) {
    std::copy_n(thetas + l * stride, K, theta.begin() + l * K);
    if (!exponential) ApplyIntegratedConstraint(theta.data() + l * K);
  }
  std::vector<double>& coef = lane_coefficients;
  coef.assign(static_cast<std::size_t>(K * L), 0.0);
  for (std::int64_t l = 0; l < L; ++l)
    for (std::int64_t j = 0; j < K; ++j) coef[static_cast<std::size_t>(j * L + l)] = theta[static_cast<std::size_t>(l * K + j)];
  const auto at = [&](std::int64_t j) { return coef.data() + j * L; };
  // The lanes' constants, shapes, density terms and sums, kept between passes.
  lane_scalars.assign(7 * UL, 0.0);
  double* const c = lane_scalars.data();
  double* const shape = c + L;
  double* const k1 = shape + L;
  double* const k2 = k1 + L;
  double* const k3 = k2 + L;
  double* const k4 = k3 + L;
  double* const sum = k4 + L;
  for (std::int64_t l = 0; l < L; ++l) {
    const auto s = static_cast<std::size_t>(l);
    c[s] = integrated == kGarchNoDrift && !exponential ? 0.0 : at(c_base)[l];
    const double nu = shape[s] = shape_estimated ? at(shape_base)[l] : fixed_shape;
    // The terms of the density that do not change with the entry, each as LogDensity
    // forms it.
    if (distribution == kGarchGed) {
      k1[s] = std::exp(0.5 * (numerics::LogGamma(nu / 2) - numerics::LogGamma(1.5 * nu) - nu * std::log(2.0)));
      k2[s] = 2 / nu;
      k3[s] = numerics::LogGamma(nu / 2 + 1);
      k4[s] = (nu / 2 + 1) * std::log(2.0);
    } else if (distribution == kGarchStudent) {
      k1[s] = numerics::LogGamma((1 + nu) / 2) - numerics::LogGamma(nu / 2) + nu / 2 * std::log(nu) - 0.5 * kLogPi;
      k2[s] = 0.5 * std::log((nu - 2) / nu);
      k3[s] = (1 + nu) / 2;
      k4[s] = nu - 2;
    }
  }
  // The lanes' stores, entry by entry: variances (P presample), squares and asymmetry terms
  // (Q presample) and residuals.
  const double h0 = exponential ? std::log(presample) : presample;
  const double u20 = exponential ? kMeanAbsNormal : presample;
  const double v0 = exponential ? 0.0 : presample / 2;
  LaneStore& hl = lane_h;
  LaneStore& u2l = lane_u2;
  LaneStore& vl = lane_v;
  LaneStore& ul = lane_u;
  // Grown, never shrunk: a pass of fewer lanes between two of more leaves them as they are.
  // What a store held is of no use to a pass of another lane count, so a store that grows is
  // not copied.
  const auto grow = [](LaneStore& lane_array, std::int64_t size) {
    if (lane_array.size() >= static_cast<std::size_t>(size)) return;
    lane_array.clear();
    lane_array.resize(static_cast<std::size_t>(size));
  };
  grow(hl, (P + m) * L);
  grow(u2l, (Q + m) * L);
  grow(vl, (Q + m) * L);
  grow(ul, m * L);
  std::fill_n(hl.begin(), P * L, h0);
  std::fill_n(u2l.begin(), Q * L, u20);
  std::fill_n(vl.begin(), Q * L, v0);
  std::vector<int>& ends = lane_ends;
  ends.assign(UL, kLaneRunning);
  std::vector<std::int64_t>& reached = lane_reached;
  reached.assign(UL, m);
  std::int64_t running = L;
  const double missing = runtime::MissingValue();
  const bool plain_mean = constants_only || mean_count == 0;
  std::int64_t k = 0;
  bool last_laid_out = false;  // the normal entries ran through: the last lane's stores are laid out
  if (distribution == kGarchNormal && !exponential && plain_mean && h.size() == static_cast<std::size_t>(P + m) &&
      u2.size() == static_cast<std::size_t>(Q + m) && v.size() == u2.size() && u.size() == static_cast<std::size_t>(m)) {
    k = NormalEntries(L, m, c, sum, outs);
    last_laid_out = k == m;
  }
  if (difference_columns != nullptr) {
    // The columns were taken only where every lane ran through the normal entries.
    differences_taken = last_laid_out;
    if (!last_laid_out) return true;
  }
  for (; k < m && running > 0; ++k) {
    const std::int64_t hk = k + P, qk = k + Q;
    const double yk = y[static_cast<std::size_t>(k)];
    double* hx = hl.data() + hk * L;
    double* ux = ul.data() + k * L;
    double* a2 = u2l.data() + qk * L;
    double* av = vl.data() + qk * L;
    // Each lane's entry, in the order of MinusLogLikelihood.
    for (std::int64_t l = 0; l < L; ++l) {
      const auto s = static_cast<std::size_t>(l);
      double x = c[s];
      for (std::int64_t j = 1; j <= P; ++j) x += at(b_base + j - 1)[l] * hl[static_cast<std::size_t>((hk - j) * L + l)];
      for (std::int64_t j = 1; j <= Q; ++j) {
        x += at(a_base + j - 1)[l] * u2l[static_cast<std::size_t>((qk - j) * L + l)];
        if (asymmetric) x += at(d_base + j - 1)[l] * vl[static_cast<std::size_t>((qk - j) * L + l)];
      }
      for (std::int64_t r = 0; r < shift_count; ++r) x += at(v_base + r)[l] * shifts[static_cast<std::size_t>(r * m + k)];
      double variance = x;
      if (exponential) {
        if (ends[s] == kLaneRunning && !(std::fabs(x) < 100)) {
          ends[s] = kLaneRangeExit;
          reached[s] = k;
          --running;
        }
        variance = std::exp(x);
      }
      hx[l] = x;
      // The residual: y less the mean, its terms in coefficient order.
      double e = yk;
      if (plain_mean) {
        if (mean_count > 0) e = yk - at(0)[l];
      } else {
        for (std::int64_t i = 0; i < mean_count; ++i) {
          const int kind = column_kind.empty() ? 0 : column_kind[static_cast<std::size_t>(i)];
          double z;
          if (kind == 0) {
            z = columns[static_cast<std::size_t>(i * m + k)];
          } else {
            const std::int64_t back = k - column_lag[static_cast<std::size_t>(i)];
            if (kind == 1) {
              z = back >= 0 ? ul[static_cast<std::size_t>(back * L + l)] : 0.0;
            } else {
              const double w = hl[static_cast<std::size_t>(std::max<std::int64_t>(back + P, 0) * L + l)];
              z = exponential ? std::exp(w) : w;
            }
          }
          e -= at(i)[l] * z;
        }
      }
      ux[l] = e;
      // The log density, as LogDensity forms it.
      double f;
      if (!runtime::IsValidValue(variance) || variance > 1e20 || variance <= 0) {
        f = missing;
      } else if (distribution == kGarchGed) {
        const double scale = k1[s] * std::sqrt(variance);
        f = -0.5 * std::pow(std::fabs(e / scale), k2[s]) - std::log(scale) - k3[s] - k4[s];
      } else if (distribution == kGarchStudent) {
        const double nu = shape[s], qf = e * e / variance;
        f = k1[s] - 0.5 * std::log(variance) - k2[s] - k3[s] * std::log(nu + qf * nu / k4[s]);
      } else {
        f = -kHalfLog2Pi - 0.5 * (std::log(variance) + e * e / variance);
      }
      if (ends[s] == kLaneRunning) {
        if (outs != nullptr && outs[l] != nullptr) outs[l][k] = f;
        if (!std::isfinite(f) || !runtime::IsValidValue(f)) {
          ends[s] = kLaneValueExit;
          reached[s] = k;
          --running;
        } else if (!conditional || k >= q) {
          sum[s] += f;
        }
      }
      if (exponential) {
        const double z = e / std::sqrt(variance);
        a2[l] = std::fabs(z);
        av[l] = z;
      } else {
        a2[l] = e * e;
        const bool selected = sign == 0 ? e < 0 : (sign > 0 ? e >= 0 : e < 0);
        av[l] = selected ? e * e : 0.0;
      }
    }
  }
  // The model's stores as the passes one after another leave them: each cell holds the
  // last lane's value that reached it.
  work.assign(theta.end() - K, theta.end());
  std::int64_t covered = 0, covered_q = 0;
  if (last_laid_out) {
    // Every lane ran through, so every cell holds the last lane's value: its stores, laid
    // out during the pass, become the model's.
    h.swap(lane_last_h);
    u2.swap(lane_last_u2);
    v.swap(lane_last_v);
    u.swap(lane_last_u);
    covered = covered_q = m;
  }
  std::fill_n(h.begin(), P, h0);
  std::fill_n(u2.begin(), Q, u20);
  std::fill_n(v.begin(), Q, v0);
  for (std::int64_t l = L - 1; l >= 0; --l) {
    const auto s = static_cast<std::size_t>(l);
    const std::int64_t to = reached[s] + (ends[s] == kLaneValueExit ? 1 : 0), to_q = reached[s];
    for (std::int64_t t = covered; t < to; ++t) {
      h[static_cast<std::size_t>(t + P)] = hl[static_cast<std::size_t>((t + P) * L + l)];
      u[static_cast<std::size_t>(t)] = ul[static_cast<std::size_t>(t * L + l)];
    }
    for (std::int64_t t = covered_q; t < to_q; ++t) {
      u2[static_cast<std::size_t>(t + Q)] = u2l[static_cast<std::size_t>((t + Q) * L + l)];
      v[static_cast<std::size_t>(t + Q)] = vl[static_cast<std::size_t>((t + Q) * L + l)];
    }
    covered = std::max(covered, to);
    covered_q = std::max(covered_q, to_q);
  }
  for (std::int64_t l = 0; l < L; ++l) {
    const auto s = static_cast<std::size_t>(l);
    if (values != nullptr) values[l] = ends[s] == kLaneRunning ? -sum[s] : missing;
    if (written != nullptr) written[l] = reached[s] + (ends[s] == kLaneValueExit ? 1 : 0);
  }
  return true;
}

}  // namespace quob::timeseries
