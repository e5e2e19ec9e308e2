// Placing items in rows, the button row and the template written from the items.
#include "framework/dialogs/dialog_builder.h"

#include <algorithm>

#include "framework/dialogs/dialog_metrics.h"

namespace quob::framework::dialogs {
namespace {

constexpr std::size_t kItemTextLength = 255;

int DefaultHeight(int kind) {
  switch (kind) {
    case kPushButton:
      return 14;
    case kCheckBox:
    case kRadioButton:
      return 10;
    case kStaticText:
    case kListItem:
    case kTableItem:
    case kListItem2:
      return 8;
    default:
      return 12;
  }
}

bool IsListKind(int kind) { return kind == kListItem || kind == kTableItem || kind == kListItem2; }

int ZeroWidth() { return MeasureDialogText("0", kStaticText); }

}  // namespace

int MeasureDialogText(std::string_view text, int kind) {
  if (text.empty()) return 0;
  const int average = std::max(1, GetDialogFontMetrics().average_char_width);
  int units = DialogTextPixels(text) * 17 / (4 * average) + 1;
  if (kind == kCheckBox || kind == kRadioButton) units += 8;
  if (kind == kUpDown) units += 12;
  return units;
}

void DialogBuilder::Place(Item& item) {
  const int h = item.height, w = item.width;
  int top = 0, left = 0;
  if (item.flags & kPlaceButton) {
    top = cursor_.top;
    left = cursor_.left;
    item.placed = item.measured = {top, left, top + h, left + w};
    return;
  }
  if (cursor_.bottom <= 0) {
    top = cursor_.top;
    left = cursor_.left;
  } else if (item.flags & kPlaceAdjacent) {
    top = cursor_.top;
    left = cursor_.right;
  } else if (item.flags & kPlaceSameRow) {
    top = cursor_.top;
    left = cursor_.right + 2;
  } else {
    left = 10;
    top = cursor_.bottom + ((item.flags & kPlaceGap) ? 10 : 2);
    row_top_ = top;
  }
  item.placed = item.measured = {top, left, top + h, left + w};
  cursor_ = item.placed;
}

int DialogBuilder::Append(Item item, std::span<const std::int64_t> binding) {
  if (!binding.empty()) {
    item.binding = static_cast<int>(bindings_.size());
    const std::size_t words = std::clamp<std::int64_t>(binding[0], 1, static_cast<std::int64_t>(binding.size()));
    bindings_.insert(bindings_.end(), binding.begin(), binding.begin() + static_cast<std::ptrdiff_t>(words));
  }
  items_.push_back(std::move(item));
  return static_cast<int>(items_.size()) - 1;
}

int DialogBuilder::AddItem(int kind, int flags, int width_chars, std::string_view text,
                           std::span<const std::int64_t> binding) {
  Item item;
  item.kind = kind;
  item.flags = flags;
  item.text = std::string(text.substr(0, kItemTextLength));
  item.height = item.base_height = DefaultHeight(kind);
  item.width = width_chars > 0 ? width_chars * ZeroWidth() : MeasureDialogText(item.text, kind);
  Place(item);
  const int index = Append(std::move(item), binding);
  if (flags & kPlaceSameRow) EndRow(index);
  return index;
}

int DialogBuilder::AddItemSized(int kind, int flags, int width_chars, int rows,
                                std::span<const std::int64_t> binding) {
  Item item;
  item.kind = kind;
  item.flags = flags;
  const int row = DefaultHeight(kind);
  item.height = rows * row;
  item.base_height = IsListKind(kind) ? item.height : row;
  item.width = width_chars * ZeroWidth() + (kind == kEditBox ? 4 : 0);
  // Buttons here move the cursor like any item.
  const int saved_flags = item.flags;
  item.flags &= ~kPlaceButton;
  Place(item);
  item.flags = saved_flags;
  if (rows > 1 && !IsListKind(kind)) {
    item.measured.bottom = item.measured.top + row;
    cursor_ = item.measured;
  }
  const int index = Append(std::move(item), binding);
  if (flags & kPlaceSameRow) EndRow(index);
  return index;
}

void DialogBuilder::EndRow(int last_index) {
  if (last_index < 0 || last_index >= static_cast<int>(items_.size())) return;
  int first = last_index;
  while (first > 0 && (items_[first].flags & kPlaceSameRow)) --first;
  int a = 0;
  for (int i = first; i <= last_index; ++i) a = std::max(a, items_[i].base_height);
  for (int i = first; i <= last_index; ++i) {
    Item& item = items_[i];
    const int top = row_top_ + (a - item.base_height) / 2;
    item.measured = {top, item.placed.left, top + item.base_height, item.placed.right};
    item.placed = {top, item.placed.left, top + item.height, item.placed.right};
  }
  cursor_.bottom = row_top_ + a;
}

void DialogBuilder::ReflowRow(int index) {
  for (int i = index; i + 1 < static_cast<int>(items_.size()); ++i) {
    Item& next = items_[i + 1];
    if (!(next.flags & kPlaceSameRow)) return;
    const int left = items_[i].placed.right + 2;
    const int width = next.placed.Width();
    next.placed.left = next.measured.left = left;
    next.placed.right = next.measured.right = left + width;
  }
}

void DialogBuilder::EqualizeWidths(std::span<const int> items) {
  int widest = 0;
  for (int n : items) {
    if (n == 0) break;
    if (n >= 1 && n <= static_cast<int>(items_.size())) widest = std::max(widest, items_[n - 1].width);
  }
  for (int n : items) {
    if (n == 0) break;
    if (n < 1 || n > static_cast<int>(items_.size())) continue;
    Item& item = items_[n - 1];
    item.width = widest;
    item.placed.right = item.placed.left + widest;
    item.measured = item.placed;
    ReflowRow(n - 1);
  }
}

void DialogBuilder::SetItemText(int item_number, std::string_view text) {
  if (item_number < 1 || item_number > static_cast<int>(items_.size())) return;
  Item& item = items_[item_number - 1];
  item.text = std::string(text.substr(0, kItemTextLength));
  item.width = MeasureDialogText(item.text, item.kind);
  item.placed.right = item.placed.left + item.width;
  item.measured = item.placed;
}

int DialogBuilder::ArrangeButtons() {
  int n = 0, w = 50;
  for (const Item& item : items_)
    if (item.flags & kPlaceButton) {
      ++n;
      w = std::max(w, item.width);
    }
  int right = 0, bottom = 0;
  for (std::size_t i = static_cast<std::size_t>(n); i < items_.size(); ++i) {
    right = std::max(right, items_[i].measured.right);
    bottom = std::max(bottom, items_[i].measured.bottom);
  }
  right = std::max(right, n * (w + 10) + 10);
  int end = right, placed = 0;
  for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
    Item& item = items_[i];
    if (!(item.flags & kPlaceButton)) continue;
    item.width = w;
    item.height = 14;
    item.placed = item.measured = {bottom + 10, end - w, bottom + 24, end};
    end -= w + 10;
    ++placed;
  }
  cursor_ = {0, 0, bottom + 34, right + 10};
  return static_cast<int>(items_.size());
}

DialogTemplate DialogBuilder::BuildTemplate(DialogRect& size, std::string_view title, int button_count) const {
  DialogTemplate layout;
  layout.title = std::string(title);
  layout.font_face = "Tahoma";
  layout.point_size = ScaleByTextFactor(10);
  layout.width = cursor_.Width();
  layout.height = cursor_.Height();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    DialogItemTemplate entry;
    entry.kind = item.kind;
    entry.window_class = KindWindowClass(item.kind);
    entry.style = KindStyle(item.kind);
    entry.rect = item.placed;
    entry.text = item.text;
    const int index = static_cast<int>(i);
    if (button_count == 3 && index < 3) {
      entry.id = index == 0 ? 1 : index == 1 ? 1003 : 2;
    } else if (button_count == 1 && index == 0) {
      entry.id = 1;
    } else if (button_count != 1 && button_count != 3 && index < 2) {
      entry.id = index + 1;
    } else {
      entry.id = 1001 + index;
    }
    layout.items.push_back(std::move(entry));
  }
  size = {cursor_.top, cursor_.left, cursor_.bottom, cursor_.right};
  return layout;
}

std::span<const std::int64_t> DialogBuilder::ItemBinding(int item) const {
  if (item < 1 || item > static_cast<int>(items_.size())) return {};
  const Item& record = items_[item - 1];
  if (record.binding < 0) return {};
  const auto start = static_cast<std::size_t>(record.binding);
  const auto words = static_cast<std::size_t>(bindings_[start]);
  return std::span<const std::int64_t>(bindings_).subspan(start, std::min(words, bindings_.size() - start));
}

}  // namespace quob::framework::dialogs
