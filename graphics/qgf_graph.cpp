// The binary recorder's records: an opcode byte and its fields, little-endian.
#include "graphics/qgf_graph.h"

#include <cmath>
#include <cstring>

#include "graphics/qgf_picture.h"
#include "graphics/qgf_source.h"
#include "graphics/recorder_figures.h"

namespace quob::graphics {
namespace {
// Turns recorder calls into one growing run of bytes, which MakeSource then hands to a player's
// source. Every Put method ends in PutBytes, which appends to the buffer, so the order of calls is
// the order in the picture, and BeginGraph must come first to write the header. Fields carry
// neither tags nor lengths: a reader has to take them in the same order and widths, so changing
// one here breaks pictures unless the reader changes with it. Lists are kept readable by a count
// in front, a zero byte after each string or a marker before each item.
constexpr std::size_t kBufferStep = 10000;
}  // namespace

QGFGraph::QGFGraph() : buffer_(std::make_unique<runtime::EPermHandle>(1)) {
  buffer_->Reserve(kBufferStep);
}

QGFGraph::~QGFGraph() = default;

const std::uint8_t* QGFGraph::Bytes() const { return static_cast<const std::uint8_t*>(buffer_->Data()); }
std::size_t QGFGraph::Size() const { return buffer_->Count(); }

// The caller owns the returned source. The size is taken at the time of the call, so records added
// later are not part of it.
GraphSource* QGFGraph::MakeSource() {
  return new QGFSource(new QGFPictureMem(Bytes(), Size()));
}

// Removes the header along with the records, so BeginGraph has to run again before anything else
// is recorded.
void QGFGraph::Clear() { buffer_->SetCount(0); }

void QGFGraph::BeginGraph(double width, double height) {
  page_width_ = width, page_height_ = height;
  PutInt32(static_cast<std::int32_t>(kQGFMagic));
  // Sizes are stored in whole hundredths and cut, not rounded: 6.5 by 4 becomes 650 and 400, while
  // 4.35 becomes 434 because the product falls just below 435. The members keep the exact values.
  PutInt32(static_cast<std::int32_t>(std::trunc(width * 100)));
  PutInt32(static_cast<std::int32_t>(std::trunc(height * 100)));
}

void QGFGraph::PutBytes(const void* bytes, std::size_t n) { buffer_->AppendBytes(bytes, n); }

void QGFGraph::PutByte(int value) {
  const auto b = static_cast<std::uint8_t>(value);
  PutBytes(&b, 1);
}

// Keeps the low 16 bits, so both signed codes and the unsigned fractions of PutFraction16 fit: -1
// is written as FF FF, the same bytes as 65535. A larger value wraps, 70000 becoming 4464.
void QGFGraph::PutInt16(int value) {
  const auto v = static_cast<std::uint16_t>(value);
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  PutBytes(b, 2);
}

void QGFGraph::PutInt32(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  PutBytes(b, 4);
}

// Maps 0..1 onto 0..65535 and cuts, so 0.5 gives 32767. NaN fails both comparisons and is written
// as 0.
void QGFGraph::PutFraction16(double value) {
  // Clamped first: a fraction just outside 0..1 (a label above the plot) would otherwise
  // wrap to the opposite edge.
  const double v = value > 1 ? 1 : (value > 0 ? value : 0);
  PutInt16(static_cast<int>(std::trunc(v * 65535)));
}

// Uses the scale of PutFraction16 but keeps values outside 0..1, for offsets and lengths that may
// be negative or exceed the page: -0.5 gives -32767.
void QGFGraph::PutFraction32(double value) {
  const double scaled = std::trunc(value * 65535);
  // Limited before the cast, because converting a double that does not fit the integer is
  // undefined.
  const double limited = scaled > 2147483647.0 ? 2147483647.0 : (scaled < -2147483648.0 ? -2147483648.0 : scaled);
  // NaN passes through both limits unchanged and would be just as undefined to convert, so it
  // becomes 0.
  PutInt32(static_cast<std::int32_t>(std::isnan(limited) ? 0 : limited));
}

// Strips blanks at both ends but not tabs or inner blanks: "  a b " is stored as "a b" and a zero
// byte. A text of blanks alone leaves just the zero byte, so the reader still finds a string
// there.
void QGFGraph::PutString(const char* text) {
  const std::string s = Cut(text);
  const std::size_t a = s.find_first_not_of(' ');
  const std::size_t b = s.find_last_not_of(' ');
  if (a != std::string::npos) PutBytes(s.data() + a, b - a + 1);
  PutByte(0);
}

// The face name follows the code, so this field varies in length and what comes after it has no
// fixed offset.
void QGFGraph::PutFont(FontCode font) {
  PutInt16(font);
  PutString(FontFaceName(FontFaceOf(font)));
}

// Writes five bytes. The line and box methods add a second corner to make nine, and PaintPolygon
// adds three more corners to make seventeen.
void QGFGraph::PutPoint(int op, double x, double y) {
  PutByte(op);
  PutFraction16(x);
  PutFraction16(y);
}

void QGFGraph::PutOpInt16(int op, int value) {
  PutByte(op);
  PutInt16(value);
}

void QGFGraph::PutLabel(int op, int setting, const char* text) {
  PutByte(op);
  PutFont(SettingsFont(setting));
  PutString(text);
  PutByte(31);
}

// A null transform is recorded as the identity, so the record always has six numbers. They are 32
// bits wide because the 16-bit form would clamp negative terms and terms above 1.
void QGFGraph::ViewportShrink(const double* abcdef) {
  const double* t = abcdef ? abcdef : kIdentity.data();
  PutByte(4);
  for (int i = 0; i < 6; ++i) PutFraction32(t[i]);
}

void QGFGraph::HairLine(double x1, double y1, double x2, double y2) {
  PutPoint(51, x1, y1);
  PutFraction16(x2);
  PutFraction16(y2);
}

void QGFGraph::PaintBox(double x1, double y1, double x2, double y2) {
  PutPoint(13, x1, y1);
  PutFraction16(x2);
  PutFraction16(y2);
}

void QGFGraph::ShadeBox(double x1, double y1, double x2, double y2) {
  PutPoint(50, x1, y1);
  PutFraction16(x2);
  PutFraction16(y2);
}

void QGFGraph::PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2,
                            double x3, double y3) {
  PutPoint(14, x0, y0);
  for (double v : {x1, y1, x2, y2, x3, y3}) PutFraction16(v);
}

void QGFGraph::FontStyle(int bold, int italic) {
  PutOpInt16(16, bold);
  PutInt16(italic);
}

void QGFGraph::DrawString(const char* text, int hjust, int vjust, double x, double y) {
  PutOpInt16(19, hjust);
  PutInt16(vjust);
  PutFraction16(x);
  PutFraction16(y);
  // With hjust 1 the outer blanks are stripped; otherwise they are kept, so " ab " is stored as
  // "ab" or as " ab ". Both forms end in a zero byte and read alike.
  if (hjust == 1) {
    PutString(text);
    return;
  }
  const std::string s = Cut(text);
  PutBytes(s.data(), s.size());
  PutByte(0);
}

void QGFGraph::TextPlace(const char* text, FontCode font, int just, double x, double y) {
  PutByte(41);
  PutFont(font);
  PutInt16(just);
  PutFraction16(x);
  PutFraction16(y);
  PutString(text);
}

void QGFGraph::VLabels(const char* vlabel, const char* ovlabel, SCALEPOSITION position) {
  PutByte(35);
  PutFont(SettingsFont(kVLabelFont));
  PutInt16(position.Code());
  // Both strings are always written. An empty one still leaves its zero byte, without which the
  // reader would take the next byte for text.
  PutString(vlabel);
  PutString(ovlabel);
  PutByte(31);
}

void QGFGraph::HAxisStrings(SCALEPOSITION pos, SCALETYPE type, TICKSTYLE ticks, int centered,
                            int cells, LabelTexts strings) {
  PutByte(42);
  PutFont(SettingsFont(kAxisFont));
  // Type goes before position, the reverse of the parameter list.
  PutInt16(type.Code());
  PutInt16(pos.Code());
  PutInt16(ticks.Code());
  PutInt16(centered);
  PutInt16(cells);
  PutInt16(static_cast<int>(strings.size()));
  for (const std::string& s : strings) PutString(s.c_str());
}

void QGFGraph::MatrixLabels(LabelTexts vstrings, int vcells, SCALEPOSITION vpos,
                            LabelTexts hstrings, int hcells, SCALEPOSITION hpos) {
  PutByte(43);
  // Both counts stand ahead of the strings, which follow as one run, the vertical ones first; only
  // the first count tells where the horizontal ones begin.
  PutFont(SettingsFont(kMatrixFont));
  PutInt16(static_cast<int>(vstrings.size()));
  PutInt16(vcells);
  PutInt16(vpos.Code());
  PutInt16(static_cast<int>(hstrings.size()));
  PutInt16(hcells);
  PutInt16(hpos.Code());
  for (const std::string& s : vstrings) PutString(s.c_str());
  for (const std::string& s : hstrings) PutString(s.c_str());
}

void QGFGraph::TSAxis(const runtime::ECalendar& calendar, int ticks) {
  PutByte(29);
  PutFont(SettingsFont(kAxisFont));
  PutInt16(ticks);
  // The range comes from the shared GraphRange(), not from an argument, so it must be set before
  // this call.
  PutInt32(static_cast<std::int32_t>(GraphRange().first));
  PutInt32(static_cast<std::int32_t>(GraphRange().last));
  PutInt16(calendar.calendar_class);
  // The class just written tells the reader which of two forms follows. A mapped calendar has only
  // its count and table, and the return leaves out the start and frequency fields.
  if (calendar.calendar_class == runtime::kMapped) {
    PutInt32(static_cast<std::int32_t>(calendar.mapping_count));
    for (std::int64_t i = 0; i < calendar.mapping_count; ++i)
      PutInt32(static_cast<std::int32_t>(calendar.mapping_table[i]));
    return;
  }
  PutInt32(calendar.start_number);
  PutInt16(calendar.panel_kind);
  PutInt32(calendar.panel_record_length);
  PutInt32(calendar.frequency);
  PutInt16(calendar.digits);
  PutInt16(calendar.start_year);
  PutInt16(calendar.start_period);
  PutInt16(calendar.start_day);
}

void QGFGraph::LegendDraw(const char* const* texts, const int* symbols, GENERALMODE mode,
                          KEYPOSITION position, int count, int last_count, KEYREP rep,
                          KEYREP last_rep, const double* height, const double* width, int box) {
  // Holds the indexes of the entries to be shown. The count written is that of this list, not the
  // parameter, since it has to match the number of entries that follow.
  const std::vector<int> keys = KeyEntries(texts, count);
  PutByte(40);
  PutFont(SettingsFont(kKeyFont));
  PutInt16(static_cast<int>(keys.size()));
  PutInt16(position.Code());
  PutInt16(mode.Code());
  PutInt16(box);
  PutFraction32(KeyExtent(height));
  PutFraction32(KeyExtent(width));
  for (int i : keys) {
    PutInt16(symbols ? symbols[i] : 0);
    // Compares the original index, so entries left out do not shift the split: with count 5 and
    // last_count 2, indexes 0 to 2 use rep and 3 and 4 use last_rep.
    PutInt16(i < count - last_count ? rep.Code() : last_rep.Code());
    PutString(texts[i]);
  }
}

void QGFGraph::VAxisInit(SCALEPOSITION position, TICKSTYLE style, int standardize,
                         const char* min_value, const char* max_value) {
  PutByte(26);
  PutFont(SettingsFont(kAxisFont));
  PutInt16(position.Code());
  PutInt16(style.Code());
  PutInt16(standardize);
  PutString(min_value);
  PutString(max_value);
}

void QGFGraph::AxisDrawUser(const double* values, int count, SCALEPOSITION where, SCALETYPE type,
                            TICKSTYLE what, std::int16_t, const AxisMapping& mapping,
                            const char* format) {
  const bool vertical = type.Code() == kScaleVertical;
  PutByte(vertical ? 53 : 54);
  PutFont(SettingsFont(kAxisFont));
  // Opcode 53 already says vertical, so only the horizontal form stores its type.
  if (!vertical) PutInt16(type.Code());
  PutInt16(where.Code());
  PutInt16(what.Code());
  // Written only for a partial position, so the reader must make the same test on the position
  // code. The second number is a length, not an end: 0.25 to 0.75 is stored as 16383 and 32767.
  if (vertical && IsPartialPosition(where.Code())) {
    PutFraction32(mapping.low);
    PutFraction32(mapping.high - mapping.low);
  }
  for (const UserAxisLabel& label : UserAxisLabels(values, count, mapping, format)) {
    // No count is stored: a 1 announces each label and the -1 after the loop ends the list, so an
    // empty list is just the -1.
    PutInt16(1);
    PutFraction16(label.position);
    PutString(label.text.c_str());
  }
  PutInt16(-1);
}

void QGFGraph::AxisDraw(const runtime::CategoryBins& scale, SCALEPOSITION where, SCALETYPE type,
                        TICKSTYLE what, std::int16_t zero_line, const AxisMapping* mapping,
                        const char* format) {
  const bool vertical = type.Code() == kScaleVertical;
  const AxisLabels labels = ScaleAxisLabels(scale, mapping, format);
  PutByte(vertical ? 27 : 28);
  PutFont(SettingsFont(kAxisFont));
  if (!vertical) PutInt16(type.Code());
  PutInt16(scale.count);
  PutInt16(where.Code());
  PutInt16(what.Code());
  PutString(labels.min_string.c_str());
  PutString(labels.max_string.c_str());
  if (vertical && IsPartialPosition(where.Code())) {
    // Without a mapping two zeros are written, because the reader expects both numbers at a
    // partial position.
    PutFraction32(mapping ? mapping->low : 0);
    PutFraction32(mapping ? mapping->high - mapping->low : 0);
  }
  for (const std::string& s : labels.labels) PutString(s.c_str());
  // The position follows only when there is a zero line; a reader that finds -1 must not look for
  // it.
  if (labels.zero_line) {
    // -1 marks "no zero line", so the flag itself is never written as -1.
    PutInt16(zero_line == -1 ? 0 : zero_line);
    PutFraction16(labels.zero_at);
  } else {
    PutInt16(-1);
  }
}

void QGFGraph::ScatterBegin(SCATTERSTYLE style, GENERALMODE mode, int pts, int pairs) {
  PutByte(36);
  PutInt16(style.Code());
  PutInt16(mode.Code());
  PutInt32(pts);
  PutInt16(pairs);
}

// Has no opcode, like ScatterMap: these bytes mean something only inside a record opened by
// ScatterBegin.
void QGFGraph::ScatterZero(double zero) { PutFraction32(zero); }

void QGFGraph::ScatterMap(double x, double y) {
  PutInt16(1);
  PutFraction16(x);
  PutFraction16(y);
}

// The one layout behind opcodes 37 and 38, 21 bytes long. Entry numbers take 32 bits, and zero_at
// uses the wide fraction so that a base line off the page is not clamped to its edge.
void QGFGraph::PutFamilyHeader(int op, int number, int start, int end, LINESTYLE style,
                               GENERALMODE mode, BARTYPE modifier, double zero_at) {
  PutByte(op);
  PutInt16(number);
  PutInt32(start);
  PutInt32(end);
  PutInt16(style.Code());
  PutInt16(mode.Code());
  PutInt16(modifier.Code());
  PutFraction32(zero_at);
}

void QGFGraph::FamilyBegin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                           BARTYPE modifier, double zero_at) {
  PutFamilyHeader(37, number, start, end, style, mode, modifier, zero_at);
}

void QGFGraph::Family2Begin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                            BARTYPE modifier, double zero_at) {
  PutFamilyHeader(38, number, start, end, style, mode, modifier, zero_at);
}

// Six bytes without an opcode, valid only after FamilyBegin: entry 120 at 0.5 is 78 00 00 00 FF
// 7F.
void QGFGraph::FamilyEntry(int entry, double y) {
  PutInt32(entry);
  PutFraction16(y);
}

void QGFGraph::Shading(int start, int end) {
  PutInt32(start);
  PutInt32(end);
}

// Stores the series index but no entry number, so the reader knows the entry only from where the
// value stands in the record.
void QGFGraph::Family2Mapping(int series_index, double y) {
  PutInt16(series_index);
  PutFraction16(y);
}

}  // namespace quob::graphics
