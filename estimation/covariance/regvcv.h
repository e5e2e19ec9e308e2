// REGVCV: the report object of an estimation's covariance/correlation table, a compact
// temporary report grid built in its creator's zero-filled block.
#pragma once
#include <cstddef>

#include "language/spreadreport.h"

namespace quob::estimation {

struct REGVCV {
  //! Bytes of the block a REGVCV is built in.
  static constexpr std::size_t kBlockSize = language::PlacedSize<language::SPREADREPORT>();
  //! Builds the report in the zero-filled block at the current temporary level (it lives
  //! until that level is released); the creator sets its title and fills it.
  static language::SPREADREPORT* Construct(void* block);
  //! A zero-filled block at the current temporary level with a REGVCV built in it.
  static language::SPREADREPORT* Create();
};

}  // namespace quob::estimation
