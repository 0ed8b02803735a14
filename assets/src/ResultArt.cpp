// The result screen and the (unused) online table: labels, seals, grade texts.
#include <cmath>
#include <string>

#include "Art.h"
#include "Characters.h"
#include "Paint.h"

namespace {

// Paints the separate pictures that make up a result screen and a ranking table, one per public
// function, onto the cairo context it is given. The width and height give the size, the bool picks
// Japanese wording where a picture has it, and the last int picks a variant or a grade. Some
// functions hand ScreenSpace a fixed design size and then draw in those units, while the others
// work from w and h directly. Nothing is kept between calls, so the order that matters is inside
// each function, where later shapes cover earlier ones. DrawRankSeal and DrawRankText read the
// same grade table, so a grade's seal and its words share one colour.
const Rgb kGold = Hex(0xe8c25a), kGoldDark = Hex(0x8a6a20), kInk = Hex(0x1e1430);

// The base style that callers adjust before drawing. The flag follows the wording and not the
// screen's language: pictures whose text is always English pass false, which gives the Latin font
// and the wider spacing.
TextStyle Label(bool j, double size) {
  TextStyle t;
  t.family = j ? "IPAGothic" : "URW Gothic";
  t.weight = 600;
  t.size = size;
  t.spacing = j ? 1 : 2;
  t.fill = Hex(0xffffff);
  t.outline = kInk;
  t.outlineWidth = 2;
  return t;
}

// What one grade shows: letter or kanji go in the middle of the seal, and title and line go in the
// text beside it. The colour is 0xRRGGBB, from which both functions mix their lighter and darker
// shades.
struct Grade {
  const char* letter;
  const char* kanji;
  const char* title;
  const char* line;
  const char* titleJ;
  const char* lineJ;
  unsigned colour;
};
// Indexed directly by the grade number, 1 for S down to 7 for F. Entry 0 is only a filler whose
// text pointers are null, so a caller has to pass 1 to 7.
const Grade kGrades[8] = {
    {},
    {"S", "極", "LEGEND", "Not a scratch on her", "伝説", "刃はもう届かない", 0xf0c040},
    {"A", "秀", "MASTER", "The blades bow to you", "達人", "見切りの極意", 0xc8d0e0},
    {"B", "優", "EXPERT", "Light on your feet", "上級者", "軽やかな身のこなし", 0xd08a50},
    {"C", "良", "SKILLED", "You found the rhythm", "中級者", "リズムが見えてきた", 0x4a8af0},
    {"D", "可", "ROOKIE", "A fair first dance", "初級者", "まずまずの第一歩", 0x40c070},
    {"E", "並", "NOVICE", "Keep your eyes open", "見習い", "よく見て避けよう", 0xa060e0},
    {"F", "未", "TOO SOON!", "Try once more", "", "", 0xd04848},
};

}  // namespace

void DrawEndBG(cairo_t* cr, int w, int h, bool, int) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.1, 0.06, 0.24);
  cairo_pattern_add_color_stop_rgb(p, 0.6, 0.28, 0.14, 0.42);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.32, 0.42);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  // cairo_set_source took its own reference to the pattern, so this drops only ours. The same
  // holds for the other gradients here.
  cairo_pattern_destroy(p);
  for (int i = 0; i < 14; ++i) {  // rays from above
    // The fan is centred on straight down, pi/2, since y grows downwards. Ray 0 sits at -0.845 rad
    // from it and ray 13 at +0.845; each is 0.07 rad wide on a 0.13 step, which leaves dark gaps
    // between them.
    double a = M_PI / 2 + (i - 6.5) * 0.13;
    cairo_move_to(cr, w / 2.0, -60);
    cairo_line_to(cr, w / 2.0 + 900 * std::cos(a - 0.035), -60 + 900 * std::sin(a - 0.035));
    cairo_line_to(cr, w / 2.0 + 900 * std::cos(a + 0.035), -60 + 900 * std::sin(a + 0.035));
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 0.9, 1, 0.05);
    cairo_fill(cr);
  }
  Starfield(cr, w, h, 120, 31, 0.7);
  // a large faint clock behind the seal
  cairo_arc(cr, 500, 360, 150, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.12);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i) {
    // Sine for x and minus cosine for y make the angle run clockwise from twelve o'clock: i = 3
    // gives a mark from (625, 360) to (642, 360). The marks stop at 142, short of the ring's inner
    // edge at 147.
    double a = i * M_PI / 6;
    cairo_move_to(cr, 500 + 125 * std::sin(a), 360 - 125 * std::cos(a));
    cairo_line_to(cr, 500 + 142 * std::sin(a), 360 - 142 * std::cos(a));
  }
  // All twelve marks are gathered in one path and stroked once, still in the ring's faint colour.
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // knives scattered along the bottom, left of the key prompt's corner
  Dice d(41);
  for (int i = 0; i < 7; ++i) {
    // Declarators are evaluated left to right, so x, y and turn take their draws in a fixed order;
    // reordering them changes the layout. The last knife is centred near 22 + 6 * 62 = 394, at
    // most 402, and its handle reaches 30 from there, which keeps it left of the foot at 446.
    const double x = 22 + i * 62 + d.range(-8, 8), y = 455 + d.range(-8, 8), turn = d.range(-1.2, 1.2);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, -2.5, -20);
    cairo_line_to(cr, 2.5, -20);
    cairo_line_to(cr, 0, 14);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.9, 0.92, 1, 0.35);
    cairo_fill(cr);
    cairo_rectangle(cr, -2, -30, 4, 10);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.3, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

namespace {

// The lower panel and a foot that runs from its bottom right into the
// screen's corner, holding the key prompt (screen 455, 444, 178 x 25) with
// its frame well clear of it.
void LowerPanelPath(cairo_t* cr) {
  const double left = 58, top = 288, right = 582, bottom = 466, r = 14;
  const double footLeft = 446, footTop = 438, fillet = 8, beyond = 660;
  // Without a new sub-path, cairo would join any current point to the first arc with a stray line.
  // The straight edges are not drawn explicitly: each arc call adds the line from where the last
  // one ended.
  cairo_new_sub_path(cr);
  cairo_arc(cr, right - r, top + r, r, -M_PI / 2, 0);
  // The negative arc turns the other way, which makes an inward curve: it leaves the right edge at
  // (582, 430) and meets the foot's top at (590, 438).
  cairo_arc_negative(cr, right + fillet, footTop - fillet, fillet, M_PI, M_PI / 2);
  cairo_line_to(cr, beyond, footTop);
  // The far corner lies well outside the picture, so the frame is not seen closing along the
  // foot's outer sides.
  cairo_line_to(cr, beyond, beyond);
  cairo_line_to(cr, footLeft, beyond);
  // The matching inward curve, from (446, 474) up to the panel's bottom edge at (438, 466). The
  // foot starts 9 px left of the prompt and 6 px above it, and half of the 4 px frame takes 2 of
  // those.
  cairo_arc_negative(cr, footLeft - fillet, bottom + fillet, fillet, 0, -M_PI / 2);
  cairo_arc(cr, left + r, bottom - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, left + r, top + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

void DrawEndVeil(cairo_t* cr, int w, int h, bool, int) {
  // The panels the result is written on, drawn at half strength by the game.
  RoundedRect(cr, 58, 96, 524, 164, 14);
  cairo_set_source_rgba(cr, 0.03, 0.02, 0.08, 0.9);
  // Filling with preserve keeps the path for the gold stroke that follows; a plain fill would
  // clear it and leave no frame.
  cairo_fill_preserve(cr);
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  LowerPanelPath(cr);
  cairo_set_source_rgba(cr, 0.03, 0.02, 0.08, 0.9);
  cairo_fill_preserve(cr);
  SetColor(cr, kGold);
  // Still 4 wide, from the setting made for the upper panel.
  cairo_stroke(cr);
  cairo_rectangle(cr, 0, 0, w, h);  // a light vignette at the edges
  // Clear out to 200 from the centre, then darkening to 0.7 at 420. It is painted after the
  // panels, so it dims their outer parts too. On a 640 x 480 picture a corner is 400 away and gets
  // about 0.64.
  cairo_pattern_t* v = cairo_pattern_create_radial(w / 2.0, h / 2.0, 200, w / 2.0, h / 2.0, 420);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.7);
  cairo_set_source(cr, v);
  cairo_fill(cr);
  cairo_pattern_destroy(v);
}

void DrawBanner(cairo_t* cr, int w, int h, bool j, int variant) {
  const double dw = 484, dh = 38;
  // From here on the coordinates are in the 484 x 38 design size, not in w and h.
  ScreenSpace(cr, w, h, dw, dh);
  // a ribbon with folded ends
  cairo_move_to(cr, 2, 4);
  cairo_line_to(cr, 22, 4);
  cairo_line_to(cr, 22, 34);
  cairo_line_to(cr, 2, 34);
  cairo_line_to(cr, 10, 19);
  cairo_close_path(cr);
  cairo_move_to(cr, dw - 2, 4);
  cairo_line_to(cr, dw - 22, 4);
  cairo_line_to(cr, dw - 22, 34);
  cairo_line_to(cr, dw - 2, 34);
  cairo_line_to(cr, dw - 10, 19);
  cairo_close_path(cr);
  FillStroke(cr, Hex(0x80203a), kInk, 1.5);
  // The bar has to come after the tails: it starts at 16 and they reach in to 22, so it hides
  // their inner edges and looks folded over them.
  RoundedRect(cr, 16, 1, dw - 32, dh - 2, 4);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, dh);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.86, 0.24, 0.36);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.5, 0.08, 0.2);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  TextStyle t = Label(false, 24);
  t.spacing = 8;
  t.outlineWidth = 2.5;
  t.fill = Hex(0xfff4d0);
  DrawText(cr, variant == 0 ? "RESULT" : "RANKING", t, dw / 2, dh / 2);
  for (int side = -1; side <= 1; side += 2) {
    StarPath(cr, dw / 2 + side * 110, dh / 2, 7, 3, 4, 0);
    SetColor(cr, kGold);
    cairo_fill(cr);
  }
}

void DrawRankKey(cairo_t* cr, int w, int h, bool, int) {
  const double dw = 178, dh = 25;
  ScreenSpace(cr, w, h, dw, dh);
  TextStyle t = Label(false, 15);
  t.spacing = 1.5;
  // The text is centred 8 left of the middle to leave room for the arrow, which fills x 164 to
  // 174.
  DrawText(cr, "PRESS ANY KEY", t, dw / 2 - 8, dh / 2);
  cairo_move_to(cr, dw - 14, dh / 2 - 6);
  cairo_line_to(cr, dw - 4, dh / 2);
  cairo_line_to(cr, dw - 14, dh / 2 + 6);
  cairo_close_path(cr);
  FillStroke(cr, Hex(0xffffff), kInk, 1.5);
}

void DrawRankFace(cairo_t* cr, int w, int h, bool, int) {
  const double cx = w / 2.0, cy = h / 2.0;
  cairo_arc(cr, cx, cy, 66, 0, 2 * M_PI);
  FillStroke(cr, Hex(0x3a2c70), kGold, 4);
  cairo_save(cr);
  // The clip keeps the glow and the bust inside the ring, whose 4 px stroke at 66 covers 64 to 68.
  // It lasts until the restore; the stars drawn later would be cut if it stayed on.
  cairo_arc(cr, cx, cy, 64, 0, 2 * M_PI);
  cairo_clip(cr);
  Glow(cr, cx, cy - 10, 80, Hex(0xa090ff), 0.7);
  DrawOrunaBust(cr, cx, cy + 2, 1.05);
  cairo_restore(cr);
  cairo_arc(cr, cx, cy, 66, 0, 2 * M_PI);
  // The ring is stroked again to cover the edge where the clipped picture ends.
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    double a = i * M_PI / 2 + M_PI / 4;
    StarPath(cr, cx + 66 * std::cos(a), cy + 66 * std::sin(a), 8, 3, 4, 0);
    FillStroke(cr, Hex(0xfff0b0), kInk, 1);
  }
}

void DrawRankLabel(cairo_t* cr, int w, int h, bool j, int variant) {
  const double dw = variant == 0 ? 396 : 407, dh = 35;
  ScreenSpace(cr, w, h, dw, dh);
  // The figures are written from screen x 332: 203 px into the time label,
  // 215 px into the other two. The label stays left of that.
  const double split = variant == 0 ? 196 : 208;
  RoundedRect(cr, 1, 2, dw - 2, dh - 4, 8);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, dw, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.35, 0.16, 0.5, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.05, 0.2, 0.9);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  RoundedRect(cr, split, 5, dw - split - 5, dh - 10, 5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_fill(cr);
  static const char* en[] = {"SURVIVAL TIME", "BOMBS USED", "SPELLS CAST"};
  static const char* ja[] = {"生存時間", "ボム使用回数", "スペル発動回数"};
  TextStyle t = Label(j, j ? 18 : 17);
  t.fill = Hex(0xfff0c0);
  // Has to come before the drawing, as it works on the style that DrawText then uses. The text
  // starts at 14 and may take split - 44, so it ends 30 px before the window, and the star at
  // split - 9 has space. The variant indexes the texts directly and must be 0 to 2.
  FitText(cr, j ? ja[variant] : en[variant], t, split - 44);
  DrawText(cr, j ? ja[variant] : en[variant], t, 14, dh / 2, 0, 0.5);
  StarPath(cr, split - 9, dh / 2, 5, 2, 4, 0);
  SetColor(cr, kGold);
  cairo_fill(cr);
}

void DrawRankSeal(cairo_t* cr, int w, int h, bool j, int grade) {
  const Grade& g = kGrades[grade];
  const Rgb c = Hex(g.colour), dark = Mix(c, Hex(0x100018), 0.55), light = Mix(c, Hex(0xffffff), 0.55);
  const double cx = w / 2.0, cy = h / 2.0, r = 70;
  // a serrated rim, the ring with its words, and the grade in the middle
  StarPath(cr, cx, cy, r + 4, r - 3, 36, 0);
  FillStroke(cr, c, kInk, 2);
  cairo_arc(cr, cx, cy, r - 8, 0, 2 * M_PI);
  // The highlight's centre is shifted up and left, so the disc looks domed and lit from that side.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 20, cy - 25, 5, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_arc(cr, cx, cy, r - 26, 0, 2 * M_PI);
  SetColor(cr, light);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const std::string ring =
      j ? "ヴェルトラモス ✦ ランク ✦ ヴェルトラモス ✦ ランク ✦ " : "VELTRAMOS * RANK * VELTRAMOS * RANK * ";
  TextStyle rt = Label(j, j ? 11 : 10);
  rt.outlineWidth = 0;
  rt.spacing = 0;
  rt.fill = Hex(0xffffff);
  // one glyph at a time around the ring (UTF-8 aware)
  std::vector<std::string> glyphs;
  for (size_t i = 0; i < ring.size();) {
    // The lead byte tells how many bytes the character takes: ヴ starts with 0xE3, which matches
    // the 0xE0 case and gives 3. This relies on i landing on a lead byte each time, which holds
    // for well-formed UTF-8.
    size_t n = (ring[i] & 0x80) == 0 ? 1 : (ring[i] & 0xE0) == 0xC0 ? 2 : (ring[i] & 0xF0) == 0xE0 ? 3 : 4;
    glyphs.push_back(ring.substr(i, n));
    i += n;
  }
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // Equal steps clockwise from the top: the English ring has 38 glyphs, about 9.5 degrees each.
    // The text ends in a space, so the last word does not run into the first.
    double a = i * 2 * M_PI / glyphs.size();
    cairo_save(cr);
    // The radius of 53 is midway between the disc's edge at 62 and the inner circle at 44.
    // Rotating by the same angle keeps each glyph's top facing outwards, and the save and restore
    // stop the turns from adding up.
    cairo_translate(cr, cx + (r - 17) * std::sin(a), cy - (r - 17) * std::cos(a));
    cairo_rotate(cr, a);
    // A space draws nothing but has already taken its step, which keeps the gaps between words.
    if (glyphs[i] != " ") DrawText(cr, glyphs[i], rt, 0, 0);
    cairo_restore(cr);
  }
  TextStyle big;
  big.family = j ? "IPAMincho" : "C059";
  big.weight = 700;
  big.size = j ? 58 : 68;
  big.fill = Hex(0xffffff);
  big.fillBottom = light;
  big.gradient = true;
  big.outline = kInk;
  big.outlineWidth = 3;
  DrawText(cr, j ? g.kanji : g.letter, big, cx, cy + 1);
}

void DrawRankText(cairo_t* cr, int w, int h, bool j, int grade) {
  const Grade& g = kGrades[grade];
  const Rgb c = Hex(g.colour);
  TextStyle t = Label(j, j ? 40 : 34);
  t.family = j ? "IPAGothic" : "URW Bookman";
  t.italic = !j;
  t.spacing = j ? 3 : 1;
  t.fill = Mix(c, Hex(0xffffff), 0.6);
  t.fillBottom = c;
  t.gradient = true;
  t.outlineWidth = j ? 2.5 : 3;
  t.glow = c;
  t.glowWidth = 5;
  const char* title = j ? g.titleJ : g.title;
  // Fitted to leave 8 px on either side. The title and the line below are fitted separately, so a
  // long one does not shrink the other.
  FitText(cr, title, t, w - 16);
  DrawText(cr, title, t, w / 2.0, h * 0.4);
  TextStyle s = Label(j, j ? 13 : 13);
  s.weight = j ? 400 : 600;
  s.spacing = j ? 0.5 : 0.5;
  s.outlineWidth = 2;
  const char* line = j ? g.lineJ : g.line;
  FitText(cr, line, s, w - 10);
  DrawText(cr, line, s, w / 2.0, h * 0.78);
}

void DrawRankTag(cairo_t* cr, int w, int h, bool, int) {
  RoundedRect(cr, 3, 3, w - 6, h - 6, 14);
  cairo_set_source_rgba(cr, 0.06, 0.03, 0.14, 0.92);
  cairo_fill_preserve(cr);
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  TextStyle t = Label(false, 18);
  t.fill = Hex(0xfff0c0);
  DrawText(cr, "ENTER YOUR NAME", t, w / 2.0, 30);
  // Only the empty entry box, y 56 to 96; the typed name is not part of this picture.
  RoundedRect(cr, 24, 56, w - 48, 40, 6);
  FillStroke(cr, Hex(0x000000), kGoldDark, 2);
  TextStyle s = Label(false, 11);
  s.fill = Hex(0xb8b0e0);
  DrawText(cr, "ENTER : OK     BACKSPACE : ERASE", s, w / 2.0, 116);
}

void DrawRankTop10(cairo_t* cr, int w, int h, bool, int) {
  RoundedRect(cr, 2, 2, w - 4, h - 4, 12);
  cairo_set_source_rgba(cr, 0.05, 0.03, 0.12, 0.9);
  cairo_fill_preserve(cr);
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Ten equal rows between margins of 12: a height of 264 gives 24 px each. Every band is drawn 2
  // px shorter than its row, which leaves a thin gap between neighbours.
  const double top = 12, rowH = (h - 24) / 10.0;
  for (int i = 0; i < 10; ++i) {
    cairo_rectangle(cr, 12, top + i * rowH + 1, w - 24, rowH - 2);
    if (i < 3) {
      // The same colours as grades S, A and B in kGrades, written out again here, so a change
      // there does not carry over.
      const unsigned medals[] = {0xf0c040, 0xc8d0e0, 0xd08a50};
      Rgb m = Hex(medals[i]);
      cairo_set_source_rgba(cr, m.r, m.g, m.b, 0.22);
    } else {
      cairo_set_source_rgba(cr, 1, 1, 1, i % 2 ? 0.05 : 0.1);
    }
    cairo_fill(cr);
  }
  // The column lines come after the bands so that they stay unbroken across the rows. Their x
  // positions are fixed and do not follow w.
  cairo_move_to(cr, 70, top);
  cairo_line_to(cr, 70, h - top);
  cairo_move_to(cr, 360, top);
  cairo_line_to(cr, 360, h - top);
  SetColor(cr, kGoldDark);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void DrawRankYours(cairo_t* cr, int w, int h, bool, int) {
  RoundedRect(cr, 2, 2, w - 4, h - 4, 10);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.7, 0.2, 0.4, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.08, 0.3, 0.9);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  TextStyle t = Label(false, 16);
  t.fill = Hex(0xfff0c0);
  // 36 is halfway between the frame at 2 and the first column line at 70 in DrawRankTop10, so the
  // word sits in the middle of that column when both pictures share a left edge.
  DrawText(cr, "YOU", t, 36, h / 2.0);
}
