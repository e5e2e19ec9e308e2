// The base of every dialog: items addressed by number (1 OK, 2 Cancel, i >= 3 the control
// 1000 + i), virtual operations that derived dialogs override, item operations with
// validating readers, and the runs (modal, modeless) that backends carry out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialogs/dialog_host.h"
#include "framework/dialogs/dialog_item_control.h"
#include "framework/dialogs/dialog_template.h"
#include "framework/dialogs/folder_tab_set.h"
#include "runtime/calendar/calendar.h"

namespace quob::framework::dialogs {

//! The message of an item notification: a command (click, edit) or an up-down step.
inline constexpr int kItemCommand = 0x0111;
inline constexpr int kItemNotify = 0x004E;
//! Bounds meaning "none": -999 for numbers, -32766 for integers and date entries.
inline constexpr double kNoNumberBound = -999;
inline constexpr int kNoBound = -32766;
//! The codes of a kStyleHeld button's commands as it is pressed and let go (its click
//! follows the release as for any button).
inline constexpr int kButtonPushed = 2;
inline constexpr int kButtonReleased = 3;

//! A colour as red, green and blue.
struct DialogColour {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const DialogColour&) const = default;
};

class EDialog {
 public:
  //! A dialog on a project-owned description found by name.
  EDialog(std::string resource_name, int items);
  //! A dialog on a template assembled in memory.
  EDialog(DialogTemplate dialog_template, int items);
  virtual ~EDialog();
  EDialog(const EDialog&) = delete;
  EDialog& operator=(const EDialog&) = delete;

  // The virtual operations (defaults in the comments).
  virtual int CancelId() { return 2; }
  virtual int OkId() { return 1; }
  virtual int ItemToId(int item) { return item < 3 ? item : item + 1000; }
  virtual int IdToItem(int id) { return id <= 1000 ? id : id - 1000; }
  virtual void OnInit() {}
  virtual void AfterPaint() {}
  //! An item notification; false ends the dialog through Accept.
  virtual bool ItemChanged(int /*item*/, int /*message*/, int /*code*/) { return true; }
  virtual void UpdateItems() {}
  virtual void OnUserMessage(std::intptr_t /*wparam*/, std::intptr_t /*lparam*/) {}
  virtual void OnAccept() {}
  virtual void OnCancel() {}
  //! Asked when OK is pressed; false keeps the dialog open.
  virtual bool Validate() { return true; }
  virtual bool EndDialog();
  virtual void Cancel();
  virtual void Accept();
  virtual void AfterModelessEnd() {}
  //! The help topic (a number and a name); false when the dialog has none.
  virtual bool HelpTopic(int& /*id*/, std::string& /*name*/) { return false; }
  virtual void Paint() {}

  //! Runs the dialog modally on the user-interface thread (other threads wait for it);
  //! 1 accepted, 0 cancelled or the description not found (after an alert naming it).
  int RunModal();
  //! Creates the dialog modeless on the user-interface thread and returns.
  void ShowModeless();
  //! Destroys a modeless dialog's window on the user-interface thread.
  void CloseModeless();
  void SetClientSize(int width, int height);
  void ShowHelp();

  // What a backend calls while the dialog runs (user-interface thread).
  //! The window exists: records the host, then OnInit. False when OnInit gave the focus.
  bool Initialize(DialogHost* host);
  //! A command from the control id with a notification code.
  bool Command(int id, int code);
  //! An up-down control stepped: +1 up, -1 down.
  bool UpDownStep(int id, int step);
  //! The close box or Esc.
  bool CloseRequested();
  //! The text and background colours of a coloured static item; false when not coloured.
  bool StaticColours(int item, DialogColour& text, DialogColour& background) const;
  //! The window is gone (the backend's last call).
  void Detach() { host_ = nullptr; }

  // Item states.
  int ItemCount() const { return item_count_; }
  bool IsItemShown(int item) const;
  bool IsItemEnabled(int item) const;
  void ShowItem(int item, bool show);
  void EnableItem(int item, bool enable);
  //! Gives a static item a text colour (its background follows by palette).
  void SetItemColour(int item, DialogColour colour);

  // Item texts.
  void SetItemText(int item, const std::string& text);
  void SetItemEmpty(int item) { SetItemText(item, ""); }
  void SetItemTextLines(int item, const std::string& text);
  void PrintItem(int item, const char* format, ...);
  void SetItemInteger(int item, long value);
  //! At most length characters of the item's text.
  std::string GetItemString(int item, std::size_t length) const;
  //! The item's text into a buffer of length bytes. Terminated (or length >= 256): at most
  //! length - 1 characters and a zero byte. Otherwise a fixed-width field: exactly length
  //! bytes, the text padded with zero bytes, not terminated when it fills the field.
  void GetItemText(int item, char* buffer, std::size_t length, bool terminated) const;
  bool IsItemEmpty(int item) const;
  void SelectItem(int item);
  //! A kStyleMasked edit field shows its text as dots (true) or in clear (false).
  void SetItemMasked(int item, bool masked);
  void SetItemFocus(int item);
  void SetItemSelection(int item, int start, int end);
  int FocusItem() const { return focus_item_; }

  // Buttons and combo boxes.
  int GetCheck(int item) const;
  void SetCheck(int item, int state);
  void ToggleCheck(int item);
  void SetRadioGroup(int first, int count, int n);
  void ResetCombo(int item);
  int ComboCount(int item) const;
  int GetComboSelection(int item) const;
  void SetComboSelection(int item, int index);
  //! Adds each line of the text (at most 255 characters) to the combo box.
  void AddComboLines(int item, const std::string& text);
  //! Adds the texts the generator writes for index 0, 1, ... until it answers false.
  void FillComboBox(int item, bool (*generator)(int index, void* context, char* text), void* context);
  //! A progress bar's range (0 to 0: endless) and position.
  void SetItemRange(int item, int low, int high);
  void SetItemValue(int item, int value);
  void SetItemUserData(int item, std::intptr_t value);
  std::intptr_t GetItemUserData(int item) const;

  // Validating readers: 0 read, 1 empty and not required, -1 after the message.
  int GetItemNumber(int item, double& value, double low, double high, bool required);
  int GetItemName(int item, std::string& name, bool required);
  int StepIntegerItem(int item, int increment, int low, int high, int empty_value);
  void SetItemDate(int item, const runtime::ECalendar& calendar, std::int64_t entry, std::int64_t low,
                   std::int64_t high, bool with_panel);
  int GetItemDate(int item, const runtime::ECalendar& calendar, std::int64_t low, std::int64_t high,
                  std::int64_t& entry, bool required);
  bool StepDateItem(int item, int increment, const runtime::ECalendar& calendar, std::int64_t low,
                    std::int64_t high, std::int64_t empty_entry);

  // Items of the framework's own classes (the objects stay the caller's; they must live
  // while the dialog is open).
  //! A "DialogList" item shows the list, laid out in its client rectangle less 1 pixel.
  void AttachSelectList(int item, DialogItemControl* list);
  //! A "DialogTable" item shows the table.
  void AttachTable(int item, DialogItemControl* table);
  DialogItemControl* AttachedControl(int item) const;
  //! The list recounted, scrolled to the top and repainted.
  void RefreshList(int item);
  //! The key of the first selected item of the item's list, or the default when none is.
  std::uint64_t FirstSelected(int item, std::uint64_t default_key = 0);
  //! The key of the next selected item after the scan, or 0 when none is left.
  std::uint64_t NextSelected(int item);
  //! Restarts the scan; the number of selected items.
  std::int64_t SelectedCount(int item);
  //! The item shows the tabs; the items of the pages that are not hidden move into it.
  void AttachFolderTabs(int item, FolderTabSet* tabs);
  //! Shows one page (-1 or a hidden page: none) and hides the others' items.
  void SelectFolderTab(int item, int page);
  //! The page shown, -1 when none is or the item has no tabs.
  int CurrentFolderTab(int item) const;
  //! A static item painted as a group frame: an edge with the caption over its top.
  void MakeGroupFrame(int item);
  //! Widens a plain check box or radio button to its caption; others stay.
  void FitButtonToText(int item);

  //! The template to run: the one given, or the named description (false when missing).
  bool ResolveTemplate(DialogTemplate& out);
  const std::string& ResourceName() const { return resource_name_; }
  bool IsModal() const { return modal_; }
  int Result() const { return result_; }
  bool IsOpen() const { return host_ != nullptr; }

 protected:
  int result_ = 0;  //!< 1 accept path, 0 cancel path
  DialogHost* Host() const { return host_; }

 private:
  struct ItemState {
    bool shown = true, enabled = true, coloured = false;
    DialogColour colour;
    std::intptr_t user_data = 0;
    DialogItemControl* control = nullptr;
    FolderTabSet* tabs = nullptr;
  };
  void AttachControl(int item, DialogItemControl* control);
  void Fail(int item, const char* message);
  ItemState& State(int item);
  const ItemState& State(int item) const;

  std::string resource_name_;
  DialogTemplate template_;
  bool has_template_ = false;
  int item_count_ = 0;
  std::vector<ItemState> states_;  // entry 0 unused
  DialogHost* host_ = nullptr;
  int focus_item_ = 0;
  bool modal_ = false;
  bool set_modal_mark_ = false;
};

}  // namespace quob::framework::dialogs
