// Small drawing vocabulary over Cairo and Pango shared by all the art.
#pragma once
#include <cairo.h>
#include <string>

struct Rgb {
  double r, g, b;
};
constexpr Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
Rgb Mix(Rgb a, Rgb b, double t);
void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Fills the current path with a fill colour and strokes it with an outline.
void FillStroke(cairo_t* cr, Rgb fill, Rgb line, double width, double alpha = 1.0);
// For a w x h texture that the game stretches over dw x dh screen pixels:
// from here on, draw in screen pixels, so that shapes and text keep their
// proportions on screen.
void ScreenSpace(cairo_t* cr, int w, int h, double dw, double dh);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);
// A clock's hour and minute hands (angles in radians from twelve, clockwise)
// on a face of radius r; weight thickens them for small faces.
void ClockHands(cairo_t* cr, double cx, double cy, double r, double hour, double minute, Rgb c, double weight = 1.0);
// A soft round glow: colour at the centre fading to transparent at radius.
void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha);
void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);
// Deterministic pseudo-random numbers for scattering stars, sparkles, grain.
struct Dice {
  unsigned state;
  explicit Dice(unsigned seed) : state(seed * 2654435761u + 1) {}
  double next();  // in [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};
void Starfield(cairo_t* cr, double w, double h, int count, unsigned seed, double maxAlpha);

struct TextStyle {
  std::string family = "Liberation Sans";
  int weight = 700;  // Pango weight
  bool italic = false;
  double size = 20;  // pixels
  Rgb fill = {1, 1, 1};
  Rgb outline = {0, 0, 0};
  double outlineWidth = 0;  // 0: none
  Rgb glow = {1, 1, 1};
  double glowWidth = 0;  // a wide, soft outer stroke; 0: none
  double glowAlpha = 0.35;
  double spacing = 0;  // extra letter spacing, pixels
  // Vertical gradient of the fill from `fill` at the top to this at the bottom.
  bool gradient = false;
  Rgb fillBottom = {1, 1, 1};
};
// Draws one line (or several separated by '\n') with its anchor point at
// (x, y); ax and ay in [0, 1] pick the anchor inside the text's ink box.
void DrawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double y, double ax = 0.5,
              double ay = 0.5);
// Shrinks the style (size and letter spacing) so the text is at most maxWidth wide.
void FitText(cairo_t* cr, const std::string& text, TextStyle& style, double maxWidth);
// The text's ink size in pixels.
void MeasureText(cairo_t* cr, const std::string& text, const TextStyle& style, double* w, double* h);
