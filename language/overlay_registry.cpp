// The arrays laid over other objects' storage, detached when that storage goes.
#include "language/overlay_registry.h"

#include <algorithm>
#include <vector>

#include "language/matrix.h"

namespace quob::language {
namespace {

// Keeps one list of arrays whose data lie in storage owned by another object. Registering adds an
// array once; a release finds the arrays whose data start inside the released block, takes them
// off the list and detaches them. The list holds plain pointers, so an array must be forgotten
// before it is deleted.
std::vector<MATRIX*>& Overlays() {
  static std::vector<MATRIX*> overlays;
  return overlays;
}

}  // namespace

void RegisterOverlay(MATRIX* overlay) {
  std::vector<MATRIX*>& list = Overlays();
  if (std::find(list.begin(), list.end(), overlay) == list.end()) list.push_back(overlay);
}

void ForgetOverlay(const MATRIX* overlay) {
  std::vector<MATRIX*>& list = Overlays();
  list.erase(std::remove(list.begin(), list.end(), overlay), list.end());
}

void StorageReleased(const void* block, std::size_t bytes) {
  std::vector<MATRIX*>& list = Overlays();
  if (block == nullptr || list.empty()) return;
  const auto* first = static_cast<const unsigned char*>(block);
  const auto* last = first + bytes;
  // Matches are gathered first because ForgetOverlay erases from the very list being walked, which
  // would invalidate the loop's iterators.
  std::vector<MATRIX*> detached;
  for (MATRIX* m : list) {
    const auto* data = static_cast<const unsigned char*>(m->RawData());
    if (data != nullptr && data >= first && data < last) detached.push_back(m);
  }
  for (MATRIX* m : detached) {
    ForgetOverlay(m);
    m->Detach();
  }
}

void ClearOverlays() { Overlays().clear(); }

}  // namespace quob::language
