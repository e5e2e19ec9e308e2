// Text metrics as the windows and dialogs ask for them: a narrow interface with a headless
// backend of fixed metrics and a Qt one over the fonts the desktop draws with.
#pragma once
#include <string>
#include <string_view>

namespace quob::framework {

//! A font as the system describes it: a face, a size in points on the screen, a weight
//! from 100 to 900 (400 normal, 700 bold) and a slant.
struct FontDescription {
  std::string face;  //!< empty: the desktop's sans-serif face
  int points = 10;
  int weight = 400;
  bool italic = false;
};

//! What a font measures, in screen pixels. height is ascent + descent.
struct FontMetrics {
  int average_char_width = 0;
  int max_char_width = 0;
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int external_leading = 0;
};

class TextMetricsService {
 public:
  virtual ~TextMetricsService() = default;
  virtual FontMetrics Metrics(const FontDescription& font) = 0;
  //! The width of a text of code page 1252 in the font (0 for an empty text).
  virtual int TextWidth(const FontDescription& font, std::string_view text) = 0;
};

//! The character height in pixels of a size in points at a resolution in dots per inch,
//! rounded to the nearest pixel; at least 1.
int PixelsOfPoints(int points, int dots_per_inch);

//! The service of the process: the headless one until another is installed.
TextMetricsService& TextMetrics();
//! Installs a service (null: the headless one again); the caller keeps it alive.
void InstallTextMetrics(TextMetricsService* service);

}  // namespace quob::framework
