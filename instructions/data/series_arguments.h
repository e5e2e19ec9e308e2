// The start, end and series list of PRINT and COPY, read from their parameters.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::language {
class SERIES;
}

namespace quob::datainstr {

//! The entry range (parameters 1 and 2, either may be absent) and the series after it, TO
//! ranges expanded.
struct SeriesArguments {
  std::int64_t start = -32766;
  std::int64_t end = -32766;
  std::vector<language::SERIES*> series;
};

//! Reads the parameters of the current instruction.
SeriesArguments ReadSeriesArguments();

}  // namespace quob::datainstr
