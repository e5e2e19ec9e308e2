// GRTEXT places its text by data values of the last graph, by an entry, or at a named
// position; without an open page it does nothing.
#include "instructions/graphs/grtext_instruction.h"

#include <cmath>

#include "graphics/builders/text_placement.h"
#include "graphics/font_code.h"
#include "graphics/graph_recorder.h"
#include "graphics/recorder_figures.h"
#include "instructions/graphs/graph_text_kinds.h"
#include "instructions/graphs/grtext_position.h"
#include "instructions/graphs/pane_opening.h"
#include "instructions/graphs/last_graph.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/option_values.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/predefined_types.h"

namespace quob::graphinstr {
namespace {

// Writes one text into the current pane of the open page. The font is built from the options
// first; then PointOfText maps the requested values or entry through the state that the last graph
// left behind. Alignment, box and direction are added to that request, and PlaceTextInPane turns
// it into the code and coordinates that the recorder takes. The enumerators are passed as option
// indexes, so their order matters.
enum Option { kALI, kVAL, kSIZ, kFON, kENT, kX, kY, kBOL, kITA, kPOS, kBOX, kDIR, kTRA };

}  // namespace

void InstrGRT() {
  graphics::GraphRecorder* r = CurrentPageRecorder();
  const interp::ParameterRecord& p = interp::CurrentParameters().Record(1);
  // These tests come before any option is read, so a call with no page or no text has no effect.
  if (r == nullptr || p.type != language::kTypeString || p.Object() == nullptr) return;
  // Without a font name face 0 is used. The size is clamped below: 2 becomes 4 and 200 becomes
  // 127.
  const int face = interp::OptionText(kFON) != nullptr ? graphics::GetFontIndex(interp::OptionText(kFON)) : 0;
  const graphics::FontCode font = graphics::MakeFontCode(
      ClampPointSize(static_cast<double>(interp::OptionInteger(kSIZ))), interp::OptionSwitch(kBOL), interp::OptionSwitch(kITA), face);
  GrtextPositionRequest where;
  where.x_given = interp::OptionGiven(kX), where.x = interp::OptionReal(kX);
  where.y_given = interp::OptionGiven(kY), where.y = interp::OptionReal(kY);
  where.entry_given = interp::OptionGiven(kENT), where.entry = interp::OptionInteger(kENT);
  // PointOfText returns a new request with only the point filled in, so the other fields must be
  // set after this call.
  graphics::TextPlacementRequest q = PointOfText(where, LastGraphState());
  q.align = static_cast<int>(interp::OptionInteger(kALI));
  q.valign = static_cast<int>(interp::OptionInteger(kVAL));
  q.box = interp::OptionSwitch(kBOX), q.transparent = interp::OptionSwitch(kTRA);
  q.position = static_cast<graphics::TextPosition>(interp::OptionGiven(kPOS) ? interp::OptionInteger(kPOS) : 0);
  // A direction that is not finite counts as not given; the value is copied anyway, and
  // has_direction tells whether it applies.
  q.has_direction = interp::OptionGiven(kDIR) && std::isfinite(interp::OptionReal(kDIR));
  q.direction = interp::OptionReal(kDIR);
  const graphics::TextPlacement t = graphics::PlaceTextInPane(q);
  r->TextPlace(static_cast<const char*>(p.Object()), font, t.code, t.x, t.y);
}

}  // namespace quob::graphinstr
