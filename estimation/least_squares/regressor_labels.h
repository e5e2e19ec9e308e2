// The last regression's regressor labels, offered to the selection instruction.
#pragma once

namespace quob::estimation {

//! Installs the label source of the interpreter's choice lists.
void InstallRegressorLabelSource();

}  // namespace quob::estimation
