// The lettered tables of the X11 adjustment: catalogue, print levels and layout.
#pragma once
#include <cstdint>
#include <vector>

#include "instructions/transform/x11/x11_run.h"

namespace quob::transform::x11 {

//! Prints table `number` of the iteration (1 = B, 2 = C, 3 = D) with the values of the
//! entry-indexed array over [p0, p1] when the run's print level reaches the table's.
void PrintTable(const Run& run, int iteration, int number, const std::vector<double>& values, std::int64_t p0,
                std::int64_t p1);

//! True when the table would be printed at the run's print level.
bool TableShown(const Run& run, int iteration, int number);

}  // namespace quob::transform::x11
