// Decoding the records of the binary graph format into player calls.
#include "graphics/qgf_source.h"

#include <cmath>
#include <cstring>
#include <string>

#include "graphics/graph_enums.h"
#include "graphics/graph_player.h"
#include "graphics/qgf_graph.h"
#include "runtime/file_replacement.h"

namespace quob::graphics {

// Reads fields at the source's position; any shortfall or impossible count marks the
// reader failed, and the record is then dropped and the play ended.
class QGFSource::Reader {
 public:
  // Fields advance the source's own position, so a new Reader for each record continues where the
  // last one stopped. Once ok turns false nothing here sets it back, which lets Perform read a run
  // of fields and test once at the end.
  explicit Reader(QGFSource& s) : s_(s), size_(s.picture_->Size()) {}
  bool ok = true;

  // A short read still moves the position by the full count, possibly past the end, so the
  // difference is held at 0 rather than going negative.
  std::int64_t Left() const { return s_.position_ < size_ ? size_ - s_.position_ : 0; }
  //! At least count items of min_bytes each must still fit.
  bool Fits(std::int64_t count, std::int64_t min_bytes) {
    // Dividing the bytes left avoids the overflow that count * min_bytes could cause. With 10
    // bytes left and 4 per item, 10 / 4 gives 2, so a count of 3 fails. min_bytes must not be 0.
    if (count < 0 || count > Left() / min_bytes) ok = false;
    // This is also false after an earlier failed read, so a count that was cut short is not used
    // to size a vector.
    return ok;
  }
  // Reads n bytes, at most 4, with the lowest byte first: 34 12 gives 0x1234. Bytes missing at the
  // end count as 0 and mark the reader failed.
  std::uint32_t Raw(int n) {
    std::uint8_t b[4] = {};
    if (s_.picture_->Read(n, b, s_.position_) != n) ok = false;
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
    return v;
  }
  // The narrowing cast restores the sign, so the stored bytes FF FF come back as -1, the end mark
  // of several lists.
  int I16() { return static_cast<std::int16_t>(Raw(2)); }
  std::int32_t I32() { return static_cast<std::int32_t>(Raw(4)); }
  double F16() { return Raw(2) / 65535.0; }
  // Signed and not limited to 0..1: -65535 gives -1.0 and 131070 gives 2.0.
  double F32() { return I32() / 65535.0; }
  PlotPoint Point() {
    const double x = F16();
    return {x, F16()};
  }
  std::string Str() {
    std::string s;
    for (;;) {
      // Tested before each byte because ReadByte answers 0xFF at the end without moving; an
      // unterminated string would otherwise loop forever.
      if (Left() == 0) {
        ok = false;
        return s;
      }
      const int c = s_.picture_->ReadByte(s_.position_);
      if (c == 0) return s;
      // Characters beyond 255 are dropped but still consumed up to the NUL, so the next field
      // starts at the right byte.
      if (s.size() < 255) s.push_back(static_cast<char>(c));
    }
  }
  FontSpec Font() {
    FontSpec f;
    f.word = static_cast<std::uint16_t>(Raw(2));
    f.face = Str();
    return f;
  }
  void Strings(std::vector<std::string>& out, int count) {
    // Even an empty string takes its NUL, hence one byte for each. The check comes before reserve
    // so that the count cannot ask for more strings than there are bytes left.
    if (!Fits(count, 1)) return;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count && ok; ++i) out.push_back(Str());
  }

 private:
  QGFSource& s_;
  std::int64_t size_;
};

QGFSource::QGFSource(QGFPicture* picture) : picture_(picture) {}
QGFSource::~QGFSource() = default;

void QGFSource::Rewind() {
  position_ = 0;
  damaged_ = false;
  // Without a valid header the position goes to the end of the picture, where the first NextOpcode
  // answers -1.
  if (picture_->ReadHeader()) position_ = kQGFHeaderSize;
  else position_ = picture_->Size();  // nothing to play
}

int QGFSource::NextOpcode() {
  if (damaged_) return -1;
  // The 0xFF that ReadByte gives at the end becomes -1 here, the same answer as after damage, so
  // the caller needs one stop test. Opcodes must therefore stay below 128.
  return static_cast<std::int8_t>(picture_->ReadByte(position_));
}

void QGFSource::EndPage() {
  Reader r(*this);
  // Steps over three bytes whose value is not used. The reader's ok is ignored, so a recording
  // that ends here is not marked damaged; the next opcode read simply finds the end.
  r.Raw(3);
}

namespace {

// Declared ahead of Perform, which calls it; the body follows in a later unnamed namespace, which
// is the same one within this source file.
bool ReadTimeAxis(QGFSource::Reader& r, TimeAxisItem& item);

}  // namespace

// Each case decodes its whole record before it calls the player, so a record cut short draws
// nothing and changes no player state. The order of the reads is the format itself and must not be
// rearranged. player_ must be set before the call.
void QGFSource::Perform(int op) {
  Reader r(*this);
  GraphPlayer& p = *player_;
  auto fail = [&] {
    damaged_ = true;  // the rest of the recording cannot be trusted
  };
  switch (op) {
    case kOpViewportShrink: {
      Transform t;
      for (double& v : t) v = r.F32();
      if (r.ok) p.ComposeViewport(t);
      break;
    }
    case kOpViewMode: {
      const int mode = r.I16();
      if (r.ok) p.SetViewMode(mode);
      break;
    }
    case kOpMoveTo: case kOpLineTo: case kOpDotAt: case kOpSymbolAt: {
      const PlotPoint a = r.Point();
      // Leaving the switch is enough: the test after it turns a failed reader into damage.
      if (!r.ok) break;
      if (op == kOpMoveTo) p.MoveTo(a.x, a.y);
      else if (op == kOpLineTo) p.LineTo(a.x, a.y);
      else if (op == kOpDotAt) p.DotAt(a.x, a.y);
      else p.SymbolAt(a.x, a.y);
      break;
    }
    case kOpPaintBox: case kOpShadeBox: case kOpHairLine: {
      // Declarators in one declaration are evaluated from left to right, so the first corner is
      // read first.
      const PlotPoint a = r.Point(), b = r.Point();
      if (!r.ok) break;
      if (op == kOpPaintBox) p.Box(a.x, a.y, b.x, b.y, 0);
      else if (op == kOpShadeBox) DeliverShadeBox(a.x, a.y, b.x, b.y);
      else p.DrawHairLine(a, b);
      break;
    }
    case kOpPaintPolygon: {
      PlotPoint v[4];
      for (PlotPoint& q : v) q = r.Point();
      if (r.ok) p.Polygon(v);
      break;
    }
    case kOpFontSize: case kOpFontOrientation: case kOpSetHeaviness: case kOpSymbolSetDot:
    case kOpGraphFrame: {
      const int v = r.I16();
      if (!r.ok) break;
      if (op == kOpFontSize) p.SetFontSize(v);
      else if (op == kOpFontOrientation) p.SelectFont(v);
      else if (op == kOpSetHeaviness) p.SetHeaviness(v);
      else if (op == kOpSymbolSetDot) p.SetSymbolDot(v);
      else p.DrawGraphFrame(v);
      break;
    }
    case kOpFontSelect: case kOpSymbolNo: case kOpSymbolColor:
      // The value has to be read even though it is not used, or the next opcode would be taken
      // from its first byte.
      r.I16();  // recorded, but no source operation performs it
      break;
    case kOpRestoreStandard:
      break;
    case kOpFontStyle: {
      const int bold = r.I16(), italic = r.I16();
      if (r.ok) p.SetFontStyle(bold, italic);
      break;
    }
    case kOpDrawString: {
      const int h = r.I16(), v = r.I16();
      const PlotPoint a = r.Point();
      const std::string text = r.Str();
      if (r.ok) p.DrawText(text.c_str(), h, v, 2, a.x, a.y);
      break;
    }
    case kOpVAxisInit: {
      VAxisInitItem item;
      item.font = r.Font();
      item.position = r.I16();
      item.style = r.I16();
      item.standardize = r.I16();
      item.min_value = r.Str();
      item.max_value = r.Str();
      if (!r.ok) break;
      // The font is delivered before the item that is drawn with it, and only once the whole
      // record has been read.
      DeliverFont(item.font, 0);
      p.VAxisMargin(item);
      break;
    }
    case kOpVAxisDraw: case kOpHAxisDraw: {
      AxisItem item;
      item.vertical = op == kOpVAxisDraw;
      item.font = r.Font();
      // Only horizontal axes store a type. Reading it for a vertical one would shift every field
      // after it by two bytes.
      if (!item.vertical) item.type = r.I16();
      item.categories = r.I16();
      item.where = r.I16();
      item.what = r.I16();
      item.min_string = r.Str();
      item.max_string = r.Str();
      if (item.vertical && IsPartialPosition(item.where)) {
        item.partial = true;
        item.base = r.F32();
        item.range = r.F32();
      }
      // Labels belong to the ticks, not to the bins between them: 4 categories have 5 labels.
      r.Strings(item.strings, item.categories + 1);
      const int z = r.I16();
      // -1 means that no zero line was recorded, and then no position follows. With another value
      // the line's place comes next as a 16-bit fraction.
      if (z != -1) {
        item.axis = true;
        item.axis_at = r.F16();
      }
      if (r.ok) Deliver(item);
      break;
    }
    case kOpVAxisDrawUser: case kOpHAxisDrawUser: {
      UserAxisItem item;
      item.vertical = op == kOpVAxisDrawUser;
      item.font = r.Font();
      if (!item.vertical) item.type = r.I16();
      item.where = r.I16();
      item.what = r.I16();
      if (item.vertical && IsPartialPosition(item.where)) {
        item.partial = true;
        item.base = r.F32();
        item.range = r.F32();
      }
      while (r.ok) {
        // The number of values is not stored. A marker of 1 announces a value and its text, -1
        // ends the list, and anything else means the bytes are out of step, so the record fails.
        const int marker = r.I16();
        if (marker != 1) {
          if (marker != -1) r.ok = false;
          break;
        }
        item.values.push_back(r.F16());
        item.strings.push_back(r.Str());
      }
      if (r.ok) Deliver(item);
      break;
    }
    case kOpTSAxis: {
      TimeAxisItem item;
      const bool usable = ReadTimeAxis(r, item);
      // An unusable calendar drops only this axis. Its fields have all been consumed by then, so
      // the play goes on with the next record.
      if (!r.ok || !usable) break;
      Deliver(item);
      break;
    }
    case kOpHighlights: {
      HighlightsItem item;
      // The ranges come as start and end pairs closed by a single -1: 3, 5, 8, 9, -1 gives 3 to 5
      // and 8 to 9. The grid list that follows is closed in the same way.
      for (std::int32_t start = r.I32(); r.ok && start != -1; start = r.I32()) {
        const std::int32_t end = r.I32();
        item.shading.emplace_back(start, end);
      }
      for (std::int32_t g = r.I32(); r.ok && g != -1; g = r.I32()) item.grid.push_back(g);
      if (r.ok) p.DrawHighlights(item);
      break;
    }
    case kOpHAxisStrings: {
      AxisStringsItem item;
      item.font = r.Font();
      item.type = r.I16();
      item.pos = r.I16();
      item.ticks = r.I16();
      item.centered = r.I16();
      item.cells = r.I16();
      r.Strings(item.strings, r.I16());
      if (!r.ok) break;
      DeliverFont(item.font, 0);
      p.DrawHAxisStrings(item);
      break;
    }
    case kOpMatrixLabels: {
      MatrixLabelsItem item;
      item.font = r.Font();
      item.vcount = r.I16();
      item.vcells = r.I16();
      item.vpos = r.I16();
      item.hcount = r.I16();
      item.hcells = r.I16();
      item.hpos = r.I16();
      // Both counts stand in the fixed part of the record; the texts follow it, all the vertical
      // ones before the horizontal ones.
      r.Strings(item.vstrings, item.vcount);
      r.Strings(item.hstrings, item.hcount);
      if (!r.ok) break;
      DeliverFont(item.font, 0);
      p.DrawMatrixLabels(item);
      break;
    }
    case kOpHeader: case kOpSubheader: case kOpFooter: case kOpHLabel: {
      LabelItem item;
      item.opcode = op;
      item.font = r.Font();
      item.label = r.Str();
      if (!r.ok) break;
      // Tested after the label has been read, so that a suppressed record is still consumed.
      if (op == kOpHLabel && (suppression & 1u)) break;  // suppressed with the header
      Deliver(item);
      break;
    }
    case kOpVLabels: {
      VLabelsItem item;
      item.font = r.Font();
      item.position = r.I16();
      item.vlabel = r.Str();
      item.ovlabel = r.Str();
      if (r.ok) Deliver(item);
      break;
    }
    case kOpScatter: {
      ScatterItem item;
      item.style = r.I16();
      item.mode = r.I16();
      item.pts = r.I32();
      item.pair_count = r.I16();
      // Whether a zero field follows depends on the style, so the style has to be read before this
      // point.
      if (ScatterHasZero(item.style)) {
        item.has_zero = true;
        item.zero = r.F32();
      }
      // A pair takes at least 4 bytes: its 16-bit id and the 16-bit 0 that closes it.
      if (!r.Fits(item.pair_count, 4)) break;
      item.pairs.resize(static_cast<std::size_t>(item.pair_count));
      for (ScatterPair& pair : item.pairs) {
        pair.id = r.I16();
        // A pair stored as 7, 1 x y, 1 x y, -1, 0 yields id 7 with two points. The -1 is skipped,
        // 0 ends the pair, and other markers fail the record.
        for (int marker = r.I16(); r.ok && marker != 0; marker = r.I16()) {
          if (marker == 1) pair.points.push_back(r.Point());
          else if (marker != -1) r.ok = false;
        }
        if (!r.ok) break;
      }
      if (r.ok) p.DrawScatter(item);
      break;
    }
    case kOpFamily1: case kOpFamily2: {
      FamilyHeader h;
      h.number = r.I16();
      h.start = r.I32();
      h.end = r.I32();
      h.style = r.I16();
      h.mode = r.I16();
      h.modifier = r.I16();
      h.zero_at = r.F32();
      if (op == kOpFamily1) {
        SeriesFamilyItem item;
        item.header = h;
        // The smallest series is a 16-bit id and a 32-bit end mark, 6 bytes.
        if (!r.Fits(h.number, 6)) break;
        item.series.resize(static_cast<std::size_t>(h.number));
        for (SeriesFamilyItem::Series& s : item.series) {
          s.id = r.I16();
          for (std::int32_t e = r.I32(); r.ok && e != -1; e = r.I32()) s.values.push_back({e, r.F16()});
          if (!r.ok) break;
        }
        if (r.ok) p.DrawSeriesFamily(item);
      } else {
        EntryFamilyItem item;
        item.header = h;
        if (!r.Fits(h.number, 2)) break;
        for (int i = 0; i < h.number; ++i) item.ids.push_back(r.I16());
        // Both ends are included: start 10 and end 12 make 3 entries. The subtraction is done in
        // 64 bits because extreme 32-bit values could overflow. An end more than one below the
        // start gives a negative count, which Fits refuses.
        const std::int64_t entries = static_cast<std::int64_t>(h.end) - h.start + 1;
        if (!r.Fits(entries, 2)) break;
        item.entries.resize(static_cast<std::size_t>(entries));
        for (std::vector<FamilyValue>& values : item.entries) {
          // Each list holds series index and value pairs up to -1. The list's place among the
          // entries tells which entry it belongs to: with start 10 the third list is entry 12.
          for (int k = r.I16(); r.ok && k != -1; k = r.I16()) values.push_back({k, r.F16()});
          if (!r.ok) break;
        }
        if (r.ok) p.DrawEntryFamily(item);
      }
      break;
    }
    case kOpLegendDraw: {
      KeyItem item;
      item.font = r.Font();
      const int keys = r.I16();
      item.position = r.I16();
      item.mode = r.I16();
      item.box = r.I16();
      item.height = r.F32();
      item.width = r.F32();
      // The count was read before the position and size fields, but is checked here, where the
      // keys begin. A key needs at least 5 bytes: symbol, rep and the NUL of an empty text.
      if (!r.Fits(keys, 5)) break;
      item.keys.resize(static_cast<std::size_t>(keys));
      for (KeyEntry& k : item.keys) {
        k.symbol = r.I16();
        k.rep = r.I16();
        k.text = r.Str();
      }
      if (r.ok) Deliver(item);
      break;
    }
    case kOpTextPlace: {
      TextPlaceItem item;
      item.font = r.Font();
      item.just = r.I16();
      item.at = r.Point();
      item.text = r.Str();
      if (!r.ok) break;
      DeliverFont(item.font, 0);
      p.PlaceText(item);
      break;
    }
    default:
      // An opcode outside the table cannot be skipped: the rest is unreadable.
      r.ok = false;
      break;
  }
  // Every failed case arrives here. The damaged flag makes NextOpcode answer -1 until Rewind
  // clears it.
  if (!r.ok) fail();
}

namespace {

// False for a mapped calendar whose start lies beyond its table (the item is dropped).
bool ReadTimeAxis(QGFSource::Reader& r, TimeAxisItem& item) {
  item.font = r.Font();
  item.ticks = r.I16();
  item.start = r.I32();
  item.end = r.I32();
  runtime::ECalendar& c = item.calendar;
  c.calendar_class = static_cast<std::int16_t>(r.I16());
  // A mapped calendar stores a table of days in place of the start, frequency and period fields
  // read further down.
  if (c.calendar_class == runtime::kMapped) {
    const std::int32_t count = r.I32();
    if (!r.Fits(count, 4)) return false;
    item.mapping.resize(static_cast<std::size_t>(count));
    for (double& day : item.mapping) day = r.I32();
    // The axis starts at an entry of the table, or the calendar cannot place it.
    c.mapping_table = item.mapping.data();
    // The calendar borrows the storage of item.mapping, so the vector must not be resized after
    // this and has to live as long as the calendar is used.
    c.mapping_count = count;
    return item.start <= count;
  }
  c.start_number = r.I32();
  c.panel_kind = static_cast<std::int16_t>(r.I16());
  c.panel_record_length = r.I32();
  c.frequency = r.I32();
  c.digits = static_cast<std::int16_t>(r.I16());
  c.start_year = static_cast<std::int16_t>(r.I16());
  c.start_period = static_cast<std::int16_t>(r.I16());
  c.start_day = static_cast<std::int16_t>(r.I16());
  return true;
}

}  // namespace

bool QGFSource::SaveTo(std::FILE* file) {
  std::uint8_t header[kQGFHeaderSize] = {};
  std::int64_t at = 0;
  picture_->ReadHeader();
  picture_->Read(kQGFHeaderSize, header, at);
  // With an unknown page size both fields are written as 0, which ReadHeader again takes as
  // unknown.
  std::int32_t w = 0, h = 0;
  if (picture_->size_known) {
    // A page with both sides below 10000 is stored in thousandths: 8 by 11 becomes 8000 by 11000.
    // If either side reaches 10000, both stay as they are, so the proportions hold.
    const bool small = std::fabs(picture_->page_width) < 10000 && std::fabs(picture_->page_height) < 10000;
    const double k = small ? 1000 : 1;
    w = static_cast<std::int32_t>(picture_->page_width * k);
    h = static_cast<std::int32_t>(picture_->page_height * k);
  }
  for (int i = 0; i < 4; ++i) {
    header[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * i));
    header[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(h) >> (8 * i));
  }
  bool written = std::fwrite(header, 1, kQGFHeaderSize, file) == kQGFHeaderSize;
  std::uint8_t block[256];
  for (;;) {
    // The header read left the offset at 12, so copying starts with the first record. A block
    // shorter than 256 bytes, possibly empty, ends the loop.
    const std::int64_t n = picture_->Read(sizeof block, block, at);
    // The write stands before the && so that it still runs after an earlier failure, while the
    // failure itself is kept.
    if (n > 0) written = std::fwrite(block, 1, static_cast<std::size_t>(n), file) == static_cast<std::size_t>(n) && written;
    if (n < static_cast<std::int64_t>(sizeof block)) break;
  }
  return written;
}

int QGFSource::Save(const char* path) {
  // A new file replaces the old one only when it was written whole.
  runtime::FileReplacement file;
  if (!file.Open(path)) return kGraphFileNotOpened;
  if (!SaveTo(file.Stream())) return kGraphFileNotOpened;
  return file.Commit() ? kGraphFileRead : kGraphFileNotOpened;
}

}  // namespace quob::graphics
