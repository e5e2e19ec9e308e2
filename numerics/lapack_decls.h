// Declarations of the BLAS and LAPACK routines the kernels call (Fortran
// calling convention: arguments by address, trailing hidden lengths of the
// character arguments).
#pragma once
#include <cstddef>

namespace quob::numerics::lapack {

using Int = int;       //!< Fortran INTEGER of the LP64 libraries
using Logical = int;   //!< Fortran LOGICAL

}  // namespace quob::numerics::lapack

extern "C" {
using quob::numerics::lapack::Int;
using quob::numerics::lapack::Logical;

// BLAS level 1 to 3.
void dgemv_(const char* trans, const Int* m, const Int* n, const double* alpha, const double* a,
            const Int* lda, const double* x, const Int* incx, const double* beta, double* y,
            const Int* incy, std::size_t trans_len);
// C = alpha op(A) op(B) + beta C with op(A) m x k and op(B) k x n. With beta zero, C need not be
// set beforehand.
void dgemm_(const char* transa, const char* transb, const Int* m, const Int* n, const Int* k,
            const double* alpha, const double* a, const Int* lda, const double* b, const Int* ldb,
            const double* beta, double* c, const Int* ldc, std::size_t ta_len, std::size_t tb_len);
// Reads and writes just the triangle of C that uplo names; a caller that needs the full matrix
// must mirror it.
void dsyrk_(const char* uplo, const char* trans, const Int* n, const Int* k, const double* alpha,
            const double* a, const Int* lda, const double* beta, double* c, const Int* ldc,
            std::size_t uplo_len, std::size_t trans_len);
// k is the inner dimension: A and B are n x k for trans 'N' and k x n for 'T'. One triangle of C
// is updated, as in dsyrk_.
void dsyr2k_(const char* uplo, const char* trans, const Int* n, const Int* k, const double* alpha,
             const double* a, const Int* lda, const double* b, const Int* ldb, const double* beta,
             double* c, const Int* ldc, std::size_t uplo_len, std::size_t trans_len);
// Adds alpha x y' to A in place; without character arguments there are no hidden lengths.
void dger_(const Int* m, const Int* n, const double* alpha, const double* x, const Int* incx,
           const double* y, const Int* incy, double* a, const Int* lda);
// ap packs one triangle by columns in n(n+1)/2 elements. For uplo 'U', 0-based (i, j) lies at i +
// j(j+1)/2, so (1, 2) is element 4.
void dspmv_(const char* uplo, const Int* n, const double* alpha, const double* ap, const double* x,
            const Int* incx, const double* beta, double* y, const Int* incy, std::size_t uplo_len);
// x is overwritten by the product; with diag 'U' the stored diagonal is taken as ones and not
// read.
void dtpmv_(const char* uplo, const char* trans, const char* diag, const Int* n, const double* ap,
            double* x, const Int* incx, std::size_t uplo_len, std::size_t trans_len,
            std::size_t diag_len);
void dspr_(const char* uplo, const Int* n, const double* alpha, const double* x, const Int* incx,
           double* ap, std::size_t uplo_len);

// LU factorisation with partial pivoting and the inverse from it.
void dgetrf_(const Int* m, const Int* n, double* a, const Int* lda, Int* ipiv, Int* info);
// Needs the factors and the 1-based ipiv of dgetrf_, and overwrites b with the solution. Its info
// reports bad arguments only, so a zero pivot must be caught from dgetrf_'s info first.
void dgetrs_(const char* trans, const Int* n, const Int* nrhs, const double* a, const Int* lda, const Int* ipiv,
             double* b, const Int* ldb, Int* info, std::size_t trans_len);

// Householder QR.
void dgeqr2_(const Int* m, const Int* n, double* a, const Int* lda, double* tau, double* work,
             Int* info);
// Overwrites the reflectors dgeqr2_ left in a with the columns of Q, so R must be copied out
// before the call. Needs m >= n >= k.
void dorg2r_(const Int* m, const Int* n, const Int* k, double* a, const Int* lda, const double* tau,
             double* work, Int* info);

// Generalised real Schur (QZ) decomposition and its reordering.
void dgghrd_(const char* compq, const char* compz, const Int* n, const Int* ilo, const Int* ihi,
             double* a, const Int* lda, double* b, const Int* ldb, double* q, const Int* ldq,
             double* z, const Int* ldz, Int* info, std::size_t compq_len, std::size_t compz_len);
// Expects the Hessenberg-triangular pair that dgghrd_ produces. Roots come back as (alphar + i
// alphai) / beta, where beta = 0 marks an infinite one.
void dhgeqz_(const char* job, const char* compq, const char* compz, const Int* n, const Int* ilo,
             const Int* ihi, double* h, const Int* ldh, double* t, const Int* ldt, double* alphar,
             double* alphai, double* beta, double* q, const Int* ldq, double* z, const Int* ldz,
             double* work, const Int* lwork, Int* info, std::size_t job_len, std::size_t compq_len,
             std::size_t compz_len);
// select has one Logical per root, and m receives the dimension of the selected space. Choosing
// either root of a complex pair moves both, since their 2 x 2 block cannot be split.
void dtgsen_(const Int* ijob, const Logical* wantq, const Logical* wantz, const Logical* select,
             const Int* n, double* a, const Int* lda, double* b, const Int* ldb, double* alphar,
             double* alphai, double* beta, double* q, const Int* ldq, double* z, const Int* ldz,
             Int* m, double* pl, double* pr, double* dif, double* work, const Int* lwork, Int* iwork,
             const Int* liwork, Int* info);
}
