// Enhanced-metafile records. Every record is its type, its size in bytes (a multiple of 4)
// and little-endian fields; points are 16-bit as pictures are at most 20000 pixels a side.
#include "framework/painter/emf_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/file_replacement.h"

namespace quob::painter {
namespace {

enum : std::uint32_t {
  kHeader = 1, kEof = 14, kSetPixel = 15, kSetBkMode = 18, kSetPolyFillMode = 19, kSetTextAlign = 22,
  kSetTextColour = 24, kIntersectClipRect = 30, kSelectObject = 37, kCreateBrush = 39, kDeleteObject = 40, kEllipse = 42,
  kRectangle = 43, kCreateFont = 82, kTextOut = 84, kPolygon16 = 86, kPolyline16 = 87, kCreatePen = 95,
  kExtSelectClipRgn = 75, kBitBlt = 76,
};
constexpr std::uint32_t kBlackPen = 0x80000007, kNullPen = 0x80000008, kNullBrush = 0x80000005,
                        kWhiteBrush = 0x80000000, kSystemFont = 0x8000000D;
// Each slot holds one object at a time, so a changed pen, brush or font deletes the old object
// before creating the next under the same number. Slot 0 belongs to the metafile itself.
constexpr std::uint32_t kPenSlot = 1, kBrushSlot = 2, kFontSlot = 3;
constexpr int kHeaderSize = 108;
// the hatch table's order as metafile hatch styles
constexpr std::uint32_t kHatch[7] = {0, 5, 3, 2, 4, 1, 0};

std::int32_t Clamp16(std::int32_t v) { return std::clamp(v, -32768, 32767); }
std::int32_t Round(double v) { return static_cast<std::int32_t>(std::lround(v)); }

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// Decodes as UTF-8 and, at the first bad byte, throws the result away and takes each byte as one
// unit. The choice holds for the whole text, so the two readings are never mixed; Text relies on
// that when it walks the bytes again.
std::u16string TextUnits(const char* text) {
  const std::size_t n = strnlen(text, 255);
  std::u16string out;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  bool valid = true;
  for (std::size_t i = 0; i < n && valid;) {
    std::uint32_t c = s[i];
    const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0 || i + more >= n) {  // not a lead byte, or a sequence cut short
      valid = false;
      break;
    }
    // Keeps the payload bits of the lead byte: for C3 A9 the mask is 0x1F, which leaves 3, and the
    // loop makes (3 << 6) | 0x29 = 0xE9.
    c = more == 0 ? c : c & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (!valid) break;
    // Beyond 16 bits a character takes two units: 0x1F600 less 0x10000 is 0xF600, which splits
    // into 0xD83D and 0xDE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += more + 1;
  }
  if (valid) return out;
  out.clear();
  for (std::size_t i = 0; i < n; ++i) out += static_cast<char16_t>(s[i]);
  return out;
}

EmfSurface::EmfSurface(std::int32_t width, std::int32_t height, PaintSurface& measurer)
    : width_(width), height_(height), measurer_(measurer) {
  body_.reserve(1 << 16);
  Simple(kSetBkMode, 1);         // transparent
  Simple(kSetPolyFillMode, 1);   // alternate
  Simple(kSetTextAlign, 0);      // top left
  Simple(kSetTextColour, 0);     // black
  // Selected without UsePen, so pen_selected_ has to be set by hand below; brush_selected_ already
  // reads kStock, which is right for the white brush.
  Simple(kSelectObject, kNullPen);
  Simple(kSelectObject, kWhiteBrush);
  Begin(kRectangle, 24);         // the white page
  Rect(0, 0, width + 1, height + 1);
  pen_selected_ = Selected::kNull;
}

// size counts the whole record including these 8 bytes, so each caller must append exactly size -
// 8 bytes; a reader finds the next record by it. records_ feeds the header's record count, so no
// record may bypass this method.
void EmfSurface::Begin(std::uint32_t type, std::uint32_t size) {
  U32(type);
  U32(size);
  ++records_;
}

void EmfSurface::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) body_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void EmfSurface::I16(std::int32_t v) {
  // Coordinates beyond 16 bits saturate, so 40000 is written as 32767 instead of wrapping to a
  // negative value.
  const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(Clamp16(v)));
  body_.push_back(static_cast<std::uint8_t>(u));
  body_.push_back(static_cast<std::uint8_t>(u >> 8));
}

void EmfSurface::Simple(std::uint32_t type, std::uint32_t value) {
  Begin(type, 12);
  U32(value);
}

void EmfSurface::Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  I32(l), I32(t), I32(r), I32(b);
}

void EmfSurface::Points16(std::uint32_t type, const DevicePoint* p, std::size_t count) {
  std::int32_t l = p[0].x, t = p[0].y, r = p[0].x, b = p[0].y;
  for (std::size_t i = 1; i < count; ++i) {
    l = std::min(l, p[i].x), r = std::max(r, p[i].x), t = std::min(t, p[i].y), b = std::max(b, p[i].y);
  }
  // Type, size, bounds and count take 28 bytes and a point takes 4, so four points make 44, a
  // multiple of 4 without padding.
  const std::size_t bytes = 28 + 4 * count;
  Begin(type, static_cast<std::uint32_t>(bytes + (bytes % 4)));
  Rect(l, t, r, b);
  U32(static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) I16(p[i].x), I16(p[i].y);
}

// Only remembers the pen. UsePen writes it when a shape needs it, so a pen that is replaced before
// use costs no record.
void EmfSurface::SetPen(const PenSpec& pen) {
  pen_ = pen;
  pen_dirty_ = true;
}

void EmfSurface::SetBrush(const BrushSpec& brush) {
  brush_ = brush;
  brush_dirty_ = true;
}

void EmfSurface::SetFont(const FontChoice& font) {
  font_ = font;
  font_dirty_ = true;
  // The measurer must carry the same font, as Text takes its character advances from it.
  measurer_.SetFont(font);
}

// Brings the recorded selection in line with what the next shape needs and writes records only for
// a change. pen_dirty_ survives a null request, so the pen is made at the next stroke.
void EmfSurface::UsePen(bool null) {
  if (null) {
    if (pen_selected_ != Selected::kNull) Simple(kSelectObject, kNullPen);
    pen_selected_ = Selected::kNull;
    return;
  }
  if (pen_dirty_) {
    if (pen_made_) {
      // GDI does not delete an object that is still selected, so a stock pen takes its place
      // first.
      Simple(kSelectObject, kBlackPen);
      Simple(kDeleteObject, kPenSlot);
    }
    const bool cosmetic = pen_.width < 1;
    const std::int32_t width = cosmetic ? 1 : Round(pen_.width);
    const std::uint32_t n = static_cast<std::uint32_t>(pen_.dash_count);
    Begin(kCreatePen, 52 + 4 * n);
    U32(kPenSlot);
    U32(0), U32(0), U32(0), U32(0);  // no bitmap
    // geometric pens with flat ends and bevelled joins; a user style when dashed
    U32((cosmetic ? 0u : 0x10000u | 0x200u | 0x1000u) | (n > 0 ? 7u : 0u));
    U32(static_cast<std::uint32_t>(width));
    U32(0);  // solid brush
    U32(pen_.colour & 0xFFFFFF);
    U32(0);
    U32(n);
    // Dashes arrive in pen widths and are stored in pixels: 1.5 with a width of 3 gives 4.5,
    // rounded to 5. The minimum of 1 keeps a short dash or gap from vanishing.
    for (std::uint32_t i = 0; i < n; ++i) U32(static_cast<std::uint32_t>(std::max(1, Round(pen_.dashes[i] * width))));
    pen_made_ = true;
    pen_dirty_ = false;
    pen_selected_ = Selected::kStock;
  }
  if (pen_selected_ != Selected::kOwn) Simple(kSelectObject, kPenSlot);
  pen_selected_ = Selected::kOwn;
}

// Works as UsePen does, for the brush slot. The filling shapes ask for the own brush, OutlineRect
// for the null one so that the inside stays as it was.
void EmfSurface::UseBrush(bool null) {
  if (null) {
    if (brush_selected_ != Selected::kNull) Simple(kSelectObject, kNullBrush);
    brush_selected_ = Selected::kNull;
    return;
  }
  if (brush_dirty_) {
    if (brush_made_) {
      Simple(kSelectObject, kWhiteBrush);
      Simple(kDeleteObject, kBrushSlot);
    }
    Begin(kCreateBrush, 24);
    U32(kBrushSlot);
    U32(brush_.hatch != 0 ? 2 : 0);  // hatched or solid
    U32(brush_.colour & 0xFFFFFF);
    U32(kHatch[std::clamp(brush_.hatch, 0, 6)]);
    brush_made_ = true;
    brush_dirty_ = false;
    brush_selected_ = Selected::kStock;
  }
  if (brush_selected_ != Selected::kOwn) Simple(kSelectObject, kBrushSlot);
  brush_selected_ = Selected::kOwn;
}

void EmfSurface::UseFont() {
  if (!font_dirty_) return;
  if (font_made_) {
    Simple(kSelectObject, kSystemFont);
    Simple(kDeleteObject, kFontSlot);
  }
  Begin(kCreateFont, 104);
  U32(kFontSlot);
  I32(-std::max(1, font_.pixels));  // a character height
  I32(0);
  I32(escapement_), I32(escapement_);
  I32(font_.bold ? 700 : 400);
  body_.push_back(font_.italic ? 1 : 0);
  for (const std::uint8_t b : {0, 0, 0, 0, 0, 4, 0}) body_.push_back(b);  // quality anti-aliased
  std::u16string face = TextUnits(font_.face.empty() ? "Arial" : font_.face.c_str());
  face.resize(32, u'\0');
  face[31] = u'\0';
  for (const char16_t c : face) body_.push_back(static_cast<std::uint8_t>(c)), body_.push_back(static_cast<std::uint8_t>(c >> 8));
  Simple(kSelectObject, kFontSlot);
  font_made_ = true;
  font_dirty_ = false;
}

void EmfSurface::StrokePolyline(const DevicePoint* points, std::size_t count) {
  if (count < 2) return;
  UsePen(false);
  Points16(kPolyline16, points, count);
}

void EmfSurface::FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  UsePen(true);
  UseBrush(false);
  Begin(kRectangle, 24);
  Rect(x, y, x + w + 1, y + h + 1);  // without a pen the box is filled one pixel short
}

void EmfSurface::OutlineRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  UsePen(false);
  UseBrush(true);
  Begin(kRectangle, 24);
  // The right and bottom edges are exclusive, so the extra 1 puts the far sides of the outline on
  // x + w and y + h.
  Rect(x, y, x + w + 1, y + h + 1);
}

void EmfSurface::FillPolygon(const DevicePoint* points, int count, bool) {
  if (count < 2) return;
  UsePen(true);
  UseBrush(false);
  Points16(kPolygon16, points, static_cast<std::size_t>(count));
}

void EmfSurface::FillEllipse(double x0, double y0, double x1, double y1) {
  UsePen(true);
  UseBrush(false);
  Begin(kEllipse, 24);
  Rect(Round(std::min(x0, x1)), Round(std::min(y0, y1)), Round(std::max(x0, x1)) + 1, Round(std::max(y0, y1)) + 1);
}

void EmfSurface::Line(DevicePoint from, DevicePoint to) {
  const DevicePoint p[2] = {from, to};
  StrokePolyline(p, 2);
}

void EmfSurface::SetPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) {
  Begin(kSetPixel, 20);
  I32(x), I32(y);
  U32(colour & 0xFFFFFF);
}

void EmfSurface::SetTextColour(std::uint32_t colour) { Simple(kSetTextColour, colour & 0xFFFFFF); }

void EmfSurface::SetClip(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  ClearClip();  // a new clip replaces the old one instead of narrowing it
  Begin(kIntersectClipRect, 24);
  // No extra 1 here, unlike the shapes: the clip's right and bottom are exclusive, so exactly w by
  // h pixels stay open.
  Rect(x, y, x + w, y + h);
}

void EmfSurface::ClearClip() {
  Begin(kExtSelectClipRgn, 16);
  U32(0);  // no region data: the whole page
  U32(5);  // RGN_COPY
}

void EmfSurface::InvertRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  // A block transfer without a source whose raster operation inverts the destination.
  Begin(kBitBlt, 100);
  Rect(x, y, x + w - 1, y + h - 1);
  I32(x), I32(y), I32(w), I32(h);
  U32(0x00550009);  // DSTINVERT
  I32(0), I32(0);   // source origin
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  for (float f : identity) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    U32(bits);
  }
  U32(0), U32(0);                   // background colour, colour usage
  U32(0), U32(0), U32(0), U32(0);  // no source bitmap
}

TextExtent EmfSurface::Measure(const char* text) { return measurer_.Measure(text); }

void EmfSurface::Text(const char* text, double tx, double ty, double rx, double ry, double w, double h,
                      int tenths, bool opaque) {
  // The angle is negated because y grows downwards: with 900 tenths c is 0 and s is -1, so a point
  // 10 to the right of the pivot lands 10 above it.
  const double a = -tenths / 10.0 * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
  auto turn = [&](double x, double y) {
    return DevicePoint{Round(rx + (x - rx) * c - (y - ry) * s), Round(ry + (x - rx) * s + (y - ry) * c)};
  };
  if (opaque) {  // the white box under the text, turned with it
    const DevicePoint box[4] = {turn(rx, ry), turn(rx + w, ry), turn(rx + w, ry + h), turn(rx, ry + h)};
    // The box borrows the brush. Both SetBrush calls mark it dirty, so the caller's brush is
    // created afresh at its next fill.
    const BrushSpec saved = brush_;
    SetBrush({0xFFFFFF, 0});
    FillPolygon(box, 4, false);
    SetBrush(saved);
  }
  // The angle is part of the font object, so a new angle needs a new font even when the face and
  // size stay.
  if (escapement_ != tenths) font_dirty_ = true;
  escapement_ = tenths;
  UseFont();
  const std::u16string units = TextUnits(text);
  const std::uint32_t n = static_cast<std::uint32_t>(units.size());
  // Rounds up to a multiple of 4: three units take 6 bytes and are stored in 8, the rest filled
  // with zeros below.
  const std::uint32_t string_bytes = (2 * n + 3) / 4 * 4;
  const DevicePoint origin = turn(tx, ty);
  // advances from the measured widths of the growing prefixes, rounded without drift
  std::vector<std::uint32_t> dx(n);
  const std::string whole(text, strnlen(text, 255));
  std::int32_t placed = 0;
  std::size_t byte = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    // the bytes of one character; the second unit of a surrogate pair advances by 0
    std::size_t next = byte + 1;
    while (next < whole.size() && (static_cast<unsigned char>(whole[next]) & 0xC0) == 0x80) ++next;
    // Equal counts mean a byte per unit, as in Latin-1 or plain ASCII; a multi-byte UTF-8
    // character always has fewer units than bytes.
    if (units.size() == whole.size()) next = byte + 1;  // Latin-1: a byte each
    const double after = measurer_.Measure(whole.substr(0, std::min(next, whole.size())).c_str()).width;
    // Rounding the running end, not each width, keeps the error from adding up: prefixes of 5.4,
    // 10.8 and 16.2 end at 5, 11 and 16 and give advances of 5, 6 and 5, where separate rounding
    // would total 15.
    const std::int32_t end = Round(after);
    dx[i] = static_cast<std::uint32_t>(std::max(0, end - placed));
    placed = end, byte = next;
    if (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < n) dx[++i] = 0;
  }
  Begin(kTextOut, 76 + string_bytes + 4 * n);
  Rect(origin.x, origin.y, origin.x + Round(w), origin.y + Round(h));
  U32(1);  // compatible graphics mode
  const float scale = 0;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &scale, 4);
  U32(bits), U32(bits);
  I32(origin.x), I32(origin.y);
  U32(n);
  U32(76);
  U32(0x100);  // no clipping rectangle
  Rect(0, 0, -1, -1);
  U32(76 + string_bytes);
  for (std::uint32_t i = 0; i < string_bytes / 2; ++i) {
    const char16_t u = i < n ? units[i] : u'\0';
    body_.push_back(static_cast<std::uint8_t>(u)), body_.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  for (const std::uint32_t d : dx) U32(d);
}

std::vector<std::uint8_t> EmfSurface::Bytes() const {
  std::vector<std::uint8_t> out(kHeaderSize, 0);
  const std::uint32_t total = static_cast<std::uint32_t>(kHeaderSize + body_.size() + 20);
  // The frame is in hundredths of a millimetre: 960 pixels at 96 per inch give 25400, that is 254
  // mm. Times 10 it serves as the size in micrometres at the end of the header.
  const auto frame_x = static_cast<std::uint32_t>(std::lround(width_ * 2540.0 / 96));
  const auto frame_y = static_cast<std::uint32_t>(std::lround(height_ * 2540.0 / 96));
  const std::uint32_t fields[] = {
      kHeader, kHeaderSize, 0, 0, static_cast<std::uint32_t>(width_ - 1), static_cast<std::uint32_t>(height_ - 1),
      0, 0, frame_x, frame_y, 0x464D4520, 0x10000, total, RecordCount(),
      4,  // handles (the reserved 16 bits above): slot 0 and those of pens, brushes and fonts
      0, 0, 0, static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_),
      static_cast<std::uint32_t>(std::lround(width_ * 25.4 / 96)),
      static_cast<std::uint32_t>(std::lround(height_ * 25.4 / 96)), 0, 0, 0, frame_x * 10, frame_y * 10};
  static_assert(sizeof fields / 4 == kHeaderSize / 4, "header fields");
  for (std::size_t i = 0; i < sizeof fields / 4; ++i) Put32(out, 4 * i, fields[i]);
  out.insert(out.end(), body_.begin(), body_.end());
  // The last word repeats the record's size, so that the record can be found from the end of the
  // file.
  const std::uint32_t eof[] = {kEof, 20, 0, 16, 20};
  for (const std::uint32_t v : eof)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return out;
}

bool EmfSurface::Save(const char* path) const {
  const std::vector<std::uint8_t> bytes = Bytes();
  return runtime::ReplaceFileContents(path, bytes.data(), bytes.size(), nullptr, 0);
}

}  // namespace quob::painter
