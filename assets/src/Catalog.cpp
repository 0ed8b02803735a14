/*
 * Builds the list of images to make, one recipe per file with its size, format, drawing function
 * and variant. The standard entries are added first through a small helper; a second pass then
 * copies the ones that need a J edition, changes the name and sets the j flag. One drawer can
 * serve several entries, told apart by the variant number.
 */
#include "Art.h"

std::vector<ImageRecipe> ImageCatalog() {
  using F = ImageFormat;
  std::vector<ImageRecipe> v;
  // Fills in j as false, so only the second pass creates J recipes; entries without a variant get
  // 0.
  auto add = [&](std::string name, int w, int h, F f, Drawer d, int variant = 0) {
    v.push_back({std::move(name), w, h, f, d, variant, false});
  };
  // In the order the game adds them.
  add("white.jpg", 275, 325, F::Jpeg, DrawWhite);
  add("eff_1.bmp", 256, 256, F::Bmp32, DrawEffect, 1);
  add("eff_2.bmp", 256, 256, F::Bmp32, DrawEffect, 2);
  add("Logo.jpg", 640, 480, F::Jpeg, DrawLogo);
  add("titleBG.jpg", 640, 480, F::Jpeg, DrawTitleBG);
  add("titleTXT.tga", 281, 159, F::Tga32, DrawTitleText);
  add("version.tga", 640, 480, F::Tga32, DrawVersion);
  add("titleKEY.tga", 310, 38, F::Tga32, DrawTitleKey);
  add("endBG.jpg", 640, 480, F::Jpeg, DrawEndBG);
  add("endBG2.tga", 640, 480, F::Tga32, DrawEndVeil);
  add("rankTitle.tga", 310, 38, F::Tga32, DrawBanner, 0);
  add("rankKey.tga", 492, 48, F::Tga32, DrawRankKey);
  add("rankFace.tga", 141, 153, F::Tga32, DrawRankFace);
  // Grade 7's text sits here, apart from the other six, so the loop further down stops at 6.
  add("rankTxt_7.tga", 175, 111, F::Tga32, DrawRankText, 7);
  add("rankRanking.tga", 492, 48, F::Tga32, DrawBanner, 1);
  add("rankTag.tga", 320, 140, F::Tga32, DrawRankTag);
  add("rankTop10.tga", 553, 273, F::Tga32, DrawRankTop10);
  add("rankYours.tga", 553, 54, F::Tga32, DrawRankYours);
  add("rankTime.tga", 410, 49, F::Tga32, DrawRankLabel, 0);
  add("rankOruna.tga", 420, 49, F::Tga32, DrawRankLabel, 1);
  add("rankMireva.tga", 420, 48, F::Tga32, DrawRankLabel, 2);
  for (int i = 1; i <= 7; ++i) add("rankSeal_" + std::to_string(i) + ".tga", 151, 154, F::Tga32, DrawRankSeal, i);
  for (int i = 1; i <= 6; ++i) add("rankTxt_" + std::to_string(i) + ".tga", 175, 111, F::Tga32, DrawRankText, i);
  for (int i = 1; i <= 12; ++i) add("oruna1_" + std::to_string(i) + ".bmp", 256, 256, F::Bmp32, DrawOrunaFrame, i);
  for (int i = 1; i <= 12; ++i) add("Mireva_1_" + std::to_string(i) + ".bmp", 128, 128, F::Bmp32, DrawMirevaFrame, i);
  add("Magic.bmp", 256, 256, F::Bmp32, DrawMagic);
  add("Knife_r.bmp", 64, 64, F::Bmp32, DrawKnife, 0);
  add("Knife_g.bmp", 64, 64, F::Bmp32, DrawKnife, 1);
  add("Knife_b.bmp", 64, 64, F::Bmp32, DrawKnife, 2);
  add("Knife_a.bmp", 64, 64, F::Bmp32, DrawKnifeTrail);
  add("interface.jpg", 140, 480, F::Jpeg, DrawInterface);
  for (int i = 1; i <= 3; ++i) add("stock" + std::to_string(i) + ".bmp", 64, 64, F::Bmp32, DrawStock, i);
  add("stage.jpg", 500, 480, F::Jpeg, DrawStage);
  add("tokei_bg1.bmp", 500, 480, F::Bmp24, DrawSpellBackdrop);
  add("tokei_bg2.bmp", 600, 600, F::Bmp32, DrawClockFace);

  // The J edition's names carry a J before ".tga"; two labels are one pixel lower.
  const size_t standardCount = v.size();
  // The bound is the count taken before the loop, so appended copies are not visited again. s and
  // n refer into v, and push_back may move its storage, so neither is used after it.
  for (size_t i = 0; i < standardCount; ++i) {
    const ImageRecipe& s = v[i];
    const std::string& n = s.name;
    // rfind with position 0 tests for a prefix; rankTxt_7.tga shares the prefix but gets no J
    // copy.
    bool suffixed = n == "titleTXT.tga" || n == "version.tga" || n == "rankTime.tga" || n == "rankOruna.tga" ||
                    n == "rankMireva.tga" || n.rfind("rankSeal_", 0) == 0 ||
                    (n.rfind("rankTxt_", 0) == 0 && n != "rankTxt_7.tga");
    if (!suffixed) continue;
    ImageRecipe jv = s;
    // Drops the four characters of .tga, so rankTime.tga becomes rankTimeJ.tga.
    jv.name = n.substr(0, n.size() - 4) + "J.tga";
    jv.j = true;
    // These two go from 49 to 48; rankMireva.tga is 48 high already.
    if (n == "rankTime.tga" || n == "rankOruna.tga") jv.height = 48;
    v.push_back(jv);
  }
  return v;
}
