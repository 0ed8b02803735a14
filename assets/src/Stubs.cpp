/*
 * Placeholder drawings that share one signature: a cairo context, a width and height, a flag and a
 * number. All but one hand over to Stub, which floods the target with a single opaque purple; the
 * exception floods it with white. Each leaves the flag and the number unnamed, so an image comes
 * out the same whatever language or variant is asked for. Nothing is kept between calls, so they
 * can run in any order.
 */
#include "Art.h"
#include "Paint.h"
// cairo_paint covers the whole clip region, so w and h aren't needed here. With alpha 1 the colour
// hides whatever was on the surface before.
static void Stub(cairo_t* cr, int w, int h) { cairo_set_source_rgba(cr, 0.5, 0.2, 0.6, 1); cairo_paint(cr); }
void DrawIcon(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawCursor(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
// Plain white is the whole picture here, so it sets its own source instead of going through Stub.
void DrawWhite(cairo_t* cr, int w, int h, bool, int) { cairo_set_source_rgb(cr, 1, 1, 1); cairo_paint(cr); }
void DrawLogo(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawTitleBG(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawTitleText(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawVersion(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawTitleKey(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawEndBG(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawEndVeil(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawBanner(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawRankKey(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawRankFace(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawRankTag(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawRankTop10(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawRankYours(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawRankLabel(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawRankSeal(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawRankText(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawEffect(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawMagic(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawKnife(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawKnifeTrail(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawInterface(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawStock(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawStage(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawSpellBackdrop(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
void DrawClockFace(cairo_t* cr, int w, int h, bool, int) { Stub(cr, w, h); }
