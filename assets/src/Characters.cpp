/*
 * Draws two cartoon figures with cairo from a Pose of joint angles and expression settings. The
 * pose functions turn a frame number into a Pose, and a matching test says whether that frame is
 * to be flipped. Figure sets up the coordinate frames and paints the parts from back to front, so
 * the order of its calls decides what covers what. The parts work in local units with y pointing
 * down, relative to the hip, head or ground, and take colours and outline width from a Style.
 */
#include "Characters.h"

#include <cmath>

#include "Paint.h"

namespace {

constexpr double kHipY = -88;   // hip height above the feet
constexpr double kHeadY = -86;  // head centre above the hip
constexpr double kHeadR = 38;
// Thigh and shin add up to 90 against a hip height of 88, so a straight vertical leg ends 2 units
// below the ground line.
constexpr double kUpperArm = 28, kForearm = 26, kThigh = 46, kShin = 44;

struct P {
  double x, y;
};
// Unit vector for a limb angle in degrees: 0 is down, 90 is toward +x, 180 is up and negative
// values go toward -x. Sine gives x and cosine gives y because the angle starts at the vertical.
P Dir(double deg) { return {std::sin(deg * M_PI / 180), std::cos(deg * M_PI / 180)}; }
P Add(P a, P d, double len) { return {a.x + d.x * len, a.y + d.y * len}; }

// The initialisers below are positional and nearly all fields are of type Rgb, so inserting or
// reordering a colour still compiles but shifts the palette. mireva also picks shapes in the part
// functions, not just colours.
struct Style {
  bool mireva;
  double line;  // outline width
  Rgb outline, skin, skinShade, hair, hairShade, hairLight, eye, eyeDark;
  Rgb top, topShade, skirt, skirtShade, trim, legs, shin, shoes, ribbon;
};

const Style kOruna = {false,         2.6,           Hex(0x3a2030), Hex(0xffe3cf), Hex(0xf4bfa4),
                      Hex(0xf06a3a), Hex(0xc2432a), Hex(0xffa070), Hex(0x2f8f6a), Hex(0x14463a),
                      Hex(0xfdfdff), Hex(0xd3d8ee), Hex(0x2f5fc4), Hex(0x22428f), Hex(0xffffff),
                      Hex(0xffe3cf), Hex(0xfafaff), Hex(0x8a3a2a), Hex(0xe23a4a)};
const Style kMireva = {true,          3.4,           Hex(0x1e1430), Hex(0xfbe8dc), Hex(0xe9c4b6),
                       Hex(0xe4e2f6), Hex(0xa9a4cf), Hex(0xffffff), Hex(0xc8284a), Hex(0x5a0a22),
                       Hex(0x4b2a86), Hex(0x331a60), Hex(0x3a2070), Hex(0x24124a), Hex(0xe8c25a),
                       Hex(0x2a1d3c), Hex(0x2a1d3c), Hex(0x1b1228), Hex(0xe8c25a)};

void Limb(cairo_t* cr, P a, P b, P c, double w, Rgb fill, const Style& s) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_line_to(cr, c.x, c.y);
  SetColor(cr, s.outline);
  cairo_set_line_width(cr, w + 2 * s.line);
  cairo_stroke_preserve(cr);
  SetColor(cr, fill);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

void Segment(cairo_t* cr, P a, P b, double w, Rgb fill, const Style& s) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  SetColor(cr, s.outline);
  cairo_set_line_width(cr, w + 2 * s.line);
  cairo_stroke_preserve(cr);
  SetColor(cr, fill);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

void Circle(cairo_t* cr, P c, double r, Rgb fill, const Style& s) {
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  FillStroke(cr, fill, s.outline, s.line);
}

// The point at is the hand's centre. The tip lies 8 + len from it, so the 30 used by Arm reaches
// 38 units.
void Knife(cairo_t* cr, P at, double deg, double len, const Style& s) {
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, -deg * M_PI / 180);  // the blade points along Dir(deg)
  // Handle toward the hand, blade beyond it, along +y.
  RoundedRect(cr, -2.6, -4, 5.2, 10, 2);
  FillStroke(cr, Hex(0x3a2a4a), s.outline, s.line * 0.6);
  cairo_rectangle(cr, -5, 5, 10, 3);
  FillStroke(cr, Hex(0xe8c25a), s.outline, s.line * 0.6);
  cairo_move_to(cr, -4.5, 8);
  cairo_line_to(cr, 4.5, 8);
  cairo_curve_to(cr, 4.8, 8 + len * 0.5, 2, 8 + len * 0.85, 0, 8 + len);
  cairo_curve_to(cr, -2, 8 + len * 0.85, -4.8, 8 + len * 0.5, -4.5, 8);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(-3, 0, 3, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.97, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.66, 0.78);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, s.outline);
  cairo_set_line_width(cr, s.line * 0.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ang[0] turns the upper arm and ang[1] the forearm. Both are measured from the torso's vertical,
// so the forearm does not follow a change to ang[0].
void Arm(cairo_t* cr, const Style& s, P shoulder, const double* ang, int knives) {
  P elbow = Add(shoulder, Dir(ang[0]), kUpperArm);
  P hand = Add(elbow, Dir(ang[1]), kForearm);
  if (s.mireva) {
    // lighter sleeves than the bodice, so the arms read against the dress
    Limb(cr, shoulder, elbow, hand, 13, Mix(s.top, Hex(0xffffff), 0.3), s);
    // white cuff just before the hand
    P cuff = Add(elbow, Dir(ang[1]), kForearm - 6);
    // The 0.1 length only gives the round caps something to sit on; the cuff is in effect a disc
    // 15 wide, 6 units short of the hand.
    Segment(cr, cuff, Add(cuff, Dir(ang[1]), 0.1), 15, Hex(0xf4f0ff), s);
  } else {
    Limb(cr, shoulder, elbow, hand, 9.5, s.skin, s);
    // short puffed sleeve
    P puff = Add(shoulder, Dir(ang[0]), 7);
    Circle(cr, puff, 10.5, s.top, s);
    cairo_arc(cr, puff.x, puff.y + 3, 7, 0.2, M_PI - 0.2);
    SetColor(cr, s.topShade, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  for (int k = 0; k < knives; ++k) {
    // Centres the fan on the forearm's direction, 24 degrees apart: three knives get -24, 0 and
    // 24, two get -12 and 12, and one gets 0.
    double spread = (k - (knives - 1) / 2.0) * 24;
    Knife(cr, hand, ang[1] + spread, 30, s);
  }
  // Painted last so that the fist covers the knife handles.
  Circle(cr, hand, 6.8, s.skin, s);
}

// Both angles are measured from the vertical, as in Arm, but in the upright ground frame, so a
// leaning body does not turn the legs. side is -1 or 1; it pushes the shoe outward and flips its
// tilt.
void Leg(cairo_t* cr, const Style& s, P hip, const double* ang, double side) {
  P knee = Add(hip, Dir(ang[0]), kThigh);
  P foot = Add(knee, Dir(ang[1]), kShin);
  Limb(cr, hip, knee, foot, 12.5, s.legs, s);
  P shinTop = Add(knee, Dir(ang[1]), s.mireva ? 14 : 4);
  Segment(cr, shinTop, foot, 13.5, s.shin, s);
  if (!s.mireva) {  // sock band
    cairo_move_to(cr, shinTop.x - 6, shinTop.y);
    cairo_line_to(cr, shinTop.x + 6, shinTop.y);
    SetColor(cr, s.skirt);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, foot.x + side * 4, foot.y + 2);
  cairo_rotate(cr, side * 0.15);
  cairo_scale(cr, 1, 0.62);
  cairo_arc(cr, 0, 0, 11.5, 0, 2 * M_PI);
  // Undoing the squash before painting keeps the outline even: the path is stored already
  // transformed, while line width follows the matrix in force when stroking. Other outlined
  // ellipses here do the same.
  cairo_restore(cr);
  FillStroke(cr, s.shoes, s.outline, s.line);
  if (s.mireva) {  // boot buckle
    cairo_arc(cr, foot.x + side * 3, foot.y - 2, 2.2, 0, 2 * M_PI);
    SetColor(cr, s.trim);
    cairo_fill(cr);
  }
}

// swing moves the hem by its full amount and the lower side control points by 0.6 of it, while the
// waist stays put, so the cloth bends and does not slide.
void Skirt(cairo_t* cr, const Style& s, double swing) {
  const double waistY = -12, hemY = s.mireva ? 62 : 34, half = s.mireva ? 46 : 40;
  const double hx = swing;
  cairo_move_to(cr, -15, waistY);
  cairo_curve_to(cr, -22, waistY + 14, -half + hx * 0.6, hemY - 16, -half + hx, hemY);
  int waves = s.mireva ? 5 : 6;
  for (int i = 0; i < waves; ++i) {
    // Splits the hem into equal scallops, each starting where the last ended. For half 40, 6 waves
    // and no swing, the first runs from -40 to about -26.7 and sags 5.25 below hemY, three
    // quarters of the control offset of 7.
    double x0 = -half + hx + 2 * half * i / waves, x1 = -half + hx + 2 * half * (i + 1) / waves;
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.25, hemY + 7, x0 + (x1 - x0) * 0.75, hemY + 7, x1, hemY);
  }
  cairo_curve_to(cr, half + hx * 0.6, hemY - 16, 22, waistY + 14, 15, waistY);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(-half, 0, half, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, s.skirtShade.r, s.skirtShade.g, s.skirtShade.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, s.skirt.r, s.skirt.g, s.skirt.b);
  cairo_pattern_add_color_stop_rgb(g, 1, s.skirtShade.r, s.skirtShade.g, s.skirtShade.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, s.outline);
  cairo_set_line_width(cr, s.line);
  cairo_stroke(cr);
  // pleats / folds
  SetColor(cr, s.skirtShade, 0.9);
  cairo_set_line_width(cr, 1.6);
  for (int i = 1; i < waves; ++i) {
    // Folds end at the joints between scallops, since t matches x0 for the same i; one stroke
    // after the loop paints them all.
    double t = double(i) / waves;
    cairo_move_to(cr, -12 + 24 * t, waistY + 4);
    cairo_line_to(cr, -half + hx + 2 * half * t, hemY + 2);
  }
  cairo_stroke(cr);
  // trim band above the hem
  cairo_move_to(cr, -half + hx + 5, hemY - 5);
  cairo_line_to(cr, half + hx - 5, hemY - 5);
  SetColor(cr, s.trim);
  cairo_set_line_width(cr, s.mireva ? 3.5 : 2.5);
  cairo_stroke(cr);
}

// Starts at y -10, just below the skirt's waist at -12, and must be painted after the skirt to
// hide that seam.
void Torso(cairo_t* cr, const Style& s) {
  cairo_move_to(cr, -14, -10);
  cairo_curve_to(cr, -17, -22, -20, -30, -21, -44);
  cairo_curve_to(cr, -14, -50, -8, -51, 0, -51);
  cairo_curve_to(cr, 8, -51, 14, -50, 21, -44);
  cairo_curve_to(cr, 20, -30, 17, -22, 14, -10);
  cairo_close_path(cr);
  FillStroke(cr, s.top, s.outline, s.line);
  if (s.mireva) {
    // frilled white collar and gold buttons
    for (int i = -3; i <= 3; ++i) {
      cairo_arc(cr, i * 5.5, -47, 5, 0, 2 * M_PI);
      FillStroke(cr, Hex(0xf6f2ff), s.outline, s.line * 0.5);
    }
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, 0, -36 + i * 9, 2.4, 0, 2 * M_PI);
      FillStroke(cr, s.trim, s.outline, 0.8);
    }
    cairo_rectangle(cr, -15, -15, 30, 5);  // sash
    FillStroke(cr, s.trim, s.outline, s.line * 0.6);
  } else {
    // sailor collar and ribbon
    cairo_move_to(cr, -20, -44);
    cairo_line_to(cr, -6, -50);
    cairo_line_to(cr, 0, -34);
    cairo_line_to(cr, 6, -50);
    cairo_line_to(cr, 20, -44);
    cairo_line_to(cr, 12, -36);
    cairo_line_to(cr, 0, -28);
    cairo_line_to(cr, -12, -36);
    cairo_close_path(cr);
    FillStroke(cr, s.skirt, s.outline, s.line * 0.8);
    cairo_move_to(cr, 0, -33);
    cairo_line_to(cr, -10, -39);
    cairo_line_to(cr, -9, -27);
    cairo_close_path(cr);
    cairo_move_to(cr, 0, -33);
    cairo_line_to(cr, 10, -39);
    cairo_line_to(cr, 9, -27);
    cairo_close_path(cr);
    FillStroke(cr, s.ribbon, s.outline, s.line * 0.7);
    cairo_move_to(cr, -2, -33);
    cairo_line_to(cr, -5, -20);
    cairo_line_to(cr, 0, -23);
    cairo_line_to(cr, 5, -20);
    cairo_line_to(cr, 2, -33);
    cairo_close_path(cr);
    FillStroke(cr, s.ribbon, s.outline, s.line * 0.7);
  }
}

// Works around the eye's own centre. side is -1 for the eye at negative x and 1 for the other, and
// tells which end is the outer one. Any kind but Closed and Swirl takes the open-eye branch, so
// Wink has to be resolved by the caller.
void Eye(cairo_t* cr, const Style& s, double ex, double ey, Eyes kind, double side, double look) {
  cairo_save(cr);
  cairo_translate(cr, ex, ey);
  if (kind == Eyes::Closed) {
    cairo_move_to(cr, -9, 3);
    cairo_curve_to(cr, -4, -6, 4, -6, 9, 3);
    SetColor(cr, s.outline);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  } else if (kind == Eyes::Swirl) {
    cairo_move_to(cr, 0, 0);
    // The radius grows by 0.24 per step, so the spiral ends at about 9.4, near the size of an open
    // eye, after roughly 2.6 turns; side reverses its direction.
    for (int i = 1; i < 40; ++i) {
      double a = i * 0.42 * side, r = i * 0.24;
      cairo_line_to(cr, r * std::cos(a), r * std::sin(a) * 1.2);
    }
    SetColor(cr, s.outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  } else {
    cairo_save(cr);
    cairo_scale(cr, 1, 1.3);
    cairo_arc(cr, 0, 0, 9.5, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
    // At look 1 the iris, radius 7, shifts 2.5 and its edge meets the white's edge at 9.5, so
    // larger values would spill out of the eye.
    double ix = look * 2.5;
    cairo_save(cr);
    cairo_translate(cr, ix, 1);
    cairo_scale(cr, 1, 1.35);
    cairo_arc(cr, 0, 0, 7, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -9, 0, 10);
    cairo_pattern_add_color_stop_rgb(g, 0, s.eyeDark.r, s.eyeDark.g, s.eyeDark.b);
    cairo_pattern_add_color_stop_rgb(g, 1, s.eye.r, s.eye.g, s.eye.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_translate(cr, ix, 1);
    cairo_scale(cr, 1, 1.4);
    cairo_arc(cr, 0, 0, 3.3, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, s.eyeDark);
    cairo_fill(cr);
    cairo_arc(cr, ix - 3, -4, 2.6, 0, 2 * M_PI);
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
    cairo_arc(cr, ix + 2.5, 5, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    // upper lash line; a fierce eye has its lid slanting down toward the nose
    if (kind == Eyes::Fierce) {
      // The eye is already painted, so a skin-coloured patch is laid over its top, its lower edge
      // running from -8.5 at the outer end to -2.5 near the nose; the lash line then follows that
      // slant.
      const double outer = 10.5 * side, inner = -10.5 * side;
      cairo_move_to(cr, outer * 1.3, -18);
      cairo_line_to(cr, inner * 1.3, -18);
      cairo_line_to(cr, inner * 1.3, -2.5);
      cairo_line_to(cr, outer * 1.3, -8.5);
      cairo_close_path(cr);
      SetColor(cr, s.skin);
      cairo_fill(cr);
      cairo_move_to(cr, outer, -8);
      cairo_line_to(cr, inner, -3);
    } else {
      cairo_move_to(cr, -10.5, -5);
      cairo_curve_to(cr, -6, -13.5, 6, -13.5, 10.5, -5);
    }
    SetColor(cr, s.outline);
    cairo_set_line_width(cr, 3.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, 10.5 * side, -6);
    cairo_line_to(cr, 13.5 * side, -9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void Face(cairo_t* cr, const Style& s, const Pose& p) {
  Eyes left = p.eyes, right = p.eyes;
  // Wink becomes one closed and one open eye before Eye sees it. The closed one is at positive x,
  // so a mirrored figure winks on the other side.
  if (p.eyes == Eyes::Wink) right = Eyes::Closed, left = Eyes::Open;
  Eye(cr, s, -15, 7, left, -1, p.lookX);
  Eye(cr, s, 15, 7, right, 1, p.lookX);
  // Oruna's cheeks are tinted at 0.3 even without blush and at 0.6 with it; Mireva's show only
  // when blush is set.
  if (p.blush || !s.mireva) {
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, side * 25, 19);
      cairo_scale(cr, 1, 0.55);
      cairo_arc(cr, 0, 0, 6.5, 0, 2 * M_PI);
      cairo_restore(cr);
      SetColor(cr, Hex(0xff7a8a), p.blush ? 0.6 : 0.3);
      cairo_fill(cr);
    }
  }
  cairo_move_to(cr, 0, 15);
  cairo_line_to(cr, 1.2, 17);
  SetColor(cr, s.skinShade);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  SetColor(cr, s.outline);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (p.mouth) {
    case Mouth::Smile:
      cairo_move_to(cr, -5, 24);
      cairo_curve_to(cr, -2, 27.5, 2, 27.5, 5, 24);
      cairo_stroke(cr);
      break;
    case Mouth::Oh:
      cairo_save(cr);
      cairo_translate(cr, 0, 26);
      cairo_scale(cr, 0.8, 1);
      cairo_arc(cr, 0, 0, 4, 0, 2 * M_PI);
      cairo_restore(cr);
      FillStroke(cr, Hex(0x8a2030), s.outline, 1.8);
      break;
    case Mouth::Grit:
      cairo_rectangle(cr, -6, 23, 12, 4.5);
      FillStroke(cr, Hex(0xffffff), s.outline, 1.8);
      break;
    case Mouth::Laugh:
      cairo_move_to(cr, -7.5, 22.5);
      cairo_line_to(cr, 7.5, 22.5);
      cairo_curve_to(cr, 7, 31, -7, 31, -7.5, 22.5);
      cairo_close_path(cr);
      FillStroke(cr, Hex(0x8a2030), s.outline, 1.8);
      cairo_arc(cr, 0, 28.5, 3, M_PI, 2 * M_PI);
      SetColor(cr, Hex(0xff8090));
      cairo_fill(cr);
      break;
    case Mouth::Wavy:
      cairo_move_to(cr, -7, 25);
      for (int i = 1; i <= 4; ++i) cairo_line_to(cr, -7 + i * 3.5, i % 2 ? 22.5 : 25.5);
      cairo_stroke(cr);
      break;
  }
}

// Runs in the head's frame, so turning by a negative share of headAngle, which is lean plus tilt,
// lets the hair hang closer to vertical than the head. It has to be painted before the body.
void BackHair(cairo_t* cr, const Style& s, const Pose& p, double headAngle) {
  if (s.mireva) {
    cairo_save(cr);
    // Only 0.6 of the angle is undone: at a headAngle of -15 the hair turns back by 9 and keeps 6
    // of the lean.
    cairo_rotate(cr, -headAngle * 0.6 * M_PI / 180);
    double sw = -p.hairSwing * 0.9;  // ends trail opposite the motion
    cairo_move_to(cr, -40, -18);
    cairo_curve_to(cr, -50, 30, -52 + sw * 0.5, 80, -50 + sw, 124);
    cairo_line_to(cr, -34 + sw, 112);
    cairo_line_to(cr, -20 + sw, 126);
    cairo_line_to(cr, 0 + sw, 114);
    cairo_line_to(cr, 20 + sw, 126);
    cairo_line_to(cr, 34 + sw, 112);
    cairo_line_to(cr, 50 + sw, 124);
    cairo_curve_to(cr, 52 + sw * 0.5, 80, 50, 30, 40, -18);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -20, 0, 124);
    cairo_pattern_add_color_stop_rgb(g, 0, s.hair.r, s.hair.g, s.hair.b);
    cairo_pattern_add_color_stop_rgb(g, 1, s.hairShade.r, s.hairShade.g, s.hairShade.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, s.outline);
    cairo_set_line_width(cr, s.line);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // A disc 5 units larger than the head, leaving a rim of darker hair round the face. The twin
  // tails come after it and so overlap its edge.
  cairo_arc(cr, 0, -2, kHeadR + 5, 0, 2 * M_PI);
  FillStroke(cr, s.hairShade, s.outline, s.line);
  if (!s.mireva) {
    // twin tails hang from the sides of the head and trail behind a move
    for (int side = -1; side <= 1; side += 2) {
      cairo_save(cr);
      cairo_translate(cr, side * 36, -16);
      // Cancels the head's whole angle, so hairSwing alone sets how the tails hang before any
      // mirroring. With lean -14, tilt 4 and swing 28 the turn is 10 - 28 = -18, which added to
      // the head's -10 gives -28, toward +x.
      cairo_rotate(cr, (-headAngle - p.hairSwing) * M_PI / 180);
      cairo_move_to(cr, 0, -6);
      cairo_curve_to(cr, side * 34, -4, side * 40, 40, side * 22, 92);
      cairo_curve_to(cr, side * 16, 70, side * 2, 40, side * -6, 8);
      cairo_close_path(cr);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 92);
      cairo_pattern_add_color_stop_rgb(g, 0, s.hair.r, s.hair.g, s.hair.b);
      cairo_pattern_add_color_stop_rgb(g, 1, s.hairShade.r, s.hairShade.g, s.hairShade.b);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      SetColor(cr, s.outline);
      cairo_set_line_width(cr, s.line);
      cairo_stroke(cr);
      cairo_move_to(cr, side * 8, 10);
      cairo_curve_to(cr, side * 24, 30, side * 26, 50, side * 20, 76);
      SetColor(cr, s.hairLight, 0.7);
      cairo_set_line_width(cr, 2.4);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
}

void FrontHair(cairo_t* cr, const Style& s) {
  // the cap over the top of the head with its fringe
  cairo_move_to(cr, -43, 10);
  // The outline goes over the crown from left to right, so the fringe points have to run from
  // right to left; in the opposite order the shape would cross itself.
  cairo_curve_to(cr, -48, -30, -26, -46, 0, -46);
  cairo_curve_to(cr, 26, -46, 48, -30, 43, 10);
  if (s.mireva) {
    // straight-cut fringe
    const double pts[][2] = {{36, -4}, {30, -3},  {24, -6},  {14, -4},  {6, -7},
                             {-4, -4}, {-12, -7}, {-22, -4}, {-30, -6}, {-37, -3}};
    for (auto& q : pts) cairo_line_to(cr, q[0], q[1]);
  } else {
    const double pts[][2] = {{33, -6}, {27, 4}, {18, -10}, {10, 2}, {2, -12}, {-7, 3}, {-16, -9}, {-24, 3}, {-31, -8}};
    for (auto& q : pts) cairo_line_to(cr, q[0], q[1]);
  }
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -46, 0, 8);
  cairo_pattern_add_color_stop_rgb(g, 0, s.hair.r, s.hair.g, s.hair.b);
  cairo_pattern_add_color_stop_rgb(g, 1, Mix(s.hair, s.hairShade, 0.5).r, Mix(s.hair, s.hairShade, 0.5).g,
                                   Mix(s.hair, s.hairShade, 0.5).b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, s.outline);
  cairo_set_line_width(cr, s.line);
  cairo_stroke(cr);
  // shine arc
  cairo_arc(cr, 0, -8, 30, -2.5, -1.7);
  SetColor(cr, s.hairLight, 0.85);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // side locks down the cheeks
  for (int side = -1; side <= 1; side += 2) {
    double len = s.mireva ? 72 : 34;
    cairo_move_to(cr, side * 44, -8);
    cairo_curve_to(cr, side * 46, len * 0.4, side * 44, len * 0.8, side * 38, len);
    cairo_curve_to(cr, side * 36, len * 0.6, side * 34, len * 0.3, side * 33, 0);
    cairo_close_path(cr);
    FillStroke(cr, s.hair, s.outline, s.line);
  }
}

void Accessories(cairo_t* cr, const Style& s) {
  if (s.mireva) {
    // witch's hat with a clock-star emblem
    cairo_save(cr);
    cairo_rotate(cr, -0.12);
    cairo_save(cr);
    cairo_translate(cr, 0, -36);
    cairo_scale(cr, 1, 0.22);
    cairo_arc(cr, 0, 0, 66, 0, 2 * M_PI);
    cairo_restore(cr);
    FillStroke(cr, s.topShade, s.outline, s.line);
    cairo_move_to(cr, -32, -40);
    cairo_curve_to(cr, -24, -70, -4, -100, 30, -118);
    cairo_curve_to(cr, 16, -96, 22, -66, 32, -40);
    cairo_curve_to(cr, 12, -34, -12, -34, -32, -40);
    cairo_close_path(cr);
    FillStroke(cr, s.top, s.outline, s.line);
    cairo_move_to(cr, -30, -46);
    cairo_curve_to(cr, -10, -40, 12, -40, 31, -46);
    cairo_line_to(cr, 29, -55);
    cairo_curve_to(cr, 10, -50, -10, -50, -27, -56);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xb03060), s.outline, s.line * 0.7);
    StarPath(cr, 2, -51, 9, 4, 5, 0.1);
    FillStroke(cr, s.trim, s.outline, 1.2);
    cairo_restore(cr);
  } else {
    for (int side = -1; side <= 1; side += 2) {  // ribbons where the tails start
      cairo_save(cr);
      // Sits in the head's frame close to the tail's pivot at (36, -16), so bow and tail stay
      // joined while the tail turns.
      cairo_translate(cr, side * 37, -20);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, -12, -9);
      cairo_line_to(cr, -12, 9);
      cairo_close_path(cr);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, 12, -9);
      cairo_line_to(cr, 12, 9);
      cairo_close_path(cr);
      FillStroke(cr, Hex(0x2f6fe0), s.outline, s.line * 0.8);
      cairo_arc(cr, 0, 0, 4, 0, 2 * M_PI);
      FillStroke(cr, Hex(0x5a90ff), s.outline, s.line * 0.8);
      cairo_restore(cr);
    }
  }
}

// Skin goes first, then the face, then the fringe over the brow, then hat or bows. The skin
// outline stops near y -30, well under the hair cap's top at -46, so no bare skull shows.
void Head(cairo_t* cr, const Style& s, const Pose& p) {
  cairo_save(cr);
  cairo_scale(cr, 1, 0.98);
  cairo_move_to(cr, -kHeadR, -4);
  cairo_curve_to(cr, -kHeadR, 22, -20, 36, 0, 38);
  cairo_curve_to(cr, 20, 36, kHeadR, 22, kHeadR, -4);
  cairo_curve_to(cr, kHeadR, -40, -kHeadR, -40, -kHeadR, -4);
  cairo_restore(cr);
  FillStroke(cr, s.skin, s.outline, s.line);
  Face(cr, s, p);
  FrontHair(cr, s);
  Accessories(cr, s);
}

void DizzyStars(cairo_t* cr) {
  for (int i = 0; i < 3; ++i) {
    double a = i * 2.1 + 0.4;
    double x = 42 * std::cos(a), y = -52 + 10 * std::sin(a);
    StarPath(cr, x, y, 7, 3, 5, a);
    FillStroke(cr, Hex(0xffe060), Hex(0x6a4a10), 1.2);
  }
}

// x and groundY place the point the feet stand around, and scale multiplies the whole figure,
// outlines included. mirror negates the x scaling, which also swaps the sides on which arm A and
// arm B appear.
void Figure(cairo_t* cr, const Style& s, const Pose& p, double x, double groundY, double scale, bool mirror) {
  cairo_save(cr);
  cairo_translate(cr, x, groundY);
  cairo_scale(cr, mirror ? -scale : scale, scale);
  const P hip = {p.rootX, kHipY + p.rootY};
  const double lean = p.lean * M_PI / 180;
  const double headAngle = p.lean + p.headTilt;
  // Both lambdas change the current matrix without saving it, so each call belongs between a save
  // and a restore.
  auto torsoFrame = [&]() {
    cairo_translate(cr, hip.x, hip.y);
    cairo_rotate(cr, lean);
  };
  auto headFrame = [&]() {
    torsoFrame();
    cairo_translate(cr, 0, kHeadY);
    cairo_rotate(cr, p.headTilt * M_PI / 180);
  };
  // hair behind everything; legs stand in the world frame; all above the hip leans
  cairo_save(cr);
  headFrame();
  BackHair(cr, s, p, headAngle);
  cairo_restore(cr);
  cairo_save(cr);
  torsoFrame();
  // The front flags send each arm to one of two layers: here behind the legs and skirt, or later
  // over the torso. The tests are opposites, so an arm is drawn exactly once.
  if (!p.armAFront) Arm(cr, s, {-19, -42}, p.armA, p.knivesA);
  if (!p.armBFront) Arm(cr, s, {19, -42}, p.armB, p.knivesB);
  cairo_restore(cr);
  // The hips are offset by 8 but not rotated: with the torso frame restored, the feet depend on
  // rootX, rootY and the leg angles alone.
  Leg(cr, s, {hip.x - 8, hip.y}, p.legA, -1);
  Leg(cr, s, {hip.x + 8, hip.y}, p.legB, 1);
  cairo_save(cr);
  torsoFrame();
  Skirt(cr, s, p.skirtSwing);
  Torso(cr, s);
  if (p.armAFront) Arm(cr, s, {-19, -42}, p.armA, p.knivesA);
  if (p.armBFront) Arm(cr, s, {19, -42}, p.armB, p.knivesB);
  // Repeats the last two steps of headFrame, because the torso frame is already in force and
  // calling headFrame would apply it twice.
  cairo_translate(cr, 0, kHeadY);
  cairo_rotate(cr, p.headTilt * M_PI / 180);
  Head(cr, s, p);
  if (p.dizzy) DizzyStars(cr);
  if (p.sweat) {
    cairo_move_to(cr, 44, -26);
    cairo_curve_to(cr, 40, -18, 42, -10, 46, -10);
    cairo_curve_to(cr, 50, -10, 52, -18, 44, -26);
    FillStroke(cr, Hex(0xa8e0ff), Hex(0x3060a0), 1.4);
  }
  cairo_restore(cr);
  cairo_restore(cr);
}

}  // namespace

void DrawOruna(cairo_t* cr, const Pose& pose, double x, double groundY, double scale, bool mirror) {
  Figure(cr, kOruna, pose, x, groundY, scale, mirror);
}

void DrawMireva(cairo_t* cr, const Pose& pose, double x, double groundY, double scale, bool mirror) {
  Figure(cr, kMireva, pose, x, groundY, scale, mirror);
}

// The head's centre is 88 + 86 = 174 units above the ground, so the ground goes 174 * scale below
// cy. This holds while the pose has no lean or root offset; headTilt turns about the head's centre
// and does not move it.
void DrawOrunaBust(cairo_t* cr, double cx, double cy, double scale) {
  Pose p;
  p.eyes = Eyes::Closed;
  p.mouth = Mouth::Laugh;
  p.blush = true;
  p.headTilt = -6;
  p.armA[0] = -10;
  p.armA[1] = 150;
  p.armAFront = true;  // a small victory wave
  p.armB[0] = 10;
  p.armB[1] = 5;
  // (cx, cy) is where the head's centre lands
  double ground = cy - (kHipY + kHeadY) * scale;
  Figure(cr, kOruna, p, cx, ground, scale, false);
}

// Shared cases hold one drawing for two frames, and OrunaMirrored flips the second. An index
// outside 1 to 12 gives Pose's defaults with fierce eyes. Cases override only what they name, so a
// changed default reaches the frames that leave it unset.
Pose OrunaPose(int index) {
  Pose p;
  p.eyes = Eyes::Fierce;
  switch (index) {
    case 1:  // ready in the centre lane
      p.armA[0] = -30, p.armA[1] = 60, p.armB[0] = 30, p.armB[1] = -60;
      p.legA[0] = -9, p.legA[1] = -5, p.legB[0] = 9, p.legB[1] = 5;
      break;
    case 2:
    case 6:  // a dash to the side
      p.lean = -14, p.headTilt = 4, p.rootX = -6;
      p.armA[0] = -75, p.armA[1] = -95, p.armB[0] = 50, p.armB[1] = 20;
      p.legA[0] = -38, p.legA[1] = -22, p.legB[0] = 28, p.legB[1] = 55;
      p.hairSwing = 28, p.skirtSwing = 8, p.mouth = Mouth::Grit, p.lookX = -1;
      break;
    case 3:
    case 7:  // a hop with one knee up
      p.rootY = -16, p.lean = -6;
      p.armA[0] = -140, p.armA[1] = -165, p.armB[0] = 70, p.armB[1] = 120;
      p.legA[0] = -55, p.legA[1] = 15, p.legB[0] = 10, p.legB[1] = 2;
      p.hairSwing = 18, p.skirtSwing = 5, p.eyes = Eyes::Open, p.mouth = Mouth::Laugh, p.lookX = -1;
      break;
    case 4:
    case 8:  // ducking low, hands over the head
      // A lower hip needs bent legs to keep the feet down: the hip is at -64, and 46 cos 58 + 44
      // cos 25 is about 64.
      p.rootY = 24, p.lean = -8, p.headTilt = -8;
      p.armA[0] = -150, p.armA[1] = 110, p.armB[0] = 150, p.armB[1] = -110;
      p.armAFront = p.armBFront = true;
      p.legA[0] = -58, p.legA[1] = 25, p.legB[0] = 58, p.legB[1] = -25;
      p.hairSwing = 10, p.eyes = Eyes::Closed, p.mouth = Mouth::Oh, p.sweat = true;
      break;
    case 5:
    case 9:  // balancing on one foot after a sidestep
      p.lean = -18, p.headTilt = 8, p.rootX = -4;
      p.armA[0] = -100, p.armA[1] = -115, p.armB[0] = 95, p.armB[1] = 110;
      p.legA[0] = -16, p.legA[1] = -10, p.legB[0] = 42, p.legB[1] = 70;
      p.hairSwing = 24, p.skirtSwing = 10, p.eyes = Eyes::Open, p.mouth = Mouth::Oh, p.lookX = 1;
      break;
    case 10:  // down in the centre lane
      // Puts the hip at -38, which brings the skirt's hem, 34 lower, to -4, almost on the ground.
      p.rootY = 50, p.headTilt = 14;
      p.armA[0] = -35, p.armA[1] = -15, p.armB[0] = 40, p.armB[1] = 25;
      p.legA[0] = -72, p.legA[1] = -88, p.legB[0] = 70, p.legB[1] = 86;
      p.eyes = Eyes::Swirl, p.mouth = Mouth::Wavy, p.dizzy = true;
      break;
    case 11:
    case 12:  // down after a hit in a side lane
      p.rootY = 48, p.lean = -22, p.headTilt = -16, p.rootX = -4;
      p.armA[0] = -60, p.armA[1] = -80, p.armB[0] = 30, p.armB[1] = 10;
      p.legA[0] = -80, p.legA[1] = -95, p.legB[0] = 60, p.legB[1] = 100;
      p.eyes = Eyes::Swirl, p.mouth = Mouth::Wavy, p.dizzy = true, p.hairSwing = -10;
      break;
  }
  return p;
}

// Has to match the shared cases in OrunaPose: 6 to 9 are flips of 2 to 5, and 12 is the flip of
// 11.
bool OrunaMirrored(int index) { return (index >= 6 && index <= 9) || index == 12; }

Pose MirevaPose(int index) {
  Pose p;
  p.eyes = Eyes::Open;
  p.legA[0] = -5, p.legA[1] = -2, p.legB[0] = 5, p.legB[1] = 2;
  // Frames 8 to 11 are frames 4 to 7 thrown with the other hand.
  int f = (index >= 8 && index <= 11) ? index - 4 : index;
  // Index 9 has become 5 here, for instance, while 12 keeps its own case; an index without a case
  // returns the plain standing pose set above.
  switch (f) {
    case 1:  // idle: hand on hip, a fan of knives ready
      // The elbow goes out to about x -37 and the forearm comes back, putting the hand near (-16,
      // -6), beside the waist.
      p.armA[0] = -40, p.armA[1] = 55;
      p.armB[0] = 25, p.armB[1] = 160, p.knivesB = 3, p.armBFront = true;
      p.mouth = Mouth::Smile, p.eyes = Eyes::Fierce;
      break;
    case 2:
    case 3:  // running toward a lower or a higher lane
      p.lean = -15, p.rootX = -4;
      p.armA[0] = -70, p.armA[1] = -80, p.armB[0] = 45, p.armB[1] = 30, p.knivesB = 2;
      p.legA[0] = -32, p.legA[1] = -20, p.legB[0] = 22, p.legB[1] = 40;
      p.hairSwing = 30, p.skirtSwing = 12, p.lookX = -1;
      break;
    // Cases 4 to 7 are one throw: arm B's upper angle goes 70, 125, 10, -35 while lean goes 5, 10,
    // -8, -12, so the body winds back and then swings forward with the arm.
    case 4:  // draws the knives
      p.lean = 5;
      p.armA[0] = -35, p.armA[1] = -20;
      p.armB[0] = 70, p.armB[1] = 150, p.knivesB = 3, p.armBFront = true;
      p.eyes = Eyes::Fierce, p.mouth = Mouth::Smile;
      break;
    case 5:  // arm high behind the head
      p.lean = 10, p.headTilt = -4;
      p.armA[0] = -60, p.armA[1] = -95;
      p.armB[0] = 125, p.armB[1] = 155, p.knivesB = 3, p.armBFront = true;
      p.eyes = Eyes::Fierce, p.mouth = Mouth::Grit, p.skirtSwing = -4;
      break;
    case 6:  // the throw
      p.lean = -8, p.headTilt = 4;
      p.armA[0] = -70, p.armA[1] = -100;
      p.armB[0] = 10, p.armB[1] = -35, p.armBFront = true;
      p.eyes = Eyes::Fierce, p.mouth = Mouth::Laugh, p.hairSwing = -12, p.skirtSwing = 6;
      break;
    case 7:  // follow-through
      p.lean = -12, p.headTilt = 6;
      p.armA[0] = -45, p.armA[1] = -60;
      p.armB[0] = -35, p.armB[1] = -70, p.armBFront = true;
      p.eyes = Eyes::Wink, p.mouth = Mouth::Smile, p.hairSwing = -8, p.skirtSwing = 4;
      break;
    case 12:  // the run is over: a haughty laugh
      p.armA[0] = -25, p.armA[1] = 165, p.armAFront = true;
      p.armB[0] = 40, p.armB[1] = -50;
      p.headTilt = -10, p.eyes = Eyes::Closed, p.mouth = Mouth::Laugh, p.blush = true;
      break;
  }
  return p;
}

// 3 is the flip of running frame 2, and 8 to 11 flip the throw; that range must stay equal to the
// one remapped in MirevaPose.
bool MirevaMirrored(int index) { return index == 3 || (index >= 8 && index <= 11); }
