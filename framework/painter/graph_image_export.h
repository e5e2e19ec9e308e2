// The export of a graph as a picture: a bitmap (PNG, JPEG, GIF) or an enhanced metafile.
#pragma once

namespace quob::graphics {
class GraphSource;
}

namespace quob::painter {

enum class GraphImageFormat { kPng, kJpeg, kGif, kEmf };

//! Plays the graph onto a picture of width by height pixels and writes it to path. True
//! when written; otherwise error 4760 (the picture could not be drawn or written) or 4761
//! (a size outside 1-20000) is raised and no file is left at path.
bool ExportGraphImage(graphics::GraphSource& source, const char* path, GraphImageFormat format, int width,
                      int height);

}  // namespace quob::painter
