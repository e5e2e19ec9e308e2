// The binary graph recorder: records appended to one growable byte buffer.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/graph_recorder.h"
#include "runtime/memory/memory_handle.h"

namespace quob::graphics {

// Turns recorder calls into a compact byte stream: a one-byte opcode, then that record's fields,
// with no record length and no field tags. QGFSource reads the fields back in the order they were
// written, so a change of order, width or end mark here needs the same change in
// QGFSource::Perform. Scatter, family and highlight blocks are spread over several calls that
// append bare pieces; the inline writers do not check the sequence, so callers must keep to the
// block's order.
inline constexpr std::uint32_t kQGFMagic = 0x12125656;
// Three 4-byte little-endian fields: the magic at 0, the page width at 4 and the page height at 8.
// QGFSource starts playing at this offset.
inline constexpr std::size_t kQGFHeaderSize = 12;

class QGFGraph : public GraphRecorder {
 public:
  QGFGraph();
  ~QGFGraph() override;

  GraphSource* MakeSource() override;
  void Clear() override;
  void BeginGraph(double width, double height) override;
  void StartItem() override { PutByte(0); }
  void EndItem() override { PutByte(1); }
  void ViewportShrink(const double* abcdef) override;
  void ViewportPush() override { PutByte(2); }
  void ViewportPop() override { PutByte(3); }
  // A point takes four bytes after the opcode, 16 bits for each coordinate, so 0.5 is kept as
  // 32767 and comes back as about 0.49999.
  void MoveTo(double x, double y) override { PutPoint(6, x, y); }
  void LineTo(double x, double y) override { PutPoint(7, x, y); }
  void LineDone() override { PutByte(48); }
  void DotAt(double x, double y) override { PutPoint(8, x, y); }
  void HairLine(double x1, double y1, double x2, double y2) override;
  void PaintBox(double x1, double y1, double x2, double y2) override;
  void ShadeBox(double x1, double y1, double x2, double y2) override;
  void PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                    double y3) override;
  void FontSize(int size) override { PutOpInt16(15, size); }
  void FontStyle(int bold, int italic) override;
  void FontOrientation(int orientation) override { PutOpInt16(17, orientation); }
  void DrawString(const char* text, int hjust, int vjust, double x, double y) override;
  void ViewMode(int portrait) override { PutOpInt16(5, portrait); }
  void SetHeaviness(int weight) override { PutOpInt16(24, weight); }
  void RestoreStandard() override { PutByte(25); }
  void SymbolAt(double x, double y) override { PutPoint(20, x, y); }
  void SymbolNo(int symbol) override { PutOpInt16(22, symbol); }
  void SymbolColor(int colour) override { PutOpInt16(23, colour); }
  void SymbolSetDot(int value) override { PutOpInt16(49, value); }
  void FontSelect(int value) override { PutOpInt16(18, value); }
  void GraphFrame(int frame) override { PutOpInt16(39, frame); }
  void AxesDone() override { PutByte(30); }
  void TextPlace(const char* text, FontCode font, int just, double x, double y) override;
  void Header(const char* text) override { PutLabel(32, kHeaderFont, text); }
  void Subheader(const char* text) override { PutLabel(33, kSubheaderFont, text); }
  void Footer(const char* text) override { PutLabel(45, kFooterFont, text); }
  void HeadersDone() override { PutByte(52); }
  void HLabel(const char* text) override { PutLabel(34, kHLabelFont, text); }
  void VLabels(const char* vlabel, const char* ovlabel, SCALEPOSITION position) override;
  void HAxisStrings(SCALEPOSITION pos, SCALETYPE type, TICKSTYLE ticks, int centered, int cells,
                    LabelTexts strings) override;
  void MatrixLabels(LabelTexts vstrings, int vcells, SCALEPOSITION vpos, LabelTexts hstrings,
                    int hcells, SCALEPOSITION hpos) override;
  void TSAxis(const runtime::ECalendar& calendar, int ticks) override;
  void LegendDraw(const char* const* texts, const int* symbols, GENERALMODE mode,
                  KEYPOSITION position, int count, int last_count, KEYREP rep, KEYREP last_rep,
                  const double* height, const double* width, int box) override;
  void VAxisInit(SCALEPOSITION position, TICKSTYLE style, int standardize, const char* min_value,
                 const char* max_value) override;
  void AxisDrawUser(const double* values, int count, SCALEPOSITION where, SCALETYPE type,
                    TICKSTYLE what, std::int16_t zero_line, const AxisMapping& mapping,
                    const char* format) override;
  void AxisDraw(const runtime::CategoryBins& scale, SCALEPOSITION where, SCALETYPE type,
                TICKSTYLE what, std::int16_t zero_line, const AxisMapping* mapping,
                const char* format) override;
  void ScatterBegin(SCATTERSTYLE style, GENERALMODE mode, int pts, int pairs) override;
  void ScatterZero(double zero) override;
  void ScatterMapping(int pair_id) override { PutInt16(pair_id); }
  // Scatter markers are 16 bits wide: on playback 1 announces a point, this -1 is passed over, and
  // the 0 from ScatterData closes the pair.
  void ScatterMappingsDone() override { PutInt16(-1); }
  void ScatterMap(double x, double y) override;
  void ScatterData() override { PutInt16(0); }
  // Writes nothing, since the reader counts the pairs announced at the start of the block instead
  // of looking for an end mark.
  void ScatterEnd() override {}
  void FamilyBegin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                   BARTYPE modifier, double zero_at) override;
  void FamilyMapping(int series_id) override { PutInt16(series_id); }
  void FamilyEntry(int entry, double y) override;
  // Ends one series. Entry numbers are 32 bits wide here, so the mark is too, and an entry
  // numbered -1 cannot be recorded.
  void FamilySeriesData() override { PutInt32(-1); }
  void FamilyEnd() override {}
  void HighlightsBegin() override { PutByte(44); }
  void Shading(int start, int end) override;
  // Shaded ranges come first and are closed by this mark, then grid entries closed by their own.
  // Both marks are needed even when a list is empty, or the reader would take the next record's
  // bytes as entries.
  void ShadingDone() override { PutInt32(-1); }
  void Grid(int entry) override { PutInt32(entry); }
  void GridDone() override { PutInt32(-1); }
  void Highlights() override {}
  void Family2Begin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                    BARTYPE modifier, double zero_at) override;
  // The series ids of this layout all go ahead of the values, without an end mark; the reader
  // takes as many as the block's header announces.
  void Family2Mappings(int, int series_id) override { PutInt16(series_id); }
  void Family2Mapping(int series_index, double y) override;
  // Entries carry no number in the stream. Their order is their only identity, so an entry without
  // values still needs its Family2EntryEnd.
  void Family2EntryBegin() override {}
  void Family2ValueBegin() override {}
  // Ends one entry's values. Series indexes are 16 bits wide here, unlike the 32-bit entry numbers
  // of the first layout, so the mark is 16 bits as well.
  void Family2EntryEnd() override { PutInt16(-1); }
  void Family2End() override {}

  //! The recorded bytes.
  const std::uint8_t* Bytes() const;
  std::size_t Size() const;

  // Appends, each at the end of the buffer.
  void PutByte(int value);
  void PutInt16(int value);
  void PutInt32(std::int32_t value);
  //! trunc(v * 65535) of v clamped to 0..1, in 16 bits.
  void PutFraction16(double value);
  //! trunc(v * 65535) as a signed 32-bit value.
  void PutFraction32(double value);
  //! Blanks dropped at both ends, at most 255 characters, then a NUL.
  void PutString(const char* text);
  //! The low 16 bits of the code and the face name at its index.
  void PutFont(FontCode font);
  void PutBytes(const void* bytes, std::size_t n);

 private:
  void PutPoint(int op, double x, double y);
  void PutOpInt16(int op, int value);
  void PutLabel(int op, int setting, const char* text);
  void PutFamilyHeader(int op, int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                       BARTYPE modifier, double zero_at);

  std::unique_ptr<runtime::EPermHandle> buffer_;
};

}  // namespace quob::graphics
