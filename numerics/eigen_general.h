// General (complex) eigenproblem: unitary Hessenberg reduction and complex
// shifted QR with eigenvectors.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! sqrt(a^2 + b^2) without overflow (Moler-Morrison iteration).
double Pythag(double a, double b);
//! (cr + i ci) = (ar + i ai) / (br + i bi); a zero divisor leaves the outputs unchanged.
void ComplexDivide(double ar, double ai, double br, double bi, double* cr, double* ci);

//! Reduces the complex matrix (Hr, Hi) (n x n) to upper Hessenberg form; the
//! transformation stays below the subdiagonal and in ortR, ortI (n).
void HessenbergReduce(std::int64_t n, double* hr, double* hi, double* ort_r, double* ort_i);

//! Eigenvalues (wR, wI) and unit-length eigenvectors (Zr, Zi) after HessenbergReduce;
//! 0, or the 1-based position of the eigenvalue whose iterations failed (n when an entry
//! of H is not finite).
std::int64_t HessenbergQR(std::int64_t n, double* ort_r, double* ort_i, double* hr, double* hi,
                          double* w_r, double* w_i, double* z_r, double* z_i);

}  // namespace quob::numerics
