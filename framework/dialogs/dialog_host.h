// The window side of a running dialog: what EDialog's item operations ask of the
// backend (a QDialog's widgets, or texts in memory headless).
#pragma once
#include <string>

namespace quob::framework::dialogs {

class DialogItemControl;
class FolderTabSet;

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  virtual std::string ItemText(int item) const = 0;
  virtual void SetItemText(int item, const std::string& text) = 0;
  //! Selects characters start to end (end -1: to the end of the text).
  virtual void SelectItemText(int item, int start, int end) = 0;
  virtual void FocusItem(int item) = 0;
  virtual void ShowItem(int item, bool show) = 0;
  virtual void EnableItem(int item, bool enable) = 0;
  virtual int Check(int item) const = 0;
  virtual void SetCheck(int item, int state) = 0;
  virtual void ResetCombo(int item) = 0;
  virtual void AddComboLine(int item, const std::string& line) = 0;
  virtual int ComboCount(int item) const = 0;
  virtual int ComboSelection(int item) const = 0;
  virtual void SetComboSelection(int item, int index) = 0;
  virtual void SetDefaultButton(int item) = 0;
  //! The client area's size in dialog units.
  virtual void SetClientSize(int width, int height) = 0;
  //! A bar's range (0 to 0: endless) and value.
  virtual void SetItemRange(int /*item*/, int /*low*/, int /*high*/) {}
  virtual void SetItemValue(int /*item*/, int /*value*/) {}
  //! The item's colour changed: repaint it.
  virtual void RepaintItem(int item) = 0;
  //! The dialog ended: a modal run returns, a modeless window goes.
  virtual void Close() = 0;

  // Items of the framework's own classes and the prepared buttons (defaults: nothing).
  //! A "DialogList" or "DialogTable" item gets its object (laid out and made ready).
  virtual void AttachControl(int /*item*/, DialogItemControl* /*control*/) {}
  //! The item's object changed its lines: repaint the item.
  virtual void RefreshControl(int /*item*/) {}
  //! The page items of a "FolderTabs" item move into it, one text line down, hidden.
  virtual void AttachFolderTabs(int /*item*/, FolderTabSet& /*tabs*/) {}
  //! A static item is painted as a group frame from now on.
  virtual void MakeGroupFrame(int /*item*/) {}
  //! Whether the item is a plain check box or radio button (FitButtonToText widens it).
  virtual bool IsPlainButton(int /*item*/) const { return false; }
  //! The item's width in pixels; height and position stay.
  virtual void SetItemPixelWidth(int /*item*/, int /*width*/) {}
  //! A masked edit field's text shown as dots (true) or in clear.
  virtual void SetItemMasked(int /*item*/, bool /*masked*/) {}
};

}  // namespace quob::framework::dialogs
