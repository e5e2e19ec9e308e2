// A recording read back: hands out its records as opcodes and performs the current one on
// a player. Both forms decode into the same items, so the player sees the same calls.
#pragma once
#include <cstdint>
#include <cstdio>

#include "graphics/graph_items.h"

namespace quob::graphics {

class GraphPlayer;
struct PageRect;

//! Opcodes of the records (the binary format's numbering; the JSON form names them).
enum GraphOpcode : int {
  kOpStartItem = 0, kOpEndItem = 1, kOpViewportPush = 2, kOpViewportPop = 3,
  kOpViewportShrink = 4, kOpViewMode = 5, kOpMoveTo = 6, kOpLineTo = 7, kOpDotAt = 8,
  kOpPaintBox = 13, kOpPaintPolygon = 14, kOpFontSize = 15, kOpFontStyle = 16,
  kOpFontOrientation = 17, kOpFontSelect = 18, kOpDrawString = 19, kOpSymbolAt = 20,
  kOpSymbolNo = 22, kOpSymbolColor = 23, kOpSetHeaviness = 24, kOpRestoreStandard = 25,
  kOpVAxisInit = 26, kOpVAxisDraw = 27, kOpHAxisDraw = 28, kOpTSAxis = 29, kOpAxesDone = 30,
  kOpViewportToWork = 31, kOpHeader = 32, kOpSubheader = 33, kOpHLabel = 34, kOpVLabels = 35,
  kOpScatter = 36, kOpFamily1 = 37, kOpFamily2 = 38, kOpGraphFrame = 39, kOpLegendDraw = 40,
  kOpTextPlace = 41, kOpHAxisStrings = 42, kOpMatrixLabels = 43, kOpHighlights = 44,
  kOpFooter = 45, kOpLineDone = 48, kOpSymbolSetDot = 49, kOpShadeBox = 50, kOpHairLine = 51,
  kOpHeadersDone = 52, kOpVAxisDrawUser = 53, kOpHAxisDrawUser = 54, kOpEndPage = 86,
};

//! Load and save statuses.
inline constexpr int kGraphFileRead = 1;
inline constexpr int kGraphFileNotOpened = 0;
inline constexpr int kGraphFileNotZip = -1;
inline constexpr int kGraphFileBadDocument = -2;

class GraphSource {
 public:
  GraphSource();
  virtual ~GraphSource() = default;
  GraphSource(const GraphSource&) = delete;
  GraphSource& operator=(const GraphSource&) = delete;

  //! 0, 0, 540, 720.
  virtual void GetPageRect(std::int32_t rect[4]) const;
  //! The next opcode; -1 at the end.
  virtual int NextOpcode() = 0;
  virtual void Rewind() = 0;
  virtual void EndPage() {}
  //! Decodes the current record's operands and performs it on the player.
  virtual void Perform(int opcode) = 0;
  //! Writes the graph file at path: the status (1 written).
  virtual int Save(const char* path) = 0;
  //! Reads a graph file: the status (1 read; 0 not opened; -1 not a zip; -2 not a graph).
  virtual int Load(const char*) { return kGraphFileNotOpened; }

  //! Plays the graph twice onto a PostScript player writing into the open file (EPS when
  //! eps; size: the page in points, or null). True when both plays completed.
  bool WritePostScript(std::FILE* file, bool eps, const PageRect* size);
  //! Writes the named file; a failed or stopped play raises its error and leaves no file.
  bool WritePostScriptFile(const char* name, bool eps, const PageRect* size);
  //! Writes the graph as PDF through the outside PostScript interpreter, from EPS (upright)
  //! or from landscape PostScript (the page turned); a failure raises its error and leaves
  //! no file.
  bool ExportPDF(const char* name, bool eps, const PageRect* size);

  void SetPlayer(GraphPlayer* player) { player_ = player; }
  GraphPlayer* Player() const { return player_; }

  bool page_size_flag = false;
  double page_width = 0, page_height = 0;  //!< points
  std::int32_t colour_mode;                //!< GENERALMODE of new graphs
  std::uint32_t suppression = 0;           //!< bit 0 header (binary: and HLabel), bit 1 footer

 protected:
  //! Face, style, size, then the font slot; the binary form also hands over the word.
  void DeliverFont(const FontSpec& font, int index);
  void DeliverShadeBox(double x1, double y1, double x2, double y2);
  void Deliver(const LabelItem& item);
  void Deliver(const VLabelsItem& item);
  //! Moves the item's calendar to the axis's first entry, then draws the axis.
  void Deliver(TimeAxisItem& item);
  void Deliver(const AxisItem& item);
  void Deliver(const UserAxisItem& item);
  void Deliver(const KeyItem& item);

  GraphPlayer* player_ = nullptr;
};

//! Plays every record of a source onto a player, performing the records that belong to no
//! source operation (items, viewport stack, the work area, line ends, page ends) itself.
void PlaySource(GraphSource& source, GraphPlayer& player);

//! The output colour setting of copies and exports (0 patterns, 1 colours, 2 no change).
void SetOutputColourSetting(int mode);
int OutputColourSetting();
//! Gives the source the output colour setting, unless it is "no change"; every export does
//! this before it plays the source.
void ApplyOutputColour(GraphSource& source);

}  // namespace quob::graphics
