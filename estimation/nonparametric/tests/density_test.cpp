// Kernel and histogram densities on small samples with closed-form answers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "estimation/nonparametric/nonparametric.h"
#include "runtime/missing_value.h"

namespace quob::estimation {
namespace {

ESample Range(std::int64_t first, std::int64_t last) {
  ESample s;
  s.start = first;
  s.end = last;
  return s;
}

TEST(Density, KernelClosedForms) {
  // Every observation at the point: Epanechnikov 3/(4h), Gaussian 1/(h sqrt(2 pi)) with
  // a zero derivative; the derivative of the others is missing.
  const std::vector<double> x = {0.0, 2.0, 2.0, 2.0};
  const ESample s = Range(1, 3);
  const double z = 2.0, h = 0.5;
  double d = 0.0, dd = 0.0;
  KernelDensity(x.data(), s, &z, 1, 1, h, &d, &dd, nullptr);
  EXPECT_DOUBLE_EQ(d, 3.0 / (4.0 * h));
  EXPECT_FALSE(runtime::IsValidValue(dd));
  KernelDensity(x.data(), s, &z, 1, 3, h, &d, &dd, nullptr);
  EXPECT_DOUBLE_EQ(d, 0.3989422804014327 / h);
  EXPECT_DOUBLE_EQ(dd, 0.0);
  // Gaussian derivative at one observation a distance h below the point: -phi(1)/h^2.
  const double z2 = 2.5;
  KernelDensity(x.data(), s, &z2, 1, 3, h, &d, &dd, nullptr);
  EXPECT_NEAR(dd, -0.3989422804014327 * std::exp(-0.5) / (h * h), 1e-15);
  // Weights by entry: a zero weight drops the observation; with nothing counted, missing.
  const std::vector<double> w = {1.0, 0.0, 0.0, 0.0};
  KernelDensity(x.data(), s, &z, 1, 1, h, &d, nullptr, w.data());
  EXPECT_FALSE(runtime::IsValidValue(d));
}

TEST(Density, HistogramEdgesAndBins) {
  // Points 0 and 1: edges -0.5, 0.5, 1.5; -0.6 and 1.6 drop out, 1.5 closes the last bin.
  const std::vector<double> x = {0.0, -0.6, 0.0, 0.2, 1.0, 1.5, 1.6};
  const ESample s = Range(1, 6);
  const double points[] = {0.0, 1.0};
  double density[2];
  double* edges = nullptr;
  HistogramDensity(x.data(), s, points, 2, density, &edges, nullptr, true, false);
  std::unique_ptr<double[]> owned(edges);
  EXPECT_EQ(edges[0], -0.5);
  EXPECT_EQ(edges[1], 0.5);
  EXPECT_EQ(edges[2], 1.5);
  EXPECT_EQ(density[0], 2.0);
  EXPECT_EQ(density[1], 2.0);
  // Densities over given edges 0, 1, 3: bins of width 1 and 2.
  const double given[] = {0.0, 1.0, 3.0};
  double dens3[3];
  double* e3 = nullptr;
  HistogramDensity(x.data(), s, given, 3, dens3, &e3, nullptr, false, true);
  std::unique_ptr<double[]> owned3(e3);
  EXPECT_DOUBLE_EQ(dens3[0], 2.0 / 5.0);          // 0 and 0.2 of five counted
  EXPECT_DOUBLE_EQ(dens3[1], 3.0 / (2.0 * 5.0));  // 1.0, 1.5 and 1.6
}

}  // namespace
}  // namespace quob::estimation
