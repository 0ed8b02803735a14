/*
 * Turns colours, shapes and text into Cairo paths and paint. The path builders only append to the
 * current path and leave painting to the caller, for example through FillStroke, while the other
 * shape helpers paint at once. All text goes through UserSpaceText, which lays out a string and
 * yields its ink box and outline. MeasureText reads the box, FitText repeats that measurement
 * while shrinking the style, and DrawText anchors the outline by the box and paints it. Colours,
 * widths and matrices set outside a save and restore pair stay in the context.
 */
#include "Paint.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

// Linear per channel: t = 0 gives a, t = 1 gives b. t is not clamped, so a value outside 0 to 1
// can leave the colour range.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The fill keeps the path so that the stroke can follow the same edge, and the stroke then clears
// it. The line is centred on the edge, so half its width covers the fill.
void FillStroke(cairo_t* cr, Rgb fill, Rgb line, double width, double alpha) {
  SetColor(cr, fill, alpha);
  cairo_fill_preserve(cr);
  SetColor(cr, line, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Multiplies the current matrix without saving it, so it holds until the caller restores. A 64
// pixel wide texture shown 51.2 wide gets a horizontal factor of 1.25.
void ScreenSpace(cairo_t* cr, int w, int h, double dw, double dh) { cairo_scale(cr, w / dw, h / dh); }

// Only the four corners are given, clockwise from the top right; cairo_arc joins each to the
// previous point with a straight line, which makes the sides. r should not exceed half the shorter
// side, or the corners overlap.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double r = (i % 2 == 0) ? outer : inner;
    // Minus a quarter turn puts the first outer point at the top when rotation is 0. Five points
    // give ten vertices, 36 degrees apart, alternating between the outer and inner radius.
    double a = rotation - M_PI / 2 + i * M_PI / points;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// Call it with an empty path: cairo_save does not set the path aside, so the first stroke would
// also draw whatever was pending.
void ClockHands(cairo_t* cr, double cx, double cy, double r, double hour, double minute, Rgb c, double weight) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double angles[] = {hour, minute};
  const double lens[] = {0.5, 0.78}, widths[] = {0.045, 0.028};
  for (int i = 0; i < 2; ++i) {
    double a = angles[i];
    // Sine for x and minus cosine for y turn a clockwise angle from twelve into screen
    // coordinates. The line starts a tenth of r behind the centre, which gives each hand a short
    // tail.
    cairo_move_to(cr, cx - r * 0.1 * std::sin(a), cy + r * 0.1 * std::cos(a));
    cairo_line_to(cr, cx + r * lens[i] * std::sin(a), cy - r * lens[i] * std::cos(a));
    SetColor(cr, c);
    cairo_set_line_width(cr, r * widths[i] * weight);
    cairo_stroke(cr);
  }
  cairo_arc(cr, cx, cy, r * 0.05 * weight, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  // Dropping to 45% at about a third of the radius gives a bright core and a long faint skirt. The
  // last stop is transparent at the disc's own radius, so no rim shows.
  cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A xorshift step, then the low 24 bits divided by 2^24, so the result never reaches 1. From state
// 1 the new state is 270369 and the result about 0.0161. A state of 0 would stay 0 for good.
double Dice::next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return (state & 0xFFFFFF) / double(0x1000000);
}

void Starfield(cairo_t* cr, double w, double h, int count, unsigned seed, double maxAlpha) {
  Dice d(seed);
  for (int i = 0; i < count; ++i) {
    // Four draws per star in a fixed order make the sky repeat for a given seed. Adding or
    // reordering a draw moves the stars that follow.
    double x = d.range(0, w), y = d.range(0, h), r = d.range(0.4, 1.4), a = d.range(0.2, maxAlpha);
    cairo_set_source_rgba(cr, 1, 1, 0.95, a);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // r is spread evenly over 0.4 to 1.4, so about 15% of the stars get a cross-shaped flare.
    if (r > 1.25) {
      cairo_set_line_width(cr, 0.6);
      cairo_move_to(cr, x - 4 * r, y);
      cairo_line_to(cr, x + 4 * r, y);
      cairo_move_to(cr, x, y - 4 * r);
      cairo_line_to(cr, x, y + 4 * r);
      cairo_set_source_rgba(cr, 1, 1, 1, a * 0.5);
      cairo_stroke(cr);
    }
  }
}

namespace {

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, const TextStyle& s) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // Fixed font options so that the output never depends on the desktop's settings.
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo);
  cairo_font_options_destroy(fo);
  pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96);
  // The layout already exists when its context gets new options and resolution, so it has to be
  // told to drop what it derived from the old ones.
  pango_layout_context_changed(layout);
  PangoFontDescription* fd = pango_font_description_new();
  pango_font_description_set_family(fd, s.family.c_str());
  pango_font_description_set_weight(fd, PangoWeight(s.weight));
  pango_font_description_set_style(fd, s.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // An absolute size is in device units times PANGO_SCALE, so 20 pixels stay 20 whatever the
  // resolution set above.
  pango_font_description_set_absolute_size(fd, s.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, fd);
  pango_font_description_free(fd);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  if (s.spacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(s.spacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

// True when the user space is stretched more along one axis than the other
// (a texture drawn at another aspect than its own on screen).
bool Anisotropic(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // The matrix columns are the images of the x and y axes. Unequal lengths mean a stretch, and a
  // non-zero dot product means a shear. A plain rotation or even scaling passes as not stretched;
  // eps absorbs rounding.
  const double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy), eps = 1e-9 * std::max(sx, sy);
  return std::abs(sx - sy) > eps || std::abs(m.xx * m.xy + m.yx * m.yy) > eps;
}

// Pango shapes glyphs at one scale whatever the transformation, so in a
// stretched space the letters would keep their natural shape in the image
// and come out squeezed on screen. There the text is laid out in user units
// with an unscaled font, and its outline is then placed in the stretched
// space like any other path.
class UserSpaceText {
 public:
  UserSpaceText(cairo_t* cr, const std::string& text, const TextStyle& s) : m_cr(cr), m_stretched(Anisotropic(cr)) {
    cairo_save(cr);
    // Under the identity matrix the ink box comes out in unscaled units, which the callers then
    // read as user units.
    if (m_stretched) cairo_identity_matrix(cr);
    m_layout = MakeLayout(cr, text, s);
    pango_layout_get_pixel_extents(m_layout, &m_ink, nullptr);
    cairo_restore(cr);
  }
  ~UserSpaceText() { g_object_unref(m_layout); }
  UserSpaceText(const UserSpaceText&) = delete;
  UserSpaceText& operator=(const UserSpaceText&) = delete;

  const PangoRectangle& Ink() const { return m_ink; }

  // Replaces the current path with the text's outline, its layout origin at (x, y).
  void Path(double x, double y) {
    cairo_new_path(m_cr);
    if (!m_stretched) {
      cairo_move_to(m_cr, x, y);
      pango_cairo_layout_path(m_cr, m_layout);
      return;
    }
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_move_to(m_cr, x, y);
    pango_cairo_layout_path(m_cr, m_layout);
    // The copy must be taken while the identity matrix is set, so that its coordinates equal user
    // units. Appending it after the restore sends them through the stretched matrix. The path
    // survives cairo_restore, hence the second cairo_new_path.
    cairo_path_t* path = cairo_copy_path(m_cr);
    cairo_restore(m_cr);
    cairo_new_path(m_cr);
    cairo_append_path(m_cr, path);
    cairo_path_destroy(path);
  }

 private:
  cairo_t* m_cr;
  bool m_stretched;
  PangoLayout* m_layout;
  PangoRectangle m_ink;
};

}  // namespace

void MeasureText(cairo_t* cr, const std::string& text, const TextStyle& style, double* w, double* h) {
  UserSpaceText t(cr, text, style);
  *w = t.Ink().width;
  *h = t.Ink().height;
}

void FitText(cairo_t* cr, const std::string& text, TextStyle& style, double maxWidth) {
  // Size and spacing shrink by the same ratio: 240 wide against a limit of 200 turns size 24 into
  // 20. Ink widths are whole pixels and need not scale exactly, so the result is measured again,
  // with at most four shrinks. Outline and glow are not counted.
  for (int i = 0; i < 4; ++i) {
    double w, h;
    MeasureText(cr, text, style, &w, &h);
    if (w <= maxWidth) return;
    style.size *= maxWidth / w;
    style.spacing *= maxWidth / w;
  }
}

void DrawText(cairo_t* cr, const std::string& text, const TextStyle& s, double x, double y, double ax, double ay) {
  UserSpaceText layout(cr, text, s);
  const PangoRectangle& ink = layout.Ink();
  // Moves the layout origin so that the chosen point of the ink box lands on (x, y). With x = 100,
  // ink.x = 2, width 40 and ax = 0.5, ox is 78 and the ink spans 80 to 120.
  double ox = x - ink.x - ax * ink.width, oy = y - ink.y - ay * ink.height;
  cairo_save(cr);
  layout.Path(ox, oy);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (s.glowWidth > 0) {
    // Widest stroke first, so the translucent layers pile up near the letters and thin out
    // outwards. Without an outline, a glowWidth of 6 gives strokes 12, 8 and 4 wide.
    for (int i = 3; i >= 1; --i) {
      SetColor(cr, s.glow, s.glowAlpha / 3);
      cairo_set_line_width(cr, s.outlineWidth * 2 + s.glowWidth * i / 1.5);
      cairo_stroke_preserve(cr);
    }
  }
  if (s.outlineWidth > 0) {
    SetColor(cr, s.outline);
    // Doubled because the fill painted afterwards hides the inner half, leaving outlineWidth
    // visible outside the letters.
    cairo_set_line_width(cr, s.outlineWidth * 2);
    cairo_stroke_preserve(cr);
  }
  if (s.gradient) {
    // The ramp spans the whole ink box, so several lines of text share one gradient.
    double top = oy + ink.y, bottom = top + ink.height;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(p, 0, s.fill.r, s.fill.g, s.fill.b);
    cairo_pattern_add_color_stop_rgb(p, 1, s.fillBottom.r, s.fillBottom.g, s.fillBottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  } else {
    SetColor(cr, s.fill);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}
