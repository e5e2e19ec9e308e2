// Nice axis ends through the category bins, pictures from masks or from the values.
#include "graphics/builders/axis_scale.h"

#include <cmath>

#include "graphics/recorder_figures.h"
#include "runtime/text/formatter.h"
#include "runtime/text/number_picture.h"

namespace quob::graphics {
namespace {

// The picture of a mask given by the instruction; false when there is none.
bool MaskPicture(const AxisSpec& spec, std::string* picture) {
  if (spec.mask.empty()) return false;
  char buffer[runtime::kPictureSize * 2] = {};
  int width = 0, decimals = 0;
  runtime::PictureFromMask(buffer, spec.mask.c_str(), &width, &decimals);
  *picture = buffer;
  return true;
}

void RecordInit(GraphRecorder& recorder, const AxisSpec& spec, double min, double max, bool standardize) {
  if (spec.scale_type != 0) return;
  char low[40], high[40];
  runtime::FormatString(low, sizeof low, spec.picture.c_str(), min);
  runtime::FormatString(high, sizeof high, spec.picture.c_str(), max);
  recorder.VAxisInit(SCALEPOSITION(spec.position), TICKSTYLE(spec.tick_style), standardize ? 1 : 0, low, high);
}

}  // namespace

void ComputeAxisScale(GraphRecorder& recorder, double* min, double* max, AxisSpec& spec, bool standardize) {
  spec.bins = runtime::CategoryBins{};
  spec.bins.log_base = spec.log_base > 1 ? spec.log_base : 0;
  spec.bins.ChooseNice(*min, *max, spec.least, spec.most, false);
  const double step = spec.bins.BinWidth();
  double lo = spec.bins.LowEdge();
  double hi = lo + spec.bins.count * step;
  if (std::fabs(hi) <= 1e-12 * std::fabs(step)) hi = 0;
  if (spec.bins.log_base > 1) {
    lo = std::pow(spec.bins.log_base, lo);
    hi = std::pow(spec.bins.log_base, hi);
  }
  *min = lo, *max = hi;
  if (!MaskPicture(spec, &spec.picture)) {
    runtime::PictureResult picture{};
    spec.bins.LabelPicture(picture);
    spec.picture = picture.picture;
  }
  RecordInit(recorder, spec, lo, hi, standardize);
}

void RecordAxisInit(GraphRecorder& recorder, AxisSpec& spec, double* min, double* max, bool standardize) {
  if (spec.ticks == nullptr || spec.tick_count <= 0) {
    ComputeAxisScale(recorder, min, max, spec, standardize);
    return;
  }
  for (int i = 0; i < spec.tick_count; ++i) {
    const double t = spec.ticks[i];
    if (IsMissingValue(t)) continue;
    if (t < *min) *min = t;
    if (t > *max) *max = t;
  }
  if (!MaskPicture(spec, &spec.picture)) {
    runtime::PictureResult picture{};
    runtime::CommonPicture(spec.ticks, spec.tick_count, 10, picture);
    spec.picture = picture.picture;
  }
  RecordInit(recorder, spec, *min, *max, standardize);
}

void RecordAxisDraw(GraphRecorder& recorder, const AxisSpec& spec) {
  const char* picture = spec.picture.empty() ? nullptr : spec.picture.c_str();
  const std::int16_t zero = spec.zero_line ? 1 : 0;
  if (spec.ticks != nullptr && spec.tick_count > 0) {
    recorder.AxisDrawUser(spec.ticks, spec.tick_count, SCALEPOSITION(spec.position), SCALETYPE(spec.scale_type),
                          TICKSTYLE(spec.tick_style), zero, spec.mapping, picture);
    return;
  }
  recorder.AxisDraw(spec.bins, SCALEPOSITION(spec.position), SCALETYPE(spec.scale_type), TICKSTYLE(spec.tick_style),
                    zero, &spec.mapping, picture);
}

}  // namespace quob::graphics
