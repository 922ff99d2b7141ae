/*
 * Paints shapes and lettering into a supersampled canvas and reduces finished canvases to palette
 * indices. The shape methods end in Canvas::Fill, which sets the samples whose centres pass a
 * test, and Canvas::At averages them into pixels only when a picture is read. Text goes from UTF-8
 * through the glyph table to swept pen polygons, painted like other shapes. PaletteBuilder::Add
 * has to see the canvases before Build for their colours to count; a Quantizer on that palette, or
 * on another, then resolves canvases to indices. Characters without a glyph are gathered during
 * drawing in one set, guarded by a mutex.
 */
#include "tools/assetgen/FrontEndArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/base/Text.h"

namespace assetgen::fe {

// Clamping t keeps the result between the two colours, so callers may pass positions outside a
// gradient. Mixing 0 and 200 at 0.25 gives 50, and at 1.5 it gives 200.
Colour Mix(Colour a, Colour b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Paint Paint::Vertical(Colour a, Colour b, double y0, double y1) { return Paint(a, b, y0, y1); }

// The gradient runs down the screen, so x plays no part. A plain colour holds the same colour
// twice and comes back whatever t is. Equal ends would divide by zero and give m_a instead. From
// y0 = 2 to y1 = 31 the halfway mix falls at y = 16.5.
Colour Paint::At(double, double y) const {
  if (m_y1 == m_y0) return m_a;
  return Mix(m_a, m_b, (y - m_y0) / (m_y1 - m_y0));
}

// ---------------------------------------------------------------------------
// Canvas

Canvas::Canvas(int left, int top, int width, int height)
    : m_left(left),
      m_top(top),
      m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_samples(std::size_t(m_width) * kSamples * std::size_t(m_height) * kSamples) {}

// Walks the samples in the shape's bounding rectangle, clipped to the canvas, and paints those for
// which `inside` holds. The rectangle only saves work: it may be too large, but must not cut into
// the shape. With left = 10 on a canvas starting at 0, i0 is 40, whose centre lies at 10.125.
template <class Inside>
void Canvas::Fill(double left, double top, double right, double bottom, Inside inside, const Paint& paint,
                  double opacity) {
  const int stride = m_width * kSamples;
  // Sample (i, j) has its centre at left + (i + 0.5) / kSamples.
  const int i0 = std::max(0, int(std::floor((left - m_left) * kSamples)));
  const int i1 = std::min(stride, int(std::ceil((right - m_left) * kSamples)) + 1);
  const int j0 = std::max(0, int(std::floor((top - m_top) * kSamples)));
  const int j1 = std::min(m_height * kSamples, int(std::ceil((bottom - m_top) * kSamples)) + 1);
  for (int j = j0; j < j1; ++j) {
    const double y = m_top + (j + 0.5) / kSamples;
    for (int i = i0; i < i1; ++i) {
      const double x = m_left + (i + 0.5) / kSamples;
      if (!inside(x, y)) continue;
      Sample& s = m_samples[std::size_t(j) * stride + i];
      Colour c = paint.At(x, y);
      // Only a covered sample has a colour to blend with. An empty one takes the paint at full
      // strength whatever the opacity, since a sample is either covered or not and has no partial
      // state.
      if (opacity < 1.0 && s.covered) c = Mix(Colour{double(s.r), double(s.g), double(s.b)}, c, opacity);
      // The clamp comes before the narrowing to a byte, so a channel outside 0 ... 255 saturates
      // instead of wrapping round.
      s.r = std::uint8_t(std::clamp(std::lround(c.r), 0L, 255L));
      s.g = std::uint8_t(std::clamp(std::lround(c.g), 0L, 255L));
      s.b = std::uint8_t(std::clamp(std::lround(c.b), 0L, 255L));
      s.covered = 1;
    }
  }
}

void Canvas::Polygon(const std::vector<Vec2>& points, const Paint& paint, double opacity) {
  // Fewer than three points enclose nothing, and the bounds below read points[0].
  if (points.size() < 3) return;
  double l = points[0].x, r = l, t = points[0].y, b = t;
  for (const Vec2& p : points) {
    l = std::min(l, p.x);
    r = std::max(r, p.x);
    t = std::min(t, p.y);
    b = std::max(b, p.y);
  }
  // Counts the edges crossed on the way right from the sample; an odd number means inside. An edge
  // counts only when its ends lie on different sides of y, which leaves out horizontal edges and
  // with them a division by zero. Where a polygon overlaps itself the crossings cancel and leave a
  // hole.
  auto inside = [&points](double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vec2& a = points[i];
      const Vec2& c = points[j];
      if ((a.y > y) != (c.y > y) && x < (c.x - a.x) * (y - a.y) / (c.y - a.y) + a.x) in = !in;
    }
    return in;
  };
  Fill(l, t, r, b, inside, paint, opacity);
}

void Canvas::Rect(double left, double top, double right, double bottom, const Paint& paint, double opacity) {
  // The right and bottom edges are excluded, so two rectangles sharing an edge never both claim a
  // sample.
  Fill(left, top, right, bottom,
       [&](double x, double y) { return x >= left && x < right && y >= top && y < bottom; }, paint, opacity);
}

void Canvas::Chamfered(double left, double top, double right, double bottom, double c, const Paint& paint,
                       double opacity) {
  // With c = 0 each corner is a pair of equal points; the edge between them crosses nothing, and
  // the shape is a plain rectangle.
  Polygon({{left + c, top}, {right - c, top}, {right, top + c}, {right, bottom - c}, {right - c, bottom},
           {left + c, bottom}, {left, bottom - c}, {left, top + c}},
          paint, opacity);
}

void Canvas::Slanted(double left, double top, double right, double bottom, double slant, const Paint& paint,
                     double opacity) {
  Polygon({{left + slant, top}, {right, top}, {right - slant, bottom}, {left, bottom}}, paint, opacity);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, const Paint& paint, double opacity) {
  // The test scales the ellipse to a unit circle, so both radii must be non-zero.
  Fill(cx - rx, cy - ry, cx + rx, cy + ry,
       [&](double x, double y) {
         const double dx = (x - cx) / rx, dy = (y - cy) / ry;
         return dx * dx + dy * dy <= 1.0;
       },
       paint, opacity);
}

void Canvas::Draw(const Canvas& other) {
  const int stride = m_width * kSamples, otherStride = other.m_width * kSamples;
  // Canvases start on whole pixels, so their sample grids line up and samples copy one to one. A
  // canvas starting two pixels further right gives di = 8.
  const int di = (other.m_left - m_left) * kSamples, dj = (other.m_top - m_top) * kSamples;
  for (int j = 0; j < other.m_height * kSamples; ++j) {
    const int tj = j + dj;
    if (tj < 0 || tj >= m_height * kSamples) continue;
    for (int i = 0; i < otherStride; ++i) {
      const int ti = i + di;
      if (ti < 0 || ti >= stride) continue;
      const Sample& s = other.m_samples[std::size_t(j) * otherStride + i];
      // A covered sample replaces the one below without blending, and an uncovered one leaves it
      // alone. The picture drawn last therefore wins.
      if (s.covered) m_samples[std::size_t(tj) * stride + ti] = s;
    }
  }
}

Canvas::Pixel Canvas::At(int x, int y) const {
  Pixel p;
  const int px = x - m_left, py = y - m_top;
  if (px < 0 || py < 0 || px >= m_width || py >= m_height) return p;
  const int stride = m_width * kSamples;
  double r = 0, g = 0, b = 0;
  int n = 0;
  // Only covered samples enter the mean, so an edge pixel keeps the shape's colour. With 8 of 16
  // samples white, the result is white at coverage 0.5, not grey. A pixel outside the canvas reads
  // like an empty one, with coverage 0.
  for (int j = 0; j < kSamples; ++j) {
    for (int i = 0; i < kSamples; ++i) {
      const Sample& s = m_samples[std::size_t(py * kSamples + j) * stride + px * kSamples + i];
      if (!s.covered) continue;
      r += s.r;
      g += s.g;
      b += s.b;
      ++n;
    }
  }
  if (n == 0) return p;
  p.colour = Colour{r / n, g / n, b / n};
  p.coverage = double(n) / (kSamples * kSamples);
  return p;
}

// ---------------------------------------------------------------------------
// Lettering
//
// Each glyph on a grid six units high (0 at the top of a capital, 6 on the
// baseline), drawn as polylines with a square pen: blocky, with cut corners,
// like the numbers on a shirt.

namespace {

// The width runs between the pen's centre lines, without the pen's own thickness, which
// ForEachStroke and TextWidth add. That is why 'I' and '.' can have width 0 and still take up
// room.
struct Glyph {
  double width;
  std::vector<std::vector<Vec2>> strokes;
};

// "x,y x,y ...; x,y ..." into strokes.
std::vector<std::vector<Vec2>> Strokes(std::string_view spec) {
  // One stroke is open from the start, so out.back() is valid at once. An empty spec, as the space
  // has, yields one stroke without points, which draws nothing.
  std::vector<std::vector<Vec2>> out(1);
  std::string token;
  auto flush = [&] {
    if (token.empty()) return;
    const std::size_t comma = token.find(',');
    out.back().push_back(Vec2{std::stod(token.substr(0, comma)), std::stod(token.substr(comma + 1))});
    token.clear();
  };
  for (char c : spec) {
    if (c == ' ') {
      flush();
    } else if (c == ';') {
      flush();
      out.emplace_back();
    } else {
      token += c;
    }
  }
  flush();
  return out;
}

const std::map<char32_t, Glyph>& Glyphs() {
  // Built on the first call and not changed afterwards, so references into the table stay valid
  // and threads may read it together.
  static const std::map<char32_t, Glyph> glyphs = [] {
    std::map<char32_t, Glyph> g;
    auto add = [&g](char32_t c, double width, std::string_view spec) { g[c] = Glyph{width, Strokes(spec)}; };
    add('A', 4, "0,6 0,1 1,0 3,0 4,1 4,6; 0,3.4 4,3.4");
    add('B', 4, "0,3 3,3 4,4 4,5 3,6 0,6 0,0 3,0 4,1 4,2 3,3");
    add('C', 4, "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5");
    add('D', 4, "0,0 3,0 4,1 4,5 3,6 0,6 0,0");
    add('E', 4, "4,0 0,0 0,6 4,6; 0,3 3,3");
    add('F', 4, "4,0 0,0 0,6; 0,3 3,3");
    add('G', 4, "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.4 2.4,3.4");
    add('H', 4, "0,0 0,6; 4,0 4,6; 0,3 4,3");
    add('I', 0, "0,0 0,6");
    add('J', 4, "4,0 4,5 3,6 1,6 0,5");
    add('K', 4, "0,0 0,6; 0,3 1.4,3 4,0; 1.4,3 4,6");
    add('L', 4, "0,0 0,6 4,6");
    add('M', 5, "0,6 0,0 2.5,3 5,0 5,6");
    add('N', 4, "0,6 0,0 4,6 4,0");
    add('O', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0");
    add('P', 4, "0,6 0,0 3,0 4,1 4,2 3,3 0,3");
    add('Q', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0; 2.6,4.6 4,6");
    add('R', 4, "0,6 0,0 3,0 4,1 4,2 3,3 0,3; 2.2,3 4,6");
    add('S', 4, "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5");
    add('T', 4, "0,0 4,0; 2,0 2,6");
    add('U', 4, "0,0 0,5 1,6 3,6 4,5 4,0");
    add('V', 4, "0,0 2,6 4,0");
    add('W', 5, "0,0 0,6 2.5,3.5 5,6 5,0");
    add('X', 4, "0,0 4,6; 4,0 0,6");
    add('Y', 4, "0,0 2,3 4,0; 2,3 2,6");
    add('Z', 4, "0,0 4,0 0,6 4,6");
    // A dot is a stroke with two equal points, which the pen turns into a square. At y = -1.7 the
    // dots rise 1.7 grid units above the capital, and neither the cap height nor the fitting
    // counts them: at 2 pixels a unit they need 3.4 pixels more room above.
    add(U'Ä', 4, "0,6 0,1 1,0 3,0 4,1 4,6; 0,3.4 4,3.4; 1,-1.7 1,-1.7; 3,-1.7 3,-1.7");
    add(U'Ö', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0; 1,-1.7 1,-1.7; 3,-1.7 3,-1.7");
    add(U'Ü', 4, "0,0 0,5 1,6 3,6 4,5 4,0; 1,-1.7 1,-1.7; 3,-1.7 3,-1.7");
    add('0', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0");
    add('1', 2, "0,1.2 2,0 2,6");
    add('2', 4, "0,1 1,0 3,0 4,1 4,2 0,6 4,6");
    add('3', 4, "0,1 1,0 3,0 4,1 4,2 3,3 1.5,3; 3,3 4,4 4,5 3,6 1,6 0,5");
    add('4', 4, "3,6 3,0 0,4 4,4");
    add('5', 4, "4,0 0,0 0,3 3,3 4,4 4,5 3,6 0,6");
    add('6', 4, "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3");
    add('7', 4, "0,0 4,0 1.5,6");
    add('8', 4, "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3");
    add('9', 4, "0,5 1,6 3,6 4,5 4,1 3,0 1,0 0,1 0,2 1,3 4,3");
    add('-', 2.4, "0,3.4 2.4,3.4");
    add('.', 0, "0,6 0,6");
    add(',', 0.6, "0.6,5.6 0,7");
    add(':', 0, "0,2 0,2; 0,6 0,6");
    add('!', 0, "0,0 0,3.8; 0,6 0,6");
    add('/', 3, "0,6 3,0");
    add('\'', 0, "0,0 0,1.4");
    add(' ', 2.2, "");
    return g;
  }();
  return glyphs;
}

constexpr double kPen = 1.3;  // stroke width in grid units

// Guards g_missing, which drawing fills and MissingLetters reads.
std::mutex g_missingMutex;
std::set<char32_t> g_missing;
constexpr double kGridHeight = 6.0;

std::u32string Decode(std::string_view text) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = 0;
    // Text that cannot be decoded is stepped over a byte at a time and dropped, so the rest of the
    // string still comes out.
    if (!platform::NextUtf8(text, &pos, &c)) {
      ++pos;
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// Pixels per grid unit. The pen reaches half its width beyond the grid at top and bottom, so a
// capital is 6 + 1.3 units high: a cap height of 14.6 makes a unit 2 pixels.
double Unit(const TextStyle& style) { return style.capHeight / (kGridHeight + kPen); }

// The hexagon a square pen sweeps from a to b (their convex hull).
std::vector<Vec2> PenSweep(Vec2 a, Vec2 b, double half) {
  std::vector<Vec2> pts;
  for (Vec2 p : {a, b})
    for (double dx : {-half, half})
      for (double dy : {-half, half}) pts.push_back(Vec2{p.x + dx, p.y + dy});
  // The hull is built by walking the points from left to right, which needs them sorted by x and
  // then y.
  std::sort(pts.begin(), pts.end(), [](Vec2 l, Vec2 r) { return l.x < r.x || (l.x == r.x && l.y < r.y); });
  auto cross = [](Vec2 o, Vec2 p, Vec2 q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
  std::vector<Vec2> hull(pts.size() * 2);
  std::size_t k = 0;
  // One side of the hull, left to right. Dropping points with a cross product of 0 as well removes
  // repeats and points on a straight line, so a dot, where a equals b, comes out as four corners.
  for (const Vec2& p : pts) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // The other side, walking back. The bound t keeps it from removing points of the finished first
  // side.
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The walk ends on the point it began with, so the last entry is a repeat.
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

// Every pen stroke of the text as polygons in screen space, the pen grown by
// `grow` pixels on every side.
template <class Emit>
void ForEachStroke(std::string_view text, double x, double baseline, const TextStyle& style, double grow,
                   Emit emit) {
  const double u = Unit(style);
  // `grow` is added after scaling, so an outline is equally thick around small and large letters.
  const double half = kPen * u / 2 + grow;
  double pen = x;
  for (char32_t c : Decode(text)) {
    auto it = Glyphs().find(c);
    if (it == Glyphs().end()) {
      // A character without a glyph is noted and takes no room. TextWidth skips it too, so
      // measured and drawn widths agree.
      std::lock_guard lock(g_missingMutex);
      g_missing.insert(c);
      continue;
    }
    const Glyph& glyph = it->second;
    // The half pen makes the ink, not the pen's centre, start at `pen` and stand on the baseline.
    // At 2 pixels a unit, g.y = 6 puts the centre 1.3 pixels above the baseline and the pen's
    // lower edge on it.
    auto place = [&](Vec2 g) {
      return Vec2{pen + (g.x + kPen / 2) * u, baseline - (kGridHeight - g.y + kPen / 2) * u};
    };
    for (const auto& stroke : glyph.strokes) {
      // A stroke of n points gives n - 1 segments. A single point still gets one pass with both
      // ends alike, and an empty stroke gets none.
      for (std::size_t i = 0; i + 1 < stroke.size() || (stroke.size() == 1 && i == 0); ++i) {
        const Vec2 a = place(stroke[i]);
        const Vec2 b = place(stroke[std::min(i + 1, stroke.size() - 1)]);
        std::vector<Vec2> poly = PenSweep(a, b, half);
        // The shear leaves the baseline in place, moves what lies above it right and what lies
        // below it left: at slant 0.2 a point 10 pixels up moves 2 pixels.
        for (Vec2& p : poly) p.x += style.slant * (baseline - p.y);
        emit(poly);
      }
    }
    pen += (glyph.width + kPen) * u + style.tracking;
  }
}

}  // namespace

bool LetteringHas(char32_t c) { return Glyphs().count(c) != 0; }

// Returns a copy, so the caller can read it without the lock. Only drawing adds to the set;
// measuring a text does not.
std::set<char32_t> MissingLetters() {
  std::lock_guard lock(g_missingMutex);
  return g_missing;
}

double TextWidth(std::string_view text, const TextStyle& style) {
  const double u = Unit(style);
  double w = 0;
  int n = 0;
  for (char32_t c : Decode(text)) {
    auto it = Glyphs().find(c);
    if (it == Glyphs().end()) continue;
    w += (it->second.width + kPen) * u;
    ++n;
  }
  // Tracking lies between letters only, hence n - 1. The italic overhang is left out too, so
  // callers that centre or fit a text add slant times cap height.
  return n > 0 ? w + (n - 1) * style.tracking : 0.0;
}

double FitCapHeight(std::string_view text, const TextStyle& style, double width) {
  TextStyle s = style;
  // The slant moves the top of the letters right by slant x cap height.
  while (s.capHeight > 5 && TextWidth(text, s) + s.slant * s.capHeight + 2 * s.outlineWidth > width) s.capHeight -= 0.5;
  return s.capHeight;
}

void DrawText(Canvas& canvas, std::string_view text, double x, double baseline, const TextStyle& style) {
  // Shadow, outline and fill are each drawn for the whole text before the next begins. Done letter
  // by letter, the outline of one letter would cover the fill of its neighbour. The shadow is
  // grown by the outline's width so that it matches the outlined shape.
  if (style.shadowOffset.x != 0 || style.shadowOffset.y != 0) {
    ForEachStroke(text, x + style.shadowOffset.x, baseline + style.shadowOffset.y, style, style.outlineWidth,
                  [&](const std::vector<Vec2>& p) { canvas.Polygon(p, style.shadow); });
  }
  if (style.outlineWidth > 0) {
    ForEachStroke(text, x, baseline, style, style.outlineWidth,
                  [&](const std::vector<Vec2>& p) { canvas.Polygon(p, style.outline); });
  }
  ForEachStroke(text, x, baseline, style, 0.0, [&](const std::vector<Vec2>& p) { canvas.Polygon(p, style.fill); });
}

void DrawTextCentred(Canvas& canvas, std::string_view text, double left, double top, double right, double bottom,
                     TextStyle style) {
  style.capHeight = FitCapHeight(text, style, right - left);
  const double width = TextWidth(text, style) + style.slant * style.capHeight;
  const double x = left + (right - left - width) / 2;
  // Centres the capitals' height: in a box from 0 to 31 a cap height of 13 puts the baseline at
  // 22. Umlaut dots rise above that.
  const double baseline = top + (bottom - top + style.capHeight) / 2;
  DrawText(canvas, text, std::round(x), std::round(baseline), style);
}

// ---------------------------------------------------------------------------
// Palette

void PaletteBuilder::Add(const Canvas& canvas) {
  for (int y = canvas.Top(); y < canvas.Top() + canvas.Height(); ++y) {
    for (int x = canvas.Left(); x < canvas.Left() + canvas.Width(); ++x) {
      const Canvas::Pixel p = canvas.At(x, y);
      // Resolve makes these pixels the transparent key, so their colours must not claim palette
      // entries.
      if (p.coverage < 0.5) continue;
      // Five bits a channel give 32768 bins; a channel of 200 falls in bin 25, which holds 200 to
      // 207.
      const int r = int(std::lround(p.colour.r)) >> 3, g = int(std::lround(p.colour.g)) >> 3,
                b = int(std::lround(p.colour.b)) >> 3;
      ++m_counts[std::size_t((std::min(r, 31) << 10) | (std::min(g, 31) << 5) | std::min(b, 31))];
    }
  }
}

Palette PaletteBuilder::Build() const {
  struct Box {
    int lo[3], hi[3];
    std::uint64_t count;
  };
  auto count = [this](const Box& b) {
    std::uint64_t n = 0;
    for (int r = b.lo[0]; r <= b.hi[0]; ++r)
      for (int g = b.lo[1]; g <= b.hi[1]; ++g)
        for (int bl = b.lo[2]; bl <= b.hi[2]; ++bl) n += m_counts[std::size_t((r << 10) | (g << 5) | bl)];
    return n;
  };
  // Shrinks a box to the bins it uses.
  auto shrink = [this](Box& b) {
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    for (int r = b.lo[0]; r <= b.hi[0]; ++r)
      for (int g = b.lo[1]; g <= b.hi[1]; ++g)
        for (int bl = b.lo[2]; bl <= b.hi[2]; ++bl) {
          if (m_counts[std::size_t((r << 10) | (g << 5) | bl)] == 0) continue;
          const int v[3] = {r, g, bl};
          for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
          }
        }
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = lo[k];
      // A box without pixels would end with hi below lo. This makes it a single bin, so it has no
      // side left to cut.
      b.hi[k] = std::max(hi[k], lo[k]);
    }
  };
  constexpr int kColours = 253;  // 1 ... 253
  std::vector<Box> boxes{Box{{0, 0, 0}, {31, 31, 31}, 0}};
  boxes[0].count = count(boxes[0]);
  shrink(boxes[0]);
  while (int(boxes.size()) < kColours) {
    // The box with the most pixels times its longest side is cut in two.
    int best = -1;
    double bestScore = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Box& b = boxes[i];
      const int side = std::max({b.hi[0] - b.lo[0], b.hi[1] - b.lo[1], b.hi[2] - b.lo[2]});
      // A box of one bin cannot be divided.
      if (side == 0) continue;
      const double score = double(b.count) * side;
      if (score > bestScore) {
        bestScore = score;
        best = int(i);
      }
    }
    // The art uses fewer bins than there are colours, and each already has its own box.
    if (best < 0) break;
    Box b = boxes[std::size_t(best)];
    int axis = 0;
    for (int k = 1; k < 3; ++k)
      if (b.hi[k] - b.lo[k] > b.hi[axis] - b.lo[axis]) axis = k;
    // The cut falls where half the pixels lie below it.
    std::uint64_t below = 0;
    int cut = b.lo[axis];
    // The loop stops short of the last bin, so the cut always leaves something above it. As a
    // shrunk box has pixels at both ends, both halves get some. With counts 5, 1, 1, 1, 2 the cut
    // falls after the first bin.
    for (int v = b.lo[axis]; v < b.hi[axis]; ++v) {
      Box slice = b;
      slice.lo[axis] = slice.hi[axis] = v;
      below += count(slice);
      cut = v;
      if (below * 2 >= b.count) break;
    }
    Box first = b, second = b;
    first.hi[axis] = cut;
    second.lo[axis] = cut + 1;
    first.count = count(first);
    second.count = count(second);
    shrink(first);
    shrink(second);
    boxes[std::size_t(best)] = first;
    boxes.push_back(second);
  }

  Palette palette{};
  palette[0] = Rgb{0, 0, 0};
  palette[254] = Rgb{255, 0, 255};
  palette[255] = Rgb{255, 255, 255};
  for (int i = 1; i <= kColours; ++i) {
    // Unused entries are greys.
    const auto grey = std::uint8_t(i);
    palette[std::size_t(i)] = Rgb{grey, grey, grey};
  }
  // Box i becomes entry i + 1, so at most 253 boxes fill 1 to 253 and the fixed entries 0, 254 and
  // 255 stay untouched.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    double sum[3] = {0, 0, 0};
    double n = 0;
    for (int r = b.lo[0]; r <= b.hi[0]; ++r)
      for (int g = b.lo[1]; g <= b.hi[1]; ++g)
        for (int bl = b.lo[2]; bl <= b.hi[2]; ++bl) {
          const double c = m_counts[std::size_t((r << 10) | (g << 5) | bl)];
          // A bin counts with its middle value: bin 25 stands for 204.
          sum[0] += c * (r * 8 + 4);
          sum[1] += c * (g * 8 + 4);
          sum[2] += c * (bl * 8 + 4);
          n += c;
        }
    // Without any art the one box is empty and its entry stays grey.
    if (n == 0) continue;
    palette[i + 1] = Rgb{std::uint8_t(std::lround(sum[0] / n)), std::uint8_t(std::lround(sum[1] / n)),
                         std::uint8_t(std::lround(sum[2] / n))};
  }
  return palette;
}

// ---------------------------------------------------------------------------
// Quantizer

Quantizer::Quantizer(const Palette& palette) : m_palette(palette), m_cache(1u << 18, -1) {}

// The answer is remembered by cell, so the palette, held by reference, must outlive the Quantizer
// and must not change once it is in use. As this const method writes the cache, threads should not
// share one Quantizer.
std::uint8_t Quantizer::Nearest(Colour c) const {
  const int r = std::clamp(int(std::lround(c.r)), 0, 255), g = std::clamp(int(std::lround(c.g)), 0, 255),
            b = std::clamp(int(std::lround(c.b)), 0, 255);
  const std::size_t key = std::size_t(((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2));
  if (m_cache[key] >= 0) return std::uint8_t(m_cache[key]);
  // Distances are measured from the middle of the cell, so the answer does not depend on which of
  // its colours was asked for first. A channel of 201 is treated as 202.
  const int cr = (r & ~3) + 2, cg = (g & ~3) + 2, cb = (b & ~3) + 2;
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    // The key means transparent, so a painted pixel must never get it, however near its colour.
    if (i == kKey) continue;
    const Rgb& p = m_palette[std::size_t(i)];
    const long dr = p.r - cr, dg = p.g - cg, db = p.b - cb;
    // Green counts most, blue least, as the eye sees them.
    const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  m_cache[key] = std::int16_t(best);
  return std::uint8_t(best);
}

Image8 Quantizer::Resolve(const Canvas& canvas, double dither) const {
  // An ordered dither, fixed to the screen position, so that a picture
  // laid over another always meets the same pattern.
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  Image8 out(canvas.Width(), canvas.Height(), kKey);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const int sx = canvas.Left() + x, sy = canvas.Top() + y;
      Canvas::Pixel p = canvas.At(sx, sy);
      if (p.coverage < 0.5) continue;
      // The offsets are centred on zero, so the dither does not shift the mean brightness. At a
      // dither of 8 they run from -3.75 to 3.75 levels, and at 0 the colour is unchanged.
      const double d = (kBayer[sy & 3][sx & 3] - 7.5) / 16.0 * dither;
      p.colour = Colour{p.colour.r + d, p.colour.g + d, p.colour.b + d};
      out.Set(x, y, Nearest(p.colour));
    }
  }
  return out;
}

}  // namespace assetgen::fe
