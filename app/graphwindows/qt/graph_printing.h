// A graph window's Print on the desktop: the graph played onto the printer's page.
#pragma once
#include "app/graphwindows/graph_print_controller.h"

namespace quob::graphwindows {

//! Plays the graph into the rectangle of the Qt printer's open page, as vector drawing; on
//! a device without a painter nothing is drawn.
void DrawGraphOnPrinter(framework::printing::PrinterDevice& device, graphics::GraphSource& source,
                        const PrintRect& rect);

}  // namespace quob::graphwindows
