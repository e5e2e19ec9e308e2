// The metafile records of the text colour, the clip and the inversion, walked by size: a
// clip lifts the old one first, a lifted clip selects no region, and the inversion is a
// block transfer without a source whose operation inverts the destination.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/painter/emf_surface.h"

namespace quob::painter {
namespace {

struct NoMeasure : PaintSurface {
  void SetPen(const PenSpec&) override {}
  void SetBrush(const BrushSpec&) override {}
  void SetFont(const FontChoice&) override {}
  void StrokePolyline(const DevicePoint*, std::size_t) override {}
  void FillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void OutlineRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void FillPolygon(const DevicePoint*, int, bool) override {}
  void FillEllipse(double, double, double, double) override {}
  void Line(DevicePoint, DevicePoint) override {}
  void SetPixel(std::int32_t, std::int32_t, std::uint32_t) override {}
  TextExtent Measure(const char*) override { return {}; }
  void Text(const char*, double, double, double, double, double, double, int, bool) override {}
  void SetTextColour(std::uint32_t) override {}
  void SetClip(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void ClearClip() override {}
  void InvertRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
};

std::uint32_t At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST(MetafileScreenRecords, ColourClipAndInversion) {
  NoMeasure measurer;
  EmfSurface emf(100, 80, measurer);
  const std::size_t before = emf.Bytes().size() - 20;  // the end-of-file record is last
  emf.SetTextColour(0xAB123456);
  emf.SetClip(10, 20, 30, 40);
  emf.ClearClip();
  emf.InvertRect(5, 6, 7, 8);
  const std::vector<std::uint8_t> b = emf.Bytes();
  // type, size and the words that follow, record by record
  const std::vector<std::vector<std::uint32_t>> expected = {
      {24, 12, 0x123456},         // the colour without its top byte
      {75, 16, 0, 5},             // the old clip lifted (RGN_COPY of no region)
      {30, 24, 10, 20, 40, 60},   // the clip, right and bottom beyond it
      {75, 16, 0, 5},
      {76, 100, 5, 6, 11, 13, 5, 6, 7, 8, 0x00550009},
  };
  std::size_t at = before;
  for (const auto& words : expected) {
    ASSERT_LT(at + 8, b.size());
    for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(At(b, at + 4 * i), words[i]) << words[0] << " " << i;
    at += At(b, at + 4);
  }
  EXPECT_EQ(At(b, at), 14u);  // the end-of-file record follows
  EXPECT_EQ(at + 20, b.size());
  EXPECT_EQ(At(b, 48), b.size());  // the header counts the new records
  EXPECT_EQ(At(b, 52), emf.RecordCount());
}

}  // namespace
}  // namespace quob::painter
