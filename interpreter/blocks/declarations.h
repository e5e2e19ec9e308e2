// Declarations of variables (DECLARE, LOCAL) and array dimensions (DIMENSION).
#pragma once
#include <cstdint>

namespace quob::runtime {
class TextSource;
}

namespace quob::interp {

//! Which declaration InstrDEC carries out.
inline constexpr int kDeclareGlobal = 0;
inline constexpr int kDeclareLocal = 2;

//! DECLARE (global) and LOCAL (local to the procedure being compiled; error 1003 outside
//! one): a type, then names, each optionally dimensioned "name(rows[,cols])".
void InstrDEC(int which);
//! InstrDEC reading from the given source.
void DeclareNames(runtime::TextSource& source, int which);
//! The DIMENSION instruction: one or more "name(rows[,cols])" items.
void InstrDIM();
//! Reads one dimension item; compiled into a type-15 record while compiling, else run.
void DimensionItem(runtime::TextSource& source);
//! Runs the item of a type-15 record (the words after the type word).
void DimensionCompiled(const std::int64_t* item);

//! OVERLAY source(i[,j]) WITH target(m[,n]): the target uses the source's storage from
//! that element on, which it must not overrun (error 1028).
void InstrOVE();
//! Runs the item of an OVERLAY record (the words after the type word).
void OverlayCompiled(const std::int64_t* item);

//! Installs the handlers of DECLARE, LOCAL, DIMENSION, EXECUTE and DDD on the dispatcher.
void InstallBlockInstructionHandlers();

}  // namespace quob::interp
