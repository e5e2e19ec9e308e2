// The JSON graph recorder: an array of one-member records built in memory. Compound
// records are built in scratch values and moved (not copied) into the document.
#pragma once
#include <json/value.h>

#include "graphics/graph_recorder.h"

namespace quob::graphics {

class JSONGraph : public GraphRecorder {
 public:
  GraphSource* MakeSource() override;
  void Clear() override {}
  void BeginGraph(double width, double height) override { page_width_ = width, page_height_ = height; }
  void StartItem() override { AppendRecord("start_item", 1); }
  void EndItem() override { AppendRecord("end_item", 1); }
  void ViewportShrink(const double* abcdef) override;
  void ViewportPush() override { AppendRecord("viewport_push", true); }
  void ViewportPop() override { AppendRecord("viewport_pop", true); }
  void MoveTo(double x, double y) override { AppendPoint("move_to", x, y); }
  void LineTo(double x, double y) override { AppendPoint("line_to", x, y); }
  void LineDone() override { AppendRecord("line_done", true); }
  void DotAt(double x, double y) override { AppendPoint("dot_at", x, y); }
  void HairLine(double x1, double y1, double x2, double y2) override;
  void PaintBox(double x1, double y1, double x2, double y2) override;
  void ShadeBox(double x1, double y1, double x2, double y2) override;
  void PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                    double y3) override;
  void FontSize(int size) override { AppendRecord("font_size", size); }
  void FontStyle(int bold, int italic) override;
  void FontOrientation(int orientation) override { AppendRecord("font_orientation", orientation); }
  void DrawString(const char* text, int hjust, int vjust, double x, double y) override;
  void ViewMode(int portrait) override;
  void SetHeaviness(int weight) override { AppendRecord("set_heaviness", static_cast<std::int16_t>(weight)); }
  void RestoreStandard() override { AppendRecord("restore_standard", true); }
  void SymbolAt(double x, double y) override { AppendPoint("symbol_at", x, y); }
  void SymbolNo(int symbol) override { AppendRecord("symbol_no", symbol); }
  void SymbolColor(int colour) override { AppendRecord("symbol_color", colour); }
  void SymbolSetDot(int value) override { AppendRecord("symbol_setdot", value); }
  void FontSelect(int value) override { AppendRecord("font_select", value); }
  void GraphFrame(int frame) override { AppendRecord("graph_frame", frame); }
  void AxesDone() override { AppendRecord("axes_done", 1); }
  void TextPlace(const char* text, FontCode font, int just, double x, double y) override;
  void Header(const char* text) override { Label("header", kHeaderFont, text); }
  void Subheader(const char* text) override { Label("subheader", kSubheaderFont, text); }
  void Footer(const char* text) override { Label("footer", kFooterFont, text); }
  void HeadersDone() override { AppendRecord("headers_done", 1); }
  void HLabel(const char* text) override { Label("HLabel", kHLabelFont, text); }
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
  void ScatterZero(double zero) override { scatter_[Json::StaticString("zero")] = zero; }
  void ScatterMapping(int pair_id) override;
  void ScatterMappingsDone() override {}
  void ScatterMap(double x, double y) override;
  void ScatterData() override;
  void ScatterEnd() override;
  void FamilyBegin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                   BARTYPE modifier, double zero_at) override;
  void FamilyMapping(int series_id) override;
  void FamilyEntry(int entry, double y) override;
  void FamilySeriesData() override;
  void FamilyEnd() override;
  void HighlightsBegin() override { Empty(highlights_); }
  void Shading(int start, int end) override;
  void ShadingDone() override {}
  void Grid(int entry) override { highlights_[Json::StaticString("grid")].append(entry); }
  void GridDone() override {}
  void Highlights() override;
  void Family2Begin(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                    BARTYPE modifier, double zero_at) override;
  void Family2Mappings(int index, int series_id) override;
  void Family2Mapping(int series_index, double y) override;
  void Family2EntryBegin() override { OpenLists("tsfamily2", family_, "data"); }
  void Family2ValueBegin() override;
  void Family2EntryEnd() override;
  void Family2End() override;

  //! The records so far, the text of the graph array without its brackets.
  const std::string& Records() const { return records_; }
  //! The records so far parsed into a JSON document (an array, empty when nothing is
  //! recorded), kept until the next call.
  const Json::Value& Document() const;
  //! Appends {key: value} at the end of the records; the key is a name of static storage.
  void AppendRecord(const char* key, const Json::Value& value);
  void AppendViewportToWork() { AppendRecord("viewport_towork", 1); }
  //! {"size", "bold", "italics", "face"} of a FontCode.
  static Json::Value FontObject(FontCode font);

 private:
  static void Empty(Json::Value& v);  // an array or object emptied; null stays null
  //! {key: {"xmap": x, "ymap": y}} appended.
  void AppendPoint(const char* key, double x, double y);
  //! {key: {names[i]: point i}} of count points, the names in name order.
  void AppendPoints(const char* key, const char* const* names, const double* xy, int count);
  // A compound record {key: header} whose member list_key is an array of lists written
  // straight into the records as they come: opened at its first list, closed at its end
  // (without the member when no list came and it is optional). The header's members that
  // sort before list_key are set before the first list.
  void OpenLists(const char* key, Json::Value& header, const char* list_key);
  void CloseLists(const char* key, Json::Value& header, const char* list_key, bool optional);
  //! The header's text before (or after) the value of list_key.
  static std::string HeaderPart(Json::Value& header, const char* list_key, bool before);
  //! A list of the array opened as {"data": [ (mapped) or [ (plain), and closed.
  void OpenList(bool mapped);
  void CloseList();
  //! The separator before an element of the open list.
  void Element();
  void Label(const char* key, int setting, const char* text);
  void FamilyHeader(int number, int start, int end, LINESTYLE style, GENERALMODE mode,
                    BARTYPE modifier, double zero_at);

  std::string records_;
  mutable Json::Value parsed_;  // the last Document()
  // The compound record being recorded: its header; where its text begins in the records
  // (npos until its first list); its lists so far; the list being written (a series'
  // entries, a pair's points, an entry's values) and the mapping that closes it.
  Json::Value family_, scatter_, highlights_;
  std::size_t record_at_ = std::string::npos;
  int list_count_ = 0, mapping_ = 0;
  bool list_open_ = false, list_mapped_ = false, list_empty_ = true;
};

}  // namespace quob::graphics
