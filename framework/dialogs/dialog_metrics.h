// The dialog font's sizes that dialog units and text measuring need, behind a small hook
// the desktop fills from its text metrics; headless the sizes are fixed.
#pragma once
#include <string_view>

namespace quob::framework::dialogs {

//! The dialog font as measured on the screen.
struct DialogFontMetrics {
  int average_char_width = 7;  //!< pixels
  int char_height = 16;        //!< pixels
  double text_scale = 1.0;     //!< the system's text scale factor
  //! Pixel width of a text in the dialog font; null: the average width per character.
  int (*text_width)(std::string_view text) = nullptr;
};

//! The installed metrics (the fixed headless ones until the desktop installs its own).
const DialogFontMetrics& GetDialogFontMetrics();
void SetDialogFontMetrics(const DialogFontMetrics& metrics);
//! Back to the fixed headless metrics (tests).
void ResetDialogFontMetrics();

//! Pixel width of the text in the dialog font.
int DialogTextPixels(std::string_view text);
//! Dialog units to pixels: x × average width / 4, y × height / 8.
int DialogUnitsToPixelsX(int x);
int DialogUnitsToPixelsY(int y);
//! The size of a font scaled by the text scale factor, truncated.
int ScaleByTextFactor(int point_size);

}  // namespace quob::framework::dialogs
