#include "soccer/geometry/Projection.h"

#include <climits>

namespace {

// Picture rows of the near goal line (y = 0) and the far goal line (y = L) and
// the row of the halfway line, which sets how strongly depth is foreshortened.
constexpr double kNearRow = 1169.0;
constexpr double kFarRow = 65.0;
constexpr double kHalfwayRow = 571.0;
// Pixels per metre across the pitch at the two goal lines.
constexpr double kNearScale = 13.546875;
constexpr double kFarScale = 11.453125;
// Picture column of x = 0, less half a pixel.
constexpr double kCentreColumn = 510.5;
// Pixels a point rises per metre of height, at any depth.
constexpr double kHeightScale = 12.41276041667;
// Pitch length the picture is drawn for.
constexpr double kPictureLength = 100.0;

// The depth share of the halfway line, and the pole of the depth curve that
// puts the halfway line there (-5.5).
constexpr double kK1 = (kHalfwayRow - kNearRow) / (kFarRow - kNearRow);
constexpr double kK0 = (1.0 - kK1) / (1.0 - 2.0 * kK1);

// Truncation toward zero, as the picture's pixel grid wants it, saturated at
// the ends of int: a position far off the pitch (or not a number at all, as
// a damaged network update can carry) must not make the conversion undefined.
int Truncate(double v) {
  if (v != v) return 0;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

PicturePoint PitchToPicture(const Vector3& p) {
  // t runs from 0 on the near goal line to 1 on the far one.
  double t = (1.0 - kK0) * p.y / (p.y - kPictureLength * kK0);
  double scale = (kFarScale - kNearScale) * t + kNearScale;
  PicturePoint q;
  q.x = Truncate(scale * p.x + kCentreColumn + 0.5);
  q.y = Truncate((kFarRow - kNearRow) * t + kNearRow - kHeightScale * p.z + 0.5);
  return q;
}

Vector3 PictureToPitch(const PicturePoint& q, double z) {
  double t = (q.y - kNearRow + kHeightScale * z) / (kFarRow - kNearRow);
  double x = (q.x - kCentreColumn) / ((kFarScale - kNearScale) * t + kNearScale);
  double y = kPictureLength * kK0 * t / (kK0 + t - 1.0);
  return Vector3(x, y, z);
}
