// SPGRAPH opens a level of panes (at most four nested), records the page's headers, key and
// row and column labels, and leaves one viewport pushed for its first pane; DON closes the
// level and, with the last one, the graph.
#include "instructions/graphs/spgraph_instruction.h"

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/builders/pane_levels.h"
#include "graphics/graph_recorder.h"
#include "instructions/graphs/graph_arrays.h"
#include "instructions/graphs/graph_page.h"
#include "instructions/graphs/pane_opening.h"
#include "interpreter/reader/option_values.h"
#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"
#include "runtime/text/formatter.h"

namespace quob::graphinstr {
namespace {

// Each call either opens one level of panes or, with DON, closes the innermost one. The open page,
// reached through CurrentPageRecorder, is the state shared between calls, and its current level
// tells how deep the nesting is, with a negative level meaning that none is open. InstrSPG checks
// the counts, the depth and the key labels before it opens or reuses the page. CloseLevel undoes
// one level, and FinishUnclosedPage uses it to wind up a page that is still open.
enum Option {
  kTWO, kVFI, kHFI, kHEA, kSUB, kFOO, kVLA, kHLA, kWIN, kXLA, kYLA, kXPO, kYPO, kDON, kSAM, kROW, kCOL, kQGF,
  kFIL, kHEI, kWID, kPAT, kSTY, kKEY, kKLA, kKHE, kKWI, kKBO, kSYM, kYRO,
};

constexpr int kErrTooDeep = 4800;
constexpr int kErrNoKeyLabels = 615;
constexpr int kWarnNotInserted = 4801;
constexpr int kRotatedRows = 4096;
constexpr int kWarnPageNotClosed = 4821;
constexpr std::int64_t kMostFields = 100;  // panes a level holds across and down

void CloseLevel() {
  graphics::GraphRecorder* r = CurrentPageRecorder();
  // Without a page, or when no level can be popped, closing does nothing and reports nothing.
  if (r == nullptr || !graphics::PopPaneLevel(*r)) return;
  r->ViewportPop();
  // Once the outermost level is gone the page is complete. r is not used after this, since
  // FinishPage ends its graph.
  if (r->CurrentLevel() < 0) FinishPage();
}

std::vector<std::string> Strings(int option) {
  bool given = false;
  return TextArrayOption(option, &given);
}

// The page key outside the panes.
void RecordPageKey(graphics::GraphRecorder& r, const std::vector<std::string>& labels) {
  std::vector<const char*> texts;
  for (const std::string& s : labels) texts.push_back(s.c_str());
  bool given = false;
  std::vector<int> symbols;
  for (const std::int32_t v : IntegerArrayOption(kSYM, &given)) symbols.push_back(v);
  // Missing symbols are filled with their own position: 4 labels with symbols 5 and 2 give 5, 2,
  // 3, 4.
  for (std::size_t k = symbols.size(); k < labels.size(); ++k) symbols.push_back(static_cast<int>(k + 1));
  const double height = interp::OptionReal(kKHE), width = interp::OptionReal(kKWI);
  const auto rep = KeyRepOfStyle(static_cast<int>(interp::OptionInteger(kSTY)));
  // KEY is shifted by 4 to reach the positions outside the panes, so choice 2 becomes position 6.
  // Height and width are passed only when given, and null otherwise.
  r.LegendDraw(texts.data(), symbols.data(), static_cast<graphics::GENERALMODE>(interp::OptionSwitch(kPAT) ? 0 : 1),
               static_cast<graphics::KEYPOSITION>(interp::OptionInteger(kKEY) + 4), static_cast<int>(labels.size()), 0,
               rep, static_cast<graphics::KEYREP>(4), interp::OptionGiven(kKHE) ? &height : nullptr,
               interp::OptionGiven(kKWI) ? &width : nullptr, interp::OptionSwitch(kKBO) ? 1 : 0);
}

// A graph file named for the pane: its header is read, and the pane stays empty.
void NamedGraphFile(const char* name) {
  std::FILE* file = runtime::OpenFile(name, runtime::kOpenBinary);
  if (file == nullptr) {
    ReportFileNotOpened(name);
    return;
  }
  std::fclose(file);
  runtime::ReportWarning(kWarnNotInserted, name);
}

}  // namespace

void InstrSPG() {
  // DON is tested first, so any other options on the same call are ignored.
  if (interp::OptionSwitch(kDON)) {
    CloseLevel();
    return;
  }
  // The counts are checked before anything is recorded.
  const int across = static_cast<int>(interp::OptionCount(kHFI, 0, kMostFields));
  const int down = static_cast<int>(interp::OptionCount(kVFI, 0, kMostFields));
  graphics::GraphRecorder* page = CurrentPageRecorder();
  if (page != nullptr && !graphics::HasRoomForPaneLevel(*page))
    runtime::ReportError(kErrTooDeep, static_cast<long>(graphics::kPaneLevelLimit));  // before anything is recorded
  // A KEY value of 1 or less means no key, and then key labels are not required.
  const bool key = interp::OptionInteger(kKEY) > 1;
  std::vector<std::string> key_labels = Strings(kKLA);
  if (key && !interp::OptionGiven(kKLA)) runtime::ReportError(kErrNoKeyLabels, 0L, 0L);
  const std::vector<std::string> xlabels = Strings(kXLA), ylabels = Strings(kYLA);
  if (interp::OptionSwitch(kTWO)) runtime::FormatOutput("%s", "*****USE GRAPH(OVERLAY=... TO MAKE TWO SCALE *****\n");

  const GraphSize size = GraphSizeOptions(kWID, kHEI);
  // Must be read before OpenPageLevel, which makes a page current and may replace the null one
  // seen here.
  const bool outermost = page == nullptr || page->CurrentLevel() < 0;
  graphics::GraphRecorder& r = OpenPageLevel(GraphTitle(interp::OptionText(kWIN), interp::OptionText(kHEA), interp::OptionText(kFOO)),
                                             size.width, size.height, PanePositionOf(1, kCOL, kROW));
  // Inner levels lie inside a pane of a page that already has the margins, so shrinking again
  // would narrow them twice.
  if (outermost) r.ViewportShrink(kPlotMargins);
  if (interp::OptionText(kQGF) != nullptr) {
    NamedGraphFile(interp::OptionText(kQGF));
    // No level is pushed on this path, so a page opened just for this pane would have no level for
    // DON to close. Inside an outer level the page stays open.
    if (r.CurrentLevel() < 0) FinishPage();  // a page of no level ends with its one pane
    return;
  }
  graphics::PushPaneLevel(r, across, down,
                          interp::OptionSwitch(kSAM), static_cast<int>(interp::OptionInteger(kFIL)));
  RecordHeaders(r, interp::OptionText(kHEA), interp::OptionText(kSUB), interp::OptionText(kFOO));
  if (key) RecordPageKey(r, key_labels);
  if (interp::OptionText(kHLA) != nullptr) r.HLabel(interp::OptionText(kHLA));
  if (interp::OptionText(kVLA) != nullptr) r.VLabels(interp::OptionText(kVLA), nullptr, static_cast<graphics::SCALEPOSITION>(1));
  if (!xlabels.empty() || !ylabels.empty()) {
    // The rotation flag lies above the position value: position 2 with YRO gives 2 + 4096 = 4098.
    const int ypos = static_cast<int>(interp::OptionInteger(kYPO)) + (interp::OptionSwitch(kYRO) ? kRotatedRows : 0);
    r.MatrixLabels(ylabels, static_cast<int>(ylabels.size()), static_cast<graphics::SCALEPOSITION>(ypos), xlabels,
                   static_cast<int>(xlabels.size()), static_cast<graphics::SCALEPOSITION>(interp::OptionInteger(kXPO)));
  }
  r.ViewportPush();
}

void FinishUnclosedPage() {
  graphics::GraphRecorder* r = CurrentPageRecorder();
  if (r == nullptr) return;
  // Levels count from 0, so the number still open is one more: a current level of 1 is reported as
  // 2.
  runtime::ReportWarning(kWarnPageNotClosed, static_cast<long>(r->CurrentLevel() + 1));
  // The recorder is compared before r is used, because CloseLevel may have finished the page and r
  // would then be stale. The counter bounds the loop even if a level fails to close.
  for (int k = 0; k <= graphics::kPaneLevelLimit && CurrentPageRecorder() == r && r->CurrentLevel() >= 0; ++k)
    CloseLevel();
  // Ends a page that is still current after the loop, such as one that had no level open.
  if (CurrentPageRecorder() != nullptr) FinishPage();
}

}  // namespace quob::graphinstr
