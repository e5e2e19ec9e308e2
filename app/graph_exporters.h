// The graph exporters of the formats that a painter draws (metafile, PNG, JPEG, GIF): one
// entry per file-type code, filled by the installer of the painter; an empty entry answers
// that the format is not available in this build.
#pragma once

namespace quob::graphics {
class GraphSource;
}

namespace quob::app {

//! Writes the source to the named file in the format of the code; raises its error when
//! the file cannot be written.
using GraphExporter = void (*)(graphics::GraphSource& source, const char* path, int format_code);

//! Sets the exporter of a format code (206, 211, 212, 213); null empties the entry.
void SetGraphExporter(int format_code, GraphExporter exporter);
//! The exporter of a code; null when the code has no entry or the entry is empty.
GraphExporter FindGraphExporter(int format_code);

}  // namespace quob::app
