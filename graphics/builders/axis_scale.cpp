// Nice axis ends through the category bins, pictures from masks or from the values.
#include "graphics/builders/axis_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/builders/axis_label_form.h"
#include "graphics/recorder_figures.h"
#include "runtime/text/formatter.h"
#include "runtime/text/number_picture.h"

namespace quob::graphics {
namespace {

// The picture of a mask given by the instruction; false when there is none.
bool MaskPicture(const AxisSetup& setup, std::string* picture) {
  if (setup.mask.empty()) return false;
  char buffer[runtime::kPictureSize * 2] = {};
  int width = 0, decimals = 0;
  runtime::PictureFromMask(buffer, setup.mask.c_str(), &width, &decimals);
  *picture = buffer;
  return true;
}

void RecordInit(GraphRecorder& recorder, const AxisSetup& setup, double min, double max, bool standardize) {
  // The ends are recorded as text in setup.picture, so callers must settle the picture first.
  // Scale types other than 0 record nothing here.
  if (setup.scale_type != 0) return;
  char low[40], high[40];
  runtime::FormatString(low, sizeof low, setup.picture.c_str(), min);
  runtime::FormatString(high, sizeof high, setup.picture.c_str(), max);
  recorder.VAxisInit(SCALEPOSITION(setup.position), TICKSTYLE(setup.tick_style), standardize ? 1 : 0, low, high);
}

}  // namespace

// Takes the data's range in min and max and returns the scale's ends in them. It also leaves the
// chosen bins in setup, where RecordAxisDraw reads them when there are no tick values.
void ComputeAxisScale(GraphRecorder& recorder, double* min, double* max, AxisSetup& setup, bool standardize) {
  setup.bins = runtime::CategoryBins{};
  // A base of 1 or less means a linear scale, stored as 0.
  setup.bins.log_base = setup.log_base > 1 ? setup.log_base : 0;
  setup.bins.ChooseNice(*min, *max, setup.least, setup.most, false);
  const double step = setup.bins.BinWidth();
  double lo = setup.bins.LowEdge();
  double hi = lo + setup.bins.count * step;
  // Rounding can leave a tiny remainder where the end should be 0: -0.3 + 3 * 0.1 gives about
  // 5.6e-17, which would spoil the printed end.
  if (std::fabs(hi) <= 1e-12 * std::fabs(step)) hi = 0;
  if (setup.bins.log_base > 1) {
    // On a log scale the bin edges are exponents: with base 10, edges 0 and 3 become 1 and 1000.
    lo = std::pow(setup.bins.log_base, lo);
    hi = std::pow(setup.bins.log_base, hi);
  }
  *min = lo, *max = hi;
  if (!MaskPicture(setup, &setup.picture)) {
    runtime::PictureResult picture{};
    setup.bins.LabelPicture(picture);
    std::vector<double> ticks;
    // Read again from the bins, because lo may already have been raised to a power.
    const double first = setup.bins.LowEdge();
    // The loop includes count because n bins have n + 1 edges: 4 bins of 5 from 0 give ticks 0, 5,
    // 10, 15 and 20.
    for (int k = 0; k <= setup.bins.count; ++k) {
      double t = first + k * step;
      if (std::fabs(t) <= 1e-9 * std::fabs(step)) t = 0;  // as the recorders print the tick at 0
      ticks.push_back(setup.bins.log_base > 1 ? std::pow(setup.bins.log_base, t) : t);
    }
    setup.picture = ReadableAxisPicture(ticks, picture.picture);
  }
  RecordInit(recorder, setup, lo, hi, standardize);
}

void RecordAxisInit(GraphRecorder& recorder, AxisSetup& setup, double* min, double* max, bool standardize) {
  if (setup.ticks == nullptr || setup.tick_count <= 0) {
    ComputeAxisScale(recorder, min, max, setup, standardize);
    return;
  }
  // Ticks only widen the range: 0 to 10 with ticks -5 and 5 becomes -5 to 10. Missing ticks are
  // skipped.
  for (int i = 0; i < setup.tick_count; ++i) {
    const double t = setup.ticks[i];
    if (IsMissingValue(t)) continue;
    if (t < *min) *min = t;
    if (t > *max) *max = t;
  }
  if (!MaskPicture(setup, &setup.picture)) {
    runtime::PictureResult picture{};
    runtime::CommonPicture(setup.ticks, setup.tick_count, 10, picture);
    std::vector<double> ticks;
    for (int i = 0; i < setup.tick_count; ++i)
      if (!IsMissingValue(setup.ticks[i])) ticks.push_back(setup.ticks[i]);
    // ReadableAxisPicture compares only neighbouring labels, so the ticks must be in order.
    // Sorting the copy leaves setup.ticks as given.
    std::sort(ticks.begin(), ticks.end());
    setup.picture = ReadableAxisPicture(ticks, picture.picture);
  }
  RecordInit(recorder, setup, *min, *max, standardize);
}

// Tests for tick values just as RecordAxisInit does, so both take the same path. Without ticks it
// needs the bins that ComputeAxisScale stored, so the init call must come first.
void RecordAxisDraw(GraphRecorder& recorder, const AxisSetup& setup) {
  const char* picture = setup.picture.empty() ? nullptr : setup.picture.c_str();
  const std::int16_t zero = setup.zero_line ? 1 : 0;
  if (setup.ticks != nullptr && setup.tick_count > 0) {
    recorder.AxisDrawUser(setup.ticks, setup.tick_count, SCALEPOSITION(setup.position), SCALETYPE(setup.scale_type),
                          TICKSTYLE(setup.tick_style), zero, setup.mapping, picture);
    return;
  }
  recorder.AxisDraw(setup.bins, SCALEPOSITION(setup.position), SCALETYPE(setup.scale_type), TICKSTYLE(setup.tick_style),
                    zero, &setup.mapping, picture);
}

}  // namespace quob::graphics
