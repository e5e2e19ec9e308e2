// The clipboard over QClipboard: what is put between Open and Close is gathered in one
// QMimeData and published at Close; text/plain crosses from code page 1252 to Unicode here.
#pragma once
#include <memory>

#include "framework/clipboard/clipboard.h"

class QMimeData;

namespace quob::framework::clipboard::qt {

//! The Qt backend of Clipboard (user-interface thread only).
class QtClipboard : public Clipboard {
 public:
  QtClipboard();
  ~QtClipboard() override;
  bool Open(bool empty_first) override;
  void Close() override;
  bool Put(std::string_view mime, std::string_view bytes) override;
  bool Has(std::string_view mime) const override;
  std::optional<std::string> Get(std::string_view mime) const override;

 private:
  std::unique_ptr<QMimeData> pending_;  // the formats put since Open
};

}  // namespace quob::framework::clipboard::qt
