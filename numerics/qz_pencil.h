// Real generalised Schur form of a general pencil (S, T) with T upper triangular, and its
// reordering: the QZ steps shared by the QZ instruction and the rational-expectations solver.
#pragma once
#include <cstdint>

namespace quob::numerics {

//! The pencil and its factors, all n x n column-major, owned by the caller.
struct PencilSchur {
  double* s;        //!< in: the first matrix (after Q0'); out: quasi-triangular
  double* t;        //!< in: upper triangular; out: triangular
  double* q;        //!< in: the orthogonal Q0 of the first step; out: Q
  double* z;        //!< out: Z
  double* alpha_r;  //!< n: root i is (alpha_r + i alpha_i) / beta
  double* alpha_i;  //!< n
  double* beta;     //!< n
  std::int64_t n;
};

//! Reduces the pencil to Hessenberg-triangular form (Z from the identity, Q accumulated)
//! and then to real generalised Schur form, so that the starting matrices equal Q S Z' and
//! Q T Z'. Returns 0, or the INFO of the LAPACK routine that failed, named in *routine.
std::int64_t PencilSchurForm(PencilSchur* pencil, const char** routine);

//! Moves the roots whose select flag is 1 (n flags) to the leading block, updating S, T,
//! Q, Z and the roots; *selected receives their number. Returns 0 or LAPACK's INFO.
std::int64_t PencilReorder(PencilSchur* pencil, const std::int32_t* select, std::int64_t* selected);

}  // namespace quob::numerics
