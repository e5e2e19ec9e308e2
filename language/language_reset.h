// Rebuilding every process-wide table of the data model.
#pragma once

namespace quob::language {

//! Type table, sample state, working calendar, series tables and the global
//! symbol table with its reserved variables, in that order (interpreter reset, tests).
void ResetLanguageState();

}  // namespace quob::language
