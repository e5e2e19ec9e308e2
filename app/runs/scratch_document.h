// Scratch windows: self-contained program windows that run their own lines and receive the
// output of those runs right below the lines run, with an I/O unit of their own name that
// programs can write to.
#pragma once
#include "app/runs/quob_text_document.h"

namespace quob::runtime {
class WINDOWDEVICE;
}

namespace quob::app::runs {

class QUOBScratchDocument : public QUOBTextDocument {
 public:
  explicit QUOBScratchDocument(std::unique_ptr<editor::IEditor> editor = nullptr);
  ~QUOBScratchDocument() override;
  const char* NamePattern() const override { return "scratch.%02d"; }
  bool RenamesAfterSaveAs() const override { return false; }
  void InitWindow() override;
  void ReleaseRoles() override;
  void SetUnitDevice(runtime::WINDOWDEVICE* device) { unit_device_ = device; }

 private:
  runtime::WINDOWDEVICE* unit_device_ = nullptr;  // owned by the unit, which outlives the window
};

//! Command 10708: a new scratch window with its unit (mode 0x81, a fixed unit) bound to it;
//! null, and no unit, when the window cannot be named.
QUOBScratchDocument* CreateScratchWindow(std::unique_ptr<editor::IEditor> editor = nullptr);
//! The same for a scratch window made by a view (its Qt window): named, its unit bound to
//! it, activated; false when it cannot be named.
bool BindScratchWindow(QUOBScratchDocument& window);

}  // namespace quob::app::runs
