// A document window whose content is a scrolling list: Enter or a double-click on a line
// opens its item, and the document's activation shows and hides the focus box.
#pragma once
#include <cstdint>

#include "framework/document.h"
#include "framework/lists/scroll_list.h"

namespace quob::framework::lists {

class ELineDocument : public virtual EDocument, public EScrollList {
 public:
  explicit ELineDocument(int options) : EScrollList(options) {}

  //! New lines: the vertical scroll object starts again from first to last; a ready list
  //! is laid out again, its focus clamped into the lines, and repainted when shown.
  void ResetLines(std::int64_t last, std::int64_t first);
  //! The display's font selected for measuring outside a paint.
  void SelectListFont() { display.SelectFont(); }

  bool OnKey(int message, int key, bool is_key_down) override;
  bool OnMouse(int phase, int keys, display::ZonePoint point) override;
  void OnReady() override;
  void Relayout() override { Layout(GetClientRect()); }
  int OnSize() override {
    size_pending = false;
    Relayout();
    return 0;
  }
  void OnActivated() override;
  void OnDeactivated(EDocument* next) override;

 private:
  void OpenFocusLine();
};

}  // namespace quob::framework::lists
