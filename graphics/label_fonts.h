// The nine kinds of graph label with the current font of each: the table the graph font
// lists show, the setter that GRPARM and those lists share, and a font's description.
#pragma once
#include <array>
#include <string>

#include "graphics/font_code.h"

namespace quob::graphics {

//! One kind of label: the text a list shows, the GRPARM keyword, and the GraphSettings
//! index of its current font.
struct LabelType {
  const char* text;
  const char* keyword;
  int font_number;
};

inline constexpr int kLabelTypeCount = 9;

//! The label types in list order.
inline constexpr std::array<LabelType, kLabelTypeCount> kLabelTypes{{
    {"Header", "HEADER", kHeaderFont},
    {"Subheader", "SUBHEADER", kSubheaderFont},
    {"Footer", "FOOTER", kFooterFont},
    {"Horizontal Axis", "HLABEL", kHLabelFont},
    {"Vertical Axis", "VLABEL", kVLabelFont},
    {"Axis Values", "AXISLABELS", kAxisFont},
    {"Month/Day Labels", "MONTHLABELS", kMonthFont},
    {"Key Labels", "KEYLABELS", kKeyFont},
    {"SPGRAPH X/Y Labels", "MATRIXLABELS", kMatrixFont},
}};

//! The current font of a label font number (0 to 8).
inline FontCode LabelFont(int font_number) { return SettingsFont(font_number); }
//! Makes the font current for its label font number; bits 10 and 11 of the font it
//! replaces are kept.
void SetLabelFont(int font_number, FontCode code);

//! "Arial,24,Bold": the face name, the point size, then ",Bold" and ",Italic" as set.
std::string FontDescription(FontCode code);

}  // namespace quob::graphics
