// The drawing side of a document window on a paint surface: the surface and the display
// font shared by nested drawing calls through use counts, the font's metrics, cell texts
// by alignment with their borders, the focus box, and the colour manager's colours.
#pragma once
#include <cstdint>
#include <string_view>

#include "framework/colour_source.h"
#include "framework/display/focus_box_handler.h"
#include "framework/display/zone_rect.h"
#include "framework/painter/paint_surface.h"

namespace quob::framework::display {

//! Character width ((average + widest + 1) / 2) and line height of the display font.
struct FontMetrics {
  int char_width = 0;
  int line_height = 0;
  int reserved = 0;
};

//! Border bits of a cell format.
inline constexpr int kBorderBottom = 1;
inline constexpr int kBorderLeft = 2;
inline constexpr int kBorderRight = 4;
inline constexpr int kBorderTop = 8;

//! How a cell's text is placed: an alignment of cell_text.h, decimals, border bits.
struct CellFormat {
  int alignment = 0;
  int decimals = 0;
  int borders = 0;
};

//! Colour kinds of a cell: normal, button, highlight, accent.
inline constexpr int kCellNormal = 0;
inline constexpr int kCellButton = 1;
inline constexpr int kCellHighlight = 2;
inline constexpr int kCellAccent = 3;

//! The display of one window.
class EDisplay {
 public:
  virtual ~EDisplay() = default;

  //! The surface of the paint in progress (none between paints: drawing does nothing); a
  //! new surface starts without a clip.
  void SetSurface(painter::PaintSurface* surface) {
    surface_ = surface;
    clip_set_ = false;
  }
  //! Counts one use of the surface; false when there is none.
  bool AcquireDC();
  void ReleaseDC();
  //! Counts one use of the display font; the first use sets it on the surface.
  void SelectFont();
  void ReleaseFont();
  FontMetrics GetFontMetrics();
  //! The width of count copies of the character (0 for a count of 0 or less).
  int TextWidth(int count, char character);
  //! The width of a text in the display font.
  int Width(std::string_view text);
  //! One table or list cell: the clip filled in the kind's background, the text placed by
  //! the format's alignment less the horizontal offset (kept inside the clip when it is
  //! wider), then the border lines.
  void DrawCellText(int offset, const ZoneRect& cell, const ZoneRect& clip, int colour_kind, const CellFormat& format,
                    std::string_view text);
  //! The dotted rectangle of the keyboard focus.
  void DrawFocusBox(const ZoneRect& rect);
  //! Later drawing stays inside the rectangle until ClearClip.
  void SetClipRect(const ZoneRect& rect);
  //! Lifts the clip when one is set.
  void ClearClip();
  bool ClipSet() const { return clip_set_; }
  //! Inverts a 1-pixel frame along the rectangle's edge; twice restores the pixels.
  void InvertFrame(const ZoneRect& rect);
  //! After a paint: the drop-target frame inverted again where it shows (state 1), a hidden
  //! focus box that now has a place shown (change 1), and a shown box of kind 1 drawn.
  void RedrawOverlays(int drop_frame_state, const ZoneRect& drop_frame, EFocusBoxHandler& focus);
  int DcUses() const { return dc_uses_; }
  int FontUses() const { return font_uses_; }

  // The colours, from the colour manager.
  virtual Colour WindowBackground();
  virtual Colour WindowText();
  virtual Colour Highlight();
  virtual Colour HighlightText();
  virtual Colour ButtonFace();
  virtual Colour ButtonText();
  virtual Colour Window();
  virtual Colour Accent();
  virtual Colour HotLight();

 private:
  void Border(const ZoneRect& clip, int bits, Colour colour);

  painter::PaintSurface* surface_ = nullptr;
  int dc_uses_ = 0;
  int font_uses_ = 0;
  bool clip_set_ = false;
  ZoneRect clip_rect_;  // the clip SetClipRect set, while clip_set_
  painter::FontChoice font_;
};

}  // namespace quob::framework::display
