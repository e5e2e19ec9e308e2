// The pairs of a scatter graph: from the X and Y matrices or from the cards.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/builders/graph_family.h"
#include "language/sample.h"

namespace quob::graphinstr {

//! The pairs as the builders see them, with the graph range.
struct ScatterPairs {
  std::vector<graphics::GraphSeriesItem> x, y;
  std::vector<std::int32_t> styles;
  std::vector<std::string> labels;  //!< one per pair; only the key's are used
  language::ESample range;
  std::vector<std::vector<double>> copies;  // columns copied out of transposed views
};

//! Reads the pairs: X and Y options (errors 1227, 601, 1226) or the cards (506), the style
//! numbers (SYM) and key labels (KLA, for the first keys pairs; error 605), and the graph
//! range with the SMP mask (513, 510, 511). keys_of gives the key count for a pair count.
ScatterPairs ReadScatterPairs(int x_option, int y_option, int sym_option, int kla_option, int smp_option,
                              std::int64_t (*keys_of)(std::int64_t pairs));

}  // namespace quob::graphinstr
