// Threads of one kernel call: started with the team, woken for each run, joined at its end.
#include "numerics/kernel_team.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <system_error>

#include "platform/processor_count.h"

namespace quob::numerics {

namespace {

inline constexpr unsigned kMaxMembers = 8;
// A member watches for the next run this long, then gives its processor away between looks
// for as long again, then sleeps: the serial work between two runs of a kernel is usually
// much shorter, and a sleep and a wake-up cost more than many short runs.
inline constexpr auto kWatch = std::chrono::microseconds(100);
inline constexpr auto kYield = std::chrono::microseconds(1000);

// Tells the processor that this is a wait loop (it gives way to a sibling thread).
inline void Pause() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  __builtin_ia32_pause();
#endif
}

// Returns once `value` is no longer `old`.
template <class T>
void AwaitChange(const std::atomic<T>& value, T old) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    for (int k = 0; k < 64; ++k) {
      if (value.load(std::memory_order_acquire) != old) return;
      Pause();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited > kWatch + kYield) break;
    if (waited > kWatch) std::this_thread::yield();
  }
  while (value.load(std::memory_order_acquire) == old) value.wait(old, std::memory_order_acquire);
}

}  // namespace

unsigned KernelTeam::MembersFor(double work, double least) {
  const unsigned processors = platform::UsableProcessorCount();
  const double wanted = least > 0.0 ? work / least : 1.0;
  if (!(wanted >= 2.0)) return 1;
  return std::min({processors, kMaxMembers, static_cast<unsigned>(std::min(wanted, 64.0))});
}

KernelTeam::KernelTeam(unsigned members) : KernelTeam(members, true) {}

KernelTeam::KernelTeam(unsigned members, bool watch_between_runs)
    : members_(std::max(members, 1u)), watch_(watch_between_runs) {
  threads_.reserve(members_ - 1);
  try {
    for (unsigned k = 1; k < members_; ++k) threads_.emplace_back([this, k] { Serve(k); });
  } catch (const std::system_error&) {
    // No more threads to be had: the team is the ones started (the pieces need no more).
    members_ = static_cast<unsigned>(threads_.size()) + 1;
  }
}

KernelTeam::~KernelTeam() {
  Finish();
  if (threads_.empty()) return;
  stop_.store(true, std::memory_order_relaxed);
  runs_.fetch_add(1, std::memory_order_release);
  runs_.notify_all();
  threads_.clear();
}

// The state of a run: its number (the top 26 bits), its pieces (6 bits) and the pieces taken
// (the low 32 bits, one each), changed at once, so that a member late for one run can never
// take a piece of the next.
inline constexpr int kPiecesShift = 32, kRunShift = 38;
inline constexpr std::uint64_t kRunMask = (std::uint64_t{1} << (64 - kRunShift)) - 1;

void KernelTeam::Dispatch(std::int64_t pieces) {
  Finish();
  pieces_.store(pieces, std::memory_order_relaxed);
  done_.store(0, std::memory_order_relaxed);
  const std::uint64_t run = ++run_;
  state_.store((run & kRunMask) << kRunShift | static_cast<std::uint64_t>(pieces) << kPiecesShift, std::memory_order_release);
  runs_.store(static_cast<std::uint32_t>(run), std::memory_order_release);
  runs_.notify_all();
  started_ = run;
}

void KernelTeam::Finish() {
  if (started_ == 0) return;
  TakePieces(started_, 0);
  started_ = 0;
  const std::int64_t pieces = pieces_.load(std::memory_order_relaxed);
  for (std::int64_t finished = done_.load(std::memory_order_acquire); finished != pieces;
       finished = done_.load(std::memory_order_acquire))
    AwaitChange(done_, finished);
}

// Takes pieces of run `run` until none is left (or the run is over): first those that fall
// to this member (piece % members == member), so that a piece of one run and the same piece
// of the next go to the same thread and find its data in that thread's cache; then any.
void KernelTeam::TakePieces(std::uint64_t run, unsigned member) {
  std::uint64_t state = state_.load(std::memory_order_acquire);
  for (;;) {
    if ((state >> kRunShift) != (run & kRunMask)) return;
    const auto pieces = static_cast<std::int64_t>((state >> kPiecesShift) & 63);
    std::uint32_t own = 0;
    for (std::int64_t piece = member; piece < pieces; piece += members_) own |= std::uint32_t{1} << piece;
    const auto taken = static_cast<std::uint32_t>(state);
    const std::uint32_t all = pieces == kMaxPieces ? ~std::uint32_t{0} : (std::uint32_t{1} << pieces) - 1;
    const std::uint32_t free = all & ~taken;
    if (free == 0) return;
    const std::uint32_t pick = (free & own) != 0 ? (free & own) : free;
    const std::uint32_t bit = pick & (~pick + 1);
    if (!state_.compare_exchange_weak(state, state | bit, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    task_(body_, std::countr_zero(bit), member);
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == pieces) done_.notify_one();
    state = state_.load(std::memory_order_acquire);
  }
}

void KernelTeam::Serve(unsigned member) {
  std::uint32_t seen = 0;
  for (;;) {
    if (watch_) {
      AwaitChange(runs_, seen);
    } else {
      while (runs_.load(std::memory_order_acquire) == seen) runs_.wait(seen, std::memory_order_acquire);
    }
    seen = runs_.load(std::memory_order_acquire);
    if (stop_.load(std::memory_order_relaxed)) return;
    TakePieces(seen, member);
  }
}

}  // namespace quob::numerics
