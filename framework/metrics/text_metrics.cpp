/*
 * Converts point sizes to pixels and hands out one process-wide metrics service through an atomic
 * pointer, whose null value stands for a built-in fixed one.
 */
#include "framework/metrics/text_metrics.h"

#include <atomic>
#include <cstdint>

#include "framework/metrics/fixed_text_metrics.h"

namespace quob::framework {
namespace {
std::atomic<TextMetricsService*> installed{nullptr};
}  // namespace

int PixelsOfPoints(int points, int dots_per_inch) {
  const std::int64_t p = points > 0 ? points : 1, d = dots_per_inch > 0 ? dots_per_inch : 96;
  // Adding 36, half of 72, rounds to nearest: 10 points at 96 give 996 / 72 = 13.
  const std::int64_t pixels = (p * d + 36) / 72;
  return pixels < 1 ? 1 : pixels > 10000 ? 10000 : static_cast<int>(pixels);
}

TextMetricsService& TextMetrics() {
  static FixedTextMetrics fixed;
  TextMetricsService* service = installed.load(std::memory_order_acquire);
  return service != nullptr ? *service : fixed;
}

void InstallTextMetrics(TextMetricsService* service) { installed.store(service, std::memory_order_release); }

}  // namespace quob::framework
