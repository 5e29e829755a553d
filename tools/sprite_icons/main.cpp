// Draws the HUD's and menus' icons and panels (content/sprites): flat shapes, smoothed at the
// edges. A sprite the scene tints is drawn white or grey so that its tint is its colour; a button
// shown untinted carries its own colours on a round face. Run once by hand; the PNGs are committed.
//
//   sprite_icons OUTPUT_DIR

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Builds a table of sprites, each a file name, a size and a drawing function, then paints and
// saves them one by one as PNGs. A shape is a yes-or-no test on a point in canvas pixels, and
// shapes combine by wrapping one test in another. Drawing functions pass shapes to Canvas::Fill,
// which blends a colour over what is already there, so the order of the fills is the stacking
// order. Each sprite gets its own blank canvas, and the only state its fills share is that
// canvas's pixels. An Rgba is a plain colour with separate alpha when given to Fill, but
// premultiplied once inside the canvas.
struct Rgba {
  float r, g, b, a;
};

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr float kPi = 3.14159265f;

// Shapes in the unit square (0,0 top-left, 1,1 bottom-right of the picture's shorter side scaled).
using Inside = std::function<bool(float, float)>;

class Canvas {
 public:
  // The vector zeroes its pixels, so a canvas starts fully transparent and whatever no fill
  // touches is saved with alpha 0. The cast comes before the multiplication so that the product is
  // computed as size_t.
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}

  // Coordinates are in pixels of the picture; 4x4 samples per pixel smooth the edge.
  void Fill(const Inside& inside, Rgba c) {
    // A shape carries no bounds, so each fill tests the whole canvas: 320 x 210 takes 1,075,200
    // calls of `inside`. In return a shape may hang over the edge, since points outside the canvas
    // are never sampled.
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        int hits = 0;
        // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both directions, symmetric
        // about its centre.
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
        // Coverage becomes alpha: 8 of 16 hits at alpha 0.82 blend at 0.41. Fills know nothing of
        // each other's samples, so two shapes that each cover half of one pixel give 0.75, not 1.
        // Parts of one figure should therefore overlap rather than just touch, or a faint seam
        // shows between them.
        if (hits) Over(px_[static_cast<std::size_t>(y) * w_ + x], c, c.a * hits / 16.0f);
      }
    }
  }

  bool Save(const std::string& file) const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
      const Rgba& p = px_[i];
      // PNG stores colour not multiplied by alpha, so the alpha is divided out again: a stored red
      // of 0.5 at alpha 0.5 is written as 255. An untouched pixel has alpha 0 and takes the zero
      // factor instead of a division by zero.
      const float inv = p.a > 0 ? 1.0f / p.a : 0.0f;
      // The clamp keeps the value within what a byte holds when the division lands slightly above
      // 1, and lround takes the nearest level where a bare cast would cut downwards.
      out[i * 4 + 0] = static_cast<uint8_t>(std::lround(255 * std::clamp(p.r * inv, 0.0f, 1.0f)));
      out[i * 4 + 1] = static_cast<uint8_t>(std::lround(255 * std::clamp(p.g * inv, 0.0f, 1.0f)));
      out[i * 4 + 2] = static_cast<uint8_t>(std::lround(255 * std::clamp(p.b * inv, 0.0f, 1.0f)));
      out[i * 4 + 3] = static_cast<uint8_t>(std::lround(255 * std::clamp(p.a, 0.0f, 1.0f)));
    }
    // The last argument is the length of a row in bytes, four per pixel with no padding. The
    // writer returns 0 when it fails, for instance because the folder does not exist.
    return stbi_write_png(file.c_str(), w_, h_, 4, out.data(), w_ * 4) != 0;
  }

  int W() const { return w_; }
  int H() const { return h_; }

 private:
  // Premultiplied "over".
  static void Over(Rgba& dst, Rgba c, float a) {
    // `c` is not premultiplied and is multiplied by `a` here, while `dst` already is. White at 0.5
    // over an empty pixel stores 0.5 in all four fields; a second such layer makes them 0.75. With
    // `a` from 0 to 1 the stored alpha cannot leave that range.
    dst.r = c.r * a + dst.r * (1 - a);
    dst.g = c.g * a + dst.g * (1 - a);
    dst.b = c.b * a + dst.b * (1 - a);
    dst.a = a + dst.a * (1 - a);
  }

  int w_, h_;
  // Row by row from the top, pixel (x, y) at y * w_ + x, premultiplied. Only Over writes here, and
  // Save must undo the multiplication.
  std::vector<Rgba> px_;
};

// --- Shapes ---------------------------------------------------------------------------------------

Inside Disc(float cx, float cy, float r) {
  // Captured by value, as in the other shapes, because the returned test outlives this call and
  // references to the parameters would dangle. Comparing squares avoids a square root for each
  // sample.
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

// Both radii belong to the ring, r0 being the inner one, so the band is r1 - r0 pixels thick.
Inside Ring(float cx, float cy, float r0, float r1) {
  return [=](float x, float y) {
    const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}

// qx and qy say how far a point lies beyond the straight part of the sides, and both are above 0
// only in a corner. In RoundRect(6, 16, 58, 48, 5) the point (7, 17) gives 4 and 4, and 32 > 25
// puts it outside; (7, 30) gives 4 and 0, which is inside. Keep the radius at or below half the
// shorter side; exactly half makes that end a full semicircle.
Inside RoundRect(float x0, float y0, float x1, float y1, float radius) {
  return [=](float x, float y) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const float qx = std::max({x0 + radius - x, x - (x1 - radius), 0.0f});
    const float qy = std::max({y0 + radius - y, y - (y1 - radius), 0.0f});
    return qx * qx + qy * qy <= radius * radius;
  };
}

// `shape` turned by `angle` (radians, clockwise on screen) about (cx, cy).
Inside Turned(Inside shape, float cx, float cy, float angle) {
  // The sample is turned back the opposite way and then put to the unturned shape. With angle -kPi
  // / 2 about (48, 48), the screen point (10, 56) asks the shape about (40, 10). What was drawn
  // near the top thus appears at the left. Sine and cosine are taken once here, not for each
  // sample.
  const float ca = std::cos(angle), sa = std::sin(angle);
  return [=](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    return shape(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca);
  };
}

// A point on the edge of `b` counts as removed. Filling `b` afterwards therefore never paints a
// sample that this shape has painted.
Inside Minus(Inside a, Inside b) {
  return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

Inside Either(Inside a, Inside b) {
  return [=](float x, float y) { return a(x, y) || b(x, y); };
}

// A thick segment with round ends.
Inside Stroke(float ax, float ay, float bx, float by, float half) {
  return [=](float x, float y) {
    const float dx = bx - ax, dy = by - ay;
    // t is the nearest place on the segment, 0 at a and 1 at b, and the clamp is what rounds the
    // ends. For Stroke(26, 26, 26, 17, 2) the point (27, 30) gives t = -36 / 81, clamped to 0; its
    // squared distance from a is 17, above 4, so it is outside. The two ends must differ, because
    // the squared length is the divisor; use Disc for a dot.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float px = ax + t * dx - x, py = ay + t * dy - y;
    return px * px + py * py <= half * half;
  };
}

// Counts the edges that lie to the right of the point: an odd number means inside. Corners may run
// in either direction and the outline may be concave, as stars and lightning are. The last corner
// joins the first by itself. With no corners the loop does not run and nothing is inside.
Inside Polygon(std::vector<std::pair<float, float>> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const auto [xi, yi] = pts[i];
      const auto [xj, yj] = pts[j];
      // One comparison on each end makes a corner shared by two edges count once, and it skips
      // level edges, so yj - yi is never zero in the division. In the diamond (32, 4), (60, 32),
      // (32, 60), (4, 32) the point (32, 20) has crossings at x = 48 and x = 16; only the first is
      // to its right, so it is inside.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}

// Outer and inner corners alternate, starting straight up because y grows downwards. Five points
// make ten corners 36 degrees apart. The star sprite, centred at y 68 with outer radius 60,
// reaches from y 8 to about 116.5, which is why its centre lies below the middle of the 128-pixel
// picture.
std::vector<std::pair<float, float>> StarPoints(float cx, float cy, float outer, float inner, int points) {
  std::vector<std::pair<float, float>> p;
  for (int i = 0; i < points * 2; ++i) {
    const float a = -kPi / 2 + i * kPi / points;
    const float r = i % 2 ? inner : outer;
    p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return p;
}

// --- Pictures -------------------------------------------------------------------------------------

// The round face of an untinted action button: a dark disc with a coloured rim.
void ButtonFace(Canvas& c, Rgba rim) {
  // Only the width is read, so the canvas must be square. At 128 pixels the rim runs from radius
  // 53.76 to 61.44. Call this before drawing the symbol, and keep the symbol within the inner
  // radius, since nothing clips it to the face.
  const float s = static_cast<float>(c.W());
  c.Fill(Disc(s / 2, s / 2, s * 0.48f), {0.1f, 0.11f, 0.15f, 0.82f});
  c.Fill(Ring(s / 2, s / 2, s * 0.42f, s * 0.48f), rim);
}

// A panel the scene tints: a light rim round a fainter centre that lets the view show through.
void Panel(Canvas& c, float radius, float centreAlpha) {
  const float w = static_cast<float>(c.W()), h = static_cast<float>(c.H());
  // Six percent of the shorter side, but at least 3 pixels: 11.4 for the 380 x 190 briefing. The
  // radius should exceed the rim by 1 or more, so that the hole cut below and the centre filled
  // after it are the same shape.
  const float rim = std::max(3.0f, std::min(w, h) * 0.06f);
  c.Fill(Minus(RoundRect(0, 0, w, h, radius), RoundRect(rim, rim, w - rim, h - rim, radius - rim)), kWhite);
  c.Fill(RoundRect(rim, rim, w - rim, h - rim, std::max(1.0f, radius - rim)), {1, 1, 1, centreAlpha});
}

// The face of a menu button the scene tints: a dark rim, a face lit from above with a shaded lip
// along the bottom, and a soft shine on the upper half. Grey, not white, so the shine has room;
// drawn at the aspect of the buttons that use it, since the screen stretches a sprite whole.
void ButtonPanel(Canvas& c, float radius) {
  const float w = static_cast<float>(c.W()), h = static_cast<float>(c.H());
  // On the 300 x 100 button the rim is 7, the lip's colour fills down to y 93 and the face ends at
  // y 83, leaving a lip 10 pixels high. The order matters, as each opaque layer hides most of the
  // one before.
  const float rim = std::max(4.0f, std::min(w, h) * 0.07f);
  const Rgba edge{0.42f, 0.42f, 0.42f, 1}, face{0.9f, 0.9f, 0.9f, 1}, lip{0.66f, 0.66f, 0.66f, 1};
  c.Fill(RoundRect(0, 0, w, h, radius), edge);
  const Inside inner = RoundRect(rim, rim, w - rim, h - rim, std::max(1.0f, radius - rim));
  c.Fill(inner, lip);
  // The face stops short of the bottom: what shows of the lip under it is the button's depth.
  c.Fill(RoundRect(rim, rim, w - rim, h - rim - h * 0.1f, std::max(1.0f, radius - rim)), face);
  // Inset twice the rim at the sides, so some plain face stays visible round it. White at 0.55
  // over the face's 0.9 gives 0.955; the layers beneath are opaque, so the picture remains opaque.
  const Inside shine = RoundRect(rim * 2, rim * 1.6f, w - rim * 2, h * 0.42f, std::max(1.0f, radius - rim * 1.5f));
  c.Fill(shine, {1, 1, 1, 0.55f});
}

void Car(Canvas& c, Rgba body) {
  const float s = static_cast<float>(c.W());
  // The cabin reaches down to 0.5 and the body starts at 0.46, an overlap that hides the join.
  // Windows and wheels come later because they lie on top of both.
  c.Fill(Polygon({{s * 0.28f, s * 0.5f}, {s * 0.36f, s * 0.3f}, {s * 0.66f, s * 0.3f}, {s * 0.76f, s * 0.5f}}), body);
  c.Fill(RoundRect(s * 0.1f, s * 0.46f, s * 0.9f, s * 0.68f, s * 0.06f), body);
  c.Fill(Polygon({{s * 0.36f, s * 0.48f}, {s * 0.41f, s * 0.35f}, {s * 0.5f, s * 0.35f}, {s * 0.5f, s * 0.48f}}),
         {0.15f, 0.15f, 0.2f, 0.9f});
  c.Fill(Polygon({{s * 0.54f, s * 0.48f}, {s * 0.54f, s * 0.35f}, {s * 0.63f, s * 0.35f}, {s * 0.69f, s * 0.48f}}),
         {0.15f, 0.15f, 0.2f, 0.9f});
  for (float wx : {0.28f, 0.72f}) {
    c.Fill(Disc(s * wx, s * 0.68f, s * 0.11f), {0.12f, 0.12f, 0.14f, 1});
    c.Fill(Disc(s * wx, s * 0.68f, s * 0.05f), {0.7f, 0.7f, 0.72f, 1});
  }
}

// A pedal: a dark plate with a coloured rim round a ribbed tread, drawn at the widget's own size.
void Pedal(Canvas& c, Rgba face) {
  const float w = static_cast<float>(c.W()), h = static_cast<float>(c.H());
  c.Fill(RoundRect(0, 0, w, h, w * 0.2f), {0.1f, 0.11f, 0.15f, 0.82f});
  // The rim is a fixed 7 pixels, so the width must stay above 35 for the inner corner radius to be
  // positive; at 140 it is 28 - 7 = 21.
  c.Fill(Minus(RoundRect(0, 0, w, h, w * 0.2f), RoundRect(7, 7, w - 7, h - 7, w * 0.2f - 7)), face);
  c.Fill(RoundRect(w * 0.22f, h * 0.14f, w * 0.78f, h * 0.86f, w * 0.08f), face);
  // A tall pedal gets more ribs: 200 > 182 gives the gas pedal 6, about 20.7 pixels apart, while
  // 160 gives the brake 4, 24.8 apart. The spacing divides by the count, so the last rib ends well
  // above the foot of the tread.
  const int ribs = h > w * 1.3f ? 6 : 4;
  for (int i = 0; i < ribs; ++i) {
    const float y = h * 0.2f + i * (h * 0.62f / ribs);
    c.Fill(RoundRect(w * 0.3f, y, w * 0.7f, y + h * 0.04f, 2), {0.1f, 0.1f, 0.12f, 0.7f});
  }
}

void Fist(Canvas& c, Rgba skin) {
  const float s = static_cast<float>(c.W());
  c.Fill(RoundRect(s * 0.3f, s * 0.36f, s * 0.7f, s * 0.72f, s * 0.08f), skin);
  // Each finger is filled after the dark line of the finger before it and covers most of that
  // line's right half. Moving the lines into a loop of their own would make them look thicker.
  for (int i = 0; i < 4; ++i) {
    const float x = s * (0.3f + i * 0.1f);
    c.Fill(RoundRect(x, s * 0.28f, x + s * 0.1f, s * 0.46f, s * 0.04f), skin);
    c.Fill(Stroke(x + s * 0.1f, s * 0.3f, x + s * 0.1f, s * 0.44f, s * 0.008f), {0, 0, 0, 0.5f});
  }
  c.Fill(RoundRect(s * 0.22f, s * 0.46f, s * 0.38f, s * 0.58f, s * 0.05f), skin);
  c.Fill(RoundRect(s * 0.36f, s * 0.72f, s * 0.64f, s * 0.8f, s * 0.02f),
         {skin.r * 0.7f, skin.g * 0.7f, skin.b * 0.7f, 1});
}

void Rocket(Canvas& c, Rgba body, Rgba fin, float angle) {
  const float s = static_cast<float>(c.W());
  // Angle 0 points right and, with y downwards, positive angles turn clockwise: -kPi / 4 aims up
  // and to the right. At -kPi / 2 the nose at(0.32, 0) lands on (64, 23) of a 128-pixel canvas.
  const float ca = std::cos(angle), sa = std::sin(angle);
  // Along the rocket's own axis: u forward, v across; mapped onto the picture turned by angle.
  auto at = [&](float u, float v) { return std::pair{s / 2 + (u * ca - v * sa) * s, s / 2 + (u * sa + v * ca) * s}; };
  // Painted from back to front: flame, fins, hull, nose. The hull covers the inner part of the
  // fins, and the nose repaints the hull's own tip in the fin colour.
  c.Fill(Polygon({at(-0.3f, -0.05f), at(-0.38f, 0), at(-0.3f, 0.05f)}), {1, 0.6f, 0.1f, 1});
  c.Fill(Polygon({at(-0.22f, -0.07f), at(-0.3f, -0.16f), at(-0.3f, 0.16f), at(-0.22f, 0.07f)}), fin);
  c.Fill(Polygon({at(-0.28f, -0.07f), at(0.16f, -0.07f), at(0.32f, 0), at(0.16f, 0.07f), at(-0.28f, 0.07f)}), body);
  c.Fill(Polygon({at(0.16f, -0.07f), at(0.32f, 0), at(0.16f, 0.07f)}), fin);
}

// Positions are fractions of the width, and the tip is at y1, so swapping y0 and y1 turns the
// arrow over. The shaft stops 0.1 short of the tip so that its round end, 0.06 in radius, stays
// hidden inside the head. For 0.78 to 0.2 at 128 pixels the shaft ends at y 38.4 and the tip is at
// 25.6. The other end bulges 0.06 beyond y0.
void Arrow(Canvas& c, float x, float y0, float y1, Rgba colour) {
  const float s = static_cast<float>(c.W());
  const float dir = y1 > y0 ? 1.0f : -1.0f;
  c.Fill(Stroke(s * x, s * y0, s * x, s * y1 - dir * s * 0.1f, s * 0.06f), colour);
  c.Fill(
      Polygon(
          {{s * (x - 0.16f), s * y1 - dir * s * 0.16f}, {s * x, s * y1}, {s * (x + 0.16f), s * y1 - dir * s * 0.16f}}),
      colour);
}

void Snowflake(Canvas& c, Rgba colour) {
  const float s = static_cast<float>(c.W()), m = s / 2;
  for (int i = 0; i < 6; ++i) {
    const float a = i * kPi / 3, ca = std::cos(a), sa = std::sin(a);
    c.Fill(Stroke(m, m, m + ca * s * 0.3f, m + sa * s * 0.3f, s * 0.03f), colour);
    for (float side : {-1.0f, 1.0f}) {
      // Two twigs leave each arm at 45 degrees to either side, starting 0.19 of the width from the
      // centre. The arm itself ends at 0.33 with its round end, which stays inside the rim of a
      // ButtonFace.
      const float b = a + side * kPi / 4;
      const float bx = m + ca * s * 0.19f, by = m + sa * s * 0.19f;
      c.Fill(Stroke(bx, by, bx + std::cos(b) * s * 0.1f, by + std::sin(b) * s * 0.1f, s * 0.022f), colour);
    }
  }
}

// The name becomes the file name, so two entries with the same name would overwrite each other.
// Many draw functions use fixed pixel positions, so changing a width or height means changing the
// drawing too.
struct Sprite {
  std::string name;
  int width, height;
  std::function<void(Canvas&)> draw;
};

// Only fills the table; drawing happens when main calls each `draw`. By then these local colours
// are gone, so the lambdas must capture them by value.
std::vector<Sprite> Sprites() {
  const Rgba red{0.9f, 0.2f, 0.15f, 1}, green{0.3f, 0.85f, 0.3f, 1}, blue{0.3f, 0.6f, 1, 1};
  const Rgba orange{1, 0.55f, 0.15f, 1}, grey{0.75f, 0.77f, 0.8f, 1}, purple{0.7f, 0.35f, 1, 1};
  const Rgba ice{0.65f, 0.9f, 1, 1}, gold{1, 0.8f, 0.2f, 1};
  // Attack buttons are rose, not red: red on screen is the player's robot and its vehicles.
  const Rgba rose{1, 0.32f, 0.58f, 1};
  std::vector<Sprite> all;
  // Tinted by the scene: white shapes.
  all.push_back({"star", 128, 128, [](Canvas& c) { c.Fill(Polygon(StarPoints(64, 68, 60, 25, 5)), kWhite); }});
  all.push_back(
      {"lock", 128, 128, [](Canvas& c) {
         // Keeps only the upper half of the ring as the shackle. It ends at y 54 and the body
         // begins at y 52, so they overlap by two pixels.
         c.Fill(Minus(Ring(64, 54, 22, 34), [](float, float y) { return y > 54; }), kWhite);
         // The keyhole is cut out of the body rather than painted, so whatever lies behind the
         // sprite shows through it.
         c.Fill(Minus(RoundRect(26, 52, 102, 116, 10), Either(Disc(64, 78, 9), RoundRect(60, 78, 68, 100, 3))), kWhite);
       }});
  all.push_back({"pause", 128, 128, [](Canvas& c) {
                   c.Fill(Disc(64, 64, 60), {0.12f, 0.13f, 0.18f, 0.75f});
                   c.Fill(Ring(64, 64, 54, 60), kWhite);
                   c.Fill(RoundRect(42, 34, 58, 94, 4), kWhite);
                   c.Fill(RoundRect(70, 34, 86, 94, 4), kWhite);
                 }});
  all.push_back({"timer", 180, 50, [](Canvas& c) {
                   Panel(c, 16, 0.85f);
                   c.Fill(Ring(26, 26, 11, 15), {0.5f, 0.5f, 0.5f, 1});
                   c.Fill(Stroke(26, 26, 26, 17, 2), {0.5f, 0.5f, 0.5f, 1});
                   c.Fill(Stroke(26, 26, 32, 26, 2), {0.5f, 0.5f, 0.5f, 1});
                 }});
  all.push_back({"coin_panel", 220, 54, [](Canvas& c) { Panel(c, 18, 0.85f); }});
  all.push_back({"bonus", 300, 90, [](Canvas& c) { Panel(c, 24, 0.9f); }});
  all.push_back({"briefing", 380, 190, [](Canvas& c) { Panel(c, 18, 0.92f); }});
  all.push_back({"mission_complete", 310, 60, [](Canvas& c) { Panel(c, 14, 0.9f); }});
  all.push_back({"mission_failed", 310, 60, [](Canvas& c) { Panel(c, 14, 0.9f); }});
  all.push_back({"minimap", 200, 200, [](Canvas& c) {
                   // Only the 8-pixel frame is painted. Panel would fill the middle as well, while
                   // here it must stay at alpha 0.
                   c.Fill(Minus(RoundRect(0, 0, 200, 200, 14), RoundRect(8, 8, 192, 192, 8)), kWhite);
                 }});
  all.push_back({"portrait_frame", 76, 76, [](Canvas& c) {
                   c.Fill(Minus(RoundRect(0, 0, 76, 76, 10), RoundRect(6, 6, 70, 70, 5)), kWhite);
                   c.Fill(RoundRect(6, 6, 70, 70, 5), {1, 1, 1, 0.35f});
                 }});
  all.push_back({"icon_coin", 64, 64, [](Canvas& c) {
                   c.Fill(Disc(32, 32, 28), kWhite);
                   c.Fill(Ring(32, 32, 20, 23), {0.72f, 0.72f, 0.72f, 1});
                   c.Fill(RoundRect(28, 18, 36, 46, 3), {0.72f, 0.72f, 0.72f, 1});
                 }});
  all.push_back({"icon_enemy", 64, 64, [](Canvas& c) {
                   c.Fill(Polygon({{32, 4}, {60, 32}, {32, 60}, {4, 32}}), kWhite);
                   c.Fill(Disc(24, 29, 5), {0.1f, 0.1f, 0.1f, 1});
                   c.Fill(Disc(40, 29, 5), {0.1f, 0.1f, 0.1f, 1});
                   c.Fill(Stroke(22, 42, 42, 42, 2.5f), {0.1f, 0.1f, 0.1f, 1});
                 }});
  // This and the next entry produce the same pixels; only the tint can tell the two cars apart.
  all.push_back({"icon_red_car", 64, 64, [](Canvas& c) { Car(c, kWhite); }});
  all.push_back({"icon_yellow_car", 64, 64, [](Canvas& c) { Car(c, kWhite); }});
  all.push_back({"icon_ambulance", 64, 64, [red](Canvas& c) {
                   c.Fill(RoundRect(6, 16, 58, 48, 5), kWhite);
                   c.Fill(RoundRect(28, 20, 36, 44, 1), red);
                   c.Fill(RoundRect(20, 28, 44, 36, 1), red);
                   c.Fill(RoundRect(28, 10, 36, 16, 2), {0.2f, 0.45f, 1, 1});
                   for (float wx : {18.0f, 46.0f}) c.Fill(Disc(wx, 50, 7), {0.12f, 0.12f, 0.14f, 1});
                 }});
  for (int r = 1; r <= 4; ++r) {
    all.push_back({"portrait_robot" + std::to_string(r), 64, 64, [r](Canvas& c) {
                     // A robot's head, each with its own visor and antenna, so the four tell apart.
                     const Rgba dark{0.2f, 0.22f, 0.28f, 1};
                     c.Fill(RoundRect(12, 18, 52, 56, 8), kWhite);
                     // The antenna top is at y 6 + r, so it gets one pixel shorter with each
                     // robot: y 7 for the first, y 10 for the fourth. Odd robots have a single
                     // visor band, even ones two round eyes.
                     c.Fill(Stroke(32, 18, 32, 6 + r, 2), kWhite);
                     c.Fill(Disc(32, 6 + r, 4), kWhite);
                     if (r % 2)
                       c.Fill(RoundRect(17, 28, 47, 38, 4), dark);
                     else {
                       c.Fill(Disc(24, 33, 6), dark);
                       c.Fill(Disc(40, 33, 6), dark);
                     }
                     // The robot's number is shown as r marks, 5 wide and 7 apart. Four end at x
                     // 46, within the head's edge at 52; a fifth would reach 53.
                     for (int t = 0; t < r; ++t) c.Fill(RoundRect(20 + t * 7, 44, 25 + t * 7, 50, 1), dark);
                   }});
  }
  // The shop's "tap here" hints stand to the right of what they hint: a hand whose finger points
  // left, drawn upright in skin and outline and turned a quarter.
  all.push_back({"hand_left", 96, 96, [](Canvas& c) {
                   const Rgba skin{1, 0.86f, 0.72f, 1}, line{0.35f, 0.22f, 0.15f, 1};
                   const float turn = -kPi / 2, cx = 48, cy = 48;
                   // The first pass draws every part 3 pixels larger in the outline colour, the
                   // second draws them all at true size in skin. Outlining and filling part by
                   // part would leave lines across the hand where the parts meet.
                   for (int pass = 0; pass < 2; ++pass) {
                     const float g = pass ? 0.0f : 3.0f;
                     const Rgba col = pass ? skin : line;
                     c.Fill(Turned(Stroke(40, 10, 40, 46, 8 + g), cx, cy, turn), col);
                     c.Fill(Turned(RoundRect(28 - g, 40 - g, 74 + g, 86 + g, 12 + g), cx, cy, turn), col);
                     for (int i = 0; i < 3; ++i)
                       c.Fill(Turned(Stroke(54 + i * 10, 44, 54 + i * 10, 54, 5 + g), cx, cy, turn), col);
                     c.Fill(Turned(Stroke(30, 64, 18, 52, 6 + g), cx, cy, turn), col);
                   }
                 }});
  // Menu and shop buttons, tinted by the scene: one face for each shape of button on screen.
  all.push_back({"button_square", 128, 128, [](Canvas& c) { ButtonPanel(c, 26); }});
  all.push_back({"button_wide", 300, 100, [](Canvas& c) { ButtonPanel(c, 26); }});
  all.push_back({"button_long", 320, 70, [](Canvas& c) { ButtonPanel(c, 20); }});
  all.push_back({"button_tile", 320, 210, [](Canvas& c) { ButtonPanel(c, 30); }});
  // Untinted action buttons: a dark round face with the action's colours.
  all.push_back({"gas", 140, 200, [green](Canvas& c) { Pedal(c, green); }});
  all.push_back({"brake", 140, 160, [red](Canvas& c) { Pedal(c, red); }});
  all.push_back({"jump", 128, 128, [blue](Canvas& c) {
                   ButtonFace(c, blue);
                   Arrow(c, 0.5f, 0.78f, 0.2f, kWhite);
                 }});
  all.push_back({"punch", 128, 128, [orange](Canvas& c) {
                   ButtonFace(c, orange);
                   Fist(c, kWhite);
                 }});
  all.push_back({"rocket", 128, 128, [orange, grey](Canvas& c) {
                   ButtonFace(c, orange);
                   Rocket(c, grey, {0.9f, 0.2f, 0.15f, 1}, -kPi / 4);
                 }});
  all.push_back({"missile", 128, 128, [rose, grey](Canvas& c) {
                   ButtonFace(c, rose);
                   Rocket(c, kWhite, grey, -kPi / 2);
                 }});
  all.push_back({"fireball", 128, 128, [orange](Canvas& c) {
                   ButtonFace(c, orange);
                   // The tongues and the large disc share one colour and merge into a single
                   // flame. The lighter discs then shrink while their centres drop from y 72 to 78
                   // to 84, which keeps the glow low.
                   c.Fill(Polygon({{30, 70}, {60, 22}, {62, 44}, {84, 26}, {98, 70}}), {1, 0.58f, 0.12f, 1});
                   c.Fill(Disc(64, 72, 34), {1, 0.58f, 0.12f, 1});
                   c.Fill(Disc(64, 78, 22), {1, 0.82f, 0.3f, 1});
                   c.Fill(Disc(64, 84, 11), {1, 0.95f, 0.7f, 1});
                 }});
  all.push_back({"shoot", 128, 128, [rose](Canvas& c) {
                   ButtonFace(c, rose);
                   c.Fill(Ring(64, 64, 24, 30), kWhite);
                   c.Fill(Disc(64, 64, 7), rose);
                   // The first element spells out std::tuple because the list's type is deduced
                   // from it; the bare braces after it convert to that type. The four ticks cross
                   // the ring, running from 20 to 44 pixels from the centre.
                   for (auto [ax, ay, bx, by] :
                        {std::tuple{64, 20, 64, 44}, {64, 84, 64, 108}, {20, 64, 44, 64}, {84, 64, 108, 64}})
                     c.Fill(Stroke(ax, ay, bx, by, 3.5f), kWhite);
                 }});
  all.push_back({"cannon", 128, 128, [grey, gold](Canvas& c) {
                   ButtonFace(c, gold);
                   c.Fill(Stroke(44, 80, 94, 44, 12), grey);
                   c.Fill(Disc(50, 84, 20), {0.45f, 0.47f, 0.5f, 1});
                   c.Fill(Disc(100, 38, 6), {1, 0.8f, 0.3f, 1});
                 }});
  all.push_back({"grab", 128, 128, [purple](Canvas& c) {
                   ButtonFace(c, purple);
                   // An open hand from above.
                   c.Fill(RoundRect(40, 58, 88, 100, 14), kWhite);
                   // The two outer fingers end 8 pixels lower, at y 36 rather than 28. All four
                   // start at y 60, inside the palm, so no gap shows at the knuckles.
                   for (int i = 0; i < 4; ++i)
                     c.Fill(Stroke(46 + i * 12, 60, 46 + i * 12, 28 + (i == 0 || i == 3 ? 8 : 0), 5), kWhite);
                   c.Fill(Stroke(42, 78, 26, 60, 5.5f), kWhite);
                 }});
  all.push_back({"pick", 128, 128, [green](Canvas& c) {
                   ButtonFace(c, green);
                   c.Fill(RoundRect(36, 76, 92, 100, 4), {0.75f, 0.6f, 0.35f, 1});
                   Arrow(c, 0.5f, 0.56f, 0.18f, kWhite);
                 }});
  all.push_back({"drop", 128, 128, [rose](Canvas& c) {
                   ButtonFace(c, rose);
                   c.Fill(RoundRect(36, 82, 92, 102, 4), {0.75f, 0.6f, 0.35f, 1});
                   // y1 is the larger here, so the arrow points down; its tip at y 76.8 stops just
                   // above the slab at y 82.
                   Arrow(c, 0.5f, 0.18f, 0.6f, kWhite);
                 }});
  all.push_back({"snow", 128, 128, [ice](Canvas& c) {
                   ButtonFace(c, ice);
                   Snowflake(c, ice);
                 }});
  all.push_back({"spell", 128, 128, [purple](Canvas& c) {
                   ButtonFace(c, purple);
                   c.Fill(Stroke(36, 94, 78, 52, 5), {0.55f, 0.4f, 0.25f, 1});
                   c.Fill(Polygon(StarPoints(84, 44, 24, 10, 5)), {1, 0.9f, 0.4f, 1});
                   c.Fill(Polygon(StarPoints(44, 42, 9, 4, 4)), {0.9f, 0.75f, 1, 1});
                   c.Fill(Polygon(StarPoints(90, 90, 8, 3, 4)), {0.9f, 0.75f, 1, 1});
                 }});
  // The robots' own powers, one face each: robot r has power 2r - 2 and 2r - 1.
  all.push_back({"power0", 128, 128, [orange](Canvas& c) {  // fire
                   ButtonFace(c, orange);
                   c.Fill(Polygon({{40, 84}, {50, 44}, {60, 58}, {66, 22}, {80, 52}, {86, 40}, {90, 84}}), orange);
                   c.Fill(Disc(65, 84, 25), orange);
                   c.Fill(Disc(65, 88, 14), {1, 0.9f, 0.4f, 1});
                 }});
  all.push_back({"power1", 128, 128, [ice](Canvas& c) {  // snow
                   ButtonFace(c, ice);
                   Snowflake(c, ice);
                 }});
  all.push_back(
      {"power2", 128, 128, [gold](Canvas& c) {  // light
         ButtonFace(c, gold);
         for (int i = 0; i < 8; ++i) {
           // Eight rays 45 degrees apart. With their round ends they span radii 22 to 44, which
           // leaves a 4-pixel gap round the central disc of radius 18.
           const float a = static_cast<float>(i) * kPi / 4;
           c.Fill(Stroke(64 + 26 * std::cos(a), 64 + 26 * std::sin(a), 64 + 40 * std::cos(a), 64 + 40 * std::sin(a), 4),
                  gold);
         }
         c.Fill(Disc(64, 64, 18), {1, 0.95f, 0.6f, 1});
       }});
  all.push_back({"power3", 128, 128, [blue](Canvas& c) {  // shockwave
                   ButtonFace(c, blue);
                   c.Fill(Ring(64, 64, 34, 40), blue);
                   c.Fill(Ring(64, 64, 20, 26), {0.6f, 0.8f, 1, 1});
                   c.Fill(Disc(64, 64, 9), kWhite);
                 }});
  all.push_back({"power4", 128, 128, [ice](Canvas& c) {  // lightning
                   ButtonFace(c, ice);
                   c.Fill(Polygon({{70, 16}, {36, 70}, {60, 70}, {52, 112}, {92, 52}, {66, 52}}), {0.85f, 0.95f, 1, 1});
                 }});
  all.push_back({"power5", 128, 128, [ice](Canvas& c) {  // ice
                   ButtonFace(c, ice);
                   c.Fill(Polygon({{64, 20}, {78, 64}, {64, 104}, {50, 64}}), {0.75f, 0.95f, 1, 1});
                   c.Fill(Polygon({{36, 48}, {48, 76}, {40, 100}, {28, 76}}), ice);
                   c.Fill(Polygon({{92, 48}, {100, 76}, {88, 100}, {80, 76}}), ice);
                 }});
  all.push_back({"power6", 128, 128, [red, orange](Canvas& c) {  // flame
                   ButtonFace(c, red);
                   c.Fill(RoundRect(48, 30, 80, 102, 16), orange);
                   c.Fill(RoundRect(56, 46, 72, 98, 8), {1, 0.9f, 0.4f, 1});
                 }});
  all.push_back({"power7", 128, 128, [purple](Canvas& c) {  // vortex
                   ButtonFace(c, purple);
                   const int widths[] = {60, 48, 36, 24, 12};
                   for (int i = 0; i < 5; ++i) {
                     // Each bar is narrower than the one above and its middle moves 3 pixels
                     // right, from x 64 to 76, so the funnel leans.
                     const float y = 32 + static_cast<float>(i) * 15, half = static_cast<float>(widths[i]) / 2;
                     c.Fill(Stroke(64 - half + i * 3, y, 64 + half + i * 3, y, 5), {0.85f, 0.7f, 1, 1});
                   }
                 }});
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sprite_icons OUTPUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  // The PNG writer does not make folders, so this must come first. An existing folder is fine;
  // failure throws and ends the run.
  std::filesystem::create_directories(out);
  bool ok = true;
  for (const Sprite& s : Sprites()) {
    Canvas c(s.width, s.height);
    s.draw(c);
    // A failed write is reported and remembered, but the remaining sprites are still drawn. The
    // exit code is then 1, distinct from 2 for wrong arguments.
    if (!c.Save((out / (s.name + ".png")).string())) {
      std::cerr << "sprite_icons: could not write " << (out / (s.name + ".png")).string() << "\n";
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
