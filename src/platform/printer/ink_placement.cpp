#include "platform/printer/ink_placement.h"

#include <algorithm>
#include <cmath>

namespace {

// The move along one axis that keeps ink [low, high) (already scaled) within
// [margin, size - margin), as small as can be; in whole `step`s where that is enough.
double Shift(double low, double high, double size, double step) {
  double least = SafeMargin - low, most = size - SafeMargin - high;
  if (least <= 0 && most >= 0) return 0;
  double whole = least > 0 ? std::ceil(least / step) * step : std::floor(most / step) * step;
  if (whole >= least && whole <= most) return whole;
  return least > 0 ? least : most;
}

}  // namespace

int PaperColumns(Paper paper) {
  return static_cast<int>(paper.Width * DotsPerInch);
}

InkPlacement PlaceInk(const PrintedPage& page, Paper paper) {
  InkPlacement place;
  if (page.Blank()) return place;
  double left = DotX(page.InkLeft()) - DotRadius, right = DotX(page.InkRight() - 1) + DotRadius;
  double top = DotY(page.InkTop()) - DotRadius, bottom = DotY(page.InkBottom() - 1) + DotRadius;
  double room = 2 * SafeMargin;
  place.Scale = std::min(
      {1.0, (paper.Width - room) / (right - left), (paper.Height - room) / (bottom - top)});
  double s = place.Scale;
  place.Left = Shift(s * left, s * right, paper.Width, 1.0 / DotsPerInch);
  place.Top = Shift(s * top, s * bottom, paper.Height, 1.0 / RowsPerInch);
  return place;
}
