// The regressor-list, regressor-table and instrument built-ins of the expression machine.
#pragma once

namespace quob::estimation {

//! Registers the bodies of %INSTXVECTOR .. %TABLEUNIQUE and %RLEMPTY .. %REGLIST.
void InstallRegressorBuiltins();

}  // namespace quob::estimation
