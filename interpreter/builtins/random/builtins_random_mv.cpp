// Multivariate random-draw built-ins: normal and t vectors from a covariance
// factor, posterior draws from precision and cross-product matrices, Kronecker
// draws, Wishart and inverse Wishart draws, grid draws, and the residual
// cross-product functions used with them.
#include <algorithm>
#include <cmath>
#include <utility>

#include "interpreter/builtins/expression_bodies.h"
#include "interpreter/machine/expression_body_support.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "language/matrix.h"
#include "numerics/cholesky.h"
#include "numerics/packed_kernels.h"
#include "numerics/random_generator.h"
#include "numerics/random_samplers.h"
#include "runtime/memory/memory_manager.h"

namespace quob::interp {
namespace {

using bodies::Operands;
using language::kShapeRectangular;
using language::kShapeSymmetric;
using language::kShapeVector;

// Draws random vectors and matrices and forms the residual cross products that go with them. The
// posterior built-ins differ in how they assemble a precision matrix and a precision-times-mean
// vector; they then share PosteriorDraw, which factors the precision and makes the draw. Arguments
// are checked and copied before the result takes over the first operand's slot. Symmetric matrices
// are handled as packed lower triangles, full ones by columns. The Wishart draws with a factor and
// the grid draw also update the shared numerics::DrawLogKernel.
constexpr int kNotPositiveDefinite = 1509;  // a precision, covariance or factor that is not of full rank

double* Temp(std::int64_t n) {
  return static_cast<double*>(runtime::MemAllocTemp8(static_cast<std::size_t>(n > 0 ? n : 1)));
}

// A vector argument that is given (more than 0 rows).
bool Given(const OperandView& v) { return v.data != nullptr && v.rows > 0; }

// The posterior draw N(H⁻¹m, H⁻¹) into out; H (packed d) is overwritten; m may be null (zero).
void PosteriorDraw(double* h, const double* m, std::int64_t d, double* out, int key) {
  // The factor replaces h by the inverse of its Cholesky factor L, where H = LL'. A rank below d
  // means H is not positive definite, and no draw is possible.
  if (numerics::CholeskyFactor(h, d, numerics::kCholeskyInverseFactor) < d)
    xb::Fail(kNotPositiveDefinite, xb::NameOfKey(key));
  double* s = Temp(d);
  if (m != nullptr)
    numerics::MultiplyLowerVector(h, m, s, d);
  else
    std::fill(s, s + d, 0.0);
  double* z = Temp(d);
  numerics::RandomNormals(z, d);
  // The noise is added between the two multiplications: out = L⁻¹'(L⁻¹m + z) has mean H⁻¹m and
  // variance H⁻¹. For H = 4 and m = 8, s is 4 + z and the draw is 2 + 0.5z, with mean 2 and
  // variance 0.25.
  for (std::int64_t i = 0; i < d; ++i) s[i] += z[i];
  numerics::MultiplyLowerTVector(h, s, out, d);
}

// Replaces the operand in slot s with a new vector and returns its storage, so the slot must have
// been read before.
double* NewVectorResult(EvalSlot* s, std::int64_t n) {
  double* r;
  xb::SetArraySlot(s, xb::NewRealArray(kShapeVector, n, 1, &r));
  return r;
}

// Draws one number for each column of F and multiplies by F, so normal draws have covariance FF'.
// F need not be square: the result has as many elements as F has rows.
void NormalOrT(int key) {
  EvalSlot* s = Operands(key == 440 ? 2 : 1);
  const OperandView f = xb::ArrayArgument(s[0]);
  const std::int64_t p = f.cols;
  double* z = Temp(p);
  if (key == 440) {
    const double nu = s[1].real;
    // The negated test also refuses a NaN, which a plain comparison with 0 would let through.
    if (!(nu > 0) || !std::isfinite(nu)) xb::ReportBadArgument(key);
    numerics::RandomTs(z, p, nu);
  } else {
    numerics::RandomNormals(z, p);
  }
  double* r = NewVectorResult(s, f.rows);
  for (std::int64_t i = 0; i < f.rows; ++i) {
    double sum = 0;
    for (std::int64_t j = 0; j < p; ++j) sum += OperandReal(f, i, j) * z[j];
    r[i] = sum;
  }
}

// Combines two sources of information about the same coefficients: the precisions add, and so do
// the products of precision and mean. With H1 = 1, b1 = 2, H2 = 3 and b2 = 6 the sums are 4 and
// 20, so the draw is centred on 5.
void Post(int key) {
  EvalSlot* s = Operands(4);
  const OperandView h1 = xb::ArrayArgument(s[0]), b1 = xb::ArrayArgument(s[1]);
  const OperandView h2 = xb::ArrayArgument(s[2]), b2 = xb::ArrayArgument(s[3]);
  if (h1.rows != h2.rows || h1.cols != h2.cols) xb::ReportSizes(h1.rows, h1.cols, h2.rows, h2.cols, key);
  xb::RequireSquare(h1, key);
  if (Given(b1) && b1.rows != h1.cols) xb::ReportSizes(h1.rows, h1.cols, b1.rows, b1.cols, key);
  if (Given(b2) && b2.rows != h2.cols) xb::ReportSizes(h2.rows, h2.cols, b2.rows, b2.cols, key);
  const std::int64_t d = h1.rows, packed = d * (d + 1) / 2;
  double* p1 = xb::PackedCopy(h1);
  double* p2 = xb::PackedCopy(h2);
  double* m = nullptr;
  // A mean that is left out counts as zero. If both are, m stays null, which PosteriorDraw takes
  // as a zero vector.
  if (Given(b1) || Given(b2)) {
    m = Temp(d);
    std::fill(m, m + d, 0.0);
    double* term = Temp(d);
    for (auto [hp, b] : {std::pair{p1, &b1}, std::pair{p2, &b2}}) {
      if (!Given(*b)) continue;
      numerics::MultiplySymVector(hp, xb::VectorCopy(*b), term, d);
      for (std::int64_t i = 0; i < d; ++i) m[i] += term[i];
    }
  }
  // Must follow the products above: p1 is changed from H1 to H1 + H2 here, and H1 alone has to
  // multiply b1.
  for (std::int64_t i = 0; i < packed; ++i) p1[i] += p2[i];
  PosteriorDraw(p1, m, d, NewVectorResult(s, d), key);
}

// The second argument is already the product of precision and mean, so it goes to the draw without
// being multiplied by H.
void PostHB(int key) {
  EvalSlot* s = Operands(2);
  const OperandView h = xb::ArrayArgument(s[0]), hb = xb::ArrayArgument(s[1]);
  xb::RequireSquare(h, key);
  if (Given(hb) && hb.rows != h.cols) xb::ReportSizes(h.rows, h.cols, hb.rows, hb.cols, key);
  const std::int64_t d = h.rows;
  double* packed = xb::PackedCopy(h);
  const double* m = Given(hb) ? xb::VectorCopy(hb) : nullptr;
  PosteriorDraw(packed, m, d, NewVectorResult(s, d), key);
}

// Works from a cross-product matrix with the k regressors first and the dependent variable last.
// The posterior precision is h X'X plus the prior precision, and the vector is h X'y plus prior
// precision times prior mean.
void PostCmom(int key) {
  EvalSlot* s = Operands(4);
  const OperandView cmom = xb::ArrayArgument(s[0]), hp = xb::ArrayArgument(s[2]), bp = xb::ArrayArgument(s[3]);
  const double h = s[1].real;
  xb::RequireSquare(hp, key);
  if (cmom.rows != hp.rows + 1 || cmom.cols != cmom.rows)
    xb::ReportForm(cmom, key, "Size of CMOM to be one larger than Prior Precision");
  if (Given(bp) && bp.rows != hp.cols) xb::ReportSizes(hp.rows, hp.cols, bp.rows, bp.cols, key);
  const std::int64_t k = hp.rows;
  const double* c = xb::PackedCopy(cmom);
  double* hpost = xb::PackedCopy(hp);
  // Packed rows follow one another, so the first k(k + 1)/2 elements of the larger matrix are
  // exactly X'X. For k = 2, elements 0 to 2 are X'X, 3 and 4 are X'y, and 5 is y'y.
  for (std::int64_t i = 0; i < k * (k + 1) / 2; ++i) hpost[i] += h * c[i];
  double* m = Temp(k);
  for (std::int64_t j = 0; j < k; ++j) m[j] = h * c[numerics::PackedIndex(k, j)];
  if (Given(bp)) {
    double* term = Temp(k);
    // A fresh copy of the prior precision is needed, because hpost already contains the data's
    // share.
    numerics::MultiplySymVector(xb::PackedCopy(hp), xb::VectorCopy(bp), term, k);
    for (std::int64_t j = 0; j < k; ++j) m[j] += term[j];
  }
  PosteriorDraw(hpost, m, k, NewVectorResult(s, k), key);
}

// Draws the coefficients of m equations with the same k regressors. The precision is the prior's
// plus the Kronecker product of SINV and X'X, with the coefficients ordered equation by equation.
void KronCmom(int key) {
  EvalSlot* s = Operands(4);
  const OperandView cmom = xb::ArrayArgument(s[0]), sinv = xb::ArrayArgument(s[1]);
  const OperandView hp = xb::ArrayArgument(s[2]), bp = xb::ArrayArgument(s[3]);
  if (hp.rows != bp.rows * bp.cols) xb::ReportSizes(bp.rows, bp.cols, hp.rows, hp.cols, key);
  xb::RequireSquare(sinv, key);
  xb::RequireSquare(hp, key);
  const std::int64_t m = sinv.rows, k = cmom.rows - m, d = hp.rows;
  // k is what remains of the cross-product matrix after the m dependent variables. With k = 3 and
  // m = 2 it is 5 by 5, the prior precision 6 by 6 and the prior mean 3 by 2.
  if (k < 0 || d != m * k || bp.rows != k)
    xb::ReportForm(hp, key, "Size of CMOM to be Regressors + Equations");
  const double* c = xb::PackedCopy(cmom);
  const double* sig = xb::PackedCopy(sinv);
  const double* hprior = xb::PackedCopy(hp);
  // A second copy, since h gathers the data's share while hprior must stay unchanged for the prior
  // mean.
  double* h = xb::PackedCopy(hp);
  for (std::int64_t i = 0; i < m; ++i)
    for (std::int64_t e = 0; e <= i; ++e) {
      const double w = numerics::SymmetricAt(sig, i, e);
      for (std::int64_t a = 0; a < k; ++a)
        for (std::int64_t b = 0; b < k; ++b) {
          const std::int64_t row = i * k + a, col = e * k + b;
          // Only the lower triangle is added to. In a diagonal block both (a, b) and (b, a) come
          // up, and without the test they would be added to the same packed element twice.
          if (col <= row) h[numerics::PackedIndex(row, col)] += w * numerics::SymmetricAt(c, a, b);
        }
    }
  double* mean = Temp(d);
  numerics::MultiplySymVector(hprior, xb::PlainCopy(bp), mean, d);
  for (std::int64_t e = 0; e < m; ++e)
    for (std::int64_t j = 0; j < k; ++j) {
      // Adds the data's share for equation e and regressor j: the cross products of regressor j
      // with each dependent variable, weighted by column e of SINV.
      double sum = 0;
      for (std::int64_t i = 0; i < m; ++i)
        sum += numerics::SymmetricAt(sig, i, e) * c[numerics::PackedIndex(k + i, j)];
      mean[e * k + j] += sum;
    }
  double* r;
  xb::SetArraySlot(s, xb::NewRealArray(kShapeRectangular, bp.rows, bp.cols, &r));
  // The draw's d values run equation by equation, which is the column order of the k by m result,
  // so they are written straight into it.
  PosteriorDraw(h, mean, d, r, key);
}

// An operand's elements in their stored orientation, column-major.
double* StoredCopy(const OperandView& v) {
  if (v.shape == kShapeRectangular && v.object != nullptr) {
    const language::MATRIX* m = v.object;
    double* out = Temp(m->Rows() * m->Cols());
    std::copy_n(static_cast<const double*>(m->RawData()), m->Rows() * m->Cols(), out);
    return out;
  }
  return xb::PlainCopy(v);
}

// Computes F2 Z F1' from an n by m matrix Z of standard normals, which gives the stacked columns
// the covariance F1F1' ⊗ F2F2'. With m = 2 and n = 3 this takes two small products instead of a 6
// by 6 factor.
void Kron(int key) {
  EvalSlot* s = Operands(2);
  const OperandView f1 = xb::ArrayArgument(s[0]), f2 = xb::ArrayArgument(s[1]);
  xb::RequireSquare(f1, key);
  xb::RequireSquare(f2, key);
  const std::int64_t m = f1.rows, n = f2.rows;
  const double* a = StoredCopy(f1);
  const double* b = StoredCopy(f2);
  double* z = Temp(n * m);
  numerics::RandomNormals(z, n * m);
  double* zf = Temp(n * m);  // Z F1'
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < m; ++j) {
      double sum = 0;
      for (std::int64_t l = 0; l < m; ++l) sum += z[i + l * n] * a[j + l * m];
      zf[i + j * n] = sum;
    }
  double* r;
  xb::SetArraySlot(s, xb::NewRealArray(kShapeRectangular, n, m, &r));
  for (std::int64_t i = 0; i < n; ++i)
    for (std::int64_t j = 0; j < m; ++j) {
      double sum = 0;
      for (std::int64_t l = 0; l < n; ++l) sum += b[i + l * n] * zf[l + j * n];
      r[i + j * n] = sum;
    }
}

// Finds residual cross products without the data: with C the cross products of [X Y], the matrix
// [B; -I]' C [B; -I] equals (Y - XB)'(Y - XB). For x'x = 4, x'y = 6, y'y = 10 and b = 1.5 it is 9
// - 18 + 10 = 1.
void CmomResiduals(int key) {
  EvalSlot* s = Operands(2);
  const OperandView cmom = xb::ArrayArgument(s[0]);
  OperandView b = xb::ArrayArgument(s[1]);
  // The single-equation key also accepts its coefficients as a row, which is turned into a column
  // so that k and m come out right.
  if (key == 458 && b.rows == 1) std::swap(b.rows, b.cols);
  if (b.rows + b.cols != cmom.rows || cmom.cols != cmom.rows)
    xb::ReportForm(cmom, key, "Size of CMOM to be Cols(Beta) + Rows(Beta)");
  const std::int64_t k = b.rows, m = b.cols, n = k + m;
  const double* c = xb::PackedCopy(cmom);
  const double* coefficients = xb::PlainCopy(b);
  double* sm = Temp(n * m);  // [B; -I]
  for (std::int64_t j = 0; j < m; ++j)
    for (std::int64_t i = 0; i < n; ++i)
      sm[i + j * n] = i < k ? coefficients[i + j * k] : (i - k == j ? -1.0 : 0.0);
  // The scalar form evaluates only the first column of sm, the one belonging to a single equation.
  if (key == 458) {
    bodies::SetReal(s, numerics::QuadraticForm(c, sm, n));
    return;
  }
  double* r;
  xb::SetArraySlot(s, xb::NewRealArray(kShapeSymmetric, m, m, &r));
  numerics::MultiplyXtSX(c, sm, r, Temp(n), n, m);
}

constexpr int kWishartBadDegrees = 1505;

// Key 442 draws from the dimension and degrees of freedom alone. The other two start from the same
// kind of draw W and form F W F'; key 443 answers that matrix and key 444 its inverse.
void Wishart(int key) {
  EvalSlot* s = Operands(2);
  const double r = s[1].real;
  std::int64_t n = 0;
  const double* f = nullptr;
  if (key == 442) {
    n = s[0].integer;
    if (n <= 0 || !(r > 0) || !std::isfinite(r)) xb::ReportBadArgument(key);
    // Stricter than the test for the keys with a factor: for n = 3 this refuses r = 3, which they
    // accept.
    if (!(r > static_cast<double>(n))) xb::Fail(kWishartBadDegrees, "r in %RANWISHART(n,r)", r, ">n");
  } else {
    const OperandView fv = xb::ArrayArgument(s[0]);
    xb::RequireSquare(fv, key);
    n = fv.rows;
    // Bartlett's chi-squares need ν − n + 1 > 0 degrees of freedom.
    if (!(r > static_cast<double>(n) - 1) || !std::isfinite(r)) xb::ReportBadArgument(key);
    f = xb::PlainCopy(fv);
  }
  double* out;
  language::MATRIX* result = xb::NewRealArray(kShapeSymmetric, n, n, &out);
  double log_w = 0;
  if (key == 442) {
    numerics::RandomWishart(out, n, r, &log_w);
    xb::SetArraySlot(s, result);
    return;
  }
  double* w = Temp(n * (n + 1) / 2);
  numerics::RandomWishart(w, n, r, &log_w);
  numerics::MultiplyASAt(w, f, out, Temp(n), n, n);
  double log_fwf = 0;
  const std::int64_t packed = n * (n + 1) / 2;
  if (key == 443) {
    double* copy = Temp(packed);
    // Factoring overwrites its input, so key 443 factors a copy and keeps the draw for the result.
    // Key 444 works directly on out, because the inverse left there is its answer.
    std::copy_n(out, packed, copy);
    if (numerics::CholeskyFactor(copy, n, numerics::kCholeskyFactorOnly, &log_fwf) < n)
      xb::Fail(kNotPositiveDefinite, xb::NameOfKey(key));
    // Adds to DrawLogKernel rather than setting it, so the value it holds beforehand stays part of
    // the result.
    numerics::DrawLogKernel += (r - n - 1) / 2 * (log_fwf - log_w);
  } else {
    if (numerics::CholeskyFactor(out, n, numerics::kCholeskyInverse, &log_fwf) < n)
      xb::Fail(kNotPositiveDefinite, xb::NameOfKey(key));
    numerics::DrawLogKernel += (n + r + 1) / 2 * (log_fwf - log_w) + (n + 1) * log_w;
  }
  xb::SetArraySlot(s, result);
}

// Draws by inverting the distribution function of a density that is linear between grid points.
// The points must be in ascending order, and f need not integrate to 1.
void Grid(int key) {
  EvalSlot* s = Operands(2);
  const OperandView xv = xb::ArrayArgument(s[0]), fv = xb::ArrayArgument(s[1]);
  if (xv.rows != fv.rows || xv.cols != fv.cols) xb::ReportSizes(xv.rows, xv.cols, fv.rows, fv.cols, key);
  const std::int64_t n = xb::VectorLength(xv);
  if (n < 2) xb::ReportBadArgument(key);
  const double* x = xb::VectorCopy(xv);
  const double* f = xb::VectorCopy(fv);
  double* c = Temp(n);
  c[0] = 0;
  // c[i] is the trapezoid area up to point i, so c[n - 1] is the total that the uniform draw is
  // scaled by.
  for (std::int64_t i = 1; i < n; ++i) c[i] = c[i - 1] + (f[i - 1] + f[i]) / 2 * (x[i] - x[i - 1]);
  if (!(c[n - 1] > 0)) xb::ReportBadArgument(key);  // no positive area to draw from
  const double u = numerics::UniformRandom() * c[n - 1];
  // Searches down from the last interval for the one that contains u; since c[0] is 0 the search
  // ends at interval 0 at the latest.
  std::int64_t d = n - 2;
  while (d > 0 && c[d] > u) --d;
  const double h = f[d], g = u - c[d];
  double t, density;
  if (f[d + 1] != h) {
    // Within the interval t solves a t² + h t = g. For x = {0, 1}, f = {0, 2} and u = 0.25, h is
    // 0, a is 1 and g is 0.25, so t = 0.5 with density 1.
    const double a = (f[d + 1] - h) / (2 * (x[d + 1] - x[d]));
    t = (std::sqrt(h * h + 4 * a * g) - h) / (2 * a);
    density = h + 2 * a * t;
  } else {
    // Equal heights make a zero, and the quadratic's formula would divide by it; the area is then
    // a rectangle and t is g / h.
    t = g / h;
    density = h;
  }
  // Set, not added to, and taken from the height of f as given, without dividing by the total
  // area.
  numerics::DrawLogKernel = std::log(density);
  bodies::SetReal(s, x[d] + t);
}

constexpr bodies::BodyRow kRows[] = {
    {439, NormalOrT}, {440, NormalOrT}, {442, Wishart},  {443, Wishart},       {444, Wishart},
    {451, Grid},      {452, Post},      {453, PostCmom}, {454, PostHB},        {455, Kron},
    {456, KronCmom},  {458, CmomResiduals}, {459, CmomResiduals},
};

}  // namespace

void InstallRandomMvBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp
