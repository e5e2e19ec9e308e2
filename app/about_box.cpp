#include "app/about_box.h"

#include <array>

namespace quob::app {

const AboutBoxDescription& AboutBox() {
  static const std::array<AboutLine, 6> lines = {{
      {3, std::string(kProgramTitle) + ", Version " + kProgramVersion, true},
      {4, "", true},
      {5, "Velmor Econometrics", false},
      {6, "Econometric and time-series software", false},
      {7, "Mail: support@velmor.example", false},
      {8, "Web: https://www.velmor.example", false},
  }};
  static const AboutBoxDescription box{.lines = lines};
  return box;
}

}  // namespace quob::app
