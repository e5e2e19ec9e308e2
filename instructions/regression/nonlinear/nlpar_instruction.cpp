// NLPAR: every option given is stored into the program-wide optimiser settings; the
// others keep their values (nothing but a restart brings back the defaults). Every value
// is checked before any is stored, so a refused NLPAR changes nothing.
#include "estimation/instruction_options.h"
#include "instructions/regression/nonlinear/nonlin_instruction.h"
#include "estimation/optimise/optimizer.h"
#include "runtime/errors/error_report.h"

namespace quob::estimation {
namespace {

enum Option : int {
  kCri, kCvc, kSub, kAlp, kDel, kCro, kSca, kMut, kPop, kExa, kMar, kJig, kThe, kDer, kPen, kAsc, kAin, kAou, kAva,
};

template <typename T>
void SetInteger(int k, T& field) {
  if (OptionGiven(k)) field = static_cast<T>(OptionInteger(k));
}
void SetReal(int k, double& field) {
  if (OptionGiven(k)) field = OptionReal(k);
}

constexpr int kErrOptionRange = 1505;

// The value of a given option must lie in [low, high] (open at low when strict).
void CheckRange(int k, const char* name, bool integer, double low, bool strict, double high, const char* range) {
  if (!OptionGiven(k)) return;
  const double v = integer ? static_cast<double>(OptionInteger(k)) : OptionReal(k);
  if (!(strict ? v > low : v >= low) || !(v <= high)) runtime::ReportError(kErrOptionRange, name, v, range);
}

void CheckOptions() {
  constexpr double kHuge = 1e308;
  CheckRange(kJig, "JIGGLE", true, 0, false, kHuge, ">= 0");
  CheckRange(kSub, "SUBITERATIONS", true, 1, false, kHuge, ">= 1");
  CheckRange(kPop, "POPULATE", true, 1, false, kHuge, ">= 1");
  CheckRange(kAin, "AINNER", true, 1, false, kHuge, ">= 1");
  CheckRange(kCvc, "CVCRIT", false, 0, true, kHuge, "> 0");
  CheckRange(kCro, "CROSSOVER", false, 0, false, 1, "from 0 to 1");
  CheckRange(kSca, "SCALEFACTOR", false, 0, true, kHuge, "> 0");
}

}  // namespace

void InstrNLP() {
  CheckOptions();
  OptimizerSettings& s = GlobalOptimizerSettings();
  if (OptionGiven(kCri)) s.criterion_kind = OptionInteger(kCri) == 2 ? 1 : 0;
  SetReal(kCvc, s.criterion);
  SetInteger(kSub, s.subiterations);
  SetReal(kAlp, s.alpha);
  SetReal(kDel, s.delta);
  SetReal(kCro, s.crossover);
  SetReal(kSca, s.scale_factor);
  SetInteger(kMut, s.mutation_strategy);
  SetInteger(kPop, s.population_factor);
  if (OptionGiven(kExa)) s.exact_line_search = OptionSwitch(kExa) ? 1 : 0;
  if (OptionGiven(kMar)) s.marquardt = OptionSwitch(kMar) ? 1 : 0;
  SetInteger(kJig, s.jiggle);
  SetReal(kThe, s.theta);
  SetInteger(kDer, s.derivative_order);
  SetReal(kPen, s.penalty);
  SetReal(kAsc, s.annealing_schedule);
  SetInteger(kAin, s.annealing_inner);
  SetReal(kAou, s.annealing_outer);
  SetReal(kAva, s.annealing_step);
}

}  // namespace quob::estimation
