// The coordinate chain of a player: local coordinates, the viewport, the page and the
// device; the stack of saved viewports; the value mapping of axes and the slots of entries.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace quob::graphics {

//! x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5.
using Transform = std::array<double, 6>;
inline constexpr Transform kIdentity = {1, 0, 0, 0, 1, 0};
inline constexpr Transform kFlip = {1, 0, 0, 0, -1, 1};  //!< y' = 1 - y
inline constexpr Transform kTurn = {0, -1, 1, 1, 0, 0};  //!< a quarter turn of the unit square

//! a then b: the transform that applies a first.
Transform Then(const Transform& a, const Transform& b);
inline void Apply(const Transform& t, double x, double y, double* ox, double* oy) {
  *ox = t[0] * x + t[1] * y + t[2];
  *oy = t[3] * x + t[4] * y + t[5];
}

//! A device point.
struct DevicePoint {
  std::int32_t x, y;
};

//! The coordinate mapping every player carries. T = V then B; B = P' or R then P';
//! P' = P or P then F.
class MAPINFO {
 public:
  virtual ~MAPINFO() = default;

  //! Font interface: the text-drawing players override it.
  virtual void ResetFont() {}

  //! V = identity, the stack emptied, T recomputed.
  void ResetMapping();
  virtual void SetViewMode(int flag);
  void SetPageScale(int a, int b, int c, int d, int e, int f);
  //! V = a then V.
  virtual void ComposeViewport(const Transform& a);
  //! The unit square fills the rectangle (local coordinates).
  void ShrinkViewport(double top, double left, double bottom, double right);
  virtual void PushViewport();
  //! Restores the last pushed viewport; with nothing pushed, the full page (identity).
  virtual void PopViewport();
  void UpdateDeviceTransform();
  DevicePoint ToDevice(double x, double y) const;
  //! (|m4 - m3| H + |m1 - m0| W) / 1200.
  double LineUnit() const;
  //! The isotropic copy of T for a size (only the scale parts are meaningful).
  Transform UniformScale(double a, double b, bool page_factors) const;

  void SetDeviceExtent(std::int32_t w, std::int32_t h) { width_ = w, height_ = h; }
  std::int32_t DeviceWidth() const { return width_; }
  std::int32_t DeviceHeight() const { return height_; }
  void SetYFlip(bool flip) { y_flip_ = flip; }
  void SetPageTransform(const Transform& p) { page_ = p; }

  const Transform& Device() const { return device_; }
  const Transform& Viewport() const { return viewport_; }
  std::size_t StackDepth() const { return stack_.size(); }
  bool Changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }
  void ClearChanged() { changed_ = false; }
  int Rotation() const { return rotation_; }

 private:
  void Recompute();  // B from P' and rotation, T = V then B

  Transform device_ = kIdentity;    // T
  Transform base_ = kIdentity;      // B
  Transform oriented_ = kIdentity;  // P'
  Transform viewport_ = kIdentity;  // V
  Transform page_ = kIdentity;      // P
  bool changed_ = true;
  std::vector<Transform> stack_;
  std::int32_t width_ = 0, height_ = 0;
  static constexpr std::int32_t kPageWidth = 720, kPageHeight = 576;  // W2, H2: a 10 x 8 inch page
  bool y_flip_ = false;
  int rotation_ = 0;
};

//! Data values onto an axis between the fractions low and high.
struct AxisMapping {
  double low = 0, high = 1;
  double minimum = 0, maximum = 1;
  double base = 0, scale = 1;
  bool logarithm = false;

  //! kind 1 is logarithmic.
  void Init(double lo, double hi, double min_value, double max_value, int kind);
  //! The fraction of a value, kept within low..high.
  double Map(double value) const;
};

//! Slots of entries on an axis of entries: the entries fill the middle 90 percent.
struct EntrySlots {
  std::int64_t first = 0;
  std::int64_t divisor = 1;  //!< c, at most 30000
  double width = 0.9;        //!< e
  double margin = 0.05;

  void Init(std::int64_t first_entry, std::int64_t last_entry);
  //! The left end of the entry's slot.
  double Position(std::int64_t entry) const;
};

}  // namespace quob::graphics
