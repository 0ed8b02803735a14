// The opening logo and the title screen.
#include <cmath>

#include "Art.h"
#include "Characters.h"
#include "Paint.h"

namespace {

const Rgb kGold = Hex(0xe8c25a), kInk = Hex(0x1e1430);

// Two circles filled by the even-odd rule: where they overlap nothing is painted, and that bites
// the crescent out of the first circle. With r = 62 the second circle lies about 26 to the right
// and 11 up, with a radius of about 53.
void Crescent(cairo_t* cr, double cx, double cy, double r, Rgb c) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx + r * 0.42, cy - r * 0.18, r * 0.86, 0, -2 * M_PI);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, c);
  cairo_fill(cr);
  // The fill rule belongs to the context and isn't saved here, so it is put back for later shapes.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void MagicCircleFlat(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Squashing the y axis turns the rings into ellipses, as if lying on the ground. The strokes are
  // made under the same scale, so lines get thinner at the top and bottom: with radii 78 and 18 a
  // width of 3 shrinks to about 0.7 there.
  cairo_scale(cr, 1, ry / rx);
  for (double rr : {rx, rx * 0.8, rx * 0.5}) {
    cairo_arc(cr, 0, 0, rr, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.5, 0.9, alpha);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  StarPath(cr, 0, 0, rx * 0.8, rx * 0.8 * 0.58, 6, 0);
  cairo_set_source_rgba(cr, 1, 0.7, 0.95, alpha * 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Drawn after the restore, so the glow isn't squashed with the rings.
  Glow(cr, cx, cy, rx, Hex(0xff80e0), alpha * 0.35);
}

}  // namespace

// Everything hangs on one centre, set 30 above the middle of the picture to leave room for the two
// lines of text below the crescent.
void DrawLogo(cairo_t* cr, int w, int h, bool, int) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  const double cx = w / 2.0, cy = h / 2.0 - 30;
  Glow(cr, cx, cy, 120, Hex(0x5a4ab0), 0.35);
  Crescent(cr, cx, cy, 62, kGold);
  StarPath(cr, cx + 38, cy - 30, 13, 5, 4, 0.2);
  SetColor(cr, Hex(0xfff4d0));
  cairo_fill(cr);
  TextStyle name;
  name.family = "URW Gothic";
  name.weight = 600;
  name.size = 34;
  name.spacing = 9;
  name.fill = Hex(0xf4f0ff);
  DrawText(cr, "HALFMOON WORKS", name, cx, cy + 108);
  // The second line starts as a copy of the first, so both share a font and only the differences
  // are set.
  TextStyle sub = name;
  sub.size = 15;
  sub.weight = 400;
  sub.spacing = 6;
  sub.fill = Hex(0x9a92c0);
  DrawText(cr, "presents", sub, cx, cy + 146);
}

// Painted from back to front: sky, stars, moon, roofs, clock, figures and last the dark band. The
// sky and the band follow w and h, but the moon, roofs and figures sit at fixed pixels, with the
// roof line ending at x = 640, so a new picture size means moving them by hand.
void DrawTitleBG(cairo_t* cr, int w, int h, bool, int) {
  // Night over the rooftops, a great moon behind the title.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.04, 0.03, 0.14);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.18, 0.1, 0.36);
  cairo_pattern_add_color_stop_rgb(sky, 0.85, 0.55, 0.25, 0.45);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.45, 0.4);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  Starfield(cr, w, h * 0.7, 220, 3, 0.9);
  Glow(cr, 480, 120, 210, Hex(0xc0b0ff), 0.45);
  cairo_arc(cr, 480, 120, 96, 0, 2 * M_PI);
  // The gradient's bright inner circle is off centre, up and to the left, so the disc looks like a
  // lit ball.
  cairo_pattern_t* moon = cairo_pattern_create_radial(455, 95, 10, 480, 120, 96);
  cairo_pattern_add_color_stop_rgb(moon, 0, 1, 0.99, 0.93);
  cairo_pattern_add_color_stop_rgb(moon, 1, 0.86, 0.82, 0.9);
  cairo_set_source(cr, moon);
  cairo_fill(cr);
  cairo_pattern_destroy(moon);
  // The craters and the lit windows further down draw from this same d, so a change to the number
  // of craters also moves the windows.
  Dice d(17);
  for (int i = 0; i < 9; ++i) {  // craters
    cairo_arc(cr, 480 + d.range(-70, 70), 120 + d.range(-60, 60), d.range(5, 16), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.6, 0.56, 0.72, 0.25);
    cairo_fill(cr);
  }
  // rooftops and a clock tower, in silhouette
  cairo_move_to(cr, 0, h);
  // The skyline from left to right. Two points with the same x make an upright wall, such as 400
  // to 370 at x = 80. The tower stands from x = 490 to 540 with its tip at (515, 160), which is
  // why the clock is centred on 515.
  const double roofs[][2] = {{0, 400},   {40, 380},  {80, 400},  {80, 370},  {130, 340}, {180, 370}, {180, 395},
                             {240, 380}, {300, 395}, {300, 360}, {330, 330}, {360, 360}, {360, 385}, {420, 372},
                             {470, 390}, {470, 340}, {490, 325}, {490, 200}, {515, 160}, {540, 200}, {540, 325},
                             {560, 340}, {560, 380}, {600, 360}, {640, 380}};
  for (auto& p : roofs) cairo_line_to(cr, p[0], p[1]);
  // Runs down the right side to the corner and closes along the bottom edge.
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x120a22));
  cairo_fill(cr);
  // The tower clock, lit, below the title's key prompt (which runs across the
  // tower at y 221-259) so that the prompt stands on the dark tower alone.
  const double clockX = 515, clockY = 292, clockR = 16;
  Glow(cr, clockX, clockY, clockR * 2.2, Hex(0xf0d890), 0.25);
  cairo_arc(cr, clockX, clockY, clockR, 0, 2 * M_PI);
  SetColor(cr, Hex(0xf0d890));
  cairo_fill(cr);
  ClockHands(cr, clockX, clockY, clockR, 4 * M_PI / 6, 0, Hex(0x120a22), 2.8);
  for (int i = 0; i < 14; ++i) {  // lit windows
    double x = d.range(10, 460), y = d.range(392, 460);
    cairo_rectangle(cr, x, y, 5, 7);
    cairo_set_source_rgba(cr, 1, 0.8, 0.4, 0.7);
    cairo_fill(cr);
  }
  // Mireva on her magic circle, Oruna ready below
  MagicCircleFlat(cr, 112, 236, 78, 18, 0.8);
  // The same figures as in the sprite frames at another scale. The poses are local copies, so the
  // changed eyes, mouth and arm show only here. Mireva stands on the centre of the circle, which
  // is drawn first so that she covers it.
  Pose mireva = MirevaPose(1);
  mireva.eyes = Eyes::Fierce;
  DrawMireva(cr, mireva, 112, 236, 0.68);
  Pose oruna = OrunaPose(1);
  oruna.eyes = Eyes::Open;
  oruna.mouth = Mouth::Laugh;
  oruna.armB[0] = 140, oruna.armB[1] = 165;  // a wave
  DrawOruna(cr, oruna, 232, 474, 0.92);
  // darker corners under the credits and the best time
  cairo_pattern_t* band = cairo_pattern_create_linear(0, h - 60, 0, h);
  cairo_pattern_add_color_stop_rgba(band, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(band, 1, 0, 0, 0, 0.6);
  cairo_set_source(cr, band);
  cairo_rectangle(cr, 0, h - 60, w, 60);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
}

// j picks the Japanese wording along with the font and sizes that go with it. No background is
// painted, so all but the knife, text and sparkles stays as it was.
void DrawTitleText(cairo_t* cr, int w, int h, bool j, int) {
  // a knife behind the name
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0 - 6);
  // About 20 degrees anticlockwise, which lifts the point of the blade on the right.
  cairo_rotate(cr, -0.35);
  cairo_move_to(cr, -120, -5);
  cairo_line_to(cr, 100, -5);
  cairo_line_to(cr, 132, 0);
  cairo_line_to(cr, 100, 5);
  cairo_line_to(cr, -120, 5);
  cairo_close_path(cr);
  FillStroke(cr, Hex(0xdfe6f6), kInk, 2);
  // The cross-piece overlaps the blunt end of the blade by 2 units to hide its edge.
  cairo_rectangle(cr, -128, -10, 10, 20);
  FillStroke(cr, kGold, kInk, 2);
  cairo_restore(cr);
  TextStyle t;
  t.family = j ? "IPAGothic" : "URW Bookman";
  t.weight = 600;
  t.italic = !j;
  t.size = j ? 38 : 48;
  t.fill = Hex(0xfff4b8);
  t.fillBottom = Hex(0xf07a28);
  t.gradient = true;
  t.outline = Hex(0x3a1040);
  t.outlineWidth = 3.5;
  t.glow = Hex(0xffd0ff);
  t.glowWidth = 8;
  t.glowAlpha = 0.55;
  const char* name = j ? "ヴェルトラモス!!" : "VELTRAMOS!!";
  // The style is fitted to the width less 12 pixels a side before DrawText uses it, so the order
  // matters.
  FitText(cr, name, t, w - 24);
  DrawText(cr, name, t, w / 2.0, h * 0.44);
  TextStyle sub;
  sub.family = j ? "IPAGothic" : "URW Gothic";
  sub.weight = 600;
  sub.size = j ? 15 : 14;
  sub.spacing = j ? 2 : 3;
  sub.fill = Hex(0xffffff);
  sub.outline = Hex(0x3a1040);
  sub.outlineWidth = 2.5;
  const char* motto = j ? "ナイフをよけて生きのびろ!" : "DODGE THE KNIVES, SURVIVE THE NIGHT";
  FitText(cr, motto, sub, w - 12);
  DrawText(cr, motto, sub, w / 2.0, h * 0.8);
  if (j) {
    // The Japanese title also shows the Latin name, small and near the top edge. Its size is set
    // afresh because the copied one belongs to the motto.
    TextStyle latin = sub;
    latin.family = "URW Bookman";
    latin.italic = true;
    latin.size = 13;
    DrawText(cr, "VELTRAMOS!!", latin, w / 2.0, h * 0.13);
  }
  // The ".0" keeps these entries double; a plain int expression would be a narrowing conversion,
  // which braces don't allow.
  const double sparkles[][2] = {{22, 20}, {w - 22.0, 22}, {w / 2.0, h - 12.0}};
  for (auto& p : sparkles) {
    StarPath(cr, p[0], p[1], 7, 2.5, 4, 0);
    SetColor(cr, Hex(0xffffff), 0.9);
    cairo_fill(cr);
  }
}

// Only the middle 80 rows are painted, at 80 % opacity, so the picture beneath shows faintly
// through the band and fully above and below it.
void DrawVersion(cairo_t* cr, int w, int h, bool j, int) {
  // The overlay of a locked title: a band across the middle.
  cairo_rectangle(cr, 0, h / 2.0 - 40, w, 80);
  cairo_set_source_rgba(cr, 0.05, 0.02, 0.12, 0.8);
  cairo_fill(cr);
  cairo_move_to(cr, 0, h / 2.0 - 40);
  cairo_line_to(cr, w, h / 2.0 - 40);
  cairo_move_to(cr, 0, h / 2.0 + 40);
  cairo_line_to(cr, w, h / 2.0 + 40);
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  TextStyle t;
  t.family = j ? "IPAGothic" : "URW Gothic";
  t.weight = 600;
  t.size = 28;
  t.spacing = j ? 2 : 6;
  t.fill = Hex(0xffffff);
  t.outline = kInk;
  t.outlineWidth = 2;
  DrawText(cr, j ? "しばらくお待ちください" : "PLEASE WAIT", t, w / 2.0, h / 2.0 - 8);
  // The style is reused for the smaller line, which keeps the font and outline.
  t.size = 13;
  t.spacing = 2;
  t.fill = Hex(0xb8b0e0);
  DrawText(cr, "ver 1.30", t, w / 2.0, h / 2.0 + 22);
}

// The flag is ignored, so the prompt reads the same in both languages.
void DrawTitleKey(cairo_t* cr, int w, int h, bool, int) {
  TextStyle t;
  t.family = "URW Gothic";
  t.weight = 600;
  t.size = 21;
  t.spacing = 2.5;
  t.fill = Hex(0xffffff);
  t.outline = Hex(0x301040);
  t.outlineWidth = 2.5;
  t.glow = Hex(0xff90e0);
  t.glowWidth = 4;
  DrawText(cr, "CLICK OR PRESS ANY KEY", t, w / 2.0, h / 2.0);
}

void DrawIcon(cairo_t* cr, int w, int h, bool, int) {
  // Designed on a 32-pixel grid and scaled to each size of the icon.
  cairo_scale(cr, w / 32.0, h / 32.0);
  cairo_arc(cr, 16, 16, 15, 0, 2 * M_PI);
  FillStroke(cr, Hex(0x3a2070), kGold, 2);
  Crescent(cr, 14, 16, 10, Hex(0xfff0c0));
  cairo_save(cr);
  cairo_translate(cr, 21, 16);
  cairo_rotate(cr, 0.6);
  cairo_move_to(cr, -1.8, -11);
  cairo_line_to(cr, 1.8, -11);
  cairo_line_to(cr, 0, 11);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xe8eefc));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Drawn in plain pixels without scaling, so the size arguments are unused. If the tip moves,
// kCursorHotX and kCursorHotY in main.cpp must move with it.
void DrawCursor(cairo_t* cr, int, int, bool, int) {
  // An arrow whose tip, at (1, 1), is the hot spot.
  cairo_move_to(cr, 1, 1);
  cairo_line_to(cr, 1, 22);
  cairo_line_to(cr, 6.5, 17);
  cairo_line_to(cr, 10.5, 26);
  cairo_line_to(cr, 14, 24.5);
  cairo_line_to(cr, 10, 15.5);
  cairo_line_to(cr, 17, 15.5);
  cairo_close_path(cr);
  FillStroke(cr, Hex(0xffffff), Hex(0x201030), 1.5);
}
