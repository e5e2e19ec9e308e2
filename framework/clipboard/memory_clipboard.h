// The clipboard without a display: formats kept in memory in the order they were put.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "framework/clipboard/clipboard.h"

namespace quob::framework::clipboard {

//! The headless Clipboard; it records the order of the formats put.
class MemoryClipboard : public Clipboard {
 public:
  bool Open(bool empty_first) override;
  void Close() override { open = false; }
  bool Put(std::string_view mime, std::string_view bytes) override;
  bool Has(std::string_view mime) const override;
  std::optional<std::string> Get(std::string_view mime) const override;

  //! The MIME types held, in the order they were first put.
  std::vector<std::string> Types() const;

  bool open = false;            //!< between Open and Close
  bool held_elsewhere = false;  //!< another program holds it: Open fails
  int opens = 0;                //!< successful Opens so far

 private:
  std::vector<std::pair<std::string, std::string>> formats_;
};

}  // namespace quob::framework::clipboard
