// How the C heap keeps memory that the program has freed.
#pragma once

namespace quob::platform {

//! Freed memory at the top of the heap is kept for later requests, up to 64 MiB, rather
//! than given back to the system at once: work that frees and takes the same scratch again
//! (an inverse in a loop, a formula's temporaries) then reuses pages it has touched, where
//! new pages would each cost a fault and a clearing. Blocks of 4 MiB and more keep their own
//! mappings and go back to the system when freed, so a large block cannot strand the heap.
//! Called at the start of main.
void KeepFreedMemoryForReuse();

}  // namespace quob::platform
