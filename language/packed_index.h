// Packed lower-triangle storage: index arithmetic, packing, identities and
// the sweep operator (all indexes 0-based).
#pragma once
#include <cstdint>

#include "numerics/packed_kernels.h"

namespace quob::language {

using numerics::PackedIndex;

//! Row of packed index k: floor(sqrt(8k + 9)/2 - 0.5000000001).
std::int64_t PackedRow(std::int64_t k);
//! Column of packed index k: k - i(i + 1)/2 with i = PackedRow(k).
std::int64_t PackedColumn(std::int64_t k);

//! dst (cols x rows, column-major) = transpose of src (rows x cols), 8-byte elements.
void TransposeCopy(const void* src, void* dst, std::int64_t rows, std::int64_t cols);
//! Full n x n column-major array with both triangles from the packed lower triangle.
void UnpackSymmetric(const double* packed, double* full, std::int64_t n);
//! Packs the lower triangle of the n x n block at (offset, offset) row by row.
void PackSymmetricBlock(const double* full, double* packed, std::int64_t n, std::int64_t leading,
                        std::int64_t offset);
//! The n x n identity in packed storage.
void PackedIdentity(double* out, std::int64_t n);
//! The n x n identity in full storage.
void SquareIdentity(double* out, std::int64_t n);
//! Sweeps the full n x n column-major array a on pivot k into result (which may
//! be a); true when the pivot counted as zero (at most 1e-20); false and no
//! change for an out-of-range k.
bool SweepPivot(double* result, const double* a, std::int64_t n, std::int64_t k);

}  // namespace quob::language
