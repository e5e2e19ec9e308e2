// The clipboard formats the system's windows put and read, named by a small code, and the
// MIME type each code stands for.
#pragma once
#include <span>
#include <string_view>

namespace quob::framework::clipboard {

//! One clipboard format: its code and its MIME type.
struct ClipboardFormat {
  int code;
  std::string_view mime;
};

inline constexpr int kClipboardText = 0;   //!< text/plain (code page 1252 in the system)
inline constexpr int kClipboardHtml = 7;   //!< text/html, wrapped in "<html>" ... "</html>"

//! The whole table, in code order: 0, 4, 5, 7, 8, 10, 11, 12.
std::span<const ClipboardFormat> ClipboardFormats();
//! The MIME type of a code; empty for a code without a clipboard format.
std::string_view ClipboardMimeType(int code);

}  // namespace quob::framework::clipboard
