// The form of an axis's labels: the scale's own picture while it gives distinct, short
// labels, else the exponent form with the digits the tick step needs.
#pragma once
#include <string>
#include <vector>

namespace quob::graphics {

//! The picture, unless two ticks would share a label or a label would run past ten
//! characters: then "%.<d>e" with the fewest digits d (at least 1) that keep each tick's
//! label distinct and true to its value.
std::string ReadableAxisPicture(const std::vector<double>& ticks, const std::string& picture);

}  // namespace quob::graphics
