// Stops in a locked growable array, their pixels recomputed once per font measurement.
#include "framework/lists/tab_stops.h"

namespace quob::framework::lists {

ETabStops::ETabStops() : stops_(sizeof(TabStop)) { stops_.SetGrowthStep(8); }

void ETabStops::AddTabStop(char character, int count, int alignment) {
  TabStop stop;
  stop.character = character;
  stop.count = count;
  stop.alignment = alignment;
  stops_.Append(&stop);
}

void ETabStops::RecomputeTabStops(const std::function<int(char, int)>& measure) {
  double left = 0;
  for (std::size_t i = 0; i < stops_.Count(); ++i) {
    auto* stop = static_cast<TabStop*>(stops_.At(i));
    stop->width = measure(stop->character, stop->count);
    stop->left = left;
    left += stop->width;
  }
}

}  // namespace quob::framework::lists
