/*
 * Fixes at compile time which image files an edition loads and under which names the screens find
 * them. One setting picks a pair of macros, and both the lookup names and the load table are built
 * with them, so the two agree within an edition. The setting must be defined explicitly: the
 * preprocessor would read a missing one as 0 and quietly build the standard edition, hence the
 * error.
 */
#include "SceneTextures.h"

#ifndef VELTRAMOS_EDITION_J
#error "VELTRAMOS_EDITION_J (0 standard, 1 J) must be set"
#endif

#if VELTRAMOS_EDITION_J
// Adjacent string literals join, so "version" becomes "versionJ.tga". The argument has to be a
// literal, not a variable.
#define EDITION_NAME(base) base "J.tga"
// Only the chosen number reaches the table: EDITION_HEIGHT(49, 48) is 48 here and 49 in the
// standard edition.
#define EDITION_HEIGHT(standard, j) j
#else
#define EDITION_NAME(base) base ".tga"
#define EDITION_HEIGHT(standard, j) standard
#endif

// The extern declarations in the header matter here: a const object at namespace scope is
// otherwise private to its source file, and the screens would fail to link. Each name must also
// keep the spelling of its row in the table below.
const char* const kTitleTextTexture = EDITION_NAME("titleTXT");
const char* const kVersionTexture = EDITION_NAME("version");
const char* const kRankTimeTexture = EDITION_NAME("rankTime");
const char* const kRankOrunaTexture = EDITION_NAME("rankOruna");
const char* const kRankMirevaTexture = EDITION_NAME("rankMireva");
// Index 0 holds grade 1, so the order must not change.
const char* const kRankSealTextures[7] = {
    EDITION_NAME("rankSeal_1"), EDITION_NAME("rankSeal_2"), EDITION_NAME("rankSeal_3"), EDITION_NAME("rankSeal_4"),
    EDITION_NAME("rankSeal_5"), EDITION_NAME("rankSeal_6"), EDITION_NAME("rankSeal_7")};
// The last name is written out because both editions share that image; the macro would give it a J
// in one of them and no longer match its row.
const char* const kRankTextTextures[7] = {EDITION_NAME("rankTxt_1"),
                                          EDITION_NAME("rankTxt_2"),
                                          EDITION_NAME("rankTxt_3"),
                                          EDITION_NAME("rankTxt_4"),
                                          EDITION_NAME("rankTxt_5"),
                                          EDITION_NAME("rankTxt_6"),
                                          "rankTxt_7.tga"};

// Holds exactly 70 rows. An extra row fails to compile, but a missing one compiles and leaves a
// null name with zero sizes at the end, which the scene manager's loop would still pass to the
// texture manager. Change the count in the header together with the rows.
const SceneTexture kSceneTextures[kSceneTextureCount] = {
    {"white.jpg", 275, 325},
    {"eff_1.bmp", 256, 256},
    {"eff_2.bmp", 256, 256},
    {"Logo.jpg", 640, 480},
    {"titleBG.jpg", 640, 480},
    {EDITION_NAME("titleTXT"), 281, 159},
    {EDITION_NAME("version"), 640, 480},
    {"titleKEY.tga", 310, 38},
    {"endBG.jpg", 640, 480},
    {"endBG2.tga", 640, 480},
    {"rankTitle.tga", 310, 38},
    {"rankKey.tga", 492, 48},
    {"rankFace.tga", 141, 153},
    {"rankTxt_7.tga", 175, 111},
    {"rankRanking.tga", 492, 48},
    {"rankTag.tga", 320, 140},
    {"rankTop10.tga", 553, 273},
    {"rankYours.tga", 553, 54},
    {EDITION_NAME("rankTime"), 410, EDITION_HEIGHT(49, 48)},
    {EDITION_NAME("rankOruna"), 420, EDITION_HEIGHT(49, 48)},
    {EDITION_NAME("rankMireva"), 420, 48},
    {EDITION_NAME("rankSeal_1"), 151, 154},
    {EDITION_NAME("rankSeal_2"), 151, 154},
    {EDITION_NAME("rankSeal_3"), 151, 154},
    {EDITION_NAME("rankSeal_4"), 151, 154},
    {EDITION_NAME("rankSeal_5"), 151, 154},
    {EDITION_NAME("rankSeal_6"), 151, 154},
    {EDITION_NAME("rankSeal_7"), 151, 154},
    {EDITION_NAME("rankTxt_1"), 175, 111},
    {EDITION_NAME("rankTxt_2"), 175, 111},
    {EDITION_NAME("rankTxt_3"), 175, 111},
    {EDITION_NAME("rankTxt_4"), 175, 111},
    {EDITION_NAME("rankTxt_5"), 175, 111},
    {EDITION_NAME("rankTxt_6"), 175, 111},
    {"oruna1_1.bmp", 256, 256},
    {"oruna1_2.bmp", 256, 256},
    {"oruna1_3.bmp", 256, 256},
    {"oruna1_4.bmp", 256, 256},
    {"oruna1_5.bmp", 256, 256},
    {"oruna1_6.bmp", 256, 256},
    {"oruna1_7.bmp", 256, 256},
    {"oruna1_8.bmp", 256, 256},
    {"oruna1_9.bmp", 256, 256},
    {"oruna1_10.bmp", 256, 256},
    {"oruna1_11.bmp", 256, 256},
    {"oruna1_12.bmp", 256, 256},
    {"Mireva_1_1.bmp", 128, 128},
    {"Mireva_1_2.bmp", 128, 128},
    {"Mireva_1_3.bmp", 128, 128},
    {"Mireva_1_4.bmp", 128, 128},
    {"Mireva_1_5.bmp", 128, 128},
    {"Mireva_1_6.bmp", 128, 128},
    {"Mireva_1_7.bmp", 128, 128},
    {"Mireva_1_8.bmp", 128, 128},
    {"Mireva_1_9.bmp", 128, 128},
    {"Mireva_1_10.bmp", 128, 128},
    {"Mireva_1_11.bmp", 128, 128},
    {"Mireva_1_12.bmp", 128, 128},
    {"Magic.bmp", 256, 256},
    {"Knife_r.bmp", 64, 64},
    {"Knife_g.bmp", 64, 64},
    {"Knife_b.bmp", 64, 64},
    {"Knife_a.bmp", 64, 64},
    {"interface.jpg", 140, 480},
    {"stock1.bmp", 64, 64},
    {"stock2.bmp", 64, 64},
    {"stock3.bmp", 64, 64},
    {"stage.jpg", 500, 480},
    {"tokei_bg1.bmp", 500, 480},
    {"tokei_bg2.bmp", 600, 600},
};
