// Storage of the program-wide numeric tolerance.
#include "runtime/numeric_tolerance.h"

namespace quob::runtime {

double NumericTolerance = 1e-12;

}  // namespace quob::runtime
