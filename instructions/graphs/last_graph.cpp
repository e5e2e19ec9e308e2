// The record of the last graph.
#include "instructions/graphs/last_graph.h"

namespace quob::graphinstr {

LastGraph& LastGraphState() {
  static LastGraph state;
  return state;
}

}  // namespace quob::graphinstr
