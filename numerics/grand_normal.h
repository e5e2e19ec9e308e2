// Standard normal draws by Brent's table method over the system uniform generator.
#pragma once

namespace quob::numerics {

//! One standard normal draw (Brent's GRAND: an interval chosen by leading bits,
//! a uniform point within it accepted by von Neumann's comparison chain).
double GrandNormal();

}  // namespace quob::numerics
