// The headless clipboard.
#include "framework/clipboard/memory_clipboard.h"

namespace quob::framework::clipboard {

bool MemoryClipboard::Open(bool empty_first) {
  if (held_elsewhere) return false;
  open = true;
  ++opens;
  if (empty_first) formats_.clear();
  return true;
}

bool MemoryClipboard::Put(std::string_view mime, std::string_view bytes) {
  if (!open) return false;
  for (auto& [type, payload] : formats_) {
    if (type == mime) {
      payload.assign(bytes);
      return true;
    }
  }
  formats_.emplace_back(std::string(mime), std::string(bytes));
  return true;
}

bool MemoryClipboard::Has(std::string_view mime) const { return Get(mime).has_value(); }

std::optional<std::string> MemoryClipboard::Get(std::string_view mime) const {
  for (const auto& [type, payload] : formats_) {
    if (type == mime) return payload;
  }
  return std::nullopt;
}

std::vector<std::string> MemoryClipboard::Types() const {
  std::vector<std::string> types;
  types.reserve(formats_.size());
  for (const auto& format : formats_) types.push_back(format.first);
  return types;
}

}  // namespace quob::framework::clipboard
