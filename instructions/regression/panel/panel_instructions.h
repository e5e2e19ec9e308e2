// The panel-data instructions: PSTATS, PFORM, PANEL and PREGRESS.
#pragma once

namespace quob::regression {

//! PSTATS: analysis of variance of a panel series and its variance components.
void InstrPST();
//! PFORM: a panel series from ordinary series.
void InstrPFO();
//! PANEL: combinations of group means, sums and counts, group variances and GLS transforms.
void InstrPAN();
//! PREGRESS: panel regressions by fixed and random effects, first differences, between and pooled.
void InstrPRE();
//! Registers the handlers of the panel instructions with the dispatcher.
void InstallPanelHandlers();

}  // namespace quob::regression
