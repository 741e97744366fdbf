/*
 * Keeps the due time on a grid of periods until the lag grows too long.
 */
#include "platform/media/refresh_pacer.hpp"

#include <algorithm>

namespace media {

RefreshPacer::RefreshPacer(double refreshRate, double now)
    : period_(1.0 / std::max(refreshRate, 1.0)), due_(now) {}

void RefreshPacer::refreshed(double now) {
  due_ += period_;
  // At 50 refreshes a second the limit is 0.06 seconds.
  if (now - due_ > kLagRefreshes * period_) due_ = now;
}

}  // namespace media
