// Helpers of the numerical-kernel tests: fixture files of named matrices, plain
// reference products and tolerances derived from epsilon and size.
#pragma once
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quob::numerics::testing {

//! A column-major matrix read from a fixture.
struct Dense {
  std::int64_t rows = 0, cols = 0;
  std::vector<double> v;
  double operator()(std::int64_t i, std::int64_t j) const { return v[i + j * rows]; }
};

//! Reads "# name rows cols" blocks of column-major values from tests/fixtures/.
inline std::map<std::string, Dense> LoadFixture(const std::string& file) {
  std::map<std::string, Dense> out;
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/numerics/tests/fixtures/" + file);
  EXPECT_TRUE(in.good()) << file;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '#') continue;
    std::istringstream header(line.substr(1));
    std::string name;
    Dense m;
    header >> name >> m.rows >> m.cols;
    m.v.resize(m.rows * m.cols);
    for (double& x : m.v) in >> x;
    out[name] = m;
  }
  return out;
}

inline constexpr double kEps = std::numeric_limits<double>::epsilon();

//! Seeded standard-normal fill.
inline std::vector<double> RandomVector(std::int64_t n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> normal;
  std::vector<double> x(n);
  for (double& v : x) v = normal(gen);
  return x;
}

//! C = A B, plain triple loop.
inline std::vector<double> Product(const std::vector<double>& a, const std::vector<double>& b,
                                   std::int64_t m, std::int64_t k, std::int64_t n) {
  std::vector<double> c(m * n, 0.0);
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t l = 0; l < k; ++l)
      for (std::int64_t i = 0; i < m; ++i) c[i + j * m] += a[i + l * m] * b[l + j * k];
  return c;
}

//! Transpose of an r x c matrix.
inline std::vector<double> Transpose(const std::vector<double>& a, std::int64_t r, std::int64_t c) {
  std::vector<double> t(r * c);
  for (std::int64_t j = 0; j < c; ++j)
    for (std::int64_t i = 0; i < r; ++i) t[j + i * c] = a[i + j * r];
  return t;
}

//! Full n x n from a packed lower triangle; symmetric or lower triangular.
inline std::vector<double> Unpack(const std::vector<double>& p, std::int64_t n, bool symmetric) {
  std::vector<double> f(n * n, 0.0);
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) {
      f[i + j * n] = p[i * (i + 1) / 2 + j];
      if (symmetric) f[j + i * n] = p[i * (i + 1) / 2 + j];
    }
  return f;
}

//! Packed lower triangle of a full n x n.
inline std::vector<double> Pack(const std::vector<double>& f, std::int64_t n) {
  std::vector<double> p;
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j <= i; ++j) p.push_back(f[i + j * n]);
  return p;
}

//! Largest absolute element.
inline double MaxAbs(const std::vector<double>& a) {
  double m = 0.0;
  for (double x : a) m = std::fmax(m, std::fabs(x));
  return m;
}

//! Largest absolute difference.
inline double MaxDiff(const std::vector<double>& a, const std::vector<double>& b) {
  EXPECT_EQ(a.size(), b.size());
  double m = 0.0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) m = std::fmax(m, std::fabs(a[i] - b[i]));
  return m;
}

//! Random symmetric positive definite n x n (X'X of a 3n x n normal matrix), packed.
inline std::vector<double> RandomSpdPacked(std::int64_t n, unsigned seed) {
  const auto x = RandomVector(3 * n * n, seed);
  return Pack(Product(Transpose(x, 3 * n, n), x, n, 3 * n, n), n);
}

}  // namespace quob::numerics::testing
