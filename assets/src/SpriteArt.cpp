// The character frames: Oruna's poses and Mireva's animation.
#include <cmath>

#include "Art.h"
#include "Characters.h"
#include "Paint.h"

namespace {
// Oruna fills her 256 x 256 frame; Mireva's hat needs more head room.
constexpr double kOrunaScale = 0.98, kOrunaGround = 250;
constexpr double kMirevaScale = 0.385, kMirevaGround = 124;
}  // namespace

// A soft shadow on the floor under a figure.
void Shadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, ry / rx);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, rx);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.02, 0.1, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.02, 0.1, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 0, 0, rx, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void DrawOrunaFrame(cairo_t* cr, int w, int h, bool, int pose) {
  const bool down = pose >= 10;
  Shadow(cr, w / 2.0, kOrunaGround - 4, down ? 100 : 62, down ? 14 : 10);
  DrawOruna(cr, OrunaPose(pose), w / 2.0, kOrunaGround, kOrunaScale, OrunaMirrored(pose));
}

void DrawMirevaFrame(cairo_t* cr, int w, int h, bool, int frame) {
  if (frame == 6 || frame == 10) {
    // the throw: a flash of speed lines from the hand
    double side = frame == 10 ? -1 : 1;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 4; ++i) {
      cairo_move_to(cr, w / 2.0 + side * (12 + i * 4), 60 + i * 5);
      cairo_line_to(cr, w / 2.0 + side * (2 + i * 3), 100 + i * 6);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.7 - i * 0.12);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }
  Shadow(cr, w / 2.0, kMirevaGround - 2, 28, 5);
  DrawMireva(cr, MirevaPose(frame), w / 2.0, kMirevaGround, kMirevaScale, MirevaMirrored(frame));
  if (frame == 6 || frame == 10) {
    // the volley just leaving her hand, falling toward Oruna
    const double side = frame == 10 ? -1 : 1;
    for (int k = 0; k < 2; ++k) {
      double x = w / 2.0 + side * (4 + k * 9), y = 96 + k * 6;
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, side * (0.25 - k * 0.35));
      cairo_rectangle(cr, -1.6, -6, 3.2, 5);
      SetColor(cr, Hex(0x3a2a4a));
      cairo_fill(cr);
      cairo_move_to(cr, -2.4, -1);
      cairo_line_to(cr, 2.4, -1);
      cairo_line_to(cr, 0, 12);
      cairo_close_path(cr);
      FillStroke(cr, Hex(0xeef2ff), Hex(0x1e1430), 0.9);
      cairo_restore(cr);
    }
  }
}
