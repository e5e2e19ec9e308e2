// The edit box of an editing table as the model sees it, the factory of the box and of the
// "Done" button that a view installs, and the headless box that tests and batch runs use.
#pragma once
#include <memory>
#include <string>

#include "framework/display/zone_rect.h"

namespace quob::framework::table {

//! Characters an edit box holds and a commit reads, whatever the provider's limit says.
inline constexpr int kEditTextLimit = 255;

//! One edit box over a cell or in the band above the table.
class CellEditBox {
 public:
  virtual ~CellEditBox() = default;
  virtual void Show(bool shown) = 0;
  virtual bool Visible() const = 0;
  virtual void Move(const display::ZoneRect& rect) = 0;  //!< without repainting
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool modified) = 0;
  virtual void SelectAll() = 0;
  //! The selection replaced by the character, as if typed.
  virtual void ReplaceSelection(char character) = 0;
  virtual void TakeFocus() = 0;
  virtual void SetLimit(int characters) = 0;
  virtual void Repaint() = 0;
};

//! Makes the box and the "Done" button of a table.
class EditControls {
 public:
  virtual ~EditControls() = default;
  //! In-cell: hidden and frameless until placed over a cell; fixed: framed at the rectangle.
  virtual std::unique_ptr<CellEditBox> MakeBox(bool in_cell, const display::ZoneRect& rect) = 0;
  virtual void MakeDoneButton(const display::ZoneRect& rect) = 0;
  virtual void RemoveDoneButton() = 0;
  virtual void RepaintDoneButton() {}
};

//! The box without a window: typing is simulated by Type and Click.
class HeadlessEditBox : public CellEditBox {
 public:
  void Show(bool shown) override { visible = shown; }
  bool Visible() const override { return visible; }
  void Move(const display::ZoneRect& r) override { rect = r; }
  void SetText(const std::string& t) override;
  std::string Text() const override { return text; }
  bool Modified() const override { return modified; }
  void SetModified(bool m) override { modified = m; }
  void SelectAll() override;
  void ReplaceSelection(char character) override;
  void TakeFocus() override { ++focus_taken; }
  void SetLimit(int characters) override { limit = characters; }
  void Repaint() override { ++repaints; }
  //! Characters typed into the box: each replaces the selection, within the limit.
  void Type(const std::string& typed);
  bool AllSelected() const { return selection_start == 0 && selection_end == text.size() && !text.empty(); }

  std::string text;
  bool visible = false;
  bool modified = false;
  display::ZoneRect rect;
  std::size_t selection_start = 0, selection_end = 0;
  int limit = 32767;
  int focus_taken = 0;
  int repaints = 0;
};

//! The headless factory; it remembers the last box it made.
class HeadlessEditControls : public EditControls {
 public:
  std::unique_ptr<CellEditBox> MakeBox(bool in_cell, const display::ZoneRect& rect) override;
  void MakeDoneButton(const display::ZoneRect& rect) override {
    done_button = true;
    done_rect = rect;
  }
  void RemoveDoneButton() override { done_button = false; }

  HeadlessEditBox* box = nullptr;
  bool done_button = false;
  display::ZoneRect done_rect;
};

}  // namespace quob::framework::table
