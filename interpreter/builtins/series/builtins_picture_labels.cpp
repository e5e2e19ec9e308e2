// Built-ins that answer labels describing numbers ("#" masks of the picture
// that shows them) and the position of a word among an option's choices.
#include <algorithm>
#include <climits>

#include "interpreter/builtins/matrix_bodies.h"
#include "interpreter/reader/option_parser.h"
#include "interpreter/builtins/scalar_body_support.h"
#include "interpreter/builtins/value_query_bodies.h"
#include "runtime/text/name16.h"
#include "runtime/text/number_picture.h"

namespace quob::interp {
namespace {

using namespace mx;

enum Key : int { kChoice = 65, kBestRep = 334, kMinimalRep = 335 };

// The mask of the picture chosen for the array's stored values in the width.
void PictureMask(int key) {
  EvalSlot* s = Arguments(2);
  OperandView a = ViewOf(s[0]);
  const int count = static_cast<int>(std::min<std::int64_t>(StoredCount(a), INT_MAX));
  const int width = static_cast<int>(std::clamp<std::int64_t>(s[1].integer, 0, 255));
  char picture[runtime::kPictureSize] = {};
  if (key == kBestRep) {
    runtime::ChoosePicture(Cells(a), nullptr, true, count, width, picture);
  } else {
    runtime::PictureResult result{};
    runtime::CommonPicture(Cells(a), count, width, result);
    std::copy(result.picture, result.picture + runtime::kPictureSize, picture);
  }
  char mask[64] = {};
  runtime::MaskFromFormat(picture, mask, sizeof mask);
  runtime::PackName16(s[0].label, mask);
  s[0].type = language::kTypeLabel;
}

void Choice(int) {
  EvalSlot* s = Arguments(1);
  char word[runtime::kNameBufferSize];
  runtime::CopyName16Trim(word, s->label);
  bodies::SetInteger(s, OptionChoiceNumber(word));
}

constexpr bodies::BodyRow kRows[] = {{kChoice, Choice}, {kBestRep, PictureMask}, {kMinimalRep, PictureMask}};

}  // namespace

void InstallPictureLabelBodies() { bodies::RegisterRows(kRows); }

}  // namespace quob::interp
