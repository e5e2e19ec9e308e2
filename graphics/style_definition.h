// User style definitions, KIND_MODE_NN=description, that overwrite style table entries.
#pragma once

namespace quob::graphics {

//! Applies one definition to the style tables: 1, or error 1225 with the fault and the part.
int ParseStyleDefinition(const char* text);

}  // namespace quob::graphics
