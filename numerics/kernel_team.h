// A few threads kept for the length of one kernel call, to run the pieces of its loops at once.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace quob::numerics {

//! Runs the pieces of a loop on a team: the calling thread and threads started with the team
//! (joined when it goes) take pieces in turn until none is left. A member that is late (the
//! machine busy) finds the pieces taken and waits for the next run; between runs the
//! members watch briefly, then sleep, so a kernel can run many short parallel steps in one call.
class KernelTeam {
 public:
  //! Members worth having for `work` units when each should have at least `least` of them:
  //! 1 (no threads) up to the processors, at most 8.
  static unsigned MembersFor(double work, double least);

  explicit KernelTeam(unsigned members);
  //! A team whose members, when watch_between_runs is false, sleep as soon as a run is done:
  //! for runs far apart (a step of a long read between them), where watching would only
  //! burn processor time the other threads could use.
  KernelTeam(unsigned members, bool watch_between_runs);
  ~KernelTeam();
  KernelTeam(const KernelTeam&) = delete;
  KernelTeam& operator=(const KernelTeam&) = delete;

  unsigned Members() const { return members_; }

  //! Most pieces of one run: more are run one after the other on the calling thread.
  static constexpr std::int64_t kMaxPieces = 32;

  //! Calls body(piece) once for every piece = 0 .. pieces - 1 and returns when all have returned.
  //! A body may also take the member that runs the piece, body(piece, member) with member
  //! 0 .. Members() - 1 (0 is the calling thread), for scratch of its own.
  template <class Body>
  void Run(std::int64_t pieces, const Body& body) {
    Start(pieces, body);
    Finish();
  }

  //! Starts the pieces of body on the other members and returns at once (a team of one runs
  //! them here and now); the caller may do other work, then must call Finish before the next
  //! run and keep body alive until then.
  template <class Body>
  void Start(std::int64_t pieces, const Body& body) {
    if (members_ == 1 || pieces <= 1 || pieces > kMaxPieces) {
      for (std::int64_t piece = 0; piece < pieces; ++piece) Call(body, piece, 0);
      return;
    }
    task_ = [](const void* b, std::int64_t piece, unsigned member) { Call(*static_cast<const Body*>(b), piece, member); };
    body_ = &body;
    Dispatch(pieces);
  }

  //! Takes the pieces left of the run started last and returns when all have returned.
  void Finish();

 private:
  template <class Body>
  static void Call(const Body& body, std::int64_t piece, unsigned member) {
    if constexpr (std::is_invocable_v<const Body&, std::int64_t, unsigned>) body(piece, member);
    else body(piece);
  }
  void Dispatch(std::int64_t pieces);
  void TakePieces(std::uint64_t run, unsigned member);
  void Serve(unsigned member);

  unsigned members_;
  void (*task_)(const void*, std::int64_t, unsigned) = nullptr;
  const void* body_ = nullptr;
  std::atomic<std::int64_t> pieces_{0};  // pieces of the current run
  // The run, its pieces and the pieces taken (see kernel_team.cpp).
  alignas(64) std::atomic<std::uint64_t> state_{0};
  alignas(64) std::atomic<std::int64_t> done_{0};  // pieces of the current run finished
  std::atomic<std::uint32_t> runs_{0};             // the run, for sleeping members
  std::uint64_t run_ = 0;      // the runs started so far
  std::uint64_t started_ = 0;  // the run started last and not yet finished (0: none)
  std::atomic<bool> stop_{false};  // read by members between runs while the team goes
  bool watch_ = true;  // members watch for the next run before they sleep
  std::vector<std::jthread> threads_;
};

//! [begin, end) of part p of 0 .. count - 1 cut into `parts` ranges of equal length.
inline void EvenRange(std::int64_t count, std::int64_t part, std::int64_t parts, std::int64_t* begin, std::int64_t* end) {
  *begin = count * part / parts;
  *end = count * (part + 1) / parts;
}

}  // namespace quob::numerics
