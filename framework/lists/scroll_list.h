// The framework's owner-drawn list: lines of one height, each a text whose tab-separated
// fields stand in tab-stop columns and whose line feeds start further physical lines of
// the same item; it keeps a focus line, scrolls by items, selects with keys and clicks
// by its option bits and can drag.
#pragma once
#include <cstdint>

#include "framework/display/event_zone.h"
#include "framework/display/scroll_object.h"
#include "framework/display/surface/display.h"
#include "framework/lists/tab_stops.h"
#include "framework/selection/drag_drop.h"
#include "framework/selection/multiple_choice.h"

namespace quob::framework::lists {

//! Option bits of a list (the same bits as EDragDrop::SetOptions).
inline constexpr int kClicksSelect = 1;     //!< Ctrl and Shift multiple selection; Space and Escape
inline constexpr int kAcceptOnEnter = 2;    //!< a double-click or Enter accepts (mouse state 2)
inline constexpr int kDragLines = 4;
inline constexpr int kDragScrolls = 8;      //!< dragging outside scrolls by one line
inline constexpr int kClickKeeps = 16;      //!< a click does not toggle the clicked line
inline constexpr int kEscapeToOwner = 32;

//! Text styles of a line: its colour kind.
inline constexpr int kStyleNormal = 0;
inline constexpr int kStyleHeader = 1;
inline constexpr int kStyleSelected = 2;

//! A line's text holds at most this many characters and its end.
inline constexpr int kLineBufferSize = 256;
inline constexpr int kDrawnCharacters = 254;

class EScrollList;

//! The vertical scroll object of a list: positions clamp, and a move repaints the view.
class ListScroll : public display::EFocusObject {
 public:
  explicit ListScroll(EScrollList& list) : list_(list) {}
  void ScrollTo(std::int64_t position) override;

 private:
  EScrollList& list_;
};

class EScrollList : public virtual display::EEventZone,
                    public virtual selection::EMultipleChoice,
                    public selection::EDragDrop {
 public:
  explicit EScrollList(int options);

  // The list's own operations.
  virtual int TabColumnWidth(char character, int count);
  virtual std::int64_t LineCount() const { return 0; }
  virtual int TextLeft() const { return view.left; }
  virtual int LineChangeState(std::int64_t /*line*/) const { return 0; }
  virtual int StoredMetric() const { return stored_metric; }
  virtual int HorizontalOffset() const { return 0; }
  virtual int SpareQuery() const { return 0; }
  virtual int HeaderHeight() const { return 0; }
  //! Writes the header's text into a buffer of kLineBufferSize bytes (default: empty).
  virtual void GetHeaderText(char* buffer) const { buffer[0] = 0; }
  //! Writes the line's text into a buffer of kLineBufferSize bytes; false when the line
  //! does not exist.
  virtual bool GetLine(std::int64_t /*line*/, char* /*text*/, bool& /*selected*/) { return false; }

  void MeasureFont();
  void Layout(const display::ZoneRect& window);
  void UpdateScrollRange();
  //! Moves the focus line (the margin kinds of EFocusObject::MoveFocus); without click
  //! selection the selection follows it.
  void ScrollTo(std::int64_t line, int mode);
  void InvalidateView();  //!< header included
  void InvalidateLine(std::int64_t line);
  std::int64_t CurrentLine() const { return vertical.focus; }
  std::int64_t LineFromPoint(display::ZonePoint point) const;
  //! The band of a line (an item's lines) in the view, whether visible or not.
  display::ZoneRect ItemRect(std::int64_t line) const;
  void PaintLines(const display::ZoneRect& update);
  void DrawLineText(const char* text, const display::ZoneRect& band, int style);
  void DrawSelection();
  int ScrollUnit() const { return lines_per_item * line_height; }
  int Options() const { return options_; }

  // The event zone.
  bool OnKey(int message, int key, bool is_key_down) override;
  bool OnMouse(int phase, int keys, display::ZonePoint point) override;
  void OnVScroll(int code, std::int64_t position) override;
  void Paint() override;
  bool FocusBoxRect(display::ZoneRect& rect) const override;
  bool OldBoxRect(display::ZoneRect& rect) const override;

  // The selection protocol.
  selection::Cell GetCurrentCell() const override { return {vertical.focus, 0}; }
  void ShowSelectionChanges() override { DrawSelection(); }

  display::EDisplay display;
  ETabStops tab_stops;
  ListScroll vertical{*this};
  display::ZoneRect window_rect;  //!< header band and view
  display::ZoneRect view;         //!< the lines
  int line_height = 0;
  int margin = 0;
  int lines_per_item = 1;
  int stored_metric = 0;
  int mouse_state = 0;    //!< 2 after an accepting double-click or Enter
  int key_modifiers = 0;  //!< Shift and Ctrl of the key being handled
  bool has_lines = false;

 protected:
  void SelectAt(display::ZonePoint point, int keys) override;
  void DeferredSelect(display::ZonePoint point, int keys) override;

 private:
  bool Has(int bit) const { return (options_ & bit) != 0; }
  void FillRest(int left, const display::ZoneRect& line, int style);
  int options_;
};

}  // namespace quob::framework::lists
