// The system's single-byte text (code page 1252) at the Qt boundary.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "framework/code_page_1252.h"

namespace quob::framework::qt {

//! A system text as a Qt string.
inline QString ToQString(std::string_view text) {
  const std::u16string wide = ToWide(text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

//! A Qt string as a system text; characters outside the code page become '?'.
inline std::string FromQString(const QString& text) {
  return ToNarrow(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

}  // namespace quob::framework::qt
