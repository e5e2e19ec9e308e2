// A dialog host without windows: the items' texts, checks and combo lines in memory.
#pragma once
#include <string>
#include <vector>

#include "framework/dialogs/dialog_host.h"
#include "framework/dialogs/dialog_template.h"

namespace quob::framework::dialogs {

class MemoryDialogHost : public DialogHost {
 public:
  //! Items 1 to n take the template's texts.
  explicit MemoryDialogHost(const DialogTemplate& layout);
  std::string ItemText(int item) const override { return At(item).text; }
  void SetItemText(int item, const std::string& text) override { At(item).text = text; }
  void SelectItemText(int item, int start, int end) override;
  void FocusItem(int item) override { focus = item; }
  void ShowItem(int item, bool show) override { At(item).shown = show; }
  void EnableItem(int item, bool enable) override { At(item).enabled = enable; }
  int Check(int item) const override { return At(item).check; }
  void SetCheck(int item, int state) override { At(item).check = state; }
  void ResetCombo(int item) override { At(item).lines.clear(); }
  void AddComboLine(int item, const std::string& line) override { At(item).lines.push_back(line); }
  int ComboCount(int item) const override { return static_cast<int>(At(item).lines.size()); }
  int ComboSelection(int item) const override { return At(item).selection; }
  void SetComboSelection(int item, int index) override { At(item).selection = index; }
  void SetDefaultButton(int item) override { default_button = item; }
  void SetClientSize(int w, int h) override { width = w, height = h; }
  void SetItemRange(int item, int low, int high) override { At(item).low = low, At(item).high = high; }
  void SetItemValue(int item, int value) override { At(item).value = value; }
  void RepaintItem(int) override {}
  void Close() override { closed = true; }
  void AttachControl(int item, DialogItemControl* control) override { At(item).control = control; }
  void RefreshControl(int item) override { ++At(item).refreshes; }
  void AttachFolderTabs(int item, FolderTabSet& tabs) override;
  void MakeGroupFrame(int item) override { At(item).group_frame = true; }
  bool IsPlainButton(int item) const override;
  void SetItemPixelWidth(int item, int pixels) override { At(item).pixel_width = pixels; }
  void SetItemMasked(int item, bool masked) override { At(item).masked = masked; }

  struct ItemRecord {
    std::string text;
    bool shown = true, enabled = true;
    int check = 0, selection = -1;
    int low = 0, high = 100, value = 0;
    int select_start = 0, select_end = 0;
    std::vector<std::string> lines;
    int kind = 0;
    DialogItemControl* control = nullptr;
    int refreshes = 0;
    bool group_frame = false;
    int pixel_width = -1;  //!< -1 until FitButtonToText sets it
    int tab_parent = 0;    //!< the folder-tab item the item was moved into
    bool masked = false;   //!< a kStyleMasked field while its text shows as dots
  };
  ItemRecord& At(int item);
  const ItemRecord& At(int item) const;

  int focus = 0;
  int default_button = 0;
  int width = 0, height = 0;
  bool closed = false;

 private:
  std::vector<ItemRecord> items_;  // entry 0 unused
};

}  // namespace quob::framework::dialogs
