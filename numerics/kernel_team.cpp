// Threads of one kernel call: started with the team, woken for each run, joined at its end.
#include "numerics/kernel_team.h"

#include <algorithm>
#include <chrono>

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
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const double wanted = least > 0.0 ? work / least : 1.0;
  if (!(wanted >= 2.0)) return 1;
  return std::min({processors, kMaxMembers, static_cast<unsigned>(std::min(wanted, 64.0))});
}

KernelTeam::KernelTeam(unsigned members) : members_(std::max(members, 1u)) {
  threads_.reserve(members_ - 1);
  for (unsigned k = 1; k < members_; ++k) threads_.emplace_back([this, k] { Serve(k); });
}

KernelTeam::~KernelTeam() {
  Finish();
  if (threads_.empty()) return;
  stop_ = true;
  runs_.fetch_add(1, std::memory_order_release);
  runs_.notify_all();
  threads_.clear();
}

void KernelTeam::Dispatch(std::int64_t pieces) {
  Finish();
  pieces_.store(pieces, std::memory_order_relaxed);
  done_.store(0, std::memory_order_relaxed);
  const std::uint64_t run = (state_.load(std::memory_order_relaxed) >> 32) + 1;
  state_.store(run << 32, std::memory_order_release);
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

// Takes pieces of run `run` until none is left (or the run is over).
void KernelTeam::TakePieces(std::uint64_t run, unsigned member) {
  std::uint64_t state = state_.load(std::memory_order_acquire);
  for (;;) {
    if (state >> 32 != run) return;
    const std::int64_t piece = static_cast<std::int64_t>(state & 0xffffffffu);
    if (piece >= pieces_.load(std::memory_order_relaxed)) return;
    if (!state_.compare_exchange_weak(state, state + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    task_(body_, piece, member);
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == pieces_.load(std::memory_order_relaxed)) done_.notify_one();
    state = state_.load(std::memory_order_acquire);
  }
}

void KernelTeam::Serve(unsigned member) {
  std::uint32_t seen = 0;
  for (;;) {
    AwaitChange(runs_, seen);
    seen = runs_.load(std::memory_order_acquire);
    if (stop_) return;
    TakePieces(seen, member);
  }
}

}  // namespace quob::numerics
