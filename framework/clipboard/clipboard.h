// The clipboard as a narrow interface: a headless memory backend beside it and a Qt one
// over QClipboard. Payloads are bytes under a MIME type; text/plain is code page 1252.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quob::framework::clipboard {

//! The system's clipboard.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  //! Takes the clipboard for the program; with empty_first its contents go. False when
  //! another program holds it.
  virtual bool Open(bool empty_first) = 0;
  //! Gives it back; what was put since Open is published now.
  virtual void Close() = 0;
  //! Puts the bytes under the MIME type (replacing what it held); false when refused.
  virtual bool Put(std::string_view mime, std::string_view bytes) = 0;
  virtual bool Has(std::string_view mime) const = 0;
  //! The bytes under the MIME type, none when it holds none.
  virtual std::optional<std::string> Get(std::string_view mime) const = 0;
};

//! Installs the clipboard the framework uses (null: the process's memory clipboard).
void SetClipboard(Clipboard* clipboard);
//! The installed clipboard.
Clipboard& InstalledClipboard();

}  // namespace quob::framework::clipboard
