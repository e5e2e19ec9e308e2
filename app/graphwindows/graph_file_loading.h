// Graph files opened into graph windows.
#pragma once
#include <cstdio>

#include "app/graphwindows/graph_window_documents.h"

namespace quob::graphwindows {

//! Largest page side a graph file may give, in inches.
inline constexpr double kLargestPageInches = 100;

//! Loads the graph file open for reading into the window, which then owns the file
//! (type 201 the binary form, any other the zipped JSON form read by path). False when
//! it cannot be loaded: a binary file without the magic is the alert "File is not QGF
//! format". A page size that is not positive or exceeds kLargestPageInches is not taken.
bool LoadGraph(GraphWindowDocuments& windows, GraphWindowDocument& window, std::FILE* file, const char* path,
               int type);

//! A new window showing the graph file; null, with no window left, when the file cannot
//! be opened or read.
GraphWindowDocument* OpenGraphWindow(GraphWindowDocuments& windows, int type, const char* path);

}  // namespace quob::graphwindows
