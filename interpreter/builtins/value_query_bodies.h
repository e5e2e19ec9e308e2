// Installers of the built-ins that ask arrays, hashes and series about
// themselves, the array distributions and draws, the picture and choice
// labels, and the list and parameter-set operators.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::interp {

//! "%VALID" of an array, "%SCALAR", "%ROWS", "%COLS", "%SIZE", "%DIMS" and "%KEYS".
void InstallArrayQueryBodies();
//! "%LOGDIRICHLET", "%QFORMPDF", "%QFORMDPDF" and the index and Dirichlet draws.
void InstallArrayDistributionBodies();
//! "%S", "%L", "%SERIESENTRY", "%SELSERIES" and the series-array built-ins.
void InstallSeriesAccessBodies();
//! Where "%SELSERIES" takes the selected lines of the workspace's list of series (none: a
//! batch run, which answers an empty vector).
using SelectedSeriesSource = std::vector<std::int64_t> (*)();
void SetSelectedSeriesSource(SelectedSeriesSource source);
//! "%BESTREP", "%MINIMALREP" and "%CHOICE".
void InstallPictureLabelBodies();
//! "+" and "-" on lists and "+" on parameter sets.
void InstallContainerOperatorBodies();
//! All five families above.
void InstallValueQueryBodies();

}  // namespace quob::interp
