// The optimisers that need no Hessian: Nelder-Mead simplex, differential evolution
// ("Genetic"), simulated annealing and genetic annealing. Each minimises the objective
// callback (NA where a point cannot be evaluated) and reports through the record.
#pragma once
#include <cstdint>
#include <vector>

#include "estimation/optimise/optimizer.h"

namespace quob::estimation {

//! The simplex: n+1 vertices of n coordinates, their values and the vertex sum.
struct SimplexState {
  std::int64_t n = 0;
  std::vector<double> vertices;  //!< (n+1) x n
  std::vector<double> trial;
  std::vector<double> sum;
  std::vector<double> values;    //!< n+1
  double* Vertex(std::int64_t k) { return vertices.data() + k * n; }
};

//! Vertex 0 is x, vertex i+1 is x with coordinate i at 0.9 x_i (0.01 for a zero).
void SimplexInit(SimplexState& state, std::int64_t n, const double* x);
//! Runs restarts until convergence or the move budget max(2 iterations n, 30); the record's
//! x ends at the best vertex, which is returned.
const double* SimplexRun(SimplexState& state, Optimizer& record, LineFunction objective, void* context);

//! A population of differential evolution (also run as genetic annealing).
struct GeneticState {
  std::int64_t n = 0;
  std::int64_t population = 0;
  double scale = 0.7;      //!< F
  double crossover = 0.5;  //!< CR
  bool annealing_accept = true;
  std::int32_t strategy = 2;
  std::vector<double> members, next;  //!< population x n
  std::vector<double> values, next_values;
  std::vector<double> trial, best, best_copy;
  double temperature = 0;
  double schedule = 0.85;
  double best_value = 0;
  std::int64_t accepted = 0, trials = 0, improving = 0;
  double* Member(std::int64_t i) { return members.data() + i * n; }
};

//! Fills the state from the record's settings; the temperature is the start temperature.
void GeneticInit(GeneticState& state, std::int64_t n, const Optimizer& record, double start_temperature);
//! Differential evolution from x (no worse trial is accepted); the record's x ends at the best.
void GeneticRun(GeneticState& state, Optimizer& record, const double* x, LineFunction objective, void* context);
//! Genetic annealing from x with the temperature kind of the default start temperature.
void GeneticAnnealingRun(GeneticState& state, Optimizer& record, const double* x, LineFunction objective, int kind,
                         void* context);

//! The state of simulated annealing.
struct AnnealingState {
  std::int64_t n = 0;
  std::vector<double> steps, counts, current, best, best_steps, improving_sum, other_sum, mean_move;
  double current_value = 0, best_value = 0, temperature = 0;
  Optimizer* record = nullptr;
  LineFunction objective = nullptr;
  void* context = nullptr;
  //! 0 rejected, 1 accepted, 2 improved.
  int Accept(const double* point);
};

//! Current point x; steps |0.1 x_i| (0.01 for a zero); the start temperature.
void AnnealingInit(AnnealingState& state, std::int64_t n, const double* x, double start_temperature);
//! Runs the record's iteration count of temperature cycles; the record's x ends at the best.
void AnnealingRun(AnnealingState& state, Optimizer& record, LineFunction objective, int kind, void* context);

//! The default start temperature of a kind (2 for every caller): max(sqrt(n), 5).
double DefaultTemperature(int kind, std::int64_t n, double value);

}  // namespace quob::estimation

namespace quob::estimation {

//! Runs one derivative-free method (simplex, genetic, annealing or genetic annealing, by
//! its method code) from the record's x, leaving the best point found in x.
void RunDerivativeFree(std::int32_t method, Optimizer& record, LineFunction objective, void* context,
                       double start_temperature);
//! True for the method codes whose objective rejects points with an active constraint.
bool RejectsActiveConstraints(std::int32_t method);

}  // namespace quob::estimation
