// A player that lays out the family and key records on its own primitives: where entries
// fall, how wide bars are, where symbols go, how fans are shaded and how a key is set.
#pragma once
#include <string>
#include <vector>

#include "graphics/graph_player.h"

namespace quob::graphics {

//! Sizes of the key being laid out (local units).
struct KeyMetricsValues {
  double line_height = 0, sample_width = 0, sample_gap = 0, mm_width = 0;
};

class LayoutPlayer : public GraphPlayer {
 public:
  void DrawSeriesFamily(const SeriesFamilyItem& item) override;
  void DrawEntryFamily(const EntryFamilyItem& item) override;
  void DrawScatter(const ScatterItem& item) override;
  void DrawKeyBox(const KeyItem& item) override;
  void VAxisMargin(const VAxisInitItem& item) override;
  void DrawVAxis(const AxisItem& item) override;
  void DrawHAxis(const AxisItem& item) override;
  void DrawVAxisUser(const UserAxisItem& item) override;
  void DrawHAxisUser(const UserAxisItem& item) override;
  void DrawHAxisStrings(const AxisStringsItem& item) override;
  void DrawMatrixLabels(const MatrixLabelsItem& item) override;
  void DrawHeader(const LabelItem& item) override;
  void DrawFooter(const LabelItem& item) override;
  void DrawHLabel(const LabelItem& item) override;
  void DrawVLabels(const VLabelsItem& item) override;
  void DrawGraphFrame(int type) override;
  void DrawHairLine(PlotPoint from, PlotPoint to) override;
  void PlaceText(const TextPlaceItem& item) override;
  void DrawTimeAxis(const TimeAxisItem& item) override;
  void DrawHighlights(const HighlightsItem& item) override;

  //! Total height, widest line and line height of a text whose lines are split at two
  //! backslashes in a row.
  struct Block {
    double total = 0, widest = 0, line = 0;
  };
  Block MeasureTextBlock(const std::string& text);
  void DrawTextBlock(const std::string& text, int hjust, int vpos, int value, double x, double y);
  double PlotTop() const { return plot_top_; }
  double PlotLeft() const { return plot_left_; }
  double PlotBottom() const { return plot_bottom_; }
  double PlotRight() const { return plot_right_; }

  //! The font size last given to the player (points).
  int FontSize() const { return font_size_; }
  void SetFontSize(int size) override { font_size_ = size; }

  //! Measures the sample text at the size (and sets the font size).
  void KeyMetrics(int size, int rep, const char* sample);
  //! Width and height of the key with the entries in columns of (count-1)/(i+1)+1.
  void KeyBoxSize(int columns_index, const std::vector<std::vector<std::string>>& lines,
                  double* width, double* height);
  const KeyMetricsValues& Key() const { return key_; }

 protected:
  //! The colour mode a record's mode stands for: 0 stays 0, else the source's.
  int ModeOf(int recorded) const;

  int font_size_ = 0;
  double half_text_height_ = 0, char_width_ = 0;
  KeyMetricsValues key_;
};

//! The lines of a key text (separated by two backslashes).
std::vector<std::string> KeyTextLines(const std::string& text);

}  // namespace quob::graphics
