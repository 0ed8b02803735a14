// The play screen: backdrops, side panel, stocks, knives and effects.
#include <cmath>
#include <string>

#include "Art.h"
#include "Characters.h"
#include "Paint.h"

namespace {

const Rgb kGold = Hex(0xe8c25a), kGoldDark = Hex(0x8a6a20), kInk = Hex(0x1e1430);

// Sets the twelve numerals clockwise from XII at the top, with (cx, cy) as the ring's centre and r
// as the distance to each numeral's middle. Each is turned by its own angle, so its foot points at
// the centre: III lies on its side and VI stands on its head.
void RomanRing(cairo_t* cr, double cx, double cy, double r, double size, Rgb fill, Rgb line) {
  static const char* numerals[] = {"XII", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI"};
  TextStyle t;
  t.family = "C059";
  t.size = size;
  t.fill = fill;
  t.outline = line;
  t.outlineWidth = size * 0.05;
  for (int i = 0; i < 12; ++i) {
    double a = i * M_PI / 6;
    // Saved per numeral, since otherwise each translation and rotation would build on the previous
    // one.
    cairo_save(cr);
    cairo_translate(cr, cx + r * std::sin(a), cy - r * std::cos(a));
    cairo_rotate(cr, a);
    DrawText(cr, numerals[i], t, 0, 0);
    cairo_restore(cr);
  }
}

// Appends a gear outline and its hub hole to the path without painting, so one call can be both
// filled and stroked. Each tooth takes four vertices, two at r and two at 0.86 r; 14 teeth make 56
// vertices about 6.4 degrees apart.
void Gear(cairo_t* cr, double cx, double cy, double r, int teeth, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < teeth * 4; ++i) {
    double a = rot + i * M_PI / (teeth * 2);
    double rr = (i % 4 < 2) ? r : r * 0.86;
    double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  // Starting a new sub-path avoids a line from the rim to the hub. The hub runs against the rim's
  // direction, so it stays a hole under either fill rule.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, r * 0.35, 0, -2 * M_PI);
}

}  // namespace

// cairo_paint covers the whole surface, so the size is not needed.
void DrawWhite(cairo_t* cr, int, int, bool, int) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
}

void DrawStage(cairo_t* cr, int w, int h, bool, int) {
  // A moonlit hall: Mireva's balcony at the top, three runners down to Oruna.
  VerticalGradient(cr, 0, 0, w, h, Hex(0x140c2c), Hex(0x2c1640));
  Glow(cr, w / 2.0, 60, 170, Hex(0x6a5ad0), 0.55);
  cairo_arc(cr, w / 2.0, 58, 46, 0, 2 * M_PI);  // the round window and its moon
  SetColor(cr, Hex(0x3a3480));
  cairo_fill(cr);
  cairo_arc(cr, w / 2.0, 58, 34, 0, 2 * M_PI);
  SetColor(cr, Hex(0xf6efd0));
  cairo_fill(cr);
  // A disc in the window's colour, 10 right and 6 up, bites into the moon and leaves a crescent
  // that is thickest at the left. It reaches about 41.7 from the window's centre, which keeps it
  // inside the radius of 46.
  cairo_arc(cr, w / 2.0 + 10, 52, 30, 0, 2 * M_PI);
  SetColor(cr, Hex(0x3a3480));
  cairo_fill(cr);
  for (int i = 0; i < 8; ++i) {  // window mullions
    double a = i * M_PI / 4;
    cairo_move_to(cr, w / 2.0, 58);
    cairo_line_to(cr, w / 2.0 + 46 * std::cos(a), 58 + 46 * std::sin(a));
  }
  SetColor(cr, Hex(0x241a48));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The frame comes after the mullions so that it covers their outer ends.
  cairo_arc(cr, w / 2.0, 58, 46, 0, 2 * M_PI);
  SetColor(cr, kGoldDark);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // the floor in perspective
  const double topY = 118, topL = 170, topR = w - 170, botL = 30, botR = w - 30;
  cairo_move_to(cr, topL, topY);
  cairo_line_to(cr, topR, topY);
  cairo_line_to(cr, botR, h);
  cairo_line_to(cr, botL, h);
  cairo_close_path(cr);
  cairo_pattern_t* floor = cairo_pattern_create_linear(0, topY, 0, h);
  cairo_pattern_add_color_stop_rgb(floor, 0, 0.16, 0.12, 0.26);
  cairo_pattern_add_color_stop_rgb(floor, 1, 0.30, 0.22, 0.36);
  cairo_set_source(cr, floor);
  cairo_fill(cr);
  cairo_pattern_destroy(floor);
  // floor tiles: rows shrinking toward the top, columns meeting far away
  for (int i = 1; i < 14; ++i) {
    // The exponent crowds the rows at the far end: row 7 of 14 lies only about 31% of the way down
    // instead of half. The same t moves the left and right ends, so each row stops exactly at the
    // floor's slanted edges.
    double t = std::pow(i / 14.0, 1.7), y = topY + (h - topY) * t;
    double l = topL + (botL - topL) * t, r = topR + (botR - topR) * t;
    cairo_move_to(cr, l, y);
    cairo_line_to(cr, r, y);
  }
  // Each column joins the same fraction of the top and bottom edges, so the eleven lines converge
  // upwards, and the first and last follow the floor's sides.
  for (int i = 0; i <= 10; ++i) {
    double u = i / 10.0;
    cairo_move_to(cr, topL + (topR - topL) * u, topY);
    cairo_line_to(cr, botL + (botR - botL) * u, h);
  }
  cairo_set_source_rgba(cr, 0.05, 0.03, 0.1, 0.35);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // three runners: from Mireva's lanes at the top to Oruna's at the bottom
  const double topX[] = {217, 250, 283}, botX[] = {176, 250, 324};
  // Each runner is three times as wide at the bottom, 54 against 18, to match the perspective. The
  // lane positions are fixed while the floor follows w; the middle lane at 250 is centred when w
  // is 500.
  for (int lane = 0; lane < 3; ++lane) {
    double tw = 9, bw = 27;
    cairo_move_to(cr, topX[lane] - tw, topY);
    cairo_line_to(cr, topX[lane] + tw, topY);
    cairo_line_to(cr, botX[lane] + bw, h);
    cairo_line_to(cr, botX[lane] - bw, h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, topY, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.55, 0.12, 0.22, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.62, 0.14, 0.24, 0.85);
    cairo_set_source(cr, p);
    // The path is kept so that the gold border follows the very edge of the cloth.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, kGold, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // pillars at both sides
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < 3; ++k) {
      // depth is 0 for the nearest pillar, then 1/3 and 2/3. Farther pillars move inwards, get
      // thinner and end higher: the third stands 81.3 from the side, is 29.3 wide and stops 166.7
      // above the bottom. The right side mirrors x.
      double depth = k / 3.0;
      double x = side == 0 ? 8 + depth * 110 : w - 8 - depth * 110;
      double pw = 44 - depth * 22, top = 20 + depth * 60, bottom = h - depth * 250;
      cairo_rectangle(cr, x - pw / 2, top, pw, bottom - top);
      cairo_pattern_t* p = cairo_pattern_create_linear(x - pw / 2, 0, x + pw / 2, 0);
      // Farther pillars are slightly lighter. The largest factor, 2.4, times the largest shade,
      // about 0.247, stays below 1, so no channel clips.
      double shade = 0.18 + 0.1 * depth;
      cairo_pattern_add_color_stop_rgb(p, 0, shade * 0.6, shade * 0.5, shade * 1.2);
      cairo_pattern_add_color_stop_rgb(p, 0.4, shade * 1.6, shade * 1.4, shade * 2.4);
      cairo_pattern_add_color_stop_rgb(p, 1, shade * 0.5, shade * 0.4, shade * 1.0);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_rectangle(cr, x - pw / 2 - 4, top, pw + 8, 10 - depth * 4);
      // The base starts higher by exactly its own height, so it ends level with the shaft at every
      // depth.
      cairo_rectangle(cr, x - pw / 2 - 4, bottom - 10 + depth * 4, pw + 8, 10 - depth * 4);
      SetColor(cr, Hex(0x4a3a6a));
      cairo_fill(cr);
    }
  }
  // the balcony rail Mireva runs along
  cairo_rectangle(cr, 150, 104, w - 300, 14);
  FillStroke(cr, Hex(0x3c2c5c), kGoldDark, 2);
  // Eleven balusters 18.6 apart run from 156 to 347, which fits inside the rail when w is 500.
  // They stand on the rail's top edge at 104, and the handrail drawn next overlaps their tops by
  // one pixel.
  for (int i = 0; i < 11; ++i) {
    cairo_rectangle(cr, 156 + i * 18.6, 90, 5, 14);
  }
  SetColor(cr, Hex(0x5a4a80));
  cairo_fill(cr);
  cairo_rectangle(cr, 150, 86, w - 300, 5);
  SetColor(cr, kGoldDark);
  cairo_fill(cr);
  Starfield(cr, w, 110, 30, 11, 0.6);
  // a soft vignette keeps the eye in the middle
  cairo_pattern_t* v = cairo_pattern_create_radial(w / 2.0, h * 0.55, h * 0.3, w / 2.0, h * 0.55, h * 0.85);
  // Clear out to 0.3 h, then darkening to 0.85 h, beyond which the last colour carries on. It is
  // painted last so that it shades the finished scene as a whole.
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.05, 0.55);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
}

void DrawSpellBackdrop(cairo_t* cr, int w, int h, bool, int) {
  // The stage draws this backdrop over the whole screen, wider than it is.
  const double sw = 640, sh = 480;
  // From here on positions and sizes are in 640 x 480 units, whatever the texture's own size; w
  // and h must not be used for placing anything below.
  ScreenSpace(cr, w, h, sw, sh);
  cairo_pattern_t* p = cairo_pattern_create_radial(sw / 2, sh / 2, 10, sw / 2, sh / 2, sw * 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.32, 0.16, 0.52);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.12, 0.06, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.02, 0.1);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  Starfield(cr, sw, sh, 160, 23, 0.8);
  // gears turning behind the dial
  const double gears[][4] = {
      {115, 110, 70, 14}, {512, 90, 55, 11}, {538, 380, 80, 16}, {102, 390, 60, 12}, {320, 240, 150, 28}};
  for (auto& g : gears) {
    // The table holds doubles, so the tooth count is cast back. The start angle is derived from
    // the x position, 1.15 radians for the gear at 115, which keeps the gears from all facing the
    // same way.
    Gear(cr, g[0], g[1], g[2], int(g[3]), g[0] * 0.01);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(cr, 0.55, 0.4, 0.9, 0.16);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.8, 0.7, 1.0, 0.25);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // The fill rule stays in the context. The numerals below are filled as well, and under the
  // even-odd rule any overlapping contours in a glyph would turn into holes.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_arc(cr, sw / 2, sh / 2, 200, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.9, 0.8, 1.0, 0.25);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  RomanRing(cr, sw / 2, sh / 2, 178, 26, Hex(0xb8a8f0), Hex(0x201040));
}

void DrawClockFace(cairo_t* cr, int w, int h, bool, int) {
  // The margin of 4 leaves room for the outer ring: its 6 wide line at r - 2 reaches r + 1, still
  // 3 pixels inside the texture at the sides.
  const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 4;
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);  // the dial; outside it stays transparent
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.95, 0.92, 1.0, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0.8, 0.7, 0.6, 0.95, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.5, 0.4, 0.8, 0.5);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (double rr : {r - 2.0, r - 22.0, r * 0.55}) {
    cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
    SetColor(cr, kGold);
    // The comparison with r - 2 is exact because the list computes the same expression; changing
    // one without the other would lose the thick outer ring.
    cairo_set_line_width(cr, rr == r - 2 ? 6 : 3);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 60; ++i) {
    // Every fifth mark is an hour. The marks start at r - 24, just inside the second ring, and run
    // inwards for 22 pixels on the hour and 10 otherwise. Each is stroked separately because the
    // widths differ.
    double a = i * M_PI / 30, in = (i % 5 == 0) ? r - 46 : r - 34;
    cairo_move_to(cr, cx + in * std::sin(a), cy - in * std::cos(a));
    cairo_line_to(cr, cx + (r - 24) * std::sin(a), cy - (r - 24) * std::cos(a));
    SetColor(cr, Hex(0xffffff));
    cairo_set_line_width(cr, i % 5 == 0 ? 5 : 2);
    cairo_stroke(cr);
  }
  RomanRing(cr, cx, cy, r - 82, 48, Hex(0xffffff), Hex(0x3a2070));
  Gear(cr, cx, cy, r * 0.42, 18, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source_rgba(cr, 1, 0.9, 0.6, 0.5);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Drawn last to lie over the gear. The angles come to 306 degrees for the hour hand and 43.2 for
  // the minute hand.
  ClockHands(cr, cx, cy, r, 10.2 * M_PI / 6, 2 * M_PI * 0.12, Hex(0xffffff));
}

// Variant 1 draws the rays and any other value the rings. Both are sized from w alone, so a square
// texture is expected.
void DrawEffect(cairo_t* cr, int w, int h, bool, int variant) {
  const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0;
  if (variant == 1) {
    // a burst of light rays
    Dice d(5);
    for (int i = 0; i < 24; ++i) {
      // Rays sit 15 degrees apart, shifted by up to 0.05 radians so that they look irregular. The
      // fixed seed and the order of the three draws keep the burst the same every time, and 0.98 r
      // keeps the corners inside the texture.
      double a = i * 2 * M_PI / 24 + d.range(-0.05, 0.05), len = r * d.range(0.6, 0.98), half = d.range(0.03, 0.07);
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, cx + len * std::cos(a - half), cy + len * std::sin(a - half));
      cairo_line_to(cr, cx + len * std::cos(a + half), cy + len * std::sin(a + half));
      cairo_close_path(cr);
      // A gradient per ray, because each has to fade to nothing at its own length.
      cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, len);
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95);
      cairo_pattern_add_color_stop_rgba(p, 0.5, 0.75, 0.9, 1, 0.55);
      cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.7, 1, 0);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
    // Covers the point where the rays meet, so it has to come after them.
    Glow(cr, cx, cy, r * 0.55, Hex(0xffffff), 0.95);
  } else {
    // rings of runes
    for (int k = 0; k < 3; ++k) {
      double rr = r * (0.92 - k * 0.25);
      cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 1, 0.75, 0.95, 0.85 - k * 0.15);
      cairo_set_line_width(cr, 5 - k);
      cairo_stroke(cr);
      // The inner rings are shorter and carry fewer marks: 24, 18 and 12 at 0.92, 0.67 and 0.42 of
      // r. The k * 0.2 turn below keeps the marks from lining up between rings.
      int marks = 24 - k * 6;
      for (int i = 0; i < marks; ++i) {
        double a = i * 2 * M_PI / marks + k * 0.2;
        // The stars gather in one path and are filled together after the loop. Placed 10 inside
        // the ring with a reach of 5.5, they stay clear of its line.
        StarPath(cr, cx + (rr - 10) * std::cos(a), cy + (rr - 10) * std::sin(a), 5.5, 2.2, 4, a);
      }
      cairo_set_source_rgba(cr, 1, 0.9, 1, 0.85);
      cairo_fill(cr);
    }
    Glow(cr, cx, cy, r * 0.5, Hex(0xffd8f4), 0.6);
  }
}

void DrawMagic(cairo_t* cr, int w, int h, bool, int) {
  const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 6;
  const Rgb line = Hex(0xff70e0);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0.7, 0.2, 0.9, 0.18);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (double rr : {r, r - 18, r * 0.62}) {
    cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
    SetColor(cr, line);
    cairo_set_line_width(cr, rr == r ? 5 : 3);
    cairo_stroke(cr);
  }
  for (int t = 0; t < 2; ++t) {  // a six-pointed star of two triangles
    // The fourth point repeats the first, which closes the triangle. The second triangle is turned
    // by 60 degrees, and the corners of both lie on the innermost ring, since they share its 0.62
    // r radius.
    for (int i = 0; i <= 3; ++i) {
      double a = t * M_PI / 3 + i * 2 * M_PI / 3 - M_PI / 2, rr = r * 0.62;
      if (i == 0)
        cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
      else
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
  }
  SetColor(cr, Hex(0xffb0f0));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Dice d(9);
  for (int i = 0; i < 20; ++i) {  // rune marks between the two outer rings
    // r - 9 is midway between the rings at r and r - 18.
    double a = i * 2 * M_PI / 20, rr = r - 9;
    cairo_save(cr);
    cairo_translate(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    // The extra quarter turn makes a mark's own upward direction point away from the centre.
    cairo_rotate(cr, a + M_PI / 2);
    // The draw stays below 4, so the cast gives 0 to 3, and the last branch handles 3.
    int kind = int(d.range(0, 4));
    if (kind == 0) {
      cairo_move_to(cr, -4, 4);
      cairo_line_to(cr, 0, -5);
      cairo_line_to(cr, 4, 4);
    } else if (kind == 1) {
      cairo_move_to(cr, -4, -4);
      cairo_line_to(cr, 4, 4);
      cairo_move_to(cr, 4, -4);
      cairo_line_to(cr, -4, 4);
    } else if (kind == 2) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 4, 0, 2 * M_PI);
    } else {
      cairo_move_to(cr, 0, -5);
      cairo_line_to(cr, 0, 5);
      cairo_move_to(cr, -4, -1);
      cairo_line_to(cr, 4, -1);
    }
    // Restoring undoes the matrix but keeps the path, so the twenty marks collect in place and one
    // stroke after the loop draws them with an even width.
    cairo_restore(cr);
  }
  SetColor(cr, Hex(0xffffff));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  StarPath(cr, cx, cy, r * 0.2, r * 0.08, 8, 0);
  SetColor(cr, Hex(0xffd0f8));
  cairo_fill(cr);
}

void DrawKnife(cairo_t* cr, int w, int h, bool, int variant) {
  const Rgb colours[] = {Hex(0xff3040), Hex(0x30e070), Hex(0x3a8cff)};
  // variant indexes the table directly and must be 0, 1 or 2.
  const Rgb c = colours[variant];
  const double cx = w / 2.0;
  // coloured aura, then the knife pointing down (its flight direction)
  cairo_save(cr);
  cairo_translate(cr, cx, h / 2.0 + 2);
  // The squeeze turns the round glow of radius 30 into an upright oval, 13.5 to each side, that
  // follows the knife's shape. The restore below keeps it from affecting the knife.
  cairo_scale(cr, 0.45, 1);
  Glow(cr, 0, 0, 30, c, 0.75);
  cairo_restore(cr);
  // Handle, pommel, guard and blade are painted in that order, and the guard hides the handle's
  // lower end. Their y positions are fixed, with the tip at 61, so h has to leave room for that.
  RoundedRect(cr, cx - 4, 3, 8, 17, 3);
  FillStroke(cr, Mix(c, Hex(0x200010), 0.45), kInk, 1.5);
  cairo_arc(cr, cx, 4, 3.4, 0, 2 * M_PI);
  FillStroke(cr, kGold, kInk, 1.2);
  cairo_rectangle(cr, cx - 10, 19, 20, 5);
  FillStroke(cr, kGold, kInk, 1.5);
  cairo_move_to(cr, cx - 5.5, 24);
  cairo_line_to(cr, cx + 5.5, 24);
  // The two curves mirror each other around cx and meet in the tip.
  cairo_curve_to(cr, cx + 6, 40, cx + 3, 52, cx, 61);
  cairo_curve_to(cr, cx - 3, 52, cx - 6, 40, cx - 5.5, 24);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(cx - 6, 0, cx + 6, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.86, 0.9, 0.98);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.6, 0.72);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, cx, 27);
  cairo_line_to(cr, cx, 54);
  SetColor(cr, c, 0.7);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void DrawKnifeTrail(cairo_t* cr, int w, int h, bool, int) {
  // A long soft streak, solid in its core (the game tints it and fades it).
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  // The solid part ends at 0.55 of the radius, about 17 pixels up and down but only 7 sideways
  // after this squeeze.
  cairo_scale(cr, 0.42, 1);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 31);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, 31, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void DrawStock(cairo_t* cr, int w, int h, bool, int variant) {
  // The panel draws the icons at 51 x 58 screen pixels.
  const double sw = 51.2, sh = 57.6;
  ScreenSpace(cr, w, h, sw, sh);
  const Rgb colours[] = {Hex(0xff5a7a), Hex(0x5ac8ff), Hex(0xffd040)};
  // Variants count from 1 here, unlike the knives, so only 1 to 3 are valid.
  const Rgb c = colours[variant - 1];
  const double cx = sw / 2, cy = sh / 2;
  Glow(cr, cx, cy, 25, c, 0.5);
  // An upright five-pointed star reaches 23 up but only about 18.6 down, so its centre is set a
  // little below the icon's middle.
  StarPath(cr, cx, cy + 1, 23, 10.2, 5, 0);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 23, 0, cy + 23);
  // Tints of the base colour for the top and bottom of the star. For variant 1 the green channel
  // of 90 rises to 189 in the light tone and falls to about 58 in the dark one.
  Rgb light = Mix(c, Hex(0xffffff), 0.6), dark = Mix(c, Hex(0x200020), 0.35);
  cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  StarPath(cr, cx, cy + 1, 11.5, 5.3, 5, 0);
  SetColor(cr, Hex(0xffffff), 0.75);
  cairo_fill(cr);
  TextStyle t;
  t.family = "URW Gothic";
  t.weight = 600;
  t.size = 13;
  t.fill = kInk;
  DrawText(cr, "B", t, cx, cy + 2);
}

void DrawInterface(cairo_t* cr, int w, int h, bool, int) {
  VerticalGradient(cr, 0, 0, w, h, Hex(0x231848), Hex(0x120c28));
  // diagonal damask lines
  for (int i = -20; i < 40; ++i) {
    // Each line moves 480 to the left on its way down, which is 45 degrees when h is 480. Starting
    // some of them left of the image does no harm, as Cairo clips to the surface.
    cairo_move_to(cr, i * 14, 0);
    cairo_line_to(cr, i * 14 - 480, h);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.03);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_rectangle(cr, 4, 4, w - 8, h - 8);
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_rectangle(cr, 9, 9, w - 18, h - 18);
  SetColor(cr, kGoldDark);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  TextStyle label;
  label.family = "URW Gothic";
  label.weight = 600;
  label.size = 13;
  label.fill = kGold;
  label.spacing = 3;
  // The run clock's text lands at x 45-126, y 31-46 of this image (screen x
  // 547-626): the well is centred on it, the label above it, and the space
  // left of it holds a small clock.
  const double wellLeft = 39, wellRight = 132, wellTop = 25, wellBottom = 51;
  // Comes to 85.5, the middle of the clock text's 45 to 126. Moving one edge of the well alone
  // would shift the label off the digits.
  const double wellX = (wellLeft + wellRight) / 2;
  DrawText(cr, "TIME", label, wellX, 16);
  RoundedRect(cr, wellLeft, wellTop, wellRight - wellLeft, wellBottom - wellTop, 5);
  FillStroke(cr, Hex(0x06040e), kGoldDark, 1.5);
  // Centres the dial between the inner frame line at 9 and the well at 39. That gives x = 24, and
  // a radius of 10 leaves 5 pixels on both sides.
  const double dialX = (9 + wellLeft) / 2, dialY = (wellTop + wellBottom) / 2;
  cairo_arc(cr, dialX, dialY, 10, 0, 2 * M_PI);
  FillStroke(cr, Hex(0x0a0618), kGold, 1.5);
  for (int i = 0; i < 12; i += 3) {
    const double a = i * M_PI / 6;
    cairo_move_to(cr, dialX + 7 * std::sin(a), dialY - 7 * std::cos(a));
    cairo_line_to(cr, dialX + 8.5 * std::sin(a), dialY - 8.5 * std::cos(a));
  }
  SetColor(cr, Hex(0xfff0c0));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Shows four o'clock. A weight of 3 makes the hands 1.35 and 0.84 pixels wide; at weight 1 they
  // would be under half a pixel and barely visible.
  ClockHands(cr, dialX, dialY, 10, 4 * M_PI / 6, 0, Hex(0xfff0c0), 3);
  // Oruna's portrait and the title between the clock and the stocks
  cairo_arc(cr, w / 2.0, 150, 52, 0, 2 * M_PI);
  FillStroke(cr, Hex(0x3a2c70), kGold, 3);
  cairo_save(cr);
  // The clip at radius 50 ends just inside the gold ring, whose line covers 50.5 to 53.5, so the
  // bust cannot paint over it. The restore is what lifts the clip for everything drawn later.
  cairo_arc(cr, w / 2.0, 150, 50, 0, 2 * M_PI);
  cairo_clip(cr);
  Glow(cr, w / 2.0, 140, 60, Hex(0x8a7ae0), 0.6);
  DrawOrunaBust(cr, w / 2.0, 150, 0.85);
  cairo_restore(cr);
  TextStyle title;
  title.family = "URW Bookman";
  title.weight = 600;
  title.italic = true;
  title.size = 19;
  title.fill = Hex(0xfff0b0);
  title.fillBottom = Hex(0xf08a30);
  title.gradient = true;
  title.outline = kInk;
  title.outlineWidth = 2;
  // Measures with the final font and slant, so those must be set first, and with the same string
  // that is drawn next. It only ever shrinks the size of 19. The limit leaves 15 pixels on each
  // side, of which the outline takes 2.
  FitText(cr, "VELTRAMOS!!", title, w - 30);
  DrawText(cr, "VELTRAMOS!!", title, w / 2.0, 228);
  TextStyle small = label;
  small.size = 10;
  small.spacing = 1;
  small.fill = Hex(0xb8b0e0);
  DrawText(cr, "LEFT  /  RIGHT : MOVE", small, w / 2.0, 300);
  DrawText(cr, "BOTH : BOMB", small, w / 2.0, 318);
  // Two rules, at 262 and 350, frame the lines of help text between them. They rely on DrawText
  // having used up its path, since anything pending would be stroked with them.
  cairo_move_to(cr, 22, 262);
  cairo_line_to(cr, w - 22, 262);
  cairo_move_to(cr, 22, 350);
  cairo_line_to(cr, w - 22, 350);
  SetColor(cr, kGoldDark);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  DrawText(cr, "BOMB", label, w / 2.0, 405);
  // the wells the stock icons are drawn into (screen x 534, 573, 610; y 451)
  const double xs[] = {32, 71, 108};
  // An x in this image is the screen x minus 502, so 534 becomes 32, the same offset as for the
  // clock text. The positions have to move together with the stock icons.
  for (double x : xs) {
    cairo_arc(cr, x, 451, 19, 0, 2 * M_PI);
    FillStroke(cr, Hex(0x0a0618), kGoldDark, 1.5);
  }
}
