// The BLAS's idle workers are ended, and a product that shares out work afterwards makes
// them again and is right.
#include "platform/idle_blas_threads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "numerics/lapack_decls.h"

namespace quob::numerics {
namespace {

std::size_t ThreadCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// C = A B for A(i,j) = i + j and B = I + 1 (all ones plus the unit matrix), of order 400:
// C(i,j) = i + j + sum over k of (i + k).
void CheckProduct() {
  const Int n = 400;
  std::vector<double> a(static_cast<std::size_t>(n) * n), b(a.size(), 1.0), c(a.size(), -1.0);
  for (Int j = 0; j < n; ++j)
    for (Int i = 0; i < n; ++i) a[static_cast<std::size_t>(j) * n + i] = i + j;
  for (Int i = 0; i < n; ++i) b[static_cast<std::size_t>(i) * n + i] = 2.0;
  const double one = 1.0, zero = 0.0;
  dgemm_("N", "N", &n, &n, &n, &one, a.data(), &n, b.data(), &n, &zero, c.data(), &n, 1, 1);
  for (Int j = 0; j < n; j += 37)
    for (Int i = 0; i < n; i += 41)
      ASSERT_EQ(c[static_cast<std::size_t>(j) * n + i], (i + j) + (n * i + n * (n - 1) / 2.0)) << i << "," << j;
}

TEST(IdleBlasThreadsTest, EndedAndMadeAgainByTheNextSharedCall) {
  platform::StopIdleBlasThreads();  // the test's main did so too: a second call is harmless
  const std::size_t alone = ThreadCount();
  CheckProduct();
  platform::StopIdleBlasThreads();
  EXPECT_EQ(ThreadCount(), alone);
  CheckProduct();
  platform::StopIdleBlasThreads();
  EXPECT_EQ(ThreadCount(), alone);
}

}  // namespace
}  // namespace quob::numerics
