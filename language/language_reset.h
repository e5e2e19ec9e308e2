// Rebuilding every process-wide table of the data model.
#pragma once

namespace quob::language {

//! Type table, sample state, working calendar, series tables and the global
//! symbol table with its reserved variables, in that order (interpreter reset, tests).
//! State of the layers above that refers to series (the installed hook) goes first.
void ResetLanguageState();

//! Installs the reset of the layers above that ResetLanguageState calls first (null: none).
void SetStateResetHook(void (*reset)());

}  // namespace quob::language
