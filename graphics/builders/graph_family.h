// The records the graph builders work on: a series of a family, a family of series or of
// scatter pairs, and the description of one scale.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/graph_geometry.h"
#include "runtime/category_bins.h"

namespace quob::graphics {

//! One series: its values by entry from first to last (data[e - first]).
struct GraphSeriesItem {
  const double* data = nullptr;
  std::int64_t first = 1, last = 0;

  //! The value at entry e; false when e lies outside the series or the value is missing.
  bool ValueAt(std::int64_t e, double* value) const;
};

//! A family of series (GRAPH) or of scatter pairs (SCATTER) over the entries start..end.
struct GraphFamily {
  std::int32_t colour_mode = 1;  //!< GENERALMODE
  std::int64_t count = 0;        //!< series, or pairs
  std::int64_t start = 1, end = 0;
  const std::int16_t* mask = nullptr;  //!< by entry from start (0 skips it); null keeps all
  const std::int32_t* styles = nullptr;  //!< style number per series; null: 1, 2, 3 ...
  const GraphSeriesItem* items = nullptr;  //!< the series (scatter: the horizontal ones)
  AxisMapping vertical;
  std::int32_t style = 1;          //!< LINESTYLE
  std::int32_t bar_type = 2;       //!< BARTYPE
  std::int32_t scatter_style = 2;  //!< SCATTERSTYLE
  AxisMapping horizontal;
  const GraphSeriesItem* vertical_items = nullptr;  //!< scatter: the vertical series

  //! True when the mask keeps entry e.
  bool Kept(std::int64_t e) const { return mask == nullptr || mask[e - start] != 0; }
  //! The style number of series i (from 0).
  std::int32_t StyleOf(std::int64_t i) const { return styles != nullptr ? styles[i] : static_cast<std::int32_t>(i + 1); }
};

//! One vertical or horizontal scale: the nice scale, its mapping and how it is drawn.
struct AxisSetup {
  runtime::CategoryBins bins;
  AxisMapping mapping;
  const double* ticks = nullptr;  //!< explicit tick values, or null
  int tick_count = 0;
  int least = 3, most = 9;
  double log_base = 0;         //!< above 1: a logarithmic scale
  std::int32_t position = 1;   //!< SCALEPOSITION
  std::int32_t tick_style = 1; //!< TICKSTYLE
  std::int32_t scale_type = 0; //!< SCALETYPE (0 vertical)
  std::string mask;            //!< picture mask given by the instruction, or empty
  std::string picture;         //!< the number picture in use (printf form), or empty
  bool zero_line = true;
};

}  // namespace quob::graphics
