// Installers of the built-ins that ask arrays, hashes and series about
// themselves, the array distributions and draws, the picture and choice
// labels, and the list and parameter-set operators.
#pragma once

namespace quob::interp {

//! "%VALID" of an array, "%SCALAR", "%ROWS", "%COLS", "%SIZE", "%DIMS" and "%KEYS".
void InstallArrayQueryBodies();
//! "%LOGDIRICHLET", "%QFORMPDF", "%QFORMDPDF" and the index and Dirichlet draws.
void InstallArrayDistributionBodies();
//! "%S", "%L", "%SERIESENTRY", "%SELSERIES" and the series-array built-ins.
void InstallSeriesAccessBodies();
//! "%BESTREP", "%MINIMALREP" and "%CHOICE".
void InstallPictureLabelBodies();
//! "+" and "-" on lists and "+" on parameter sets.
void InstallContainerOperatorBodies();
//! All five families above.
void InstallValueQueryBodies();

}  // namespace quob::interp
