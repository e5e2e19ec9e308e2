// The system's single-byte texts (code page 1252) as Qt strings, for the dialog views.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "framework/code_page_1252.h"

namespace quob::framework::dialogs::qt {

inline QString ToQ(std::string_view text) {
  const std::u16string wide = ToWide(text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

inline std::string FromQ(const QString& text) {
  return ToNarrow(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

}  // namespace quob::framework::dialogs::qt
