// Cell texts, the focus box and the font's metrics on the paint surface.
#include "framework/display/surface/display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/application.h"
#include "framework/display/cell_text.h"
#include "framework/display/surface/display_font.h"

namespace quob::framework::display {

namespace {
// Draws table cells, borders, focus boxes and inverted frames on whatever surface is set for the
// current paint, and measures text for their layout. Drawing calls that need the font open a
// scope, which counts one use of surface and font; nested calls only raise the counts, so the
// outermost call sets the font once. With no surface the scope is false and the call returns
// without drawing, or with zero. The clip rectangle is remembered here as well as on the surface,
// so a cell that narrows it for long text can put it back.
constexpr std::size_t kMaxRepeat = 255;  // TextWidth counts stay below 256

// A held use of the surface and of the font for the length of one drawing call.
class DrawingScope {
 public:
  explicit DrawingScope(EDisplay& d) : d_(d), ok_(d.AcquireDC()) {
    // Only a successful acquire selects the font, and the destructor checks the same flag, so both
    // counts return to their earlier values.
    if (ok_) d_.SelectFont();
  }
  ~DrawingScope() {
    if (!ok_) return;
    d_.ReleaseFont();
    d_.ReleaseDC();
  }
  DrawingScope(const DrawingScope&) = delete;
  DrawingScope& operator=(const DrawingScope&) = delete;
  explicit operator bool() const { return ok_; }

 private:
  EDisplay& d_;
  bool ok_;
};
}  // namespace

bool EDisplay::AcquireDC() {
  if (!surface_) return false;
  ++dc_uses_;
  return true;
}

void EDisplay::ReleaseDC() {
  if (dc_uses_ > 0) --dc_uses_;
}

void EDisplay::SelectFont() {
  // The count rises even when there is no surface. Only the step from 0 to 1 makes a font, so a
  // changed font hook or text factor takes effect at the next outermost use.
  if (font_uses_++ > 0 || !surface_) return;
  font_ = CreateTableFont();
  surface_->SetFont(font_);
}

void EDisplay::ReleaseFont() {
  if (font_uses_ > 0) --font_uses_;
}

int EDisplay::Width(std::string_view text) {
  if (text.empty()) return 0;
  DrawingScope scope(*this);
  if (!scope) return 0;
  // The scope must be open by now, because it fills the font passed to the hook. An installed hook
  // wins over the surface.
  if (const TextWidthHook& measure = TextWidthMeasurer()) return static_cast<int>(std::lround(measure(font_, text)));
  return static_cast<int>(std::lround(surface_->Measure(std::string(text).c_str()).width));
}

int EDisplay::TextWidth(int count, char character) {
  if (count <= 0) return 0;
  // Zero and negative counts have already left, since the cast would turn -2 into a huge number. A
  // count of 1000 measures 255 copies.
  return Width(std::string(std::min<std::size_t>(static_cast<std::size_t>(count), kMaxRepeat), character));
}

FontMetrics EDisplay::GetFontMetrics() {
  DrawingScope scope(*this);
  if (!scope) return {};
  FontMetrics m;
  // The average character is an "x", the widest a "W".
  m.char_width = (Width("x") + Width("W") + 1) / 2;
  const painter::TextExtent e = surface_->Measure("Xg");
  // The larger value wins: spacing 18 against ascent 12 plus descent 4 gives 18.
  m.line_height = static_cast<int>(std::lround(std::max(e.line_spacing, e.ascent + e.descent)));
  return m;
}

void EDisplay::DrawCellText(int offset, const ZoneRect& cell, const ZoneRect& clip, int colour_kind,
                            const CellFormat& format, std::string_view text) {
  DrawingScope scope(*this);
  if (!scope) return;
  Colour background = WindowBackground();
  Colour foreground = WindowText();
  switch (colour_kind) {
    case kCellButton: background = ButtonFace(), foreground = ButtonText(); break;
    case kCellHighlight: background = Highlight(), foreground = HighlightText(); break;
    case kCellAccent: background = Window(), foreground = Accent(); break;
    default: break;
  }
  surface_->SetBrush({background, 0});
  // The fill covers the clip, not the whole cell, and comes before the text, which it would
  // otherwise paint over.
  surface_->FillRect(clip.left, clip.top, clip.Width(), clip.Height());
  // The cell's own text is measured once, whether the alignment or the drawing asks first.
  int text_width = -1;
  const auto width = [&](std::string_view t) {
    // Compares address and length, not characters, so a part of the text, even a prefix starting
    // at the same address, is measured on its own. The cache starts at -1 because 0 is a valid
    // width.
    if (t.data() != text.data() || t.size() != text.size()) return Width(t);
    if (text_width < 0) text_width = Width(t);
    return text_width;
  };
  const int x = CellTextX(format.alignment, format.decimals, cell.left, cell.right, text, width);
  if (!text.empty()) {
    surface_->SetTextColour(foreground);
    // A string_view need not end in a null character, but the surface takes a C string.
    const std::string shown(text);
    const double w = width(text);
    // A text wider than its cell is cut at the cell's edges, within the clip already set.
    const bool cut = w > clip.Width();
    if (cut) {
      ZoneRect inner = clip;
      if (clip_set_) {
        // Intersects with the outer clip so that the text cannot escape it: a clip from 0 to 50
        // inside one from 30 to 100 leaves 30 to 50.
        inner = {std::max(clip.top, clip_rect_.top), std::max(clip.left, clip_rect_.left),
                 std::min(clip.bottom, clip_rect_.bottom), std::min(clip.right, clip_rect_.right)};
      }
      // Rectangles that don't meet give a negative size, clamped here to an empty clip. Calling
      // the surface directly leaves the remembered outer clip intact for the restore below.
      surface_->SetClip(inner.left, inner.top, std::max(0, inner.Width()), std::max(0, inner.Height()));
    }
    surface_->Text(shown.c_str(), x - offset, cell.top, x - offset, cell.top, w, cell.Height(), 0, false);
    if (cut) {
      if (clip_set_)
        surface_->SetClip(clip_rect_.left, clip_rect_.top, clip_rect_.Width(), clip_rect_.Height());
      else
        surface_->ClearClip();
    }
  }
  // Borders come last, over fill and text, and are drawn for empty text too.
  Border(clip, format.borders, WindowText());
}

void EDisplay::Border(const ZoneRect& clip, int bits, Colour colour) {
  if (bits == 0) return;
  surface_->SetPen({colour, 0});
  // Right and bottom are exclusive: a clip 20 wide and 10 high from 0 has its last lines at 19 and
  // 9.
  const std::int32_t l = clip.left, t = clip.top, r = clip.right - 1, b = clip.bottom - 1;
  if (bits & kBorderLeft) surface_->Line({l, t}, {l, b});
  if (bits & kBorderRight) surface_->Line({r, t}, {r, b});
  if (bits & kBorderTop) surface_->Line({l, t}, {r, t});
  if (bits & kBorderBottom) surface_->Line({l, b}, {r, b});
}

void EDisplay::DrawFocusBox(const ZoneRect& rect) {
  DrawingScope scope(*this);
  if (!scope) return;
  painter::PenSpec dotted{WindowText(), 0, 2, {1, 1}};
  surface_->SetPen(dotted);
  surface_->OutlineRect(rect.left, rect.top, rect.Width(), rect.Height());
}

void EDisplay::SetClipRect(const ZoneRect& rect) {
  if (!AcquireDC()) return;
  surface_->SetClip(rect.left, rect.top, rect.Width(), rect.Height());
  clip_set_ = true;
  clip_rect_ = rect;
  ReleaseDC();
}

void EDisplay::ClearClip() {
  if (!clip_set_) return;
  if (AcquireDC()) {
    surface_->ClearClip();
    ReleaseDC();
  }
  clip_set_ = false;
}

void EDisplay::InvertFrame(const ZoneRect& rect) {
  if (!AcquireDC()) return;
  // The inner rectangle inverted again comes back, leaving the edge inverted.
  surface_->InvertRect(rect.left, rect.top, rect.Width(), rect.Height());
  // A 50 by 30 frame gets its inner 48 by 28 inverted back; at 2 pixels or less there is no
  // inside.
  if (rect.Width() > 2 && rect.Height() > 2)
    surface_->InvertRect(rect.left + 1, rect.top + 1, rect.Width() - 2, rect.Height() - 2);
  ReleaseDC();
}

void EDisplay::RedrawOverlays(int drop_frame_state, const ZoneRect& drop_frame, EFocusBoxHandler& focus) {
  // The overlays are drawn by inversion or over the picture: after a fresh paint they are
  // drawn once more, so what shows matches what the view believes shows.
  if (drop_frame_state == 1) InvertFrame(drop_frame);
  if (focus.shown == 0) {
    ZoneRect box;
    if (focus.FocusBoxRect(box)) {
      focus.last_box = box;
      focus.shown = 1;
      focus.change = kBoxShown;
    }
  }
  // Tested after the block above, so a box that has just become shown is drawn in this same call.
  if (focus.shown != 0 && focus.kind == 1) DrawFocusBox(focus.last_box);
}

namespace {
// Looked up on each call and null while no application exists, when the classic colours below
// stand in.
EColorManager* Colours() { return EApplication::Current(); }
}  // namespace

Colour EDisplay::WindowBackground() { return Colours() ? Colours()->WindowBackground() : classic::kWindow; }
Colour EDisplay::WindowText() { return Colours() ? Colours()->WindowText() : classic::kWindowText; }
Colour EDisplay::Highlight() { return Colours() ? Colours()->Highlight() : classic::kHighlight; }
Colour EDisplay::HighlightText() { return Colours() ? Colours()->HighlightText() : classic::kHighlightText; }
Colour EDisplay::ButtonFace() { return Colours() ? Colours()->ButtonFace() : classic::kButtonFace; }
Colour EDisplay::ButtonText() { return Colours() ? Colours()->ButtonText() : classic::kButtonText; }
Colour EDisplay::Window() { return Colours() ? Colours()->Window() : classic::kWindow; }
Colour EDisplay::Accent() { return Colours() ? Colours()->Accent() : classic::kHotLight; }
Colour EDisplay::HotLight() { return Colours() ? Colours()->HotLight() : classic::kHotLight; }

}  // namespace quob::framework::display
