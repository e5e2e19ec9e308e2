// A feed-forward network with one hidden layer and optional direct input-to-output
// connections, trained by adaptive back-propagation, simulated annealing or genetic
// annealing. The trained network lives in a memory vector (see kNetMark) that training
// resumes from and testing reads alone.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::estimation {

inline constexpr double kNetMark = 1001.0;          //!< element 0 of a trained network's memory vector
inline constexpr std::int64_t kNetHeaderWords = 12;  //!< header words before the weights
inline constexpr double kNoTrainingError = 1e6;      //!< best error before any pass

//! Length of the memory vector of a network of these counts.
std::int64_t NetMemoryLength(std::int64_t inputs, std::int64_t hidden, std::int64_t outputs, bool direct);

struct NeuralNet {
  // Set by the caller before Train.
  std::int64_t input_count = 0, hidden_count = 0, output_count = 0;
  bool direct = false;
  std::int32_t method = 1;       //!< 1 back-propagation, 2 simulated annealing, 3 genetic annealing
  double kappa = 0.1, phi = 0.5, theta = 0.7, mu = 0.0;
  std::int32_t activation = 1;   //!< 1 logistic, 2 tanh, 3 tanh of half the argument
  std::int32_t update_mode = 1;  //!< 1 once per epoch, 2 after every observation
  std::int64_t observations = 0;
  const double* inputs = nullptr;   //!< N x I, observation index fastest
  const double* targets = nullptr;  //!< N x O, observation index fastest
  double* memory = nullptr;         //!< the memory vector's data
  double output_variance = 0.0;

  // Results and run state.
  double criterion = 1e-5;
  std::int64_t epochs = 0;
  std::int64_t pass_limit = 0;  //!< 0 or negative: none
  bool trace = false;
  double best_error = kNoTrainingError;

  //! Initialises the weights (from the memory vector when it holds a trained network),
  //! trains by the method and writes the memory vector's header.
  void Train(std::int64_t limit, bool trace_on, double convergence);
  //! Applies the network of the memory vector to n observations of the inputs (scaled in
  //! place). Without validate the outputs are written, unscaled; with it outputs holds
  //! the actual values and the mean squared scaled error is returned (missing when no
  //! actual value counts). Error 1217 when the series counts disagree with it.
  double Test(std::int64_t n, std::int64_t input_series, std::int64_t output_series, double* x, double* outputs,
              bool validate);
  //! The mean squared error of a forward pass over the sample with the given weights.
  double MeanSquaredError(const double* weights);

 private:
  void Setup();
  void ClearWorkArrays();
  void RandomInit();
  void Forward(std::int64_t t, const double* w);
  void BackPropagate(std::int64_t t);
  void UpdateWeights();
  void SaveWeights();
  void RunEpochs();
  double Activate(double s) const;
  double Slope(double y) const;

  std::int64_t hidden_weights_ = 0, output_weights_ = 0, total_ = 0;
  std::vector<double> weights_, change_, derivative_, rate_, smoothed_;
  std::vector<double> hidden_, output_, hidden_delta_, output_delta_;
};

//! The adapter handed to the derivative-free optimisers: context is the network.
double NetworkObjective(const double* weights, void* context);

}  // namespace quob::estimation
