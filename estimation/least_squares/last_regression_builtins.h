// The last-regression built-ins: %REGSAVE, %REGLOAD, %REGSTATUS, %REGSETRANGE, %REGLABELS,
// %REGTABLE, %REGSTART and %REGEND.
#pragma once

namespace quob::estimation {

//! Registers the bodies of the last-regression built-ins.
void InstallLastRegressionBuiltins();

}  // namespace quob::estimation
