// Arrays laid over the storage of a series or of another array (OVERLAY). When that
// storage is released or moved, every array over it is detached: it keeps its shape and
// type but no longer has elements, so it can never reach freed memory.
#pragma once
#include <cstddef>

namespace quob::language {

class MATRIX;

//! Records that the array's data now lie inside another object's storage.
void RegisterOverlay(MATRIX* overlay);
//! The array no longer lies over other storage (it got storage of its own or is deleted).
void ForgetOverlay(const MATRIX* overlay);
//! The block of bytes is released or moved: detaches every array whose data lie in it.
void StorageReleased(const void* block, std::size_t bytes);
//! Forgets every overlay (reset, when the objects go away together).
void ClearOverlays();

}  // namespace quob::language
