// Installation of the handlers of the transformation, statistics and series-utility instructions.
#pragma once

namespace quob::transform {

//! Registers every handler of this folder with the dispatcher.
void InstallTransformHandlers();

//! The instruction number of a key (first dispatched row), or 0 when there is none.
int InstructionNumberOf(const char* key);

}  // namespace quob::transform
