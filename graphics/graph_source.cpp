// The shared part of both graph sources: the player calls of decoded items, and the play.
#include "graphics/graph_source.h"

#include <algorithm>

#include "graphics/font_code.h"
#include "graphics/graph_enums.h"
#include "graphics/graph_player.h"

namespace quob::graphics {

// Turns decoded items into player calls, and offers a plain play loop over any source. Perform in
// a derived source decodes a record and can pass the item to a Deliver overload, which sets the
// font first and then calls the matching layout operation. A player must be attached before
// anything is delivered.
GraphSource::GraphSource() : colour_mode(static_cast<std::int32_t>(GraphSettings()[kColourMode])) {}

void GraphSource::GetPageRect(std::int32_t rect[4]) const {
  rect[0] = 0, rect[1] = 0, rect[2] = 540, rect[3] = 720;
}

void GraphSource::DeliverFont(const FontSpec& font, int index) {
  player_->SetFontFace(font.face.c_str());
  // The style comes from bits of the font word: 0x10C gives size 12, bold 1 and italic 0.
  player_->SetFontStyle(font.Bold(), font.Italic());
  player_->SetFontSize(font.Size());
  player_->font_index = index;
  player_->SelectFont(index);
}

void GraphSource::DeliverShadeBox(double x1, double y1, double x2, double y2) {
  const auto level = static_cast<int>(GraphSettings()[kRangeShade]);
  if (level < 1) player_->SetShading(0, 0);
  else player_->SetShading(level, colour_mode);
  player_->Box(x1, y1, x2, y2, 1);
}

void GraphSource::Deliver(const LabelItem& item) {
  if (item.opcode == kOpFooter) {
    // Tested before the font is delivered, so a suppressed footer leaves the player's font as it
    // was.
    if (suppression & 2u) return;
    DeliverFont(item.font, 0);
    player_->DrawFooter(item);
  } else if (item.opcode == kOpHLabel) {
    DeliverFont(item.font, 0);
    player_->DrawHLabel(item);
  } else {
    if (suppression & 1u) return;
    DeliverFont(item.font, 0);
    player_->DrawHeader(item);
  }
}

void GraphSource::Deliver(const VLabelsItem& item) {
  // Slot 12 is text reading upwards; the other items here use the horizontal slot 0.
  DeliverFont(item.font, 12);
  player_->DrawVLabels(item);
}

void GraphSource::Deliver(TimeAxisItem& item) {
  // The axis is labelled from the graph's first entry: the recorded calendar is the
  // workspace's, so it is moved to that entry first.
  runtime::ECalendar& c = item.calendar;
  if (c.calendar_class == runtime::kMapped && c.mapping_table != nullptr) {
    // Start 4 over 10 day numbers drops 3 and keeps 7; a start past the table empties it. The item
    // itself is changed, so delivering it twice would shift it twice.
    const std::int64_t drop = std::clamp<std::int64_t>(item.start - 1, 0, static_cast<std::int64_t>(item.mapping.size()));
    item.mapping.erase(item.mapping.begin(), item.mapping.begin() + drop);
    // The table pointer and count must follow the shortened vector.
    c.mapping_table = item.mapping.data();
    c.mapping_count = static_cast<std::int64_t>(item.mapping.size());
    // The table now begins at the graph's first entry, so that entry is number 1; using item.start
    // here would shift it again.
    if (c.mapping_count > 0) c.StartAtEntry(1);
  } else if (!c.IsUndatedKind() && item.start > 1) {
    c.StartAtEntry(item.start);
  }
  DeliverFont(item.font, 0);
  player_->DrawTimeAxis(item);
}

void GraphSource::Deliver(const AxisItem& item) {
  DeliverFont(item.font, 0);
  if (item.vertical) player_->DrawVAxis(item);
  else player_->DrawHAxis(item);
}

void GraphSource::Deliver(const UserAxisItem& item) {
  DeliverFont(item.font, 0);
  if (item.vertical) player_->DrawVAxisUser(item);
  else player_->DrawHAxisUser(item);
}

void GraphSource::Deliver(const KeyItem& item) {
  if (item.position == kKeyNone) return;
  DeliverFont(item.font, 0);
  player_->DrawKeyBox(item);
}

// Unlike GraphRenderer::Render, this opens no document or page, leaves the mapping as it finds it,
// ignores the stop flag and reads on after an end-page record.
void PlaySource(GraphSource& source, GraphPlayer& player) {
  source.SetPlayer(&player);
  player.SetSource(&source);
  source.Rewind();
  for (int op = source.NextOpcode(); op != -1; op = source.NextOpcode()) {
    switch (op) {
      case kOpStartItem: player.StartItem(); break;
      case kOpEndItem: player.EndItem(); break;
      case kOpViewportPush: player.PushViewport(); break;
      case kOpViewportPop: player.PopViewport(); break;
      case kOpAxesDone: case kOpViewportToWork: player.AxesDone(); break;
      case kOpLineDone: player.LineDone(); break;
      case kOpHeadersDone: source.suppression = 0; break;
      case kOpEndPage: source.EndPage(); break;
      default:
        if (op >= 0) source.Perform(op);
        break;
    }
  }
}

}  // namespace quob::graphics
