// OUTPUT of a project run: the text collected and appended to the output item's document
// on the user-interface thread (which owns the windows that may show the same document).
#pragma once
#include <memory>
#include <string>

#include "app/editor/editor.h"
#include "runtime/units/unit_device.h"

namespace quob::projects {

class ItemOutputDevice : public runtime::UNITDEVICE {
 public:
  explicit ItemOutputDevice(std::shared_ptr<editor::IEditor> editor);
  ~ItemOutputDevice() override;  //!< hands over what is left
  //! Collects the text: with BUFFEROUT 5000 bytes are handed over at once, else each line.
  bool WriteText(int type, const char* text) override;
  int State() override { return 2; }
  bool Closable() const override { return true; }
  int CheckMode(int) const override { return 0; }
  //! Appends what was collected to the document (blocking, on the user-interface thread).
  void Flush() override;

 private:
  std::shared_ptr<editor::IEditor> editor_;
  std::string buffer_;
};

}  // namespace quob::projects
