// The bound on every rejection loop of the samplers.
#pragma once

namespace quob::numerics {

//! Proposals a rejection sampler makes before it gives up and answers the missing value.
//! Valid parameters are accepted within a few proposals; the bound only stops parameters
//! that no proposal can satisfy from running forever.
inline constexpr int kRejectionLimit = 1000000;

}  // namespace quob::numerics
