// One pass of a derivative-free method from the record's coefficients.
#include <algorithm>
#include <vector>

#include "estimation/optimise/derivative_free.h"

namespace quob::estimation {

// Maps a method code to one of four derivative-free searches, each started from a copy of the
// record's x and set up by its Init function before its Run function. The local state lasts for
// one call, and results come back through the record. An unlisted code stores the method and
// returns without searching.
void RunDerivativeFree(std::int32_t method, Optimizer& o, LineFunction f, void* context, double t0) {
  const std::int64_t n = o.n;
  o.method = method;
  std::vector<double> start(o.x(), o.x() + n);
  switch (static_cast<OptimizerMethod>(method)) {
    case OptimizerMethod::kSimplex: {
      SimplexState s;
      SimplexInit(s, n, start.data());
      SimplexRun(s, o, f, context);
      return;
    }
    case OptimizerMethod::kGenetic: {
      GeneticState s;
      GeneticInit(s, n, o, 0);
      GeneticRun(s, o, start.data(), f, context);
      return;
    }
    case OptimizerMethod::kSimulatedAnnealing: {
      AnnealingState s;
      AnnealingInit(s, n, start.data(), t0);
      AnnealingRun(s, o, f, 2, context);
      return;
    }
    case OptimizerMethod::kGeneticAnnealing: {
      GeneticState s;
      GeneticInit(s, n, o, t0);
      GeneticAnnealingRun(s, o, start.data(), f, 2, context);
      return;
    }
    default:
      return;
  }
}

// Grid search and conjugate gradient answer true here although RunDerivativeFree has no case for
// them.
bool RejectsActiveConstraints(std::int32_t method) {
  switch (static_cast<OptimizerMethod>(method)) {
    case OptimizerMethod::kSimplex: case OptimizerMethod::kGenetic: case OptimizerMethod::kSimulatedAnnealing:
    case OptimizerMethod::kGeneticAnnealing: case OptimizerMethod::kGridSearch:
    case OptimizerMethod::kConjugateGradient:
      return true;
    default:
      return false;
  }
}

}  // namespace quob::estimation
