#include "framework/dialogs/current_dialog_builder.h"

#include <memory>

namespace quob::framework::dialogs {

namespace {
std::unique_ptr<DialogBuilder>& Builder() {
  static std::unique_ptr<DialogBuilder> builder;
  return builder;
}
}  // namespace

DialogBuilder& BeginUserDialog() {
  auto fresh = std::make_unique<DialogBuilder>();
  fresh->AddItem(kPushButton, kPlaceButton, 0, "OK");
  fresh->AddItem(kPushButton, kPlaceButton, 0, "Cancel");
  Builder() = std::move(fresh);
  return *Builder();
}

DialogBuilder* CurrentDialogBuilder() { return Builder().get(); }

void EndUserDialogs() { Builder().reset(); }

DialogBuilder::Item* CurrentItem(int item) {
  DialogBuilder* builder = CurrentDialogBuilder();
  if (builder == nullptr || item < 1 || item > static_cast<int>(builder->Items().size())) return nullptr;
  return &builder->ItemAt(item - 1);
}

std::span<const std::int64_t> CurrentItemBinding(int item) {
  const DialogBuilder* builder = CurrentDialogBuilder();
  return builder != nullptr ? builder->ItemBinding(item) : std::span<const std::int64_t>{};
}

}  // namespace quob::framework::dialogs
