// The open page of panes: its recorder, the opening of a level's pane, and its end; the
// pieces that SPGRAPH and the graphs in its panes share.
#pragma once
#include <cstdint>

#include "graphics/graph_enums.h"

namespace quob::graphics {
class GraphRecorder;
}

namespace quob::graphinstr {

//! The plot margins inside a pane: x' = 0.95 x + 0.025, y' = 0.9 y + 0.05.
inline constexpr double kPlotMargins[6] = {0.95, 0, 0.025, 0, 0.9, 0.05};

//! The pane asked for: parameters first and first + 1, else the column and row options.
struct PanePosition {
  std::int64_t column = 0, row = 0;
};
PanePosition PanePositionOf(int first_parameter, int column_option, int row_option);

//! The recorder of the open page, or null between graphs.
graphics::GraphRecorder* CurrentPageRecorder();

//! A level's pane: inside a page the page's recorder with its previous pane closed, else a
//! new window that becomes the page; then the pane is placed.
graphics::GraphRecorder& OpenPageLevel(const char* title, double width, double height, PanePosition pane);

//! Ends the open page's graph and closes the page.
void FinishPage();

//! Header, subheader and footer when given, then the end of the headers.
void RecordHeaders(graphics::GraphRecorder& r, const char* header, const char* subheader, const char* footer);

//! The key representation of a GRAPH style choice.
graphics::KEYREP KeyRepOfStyle(int style);

//! A graph file that does not open: warning 1803 with its name.
void ReportFileNotOpened(const char* name);

}  // namespace quob::graphinstr
