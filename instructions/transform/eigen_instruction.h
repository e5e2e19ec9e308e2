// EIGEN: eigenvalues and eigenvectors of a square array (symmetric, generalised
// symmetric or general), with principal-component shares.
#pragma once

namespace quob::transform {

//! Handler of the key EIG.
void InstrEIG();

}  // namespace quob::transform
