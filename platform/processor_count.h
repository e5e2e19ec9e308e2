// The processors the program may run on.
#pragma once

namespace quob::platform {

//! The processors this process may be scheduled on (its affinity set), at least 1: fewer
//! than the machine has when the process is confined to some of them.
unsigned UsableProcessorCount();

}  // namespace quob::platform
