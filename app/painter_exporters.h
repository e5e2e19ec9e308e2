// The pictures the painter draws (metafile, PNG, JPEG, GIF) as graph exporters.
#pragma once

namespace quob::app {

//! Fills the graph exporters of codes 206, 211, 212 and 213 with the painter.
void InstallPainterExporters();

}  // namespace quob::app
