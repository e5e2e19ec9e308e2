// The transform chain, the viewport stack, axis mappings and entry slots.
#include "graphics/graph_geometry.h"

#include <algorithm>
#include <cmath>

namespace quob::graphics {

// Carries points from viewport to device coordinates and values to plot positions. Then(a, b)
// applies a first and b second. MAPINFO caches page, flip and turn in base_ and joins the viewport
// to it in device_, so each change of an input must end in UpdateDeviceTransform. AxisMapping and
// EntrySlots work apart from that chain and need Init before use.
Transform Then(const Transform& a, const Transform& b) {
  return {b[0] * a[0] + b[1] * a[3], b[0] * a[1] + b[1] * a[4], b[0] * a[2] + b[1] * a[5] + b[2],
          b[3] * a[0] + b[4] * a[3], b[3] * a[1] + b[4] * a[4], b[3] * a[2] + b[4] * a[5] + b[5]};
}

void MAPINFO::Recompute() {
  oriented_ = y_flip_ ? Then(page_, kFlip) : page_;
  base_ = rotation_ ? Then(kTurn, oriented_) : oriented_;
  UpdateDeviceTransform();
}

// Saved viewports are dropped too, so a later PopViewport finds an empty stack and gives the
// identity.
void MAPINFO::ResetMapping() {
  viewport_ = kIdentity;
  stack_.clear();
  Recompute();
  ResetFont();
}

void MAPINFO::SetViewMode(int flag) {
  rotation_ = flag != 0;
  Recompute();
}

void MAPINFO::SetPageScale(int a, int b, int c, int d, int e, int f) {
  viewport_ = {static_cast<double>(d) / b, 0, static_cast<double>(c) / b,
               0, static_cast<double>(f) / a, static_cast<double>(e) / a};
  UpdateDeviceTransform();
}

void MAPINFO::ComposeViewport(const Transform& a) {
  viewport_ = Then(a, viewport_);
  UpdateDeviceTransform();
}

// The edges are fractions of the current viewport, so nested calls shrink further.
void MAPINFO::ShrinkViewport(double top, double left, double bottom, double right) {
  ComposeViewport({right - left, 0, left, 0, top - bottom, bottom});
}

void MAPINFO::PushViewport() { stack_.push_back(viewport_); }

void MAPINFO::PopViewport() {
  if (stack_.empty()) {
    viewport_ = kIdentity;
  } else {
    viewport_ = stack_.back();
    stack_.pop_back();
  }
  UpdateDeviceTransform();
}

void MAPINFO::UpdateDeviceTransform() {
  device_ = Then(viewport_, base_);
  changed_ = true;
}

namespace {
// A device coordinate held in 32 bits: one beyond is put at the edge of that range, and a
// point that is not a number (a NaN from a degenerate mapping) at 0.
std::int32_t DeviceCoordinate(double v) {
  constexpr double kMost = 2147483647.0;
  // Tested first because clamp lets a NaN through, and converting one to an integer is undefined.
  if (std::isnan(v)) return 0;
  return static_cast<std::int32_t>(std::trunc(std::clamp(v, -kMost, kMost)));
}
}  // namespace

DevicePoint MAPINFO::ToDevice(double x, double y) const {
  double X = 0, Y = 0;
  Apply(device_, x, y, &X, &Y);
  // Scaling by the size less one puts 1 on the last pixel: width 800 gives 799.5, cut to 799.
  return {DeviceCoordinate(X * (width_ - 1) + 0.5), DeviceCoordinate(Y * (height_ - 1) + 0.5)};
}

// With an identity transform, 800 by 400 gives 1200 / 1200 = 1. A quarter turn moves the factors
// to m[1] and m[3], which the differences also cover.
double MAPINFO::LineUnit() const {
  const Transform& m = device_;
  return (std::fabs(m[4] - m[3]) * height_ + std::fabs(m[1] - m[0]) * width_) / 1200;
}

namespace {
double Sign(double z) { return z > 0 ? 1 : (z < 0 ? -1 : 0); }
}  // namespace

Transform MAPINFO::UniformScale(double a, double b, bool page_factors) const {
  const Transform& m = device_;
  double c = b * m[1], d = a * m[0], a2 = a * m[3], b2 = b * m[4];
  if (!page_factors) {
    c *= kPageWidth, d *= kPageWidth, a2 *= kPageHeight, b2 *= kPageHeight;
  }
  // One averaged size serves both directions; the signs below keep each term's orientation.
  const double e = (std::fabs(b2 + c) + std::fabs(a2 + d)) / 2;
  const double sw = static_cast<double>(width_) / kPageWidth;
  const double sh = static_cast<double>(height_) / kPageHeight;
  return {Sign(d) * e * sw, Sign(c) * e * sw, 0, Sign(a2) * e * sh, Sign(b2) * e * sh, 0};
}

void AxisMapping::Init(double lo, double hi, double min_value, double max_value, int kind) {
  low = lo, high = hi, minimum = min_value, maximum = max_value;
  // A logarithmic axis needs limits above zero.
  logarithm = kind == 1;
  if (logarithm) {
    base = std::log(min_value);
    scale = (hi - lo) / (std::log(max_value) - std::log(min_value));
  } else {
    base = min_value;
    scale = (hi - lo) / (max_value - min_value);
  }
}

double AxisMapping::Map(double value) const {
  const double f = logarithm ? low + (std::log(value) - base) * scale : (value - base) * scale + low;
  // Values off the axis land on its edge; a NaN fails both tests and is returned as it is.
  if (f < low) return low;
  if (f > high) return high;
  return f;
}

void EntrySlots::Init(std::int64_t first_entry, std::int64_t last_entry) {
  first = first_entry;
  divisor = last_entry - first_entry + 1;
  width = 0.9;
  margin = 0.05;
  // Halving both keeps their ratio: 40000 entries become 20000 with width 0.45, and entry 20001
  // counted from 1 still sits at 0.5.
  while (divisor > 30000) {
    divisor /= 2;
    width /= 2;
  }
}

double EntrySlots::Position(std::int64_t entry) const {
  return static_cast<double>(entry - first) * width / static_cast<double>(divisor) + margin;
}

}  // namespace quob::graphics
