// Font descriptors of the font choosers.
#include "app/editor/font_descriptor.h"

#include <algorithm>
#include <cstring>

#include "graphics/font_code.h"
#include "runtime/errors/error_report.h"

namespace quob::editor {

namespace {

//! The entries the font-name table holds (an index past its end answers entry 0).
int FontTableSize() {
  // The comparison in the loop is between pointers, not texts: an index past the end answers entry
  // 0's own pointer. With three entries, index 3 gives that pointer back and the count is 3.
  const char* first = graphics::FontFaceName(0);
  int n = 1;
  while (n < graphics::kFontFaceSlots && graphics::FontFaceName(n) != first) ++n;
  return n;
}

// Compares the exact text, so a different letter case counts as a face the table does not hold.
bool TableHolds(const std::string& face) {
  for (int i = 0; i < FontTableSize(); ++i)
    if (face == graphics::FontFaceName(i)) return true;
  return false;
}

}  // namespace

int DescriptorFromChoice(int old_descriptor, const ChosenFont& chosen) {
  const int old = old_descriptor & 0xFFFF;
  int face = graphics::FontFaceOf(old);
  // The length is tested first, so an overlong name never reaches the table. A full table refuses
  // only new names; a face it already holds can still be chosen.
  if (chosen.face.size() > static_cast<std::size_t>(kFaceNameLength)) {
    runtime::ReportWarning(5020, chosen.face.c_str());
  } else if (!TableHolds(chosen.face) && FontTableSize() >= graphics::kFontFaceSlots) {
    runtime::ReportWarning(5021, chosen.face.c_str());
  } else {
    face = graphics::GetFontIndex(chosen.face.c_str());
  }
  const int size = std::clamp(chosen.points, 4, 127);
  // The size is already held to its range here, so 2 points become 4 and 200 become 127. A weight
  // of exactly 500 is not bold.
  return graphics::MakeFontCode(size, chosen.weight > 500, chosen.italic, face) | (old & 0xC00);
}

std::string DescriptorFace(int descriptor) {
  // The bound is needed because the table answers entry 0 for an index past its end, which would
  // pass off the first face as this descriptor's.
  const int index = graphics::FontFaceOf(descriptor);
  return index < FontTableSize() ? graphics::FontFaceName(index) : "";
}

}  // namespace quob::editor
