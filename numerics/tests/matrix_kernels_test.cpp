// Dense and packed matrix kernels against plain products of the unpacked
// matrices, and the hand-computed cases.
#include <cmath>
#include <functional>
#include <vector>

#include "numerics/dense_kernels.h"
#include "numerics/packed_kernels.h"
#include "numerics/tests/numerics_test_support.h"

namespace quob::numerics {
namespace {

using testing::Pack;
using testing::Product;
using testing::RandomVector;
using testing::Transpose;
using testing::Unpack;
using Vec = std::vector<double>;

// Holds the matrix kernels against plain products of unpacked matrices. Each entry of kCases pairs
// a kernel call with a reference that builds the same result from the test helpers, and one loop
// runs them all on a single set of fixed inputs. Full matrices are stored by columns, symmetric
// and triangular ones as packed triangles. The three dimensions differ, so a kernel that mixes
// them up touches the wrong entries. Further tests cover hand-computed forms, empty dimensions and
// one larger product.
constexpr std::int64_t kM = 7, kN = 5, kK = 4;

// Kernels and references share one const instance, so no case can change what a later one sees; a
// case that updates in place copies its target first. The suffixes give the shape in terms of kM,
// kN and kK.
struct Inputs {
  // The same seed in both calls gives the same matrix R, so R'R is symmetric and one stored
  // triangle describes it fully. With two different seeds the product would lose information when
  // packed.
  Vec sym_m = Pack(Product(Transpose(RandomVector(kM * kM, 1), kM, kM), RandomVector(kM * kM, 1), kM, kM, kM), kM);
  Vec sym_n = Pack(Product(Transpose(RandomVector(kN * kN, 2), kN, kN), RandomVector(kN * kN, 2), kN, kN, kN), kN);
  // A second symmetric matrix of the same order, with its own seed, so that exchanging the two
  // operands of a sandwich changes the result.
  Vec sym_n2 = Pack(Product(Transpose(RandomVector(kN * kN, 3), kN, kN), RandomVector(kN * kN, 3), kN, kN, kN), kN);
  // Order 5 packs into 5 * 6 / 2 = 15 entries. They are plain random numbers and not a Cholesky
  // factor, since products with L ask nothing of its diagonal.
  Vec lower = RandomVector(kN * (kN + 1) / 2, 4);
  Vec x_mn = RandomVector(kM * kN, 5);
  Vec y_mn = RandomVector(kM * kN, 6);
  Vec x_nk = RandomVector(kN * kK, 7);
  Vec y_nk = RandomVector(kN * kK, 8);
  Vec v_m = RandomVector(kM, 9);
  Vec v_n = RandomVector(kN, 10);
};

// Both functions must return the same layout, because the results are compared entry by entry: a
// kernel with packed output needs a reference that ends in Pack.
struct KernelCase {
  const char* name;
  std::function<Vec(const Inputs&)> kernel;
  std::function<Vec(const Inputs&)> reference;
};

// Passing false leaves zeros above the diagonal; true would mirror the triangle and turn L into a
// symmetric matrix.
Vec Lower(const Inputs& in) { return Unpack(in.lower, kN, false); }

// The calls show the buffers each kernel needs. Packed results have n(n + 1)/2 entries, and the
// scratch of MultiplyXtSX and MultiplyASAt has the order of S, kM in the first and kN in the
// second. Outputs filled beforehand with 7, -3 or 9 show that old contents are overwritten,
// including the zeros UnpackLower writes above the diagonal. AddScaledOuterProduct and
// AddOuterProductFull start from a copy of an input instead, because they add to what is there.
const KernelCase kCases[] = {
    {"MultiplySymVector",
     [](const Inputs& in) { Vec y(kM); MultiplySymVector(in.sym_m.data(), in.v_m.data(), y.data(), kM); return y; },
     [](const Inputs& in) { return Product(Unpack(in.sym_m, kM, true), in.v_m, kM, kM, 1); }},
    {"MultiplySymMatrix",
     [](const Inputs& in) { Vec c(kM * kN); MultiplySymMatrix(in.sym_m.data(), in.x_mn.data(), c.data(), kM, kN); return c; },
     [](const Inputs& in) { return Product(Unpack(in.sym_m, kM, true), in.x_mn, kM, kM, kN); }},
    {"MultiplyMatrixSym",
     [](const Inputs& in) { Vec c(kM * kN); MultiplyMatrixSym(in.x_mn.data(), in.sym_n.data(), c.data(), kM, kN); return c; },
     [](const Inputs& in) { return Product(in.x_mn, Unpack(in.sym_n, kN, true), kM, kN, kN); }},
    {"MultiplyXtSX",
     [](const Inputs& in) { Vec c(kN * (kN + 1) / 2), w(kM); MultiplyXtSX(in.sym_m.data(), in.x_mn.data(), c.data(), w.data(), kM, kN); return c; },
     [](const Inputs& in) { return Pack(Product(Transpose(in.x_mn, kM, kN), Product(Unpack(in.sym_m, kM, true), in.x_mn, kM, kM, kN), kN, kM, kN), kN); }},
    {"MultiplyASAt",
     [](const Inputs& in) { Vec c(kM * (kM + 1) / 2), w(kN); MultiplyASAt(in.sym_n.data(), in.x_mn.data(), c.data(), w.data(), kN, kM); return c; },
     [](const Inputs& in) { return Pack(Product(Product(in.x_mn, Unpack(in.sym_n, kN, true), kM, kN, kN), Transpose(in.x_mn, kM, kN), kM, kN, kM), kM); }},
    {"MultiplySymSandwich",
     [](const Inputs& in) { Vec c(kN * (kN + 1) / 2, 7.0); MultiplySymSandwich(in.sym_n.data(), in.sym_n2.data(), c.data(), kN); return c; },
     [](const Inputs& in) { const Vec b = Unpack(in.sym_n2, kN, true); return Pack(Product(Product(b, Unpack(in.sym_n, kN, true), kN, kN, kN), b, kN, kN, kN), kN); }},
    {"CrossProductPacked X'X",
     [](const Inputs& in) { Vec c(kN * (kN + 1) / 2); CrossProductPacked(in.x_mn.data(), in.x_mn.data(), c.data(), kM, kN); return c; },
     [](const Inputs& in) { return Pack(Product(Transpose(in.x_mn, kM, kN), in.x_mn, kN, kM, kN), kN); }},
    {"CrossProductPacked P'Q",
     [](const Inputs& in) { Vec c(kN * (kN + 1) / 2); CrossProductPacked(in.x_mn.data(), in.y_mn.data(), c.data(), kM, kN); return c; },
     [](const Inputs& in) { return Pack(Product(Transpose(in.x_mn, kM, kN), in.y_mn, kN, kM, kN), kN); }},
    {"MultiplyABtPacked",
     [](const Inputs& in) { Vec c(kN * (kN + 1) / 2); MultiplyABtPacked(in.x_nk.data(), in.y_nk.data(), c.data(), kN, kK); return c; },
     [](const Inputs& in) { return Pack(Product(in.x_nk, Transpose(in.y_nk, kN, kK), kN, kK, kN), kN); }},
    {"SymmetrizedProductPacked",
     [](const Inputs& in) { Vec c(kN * (kN + 1) / 2); SymmetrizedProductPacked(in.x_nk.data(), in.y_nk.data(), c.data(), kN, kK); return c; },
     [](const Inputs& in) {
       // A B' alone is not symmetric. Adding its transpose B A' makes it so, and doubles the
       // diagonal.
       Vec ab = Product(in.x_nk, Transpose(in.y_nk, kN, kK), kN, kK, kN);
       const Vec ba = Product(in.y_nk, Transpose(in.x_nk, kN, kK), kN, kK, kN);
       for (std::size_t i = 0; i < ab.size(); ++i) ab[i] += ba[i];
       return Pack(ab, kN);
     }},
    {"MultiplyLowerVector",
     [](const Inputs& in) { Vec y(kN); MultiplyLowerVector(in.lower.data(), in.v_n.data(), y.data(), kN); return y; },
     [](const Inputs& in) { return Product(Lower(in), in.v_n, kN, kN, 1); }},
    {"MultiplyLowerTVector",
     [](const Inputs& in) { Vec y(kN); MultiplyLowerTVector(in.lower.data(), in.v_n.data(), y.data(), kN); return y; },
     [](const Inputs& in) { return Product(Transpose(Lower(in), kN, kN), in.v_n, kN, kN, 1); }},
    {"MultiplyLowerMatrix",
     [](const Inputs& in) { Vec c(kN * kK); MultiplyLowerMatrix(in.lower.data(), in.x_nk.data(), c.data(), kN, kK); return c; },
     [](const Inputs& in) { return Product(Lower(in), in.x_nk, kN, kN, kK); }},
    {"MultiplyMatrixLowerT",
     [](const Inputs& in) { Vec c(kM * kN); MultiplyMatrixLowerT(in.x_mn.data(), in.lower.data(), c.data(), kM, kN); return c; },
     [](const Inputs& in) { return Product(in.x_mn, Transpose(Lower(in), kN, kN), kM, kN, kN); }},
    {"MultiplySymLowerT",
     [](const Inputs& in) { Vec p(kN * kN); MultiplySymLowerT(in.sym_n.data(), in.lower.data(), p.data(), kN); return p; },
     [](const Inputs& in) { return Product(Unpack(in.sym_n, kN, true), Transpose(Lower(in), kN, kN), kN, kN, kN); }},
    {"MultiplyLSLt",
     [](const Inputs& in) { Vec c(kN * (kN + 1) / 2, -3.0); MultiplyLSLt(in.lower.data(), in.sym_n.data(), c.data(), kN); return c; },
     [](const Inputs& in) { return Pack(Product(Product(Lower(in), Unpack(in.sym_n, kN, true), kN, kN, kN), Transpose(Lower(in), kN, kN), kN, kN, kN), kN); }},
    {"CholeskyProduct",
     [](const Inputs& in) { Vec c(kN * (kN + 1) / 2); CholeskyProduct(in.lower.data(), c.data(), kN); return c; },
     [](const Inputs& in) { return Pack(Product(Lower(in), Transpose(Lower(in), kN, kN), kN, kN, kN), kN); }},
    {"UnpackLower",
     [](const Inputs& in) { Vec f(kN * kN, 9.0); UnpackLower(in.lower.data(), f.data(), kN); return f; },
     [](const Inputs& in) { return Lower(in); }},
    {"AddScaledOuterProduct",
     [](const Inputs& in) { Vec s = in.sym_n; AddScaledOuterProduct(s.data(), in.v_n.data(), kN, -0.5); return s; },
     [](const Inputs& in) {
       // The update is made on the full square, so both triangles change alike before packing.
       Vec f = Unpack(in.sym_n, kN, true);
       // The same vector serves as a 5 x 1 column and as a 1 x 5 row, which gives x x'.
       const Vec xx = Product(in.v_n, in.v_n, kN, 1, kN);
       for (std::size_t i = 0; i < f.size(); ++i) f[i] -= 0.5 * xx[i];
       return Pack(f, kN);
     }},
    {"MultiplyVector",
     [](const Inputs& in) { Vec y(kM); MultiplyVector(in.x_mn.data(), in.v_n.data(), y.data(), kM, kN); return y; },
     [](const Inputs& in) { return Product(in.x_mn, in.v_n, kM, kN, 1); }},
    {"MultiplyTVector",
     [](const Inputs& in) { Vec y(kN); MultiplyTVector(in.x_mn.data(), in.v_m.data(), y.data(), kM, kN); return y; },
     [](const Inputs& in) { return Product(Transpose(in.x_mn, kM, kN), in.v_m, kN, kM, 1); }},
    {"MultiplyMatrices",
     [](const Inputs& in) { Vec c(kM * kK); MultiplyMatrices(in.x_mn.data(), in.x_nk.data(), c.data(), kM, kN, kK); return c; },
     [](const Inputs& in) { return Product(in.x_mn, in.x_nk, kM, kN, kK); }},
    {"MultiplyAtB",
     [](const Inputs& in) { Vec c(kN * kN); MultiplyAtB(in.x_mn.data(), in.y_mn.data(), c.data(), kM, kN, kN); return c; },
     [](const Inputs& in) { return Product(Transpose(in.x_mn, kM, kN), in.y_mn, kN, kM, kN); }},
    {"MultiplyABt",
     [](const Inputs& in) { Vec c(kM * kM); MultiplyABt(in.x_mn.data(), in.y_mn.data(), c.data(), kM, kN, kM); return c; },
     [](const Inputs& in) { return Product(in.x_mn, Transpose(in.y_mn, kM, kN), kM, kN, kM); }},
    {"AddOuterProductFull",
     [](const Inputs& in) { Vec r = in.x_mn; AddOuterProductFull(r.data(), in.v_m.data(), in.v_n.data(), kM, kN); return r; },
     [](const Inputs& in) {
       // A 7 x 1 column times a 1 x 5 row; the old contents are added afterwards because the
       // kernel updates its target.
       Vec r = Product(in.v_m, in.v_n, kM, 1, kN);
       for (std::size_t i = 0; i < r.size(); ++i) r[i] += in.x_mn[i];
       return r;
     }},
};

TEST(MatrixKernels, EveryKernelMatchesItsFormula) {
  const Inputs in;
  for (const auto& c : kCases) {
    const Vec got = c.kernel(in), want = c.reference(in);
    // The 1 keeps the bound from vanishing when the expected entries are tiny. The rest scales
    // with their size and with kM, the longest sum in a single product.
    const double tol = 64 * testing::kEps * (1 + testing::MaxAbs(want)) * kM;
    EXPECT_LT(testing::MaxDiff(got, want), tol) << c.name;
  }
}

TEST(MatrixKernels, QuadraticFormsAndTraces) {
  const Inputs in;
  // s packs [[2, 1], [1, 3]]. The form is 2 + 2 * 1 + 3 = 7 and the trace of S S is 4 + 2 * 1 + 9
  // = 15: a stored off-diagonal entry counts twice in both.
  const double s[] = {2, 1, 3}, x[] = {1, 1};
  EXPECT_EQ(QuadraticForm(s, x, 2), 7.0);
  EXPECT_EQ(TraceSymProduct(s, s, 2), 15.0);
  const Vec full = Unpack(in.sym_n, kN, true);
  // Computes v'(S v) as a 1 x 1 matrix and takes its single entry.
  const double want = Product(Transpose(in.v_n, kN, 1), Product(full, in.v_n, kN, kN, 1), 1, kN, 1)[0];
  EXPECT_NEAR(QuadraticForm(in.sym_n.data(), in.v_n.data(), kN), want, 1e3 * testing::kEps * std::fabs(want));
  EXPECT_NEAR(QuadraticFormFull(full.data(), in.v_n.data(), kN), want, 1e3 * testing::kEps * std::fabs(want));
  const Vec ab = Product(full, Unpack(in.sym_n2, kN, true), kN, kN, kN);
  double trace = 0.0;
  for (std::int64_t i = 0; i < kN; ++i) trace += ab[i + i * kN];
  EXPECT_NEAR(TraceSymProduct(in.sym_n.data(), in.sym_n2.data(), kN), trace, 1e3 * testing::kEps * std::fabs(trace));
}

// An empty inner dimension leaves the output as it was, although the mathematical product would be
// all zeros. A caller who wants zeros has to set them first; the scalar forms do return 0.
TEST(MatrixKernels, EmptyDimensionsWriteNothing) {
  Vec a(16, 1.0), b(16, 1.0), c(16, 42.0), w(16);
  EXPECT_EQ(QuadraticForm(a.data(), b.data(), 0), 0.0);
  EXPECT_EQ(QuadraticFormFull(a.data(), b.data(), 0), 0.0);
  EXPECT_EQ(TraceSymProduct(a.data(), b.data(), 0), 0.0);
  // The result would be 3 x 3 with nothing to sum, so a kernel that cleared its output first would
  // fail here.
  MultiplyMatrices(a.data(), b.data(), c.data(), 3, 0, 3);
  MultiplyAtB(a.data(), b.data(), c.data(), 0, 2, 2);
  CrossProductPacked(a.data(), a.data(), c.data(), 0, 3);
  MultiplyXtSX(a.data(), b.data(), c.data(), w.data(), 0, 3);
  MultiplySymSandwich(a.data(), b.data(), c.data(), 0);
  MultiplyVector(a.data(), b.data(), c.data(), 4, 0);
  // One check at the end is enough because the matrix and vector calls above all share c.
  for (double v : c) EXPECT_EQ(v, 42.0);
}

TEST(MatrixKernels, SymLowerTWithIdentityExpandsS) {
  const Inputs in;
  // The ones sit at positions 0, 2, 5, 9 and 14, the packed diagonal of order 5.
  const Vec identity = {1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Vec p(kN * kN);
  MultiplySymLowerT(in.sym_n.data(), identity.data(), p.data(), kN);
  // Exact equality holds because the entries of S are only multiplied by 1 and added to zeros,
  // which does not round.
  EXPECT_EQ(p, Unpack(in.sym_n, kN, true));
}

TEST(MatrixKernels, LargeCrossProductUsesScratchBeyondTheStackBuffer) {
  const std::int64_t k = 90, n = 70;  // n * n above the small buffer
  const Vec x = RandomVector(k * n, 21);
  // The packed result has 70 * 71 / 2 = 2485 entries, against 4900 in the full square.
  Vec c(n * (n + 1) / 2);
  CrossProductPacked(x.data(), x.data(), c.data(), k, n);
  const Vec want = Pack(Product(Transpose(x, k, n), x, n, k, n), n);
  EXPECT_LT(testing::MaxDiff(c, want), 64 * testing::kEps * testing::MaxAbs(want));
}

}  // namespace
}  // namespace quob::numerics
