// Every image of the game: its file name, size, format and how it is drawn.
#pragma once
#include <cairo.h>
#include <string>
#include <vector>

#include "ImageFiles.h"

// Draws one image into a transparent w x h surface. `j` selects the J
// edition's text; `variant` tells numbered images apart (poses, seals, ...).
using Drawer = void (*)(cairo_t* cr, int w, int h, bool j, int variant);

struct ImageRecipe {
  std::string name;
  int width, height;
  ImageFormat format;
  Drawer draw;
  int variant;
  bool j;
};

// The 70 images of the standard edition followed by the 18 J variants.
std::vector<ImageRecipe> ImageCatalog();

// The small window resources: the icon and the arrow cursor.
void DrawIcon(cairo_t* cr, int w, int h, bool j, int variant);
void DrawCursor(cairo_t* cr, int w, int h, bool j, int variant);

// Title and logo
void DrawWhite(cairo_t*, int, int, bool, int);
void DrawLogo(cairo_t*, int, int, bool, int);
void DrawTitleBG(cairo_t*, int, int, bool, int);
void DrawTitleText(cairo_t*, int, int, bool, int);
void DrawVersion(cairo_t*, int, int, bool, int);
void DrawTitleKey(cairo_t*, int, int, bool, int);
// Result screen
void DrawEndBG(cairo_t*, int, int, bool, int);
void DrawEndVeil(cairo_t*, int, int, bool, int);
void DrawBanner(cairo_t*, int, int, bool, int);  // variant: 0 result, 1 ranking
void DrawRankKey(cairo_t*, int, int, bool, int);
void DrawRankFace(cairo_t*, int, int, bool, int);
void DrawRankTag(cairo_t*, int, int, bool, int);
void DrawRankTop10(cairo_t*, int, int, bool, int);
void DrawRankYours(cairo_t*, int, int, bool, int);
void DrawRankLabel(cairo_t*, int, int, bool, int);  // variant: 0 time, 1 bombs, 2 spells
void DrawRankSeal(cairo_t*, int, int, bool, int);   // variant: grade 1..7
void DrawRankText(cairo_t*, int, int, bool, int);   // variant: grade 1..7
// Play screen
void DrawOrunaFrame(cairo_t*, int, int, bool, int);
void DrawMirevaFrame(cairo_t*, int, int, bool, int);
void DrawEffect(cairo_t*, int, int, bool, int);  // variant 1, 2
void DrawMagic(cairo_t*, int, int, bool, int);
void DrawKnife(cairo_t*, int, int, bool, int);  // variant 0 r, 1 g, 2 b
void DrawKnifeTrail(cairo_t*, int, int, bool, int);
void DrawInterface(cairo_t*, int, int, bool, int);
void DrawStock(cairo_t*, int, int, bool, int);  // variant 1..3
void DrawStage(cairo_t*, int, int, bool, int);
void DrawSpellBackdrop(cairo_t*, int, int, bool, int);
void DrawClockFace(cairo_t*, int, int, bool, int);
