// A series value at an entry, as every builder reads it.
#include "graphics/builders/graph_family.h"

#include "graphics/recorder_figures.h"

namespace quob::graphics {

bool GraphSeriesItem::ValueAt(std::int64_t e, double* value) const {
  if (data == nullptr || e < first || e > last) return false;
  const double v = data[e - first];
  if (IsMissingValue(v)) return false;
  *value = v;
  return true;
}

}  // namespace quob::graphics
