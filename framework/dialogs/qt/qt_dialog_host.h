// A QDialog built from a DialogTemplate: each item a widget at its rectangle mapped from
// dialog units, its notifications turned into the EDialog's calls.
#pragma once
#include <QDialog>
#include <QWidget>
#include <map>
#include <string>

#include "framework/dialogs/dialog_host.h"
#include "framework/dialogs/dialog_template.h"

namespace quob::framework::dialogs {
class EDialog;
}

namespace quob::framework::dialogs::qt {

//! Notification codes of the item commands.
inline constexpr int kClicked = 0;
inline constexpr int kSelectionChanged = 1;
inline constexpr int kTextChanged = 0x0300;

class QtDialogHost : public QDialog, public DialogHost {
 public:
  QtDialogHost(EDialog& dialog, const DialogTemplate& layout, QWidget* parent);
  ~QtDialogHost() override;

  std::string ItemText(int item) const override;
  void SetItemText(int item, const std::string& text) override;
  void SelectItemText(int item, int start, int end) override;
  void FocusItem(int item) override;
  void ShowItem(int item, bool show) override;
  void EnableItem(int item, bool enable) override;
  int Check(int item) const override;
  void SetCheck(int item, int state) override;
  void ResetCombo(int item) override;
  void AddComboLine(int item, const std::string& line) override;
  int ComboCount(int item) const override;
  int ComboSelection(int item) const override;
  void SetComboSelection(int item, int index) override;
  void SetDefaultButton(int item) override;
  void SetClientSize(int width, int height) override;
  void SetItemRange(int item, int low, int high) override;
  void SetItemValue(int item, int value) override;
  void RepaintItem(int item) override;
  void Close() override;
  void AttachControl(int item, DialogItemControl* control) override;
  void RefreshControl(int item) override;
  void AttachFolderTabs(int item, FolderTabSet& tabs) override;
  void MakeGroupFrame(int item) override;
  bool IsPlainButton(int item) const override;
  void SetItemPixelWidth(int item, int width) override;
  void SetItemMasked(int item, bool masked) override;

  //! The widget of an item (1-based), or null.
  QWidget* ItemWidget(int item) const;
  //! The widget of a control identifier, or null.
  QWidget* ControlWidget(int id) const;
  //! Modeless hosts delete themselves when the dialog ends.
  void SetModeless(bool modeless) { modeless_ = modeless; }
  bool Ended() const { return ended_; }
  //! The dialog let go of this window: it is never called again.
  void Forget() { ended_ = true; }

 protected:
  void reject() override;  // Esc
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* MakeWidget(const DialogItemTemplate& item, QWidget* previous);
  void ApplyColours(int item);

  EDialog& dialog_;
  std::map<int, QWidget*> controls_;  // by control identifier
  bool modeless_ = false;
  bool ended_ = false;
  QObject* group_frames_ = nullptr;  // the painter all group frames of the dialog share
};

}  // namespace quob::framework::dialogs::qt
