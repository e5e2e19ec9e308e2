// Eigenvalues, singular values, QR and polynomial roots against numpy, with
// reconstruction and orthogonality checks.
#include <algorithm>
#include <string>
#include <cmath>
#include <vector>

#include "numerics/eigen_general.h"
#include "numerics/eigen_symmetric.h"
#include "numerics/polynomial_roots.h"
#include "numerics/qr.h"
#include "numerics/svd.h"
#include "numerics/tests/numerics_test_support.h"

namespace quob::numerics {
namespace {

using testing::kEps;
using Vec = std::vector<double>;

// Largest |Q'Q - I| of the r x c matrix q.
double Orthogonality(const Vec& q, std::int64_t r, std::int64_t c) {
  // The r x c matrix is stored by columns, so Q'Q is c x c and entry (i, j) sits at i + j * c.
  // Only the columns are tested for orthonormality, which lets a tall matrix with r > c pass.
  const Vec qtq = testing::Product(testing::Transpose(q, r, c), q, c, r, c);
  double m = 0;
  for (std::int64_t i = 0; i < c; ++i)
    for (std::int64_t j = 0; j < c; ++j) m = std::fmax(m, std::fabs(qtq[i + j * c] - (i == j)));
  return m;
}

// Column j of the n x n matrix z is the eigenvector of d[j]; code is the status of the QL step, 0
// on success.
struct SymmetricResult {
  Vec d, z;
  std::int64_t code;
};

// packed holds the lower triangle row by row, n(n + 1)/2 entries: for n = 3 the diagonal lies at
// indices 0, 2 and 5. The reduction has to run first, because it fills z, d and the scratch vector
// e, which the QL step then takes over and turns into eigenvectors and eigenvalues.
SymmetricResult SymmetricEigen(const Vec& packed, std::int64_t n) {
  SymmetricResult r{Vec(n), Vec(n * n), 0};
  Vec e(n);
  SymmetricTridiagonalize(packed.data(), n, r.z.data(), r.d.data(), e.data());
  r.code = TridiagonalQL(n, r.z.data(), r.d.data(), e.data());
  return r;
}

TEST(SymmetricEigen, MatchesNumpyAndReconstructs) {
  const auto fx = testing::LoadFixture("eigen.txt");
  const auto& a = fx.at("sym");
  const std::int64_t n = a.rows;
  const auto r = SymmetricEigen(testing::Pack(a.v, n), n);
  ASSERT_EQ(r.code, 0);
  // Rounding error grows with the size of the entries and the order of the matrix, so the bounds
  // on eigenvalues and reconstruction are multiples of n * max|a|. The bounds on the unit vectors
  // need no such factor for the entries.
  const double scale = testing::MaxAbs(a.v) * n;
  // Values are compared position by position, so the fixture has to list them in the order the
  // kernel returns, which is descending in the small cases below.
  EXPECT_LT(testing::MaxDiff(r.d, fx.at("sym_values").v), 16 * kEps * scale);
  const auto& v = fx.at("sym_vectors");
  for (std::int64_t j = 0; j < n; ++j) {  // columns equal up to sign
    // An eigenvector is fixed only up to its sign, so two matching unit vectors have a dot product
    // of 1 or -1.
    double dot = 0;
    for (std::int64_t i = 0; i < n; ++i) dot += r.z[i + j * n] * v(i, j);
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e3 * kEps) << j;
  }
  EXPECT_LT(Orthogonality(r.z, n, n), 64 * n * kEps);
  // Scaling column j by d[j] gives Z D, and multiplying by Z' must then return the input matrix.
  Vec zd = r.z;
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) zd[i + j * n] *= r.d[j];
  const Vec back = testing::Product(zd, testing::Transpose(r.z, n, n), n, n, n);
  EXPECT_LT(testing::MaxDiff(back, a.v), 64 * kEps * scale);
}

TEST(SymmetricEigen, DiagonalAndTwoByTwo) {
  // The packed input is diag(1, 3, 2). With nothing off the diagonal no rounding occurs, so the
  // checks are exact; sorting to 3, 2, 1 has to move the eigenvector columns along with the
  // values.
  auto r = SymmetricEigen({1, 0, 3, 0, 0, 2}, 3);
  EXPECT_EQ(r.d, (Vec{3, 2, 1}));
  EXPECT_EQ(std::fabs(r.z[1 + 0 * 3]), 1.0);  // eigenvalue 3 belongs to axis 2
  EXPECT_EQ(std::fabs(r.z[2 + 1 * 3]), 1.0);
  EXPECT_EQ(std::fabs(r.z[0 + 2 * 3]), 1.0);
  // This is [[2, 1], [1, 2]], with eigenvalues 2 + 1 and 2 - 1. The products of components checked
  // below do not change when a whole eigenvector flips its sign.
  r = SymmetricEigen({2, 1, 2}, 2);
  EXPECT_NEAR(r.d[0], 3, 4 * kEps);
  EXPECT_NEAR(r.d[1], 1, 4 * kEps);
  EXPECT_NEAR(std::fabs(r.z[0]), std::sqrt(0.5), 4 * kEps);
  EXPECT_NEAR(r.z[0] * r.z[1], 0.5, 4 * kEps);        // (1, 1)/sqrt 2
  EXPECT_NEAR(r.z[2] * r.z[3], -0.5, 4 * kEps);       // (1, -1)/sqrt 2
}

// Eigenvalue j is wr[j] + i wi[j], and its eigenvector is column j of zr + i zi. All parts are
// kept even for real input, since a real matrix can have complex pairs.
struct GeneralResult {
  Vec wr, wi, zr, zi;
  std::int64_t code;
};

// The matrix is taken by value, so the kernels can work in the copy while the caller's data stays
// as it was for the residual check. The imaginary part hi starts at zero because the input is
// real. ort_r and ort_i carry data from the reduction to the QR step, so the two calls must share
// them and keep this order.
GeneralResult GeneralEigen(Vec hr, std::int64_t n) {
  GeneralResult r{Vec(n), Vec(n), Vec(n * n), Vec(n * n), 0};
  Vec hi(n * n, 0.0), ort_r(n), ort_i(n);
  HessenbergReduce(n, hr.data(), hi.data(), ort_r.data(), ort_i.data());
  r.code = HessenbergQR(n, ort_r.data(), ort_i.data(), hr.data(), hi.data(), r.wr.data(), r.wi.data(),
                        r.zr.data(), r.zi.data());
  return r;
}

TEST(GeneralEigen, MatchesNumpyWithUnitEigenvectors) {
  const auto fx = testing::LoadFixture("eigen.txt");
  const auto& a = fx.at("gen");
  const std::int64_t n = a.rows;
  const auto r = GeneralEigen(a.v, n);
  ASSERT_EQ(r.code, 0);
  const double scale = testing::MaxAbs(a.v) * n;
  for (std::int64_t k = 0; k < n; ++k) {  // each numpy eigenvalue is found (order is free)
    // Starting from infinity lets the first distance replace it. Searching for the nearest value
    // avoids sorting complex numbers, where conjugates tie in their real part.
    double best = HUGE_VAL;
    for (std::int64_t j = 0; j < n; ++j)
      best = std::fmin(best, std::hypot(r.wr[j] - fx.at("gen_values_re").v[k], r.wi[j] - fx.at("gen_values_im").v[k]));
    EXPECT_LT(best, 64 * kEps * scale) << k;
  }
  for (std::int64_t j = 0; j < n; ++j) {  // A z = w z, |z| = 1
    double length = 0, residual = 0;
    for (std::int64_t i = 0; i < n; ++i) {
      length += r.zr[i + j * n] * r.zr[i + j * n] + r.zi[i + j * n] * r.zi[i + j * n];
      // A is real, so A z is formed separately for the real and imaginary parts. The product (wr +
      // i wi)(zr + i zi) is then subtracted, leaving the residual of row i.
      double re = 0, im = 0;
      for (std::int64_t k = 0; k < n; ++k) {
        re += a(i, k) * r.zr[k + j * n];
        im += a(i, k) * r.zi[k + j * n];
      }
      re -= r.wr[j] * r.zr[i + j * n] - r.wi[j] * r.zi[i + j * n];
      im -= r.wr[j] * r.zi[i + j * n] + r.wi[j] * r.zr[i + j * n];
      residual = std::fmax(residual, std::hypot(re, im));
    }
    EXPECT_NEAR(length, 1.0, 64 * kEps);
    EXPECT_LT(residual, 256 * kEps * scale) << j;
  }
}

TEST(GeneralEigen, RotationAndScalar) {
  // The characteristic polynomial is w^2 + 1, so the eigenvalues are i and -i. Either may come
  // first, hence the checks on |wi| and on the sum.
  auto r = GeneralEigen({0, 1, -1, 0}, 2);  // [[0, -1], [1, 0]]
  ASSERT_EQ(r.code, 0);
  EXPECT_NEAR(r.wr[0], 0, 8 * kEps);
  EXPECT_NEAR(r.wr[1], 0, 8 * kEps);
  EXPECT_NEAR(std::fabs(r.wi[0]), 1, 8 * kEps);
  EXPECT_NEAR(r.wi[0] + r.wi[1], 0, 8 * kEps);
  for (int j = 0; j < 2; ++j)
    EXPECT_NEAR(r.zr[2 * j] * r.zr[2 * j] + r.zi[2 * j] * r.zi[2 * j] + r.zr[2 * j + 1] * r.zr[2 * j + 1] +
                    r.zi[2 * j + 1] * r.zi[2 * j + 1], 1.0, 8 * kEps);
  r = GeneralEigen({-2.5}, 1);
  EXPECT_EQ(r.wr[0], -2.5);
  EXPECT_EQ(r.wi[0], 0.0);
  EXPECT_EQ(r.zr[0], 1.0);
  EXPECT_EQ(r.zi[0], 0.0);
  // Squaring 4e200 directly would overflow a double, so this passes only if the length is computed
  // with scaling.
  EXPECT_DOUBLE_EQ(Pythag(3e200, 4e200), 5e200);
  // A NaN or an infinity ends at once instead of iterating for ever.
  EXPECT_TRUE(std::isnan(Pythag(std::nan(""), 0.0)));
  EXPECT_TRUE(std::isnan(Pythag(1.0, std::nan(""))));
  EXPECT_EQ(Pythag(HUGE_VAL, 1.0), HUGE_VAL);
  // The 7s are markers: division by zero must return without writing the quotient.
  double cr = 7, ci = 7;
  ComplexDivide(1, 2, 0, 0, &cr, &ci);
  EXPECT_EQ(cr, 7);
  // (1 + 2i)/(3 + 4i) = (1 + 2i)(3 - 4i)/25 = (11 + 2i)/25.
  ComplexDivide(1, 2, 3, 4, &cr, &ci);
  EXPECT_NEAR(cr, 0.44, 4 * kEps);
  EXPECT_NEAR(ci, 0.08, 4 * kEps);
}

TEST(SVD, MatchesNumpyAndReconstructs) {
  const auto fx = testing::LoadFixture("svd_qr.txt");
  for (const char* tag : {"svd_tall", "svd_wide", "svd_square"}) {
    const auto& a = fx.at(tag);
    // A wide matrix is padded with zero rows to n x n, so u needs max(m, n) rows. The input is
    // copied in tightly, with column stride m, whereas the U that comes back has stride rows.
    const std::int64_t m = a.rows, n = a.cols, rows = std::max(m, n);
    Vec u(rows * n), w(n), v(n * n), work(n);
    std::copy(a.v.begin(), a.v.end(), u.begin());
    ASSERT_EQ(SingularValueDecompose(u.data(), m, n, w.data(), v.data(), work.data()), 0) << tag;
    Vec want = fx.at(std::string(tag) + "_values").v;
    // numpy gives min(m, n) singular values but w has n entries; for a wide matrix the remaining n
    // - m must be zero.
    want.resize(n, 0.0);
    const double scale = testing::MaxAbs(a.v) * rows;
    EXPECT_LT(testing::MaxDiff(w, want), 16 * kEps * scale) << tag;
    Vec us = u;
    for (std::int64_t j = 0; j < n; ++j)
      for (std::int64_t i = 0; i < rows; ++i) us[i + j * rows] *= w[j];
    const Vec back = testing::Product(us, testing::Transpose(v, n, n), rows, n, n);
    // Rows from m on are the padding, and must come back as zero.
    for (std::int64_t j = 0; j < n; ++j)
      for (std::int64_t i = 0; i < rows; ++i)
        EXPECT_NEAR(back[i + j * rows], i < m ? a(i, j) : 0.0, 64 * kEps * scale) << tag;
    EXPECT_LT(Orthogonality(v, n, n), 64 * n * kEps) << tag;
    // Here rows equals m, so u really has the column stride m that Orthogonality assumes.
    if (m >= n) {
      EXPECT_LT(Orthogonality(u, m, n), 64 * m * kEps) << tag;
    }
  }
}

TEST(SVD, DiagonalAndPaddedRow) {
  Vec a = {1, 0, 0, 0, 3, 0, 0, 0, 2}, w(3), v(9), work(3);
  EXPECT_EQ(SingularValueDecompose(a.data(), 3, 3, w.data(), v.data(), work.data()), 0);
  EXPECT_EQ(w, (Vec{3, 2, 1}));
  // The values 99 lie in the spare room and must not enter the result: the singular values are
  // sqrt(9 + 16) = 5 and 0.
  Vec row = {3, 4, 99, 99}, w2(2), v2(4), work2(2);  // 1 x 2 with room for 2 x 2
  EXPECT_EQ(SingularValueDecompose(row.data(), 1, 2, w2.data(), v2.data(), work2.data()), 0);
  EXPECT_NEAR(w2[0], 5, 8 * kEps);
  EXPECT_NEAR(w2[1], 0, 8 * kEps);
  EXPECT_NEAR(std::fabs(row[0]), 1, 8 * kEps);  // U(0, 0) of the padded 2 x 2
}

TEST(SVD, ReportsNonConvergence) {
  // Infinity times zero yields the NaN, which is placed off the diagonal.
  Vec a = {1, HUGE_VAL * 0.0, 2, 3}, w(2), v(4), work(2);  // a NaN never converges
  EXPECT_GT(SingularValueDecompose(a.data(), 2, 2, w.data(), v.data(), work.data()), 0);
}

// Each iterative kernel ends at once on an entry that is not finite, with its failure
// status; the iterations would otherwise never settle (or run their whole bound).
TEST(IterativeKernels, RefuseEntriesThatAreNotFinite) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  for (const double bad : {nan, inf, -inf}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(std::isnan(Pythag(bad, 1.0)) || std::isinf(Pythag(bad, 1.0)));
    // A NaN has to come out as a NaN, while an infinity of either sign must not turn into one.
    EXPECT_EQ(std::isnan(bad), std::isnan(Pythag(2.0, bad)));
    EXPECT_EQ(GeneralEigen({0.5, bad, 1.0, 0.0}, 2).code, 2);
    EXPECT_EQ(SymmetricEigen({1.0, bad, 2.0}, 2).code, 1);
    Vec a = {1, 2, bad, 3}, w(2), v(4), work(2);
    EXPECT_EQ(SingularValueDecompose(a.data(), 2, 2, w.data(), v.data(), work.data()), 1);
  }
  EXPECT_TRUE(std::isinf(Pythag(inf, inf)));
  // Finite extremes still converge: sqrt(2) * 1e308 is below the largest double.
  EXPECT_DOUBLE_EQ(Pythag(1e308, 1e308), std::sqrt(2.0) * 1e308);
  // Entries near overflow end with a value or a failure status, never an endless iteration.
  const std::int64_t code = GeneralEigen({0.5, 1e308, 1.0, 0.0}, 2).code;
  // Either outcome is accepted near overflow; the point is that the call returns.
  EXPECT_TRUE(code == 0 || code == 2) << code;
}

TEST(QR, MatchesNumpyAndIsOrthonormal) {
  const auto fx = testing::LoadFixture("svd_qr.txt");
  const auto& a = fx.at("qr");
  const std::int64_t m = a.rows, n = a.cols;
  Vec q(m * n), r(m * n), tau(n), work(n);
  ASSERT_EQ(QRDecompose(a.v.data(), m, n, q.data(), r.data(), tau.data(), work.data()), 0);
  const auto& rn = fx.at("qr_r");
  for (std::int64_t i = 0; i < n; ++i) {
    // QR is unique only up to the sign of each row of R. If the diagonals are -2 here and 2 in
    // numpy, the whole numpy row is negated before comparing.
    const double sign = (r[i + i * m] > 0) == (rn(i, i) > 0) ? 1.0 : -1.0;  // rows up to sign
    for (std::int64_t j = 0; j < n; ++j) EXPECT_NEAR(r[i + j * m], sign * rn(i, j), 64 * kEps * m);
  }
  // The zeros are exact: the kernel has to clear the part below the diagonal, not leave rounding
  // residue or workspace there.
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = j + 1; i < m; ++i) EXPECT_EQ(r[i + j * m], 0.0);
  EXPECT_LT(Orthogonality(q, m, n), 64 * m * kEps);
  // r has column stride m, but the product with the m x n matrix q needs an n x n factor, so the
  // upper n rows are copied out with stride n.
  Vec top(n * n);
  for (std::int64_t j = 0; j < n; ++j)
    for (std::int64_t i = 0; i < n; ++i) top[i + j * n] = r[i + j * m];
  EXPECT_LT(testing::MaxDiff(testing::Product(q, top, m, n, n), a.v), 64 * kEps * m * testing::MaxAbs(a.v));
}

TEST(QR, RejectsWideMatrices) {
  const Vec a = {1, 2, 3, 4, 5, 6};
  // The 7s show that a rejected call returns before it writes to q.
  Vec q(6, 7.0), r(6, 7.0), tau(3), work(3);
  EXPECT_EQ(QRDecompose(a.data(), 2, 3, q.data(), r.data(), tau.data(), work.data()), -2);
  EXPECT_EQ(q, Vec(6, 7.0));
}

// Coefficients are given in ascending order, c[k] belonging to x^k, so the degree is one less than
// their number. c must not be empty, since the unsigned size() - 1 would wrap around.
std::int64_t Roots(Vec c, std::vector<Complex>& out) {
  RealPolynomial p{c.data(), nullptr, static_cast<std::int64_t>(c.size()) - 1};
  out.resize(c.size() - 1);
  Complex* roots = out.data();
  return PolynomialRoots(p, roots);
}

TEST(PolynomialRoots, SmallCasesAndOrdering) {
  std::vector<Complex> r;
  // x^2 - 3x + 2 has the roots 2 and 1, returned with the larger modulus first.
  EXPECT_EQ(Roots({2, -3, 1}, r), 0);
  EXPECT_NEAR(r[0].re, 2, 8 * kEps);
  EXPECT_NEAR(r[1].re, 1, 8 * kEps);
  EXPECT_EQ(r[0].im, 0.0);
  EXPECT_EQ(Roots({1, 0, 1}, r), 0);
  EXPECT_NEAR(std::fabs(r[0].im), 1, 8 * kEps);
  EXPECT_NEAR(r[0].im + r[1].im, 0, 8 * kEps);
  EXPECT_NEAR(ComplexAbs(r[1]), 1, 8 * kEps);
  EXPECT_EQ(Roots({0, 1}, r), 0);
  EXPECT_EQ(r[0].re, 0.0);
  EXPECT_EQ(Roots({1, 2, 0}, r), -1);  // zero leading coefficient is rejected
  // The polynomial is z^2 + z. Its constant term is zero, so the root 0 is expected exactly, even
  // from the distant start 5 + 5i.
  const Complex a[] = {{0, 0}, {1, 0}, {1, 0}};
  Complex z{5, 5};
  EXPECT_EQ(FindPolynomialRoot(a, 2, &z), 0);
  EXPECT_EQ(z.re, 0.0);
}

TEST(PolynomialRoots, MatchesNumpy) {
  const auto fx = testing::LoadFixture("factorisations.txt");
  std::vector<Complex> r;
  ASSERT_EQ(Roots(fx.at("poly").v, r), 0);
  const auto& re = fx.at("poly_roots_re").v;
  const auto& im = fx.at("poly_roots_im").v;
  ASSERT_EQ(r.size(), re.size());
  // Equal neighbours are allowed because conjugate roots share a modulus. Writing k + 1 < size()
  // avoids subtracting from an unsigned size.
  for (std::size_t k = 0; k + 1 < r.size(); ++k) EXPECT_GE(ComplexAbs(r[k]), ComplexAbs(r[k + 1]));
  for (std::size_t k = 0; k < re.size(); ++k) {  // each numpy root is found
    double best = HUGE_VAL;
    for (const auto& z : r) best = std::fmin(best, std::hypot(z.re - re[k], z.im - im[k]));
    // The bound is nearly absolute for roots close to zero and relative for large ones.
    EXPECT_LT(best, 1e4 * kEps * (1 + std::hypot(re[k], im[k]))) << k;
  }
}

}  // namespace
}  // namespace quob::numerics
