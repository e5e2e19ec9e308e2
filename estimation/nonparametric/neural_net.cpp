// The network engine: set-up, forward and backward passes, the adaptive update, the
// epoch loop and the derivative-free training, and the test pass over a memory vector.
#include "estimation/nonparametric/neural_net.h"

#include <algorithm>
#include <cmath>

#include "estimation/optimise/derivative_free.h"
#include "estimation/optimise/optimizer.h"
#include "interpreter/reader/debug_switches.h"
#include "numerics/random_generator.h"
#include "runtime/application_hooks.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

constexpr int kCountsDisagree = 1217;
constexpr std::int64_t kPumpInterval = 1000;
constexpr std::int64_t kAnnealingIterations = 30, kGeneticIterations = 40;

bool Debug() { return interp::GetDebugSwitches().activity_trace; }

}  // namespace

// The memory vector holds, in order: the header, one block of inputs + 1 weights per hidden unit,
// one block per output, then a low/high pair for each input and output series. With 3 inputs, 2
// hidden units, 1 output and direct links that is 8 + 3 + 3 + 8 = 22 words after the header.
// SaveWeights and Test index by this same layout, so a change here must be made there too.
std::int64_t NetMemoryLength(std::int64_t inputs, std::int64_t hidden, std::int64_t outputs, bool direct) {
  return kNetHeaderWords + hidden * (inputs + 1) + outputs * (hidden + 1) + (direct ? outputs * inputs : 0) +
         2 * (inputs + outputs);
}

double NeuralNet::Activate(double s) const {
  switch (activation) {
    case 2: return std::tanh(s);
    case 3: return std::tanh(0.5 * s);
    // Below -700 the result is set to zero before exp(-s) can overflow a double, which happens a
    // little past 709. A large positive s needs no guard: exp(-s) goes to zero and the result to
    // 1.
    default: return s >= -700.0 ? 1.0 / (1.0 + std::exp(-s)) : 0.0;
  }
}

// The slope from the unit's output: y(1 - y) for the logistic, 1 - y^2 for both tanh forms.
double NeuralNet::Slope(double y) const { return activation == 2 || activation == 3 ? 1.0 - y * y : y * (1.0 - y); }

// Needs the counts and direct to be set, since it derives total_ and the block sizes that the
// other methods index by. In weights_ the hidden blocks come first, bias leading each, then the
// output blocks of bias, hidden weights and, with direct, input weights. Earlier weights and
// training state are lost, so weights must be loaded after this call.
void NeuralNet::Setup() {
  const std::int64_t i = input_count, h = hidden_count, o = output_count;
  hidden_weights_ = h * (i + 1);
  output_weights_ = o * (h + 1 + (direct ? i : 0));
  total_ = hidden_weights_ + output_weights_;
  const auto n = static_cast<std::size_t>(total_);
  weights_.assign(n, 0.0);
  change_.assign(n, 0.0);
  derivative_.assign(n, 0.0);
  rate_.assign(n, kappa);
  smoothed_.assign(n, 0.0);
  hidden_.assign(static_cast<std::size_t>(h), 0.0);
  hidden_delta_.assign(static_cast<std::size_t>(h), 0.0);
  output_.assign(static_cast<std::size_t>(o), 0.0);
  output_delta_.assign(static_cast<std::size_t>(o), 0.0);
}

// Leaves rate_ alone; RandomInit puts that back to kappa.
void NeuralNet::ClearWorkArrays() {
  std::fill(change_.begin(), change_.end(), 0.0);
  std::fill(derivative_.begin(), derivative_.end(), 0.0);
  std::fill(smoothed_.begin(), smoothed_.end(), 0.0);
}

void NeuralNet::RandomInit() {
  const std::int64_t in = input_count, h = hidden_count, o = output_count;
  // A marked memory already holds a trained net, so training resumes from its weights. A caller
  // who wants a fresh start must clear memory[0] first.
  if (memory[0] == kNetMark) {
    std::copy(memory + kNetHeaderWords, memory + kNetHeaderWords + total_, weights_.begin());
  } else {
    for (std::int64_t k = 0; k < hidden_weights_; ++k)
      weights_[static_cast<std::size_t>(k)] = (numerics::UniformRandom() - 0.5) / static_cast<double>(in);
    const std::int64_t per_output = h + 1 + (direct ? in : 0);
    for (std::int64_t node = 0; node < o; ++node) {
      double* v = weights_.data() + hidden_weights_ + node * per_output;
      // The hidden weights alternate +1, -1, so they add up to 1 for an odd h and to 0 for an even
      // one. Logistic hidden units start near 0.5, and this bias then brings the output's sum
      // close to zero, where the slope is steepest: for h = 3, 0.5 - 0.5 + 0.5 - 0.5 = 0.
      v[0] = h % 2 == 1 ? -0.5 : 0.0;
      for (std::int64_t j = 1; j <= h; ++j) v[j] = j % 2 == 1 ? 1.0 : -1.0;
      if (direct)
        for (std::int64_t i = 0; i < in; ++i)
          v[h + 1 + i] = (numerics::UniformRandom() - 0.5) / static_cast<double>(h + in);
    }
  }
  std::fill(rate_.begin(), rate_.end(), kappa);
}

// Takes the weights as an argument so that trial vectors can be evaluated without touching
// weights_. The results stay in hidden_ and output_, which the next call overwrites. Series are
// stored one after another, so observation t of series i is at i * n + t.
void NeuralNet::Forward(std::int64_t t, const double* w) {
  const std::int64_t in = input_count, h = hidden_count, n = observations;
  for (std::int64_t k = 0; k < h; ++k) {
    const double* wk = w + k * (in + 1);
    double s = wk[0];
    for (std::int64_t i = 0; i < in; ++i) s += inputs[i * n + t] * wk[i + 1];
    hidden_[static_cast<std::size_t>(k)] = Activate(s);
  }
  const std::int64_t per_output = h + 1 + (direct ? in : 0);
  for (std::int64_t o = 0; o < output_count; ++o) {
    const double* v = w + hidden_weights_ + o * per_output;
    double s = v[0];
    for (std::int64_t k = 0; k < h; ++k) s += hidden_[static_cast<std::size_t>(k)] * v[k + 1];
    if (direct)
      for (std::int64_t i = 0; i < in; ++i) s += inputs[i * n + t] * v[h + 1 + i];
    output_[static_cast<std::size_t>(o)] = Activate(s);
  }
}

// Must follow Forward for the same t with weights_ unchanged in between, because it reads the unit
// outputs left there. It adds to derivative_ and never clears it; UpdateWeights does that, which
// lets one update cover a single observation or a whole pass.
void NeuralNet::BackPropagate(std::int64_t t) {
  const std::int64_t in = input_count, h = hidden_count, n = observations;
  std::fill(hidden_delta_.begin(), hidden_delta_.end(), 0.0);
  const std::int64_t per_output = h + 1 + (direct ? in : 0);
  for (std::int64_t o = 0; o < output_count; ++o) {
    const double y = output_[static_cast<std::size_t>(o)];
    // The derivative of half the squared error with respect to the unit's sum, hence no factor 2.
    // A logistic output of 0.8 against a target of 1 gives 0.16 * -0.2 = -0.032.
    const double delta = Slope(y) * (y - targets[o * n + t]);
    double* g = derivative_.data() + hidden_weights_ + o * per_output;
    const double* v = weights_.data() + hidden_weights_ + o * per_output;
    g[0] += delta;
    for (std::int64_t k = 0; k < h; ++k) {
      g[k + 1] += hidden_[static_cast<std::size_t>(k)] * delta;
      hidden_delta_[static_cast<std::size_t>(k)] += delta * v[k + 1];
    }
    if (direct)
      for (std::int64_t i = 0; i < in; ++i) g[h + 1 + i] += inputs[i * n + t] * delta;
  }
  // Runs after the output loop because a hidden unit's delta needs the contributions of all
  // outputs to be summed first.
  for (std::int64_t k = 0; k < h; ++k) {
    const double delta = Slope(hidden_[static_cast<std::size_t>(k)]) * hidden_delta_[static_cast<std::size_t>(k)];
    double* g = derivative_.data() + k * (in + 1);
    g[0] += delta;
    for (std::int64_t i = 0; i < in; ++i) g[i + 1] += inputs[i * n + t] * delta;
  }
}

// Each weight has its own learning rate, adapted by comparing the sign of its derivative with the
// one kept from the previous update. With mu = 0.5, rate 0.1, no previous change and g = 2, the
// change is -0.1. If g then turns to -1, the change becomes +0.1, which restores the weight, and
// the rate is multiplied by phi.
void NeuralNet::UpdateWeights() {
  const bool debug = Debug();
  const std::int64_t per_hidden = input_count + 1, per_output = hidden_count + 1 + (direct ? input_count : 0);
  for (std::int64_t k = 0; k < total_; ++k) {
    const auto i = static_cast<std::size_t>(k);
    double& g = derivative_[i];
    double& s = smoothed_[i];
    double& r = rate_[i];
    double& c = change_[i];
    // A zero s, as on the first update or just after a reversal, also lands here, so a step is
    // taken whatever the sign of g, but the additive rise of the rate is held back until two
    // derivatives in a row agree.
    if (s * g >= 0.0) {
      if (r < 1e-8) r /= phi;
      else if (r <= 1000.0 && s != 0.0) r += kappa;
      s = g;
      c = mu * c - (1.0 - mu) * r * g;
    } else {
      // The derivative turned: the last step is taken back.
      r *= phi;
      c = -c;
      // Forgetting the derivative keeps the next update from counting as another reversal.
      s = 0.0;
    }
    weights_[i] += c;
    if (debug) {
      const bool hidden = k < hidden_weights_;
      const std::int64_t local = hidden ? k : k - hidden_weights_, per = hidden ? per_hidden : per_output;
      runtime::FormatOutput(hidden ? "Hidden %ld, Weight %ld, New Coeff %lf, Deriv %lf, SmoothD %lf, Learn %lf, Change %lf\n"
                                   : "Output %ld, Weight %ld, New Coeff %lf, Deriv %lf, SmoothD %lf, Learn %lf, Change %lf\n",
                            static_cast<long>(local / per), static_cast<long>(local % per), weights_[i], g, s, r, c);
    }
    // Starts the next accumulation from zero; without it BackPropagate would add to derivatives
    // already used.
    g = 0.0;
  }
}

void NeuralNet::SaveWeights() { std::copy(weights_.begin(), weights_.end(), memory + kNetHeaderWords); }

void NeuralNet::RunEpochs() {
  best_error = kNoTrainingError;
  epochs = 0;
  // With so high a criterion no pass is made, and best_error keeps its starting value.
  if (criterion >= kNoTrainingError) return;
  // Progress is printed about a hundred times over a long run, but no more often than every 10
  // epochs: a limit of 5000 gives 50, a limit of 300 gives 10.
  const std::int64_t interval = std::max<std::int64_t>(10, pass_limit / 100);
  Optimizer record;
  Optimizer::Init(record, total_, false);
  record.trace = trace ? 1 : 0;
  const double scale = 1.0 / static_cast<double>(observations * output_count);
  double error = 0.0;
  do {
    double sum = 0.0;
    for (std::int64_t t = 0; t < observations; ++t) {
      Forward(t, weights_.data());
      for (std::int64_t o = 0; o < output_count; ++o) {
        const double e = output_[static_cast<std::size_t>(o)] - targets[o * observations + t];
        sum += e * e;
      }
      BackPropagate(t);
      // Mode 2 updates after each observation, so the pass's error is summed while the weights
      // move. Otherwise the derivatives build up over the pass for one update.
      if (update_mode == 2) UpdateWeights();
    }
    error = sum * scale;
    if (Debug())
      runtime::FormatOutput("Epoch %ld, meanSqrErr %lf, bestMeanSqErr %lf\n", static_cast<long>(epochs), error, best_error);
    // The first epoch is saved whatever its error, so memory holds weights even when that error is
    // not a number. Saving comes before the whole-pass update below, which would otherwise replace
    // the weights that earned this error.
    if (epochs == 0 || error < best_error) {
      SaveWeights();
      best_error = error;
    }
    if (update_mode != 2) UpdateWeights();
    ++epochs;
    if (trace && epochs % interval == 0) {
      runtime::FormatOutput("epochs = %ld, thisMeanSqErr = %10.8lf , bestMeanSqErr = %10.8lf , bestRSQ = %10.6lf\n",
                            static_cast<long>(epochs), error, best_error,
                            output_variance > 0.0 ? 1.0 - best_error / output_variance : runtime::MissingValue());
      // The record serves here just for printing; it shows the current weights, which need not be
      // the best ones saved.
      std::copy(weights_.begin(), weights_.end(), record.x());
      Optimizer::PrintCoefficients(record);
    }
    if (epochs % kPumpInterval == 0) runtime::PumpMessages(1);
  } while ((pass_limit < 1 || epochs <= pass_limit) && error > criterion);
}

double NeuralNet::MeanSquaredError(const double* w) {
  double sum = 0.0;
  for (std::int64_t t = 0; t < observations; ++t) {
    Forward(t, w);
    for (std::int64_t o = 0; o < output_count; ++o) {
      const double e = output_[static_cast<std::size_t>(o)] - targets[o * observations + t];
      sum += e * e;
    }
  }
  return sum / static_cast<double>(observations * output_count);
}

// Lets the derivative-free optimisers call back into the network; context must be the NeuralNet
// that Train passes as this.
double NetworkObjective(const double* weights, void* context) {
  return static_cast<NeuralNet*>(context)->MeanSquaredError(weights);
}

// Setup has to come first, as RandomInit fills arrays sized by it. Methods 2 and 3 search without
// derivatives and any other value runs the epoch loop; both ways end with weights in memory.
void NeuralNet::Train(std::int64_t limit, bool trace_on, double convergence) {
  pass_limit = limit;
  trace = trace_on;
  criterion = convergence;
  Setup();
  ClearWorkArrays();
  RandomInit();
  if (method == 2 || method == 3) {
    Optimizer record;
    Optimizer::Init(record, total_, false);
    record.trace = trace ? 1 : 0;
    std::copy(weights_.begin(), weights_.end(), record.x());
    if (method == 2) {
      record.settings.iterations = kAnnealingIterations;
      AnnealingState state;
      AnnealingInit(state, total_, weights_.data(), 0.0);
      AnnealingRun(state, record, &NetworkObjective, 2, this);
    } else {
      record.settings.iterations = kGeneticIterations;
      GeneticState state;
      GeneticInit(state, total_, record, 0.0);
      GeneticAnnealingRun(state, record, weights_.data(), &NetworkObjective, 2, this);
    }
    // Both searches are read back from the record, and the error is computed again so that
    // best_error belongs to exactly the weights saved.
    std::copy(record.x(), record.x() + total_, weights_.begin());
    best_error = MeanSquaredError(weights_.data());
    SaveWeights();
  } else {
    RunEpochs();
  }
  // Written after training because RandomInit tests the mark at the start. Test rebuilds the
  // network from these words; the series ranges behind the weights are not written here.
  memory[0] = kNetMark;
  memory[1] = static_cast<double>(input_count);
  memory[2] = static_cast<double>(hidden_count);
  memory[3] = static_cast<double>(output_count);
  memory[4] = direct ? 1.0 : 0.0;
  memory[5] = static_cast<double>(activation);
}

// Takes the network's shape from memory, replacing the object's own settings, and rescales x in
// place, so the caller's inputs are changed. Without validate, outputs receives the predictions;
// with it, outputs is read as the actual values and the mean squared error is returned.
double NeuralNet::Test(std::int64_t n, std::int64_t input_series, std::int64_t output_series, double* x, double* outputs,
                       bool validate) {
  input_count = static_cast<std::int64_t>(memory[1]);
  hidden_count = static_cast<std::int64_t>(memory[2]);
  output_count = static_cast<std::int64_t>(memory[3]);
  direct = memory[4] != 0.0;
  activation = static_cast<std::int32_t>(memory[5]);
  if (input_series != input_count)
    runtime::ReportError(kCountsDisagree, "count of input series", static_cast<long>(input_series),
                         static_cast<long>(input_count));
  if (output_series != output_count)
    runtime::ReportError(kCountsDisagree, "count of output series", static_cast<long>(output_series),
                         static_cast<long>(output_count));
  observations = n;
  inputs = x;
  Setup();
  std::copy(memory + kNetHeaderWords, memory + kNetHeaderWords + total_, weights_.begin());
  const double* ranges = memory + kNetHeaderWords + total_;
  for (std::int64_t i = 0; i < input_count; ++i) {
    // A constant series has lo equal to hi, and a width of 1 avoids dividing by zero. With a range
    // of 10 to 30, an input of 25 becomes 0.75.
    const double lo = ranges[2 * i], hi = ranges[2 * i + 1], width = lo == hi ? 1.0 : hi - lo;
    for (std::int64_t t = 0; t < n; ++t) x[i * n + t] = (x[i * n + t] - lo) / width;
  }
  const double* out_ranges = ranges + 2 * input_count;
  double sum = 0.0;
  std::int64_t used = 0;
  for (std::int64_t t = 0; t < n; ++t) {
    Forward(t, weights_.data());
    for (std::int64_t o = 0; o < output_count; ++o) {
      const double lo = out_ranges[2 * o], hi = out_ranges[2 * o + 1], width = lo == hi ? 1.0 : hi - lo;
      const double y = output_[static_cast<std::size_t>(o)];
      double& cell = outputs[o * n + t];
      if (!validate) {
        // Undoes the scaling: 0.75 with a range of 100 to 200 gives 175.
        cell = width * y + lo;
      } else if (runtime::IsValidValue(cell)) {
        // The actual value is scaled rather than the prediction unscaled, so the error returned is
        // in range units, not those of the series. Missing actuals are skipped and not counted.
        const double e = y - (cell - lo) / width;
        sum += e * e;
        ++used;
      }
    }
  }
  if (!validate || used == 0) return runtime::MissingValue();
  return sum / static_cast<double>(used);
}

}  // namespace quob::estimation
