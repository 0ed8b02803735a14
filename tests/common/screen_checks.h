// What a screenshot shows, measured against references made the game's own
// way: text lines drawn with the game's GDI text surface, images decoded from
// the game's data folder with the project's decoder.
#pragma once
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TextDC.h"
#include "colour_near.h"
#include "image_decode.h"
#include "x_server.h"

namespace testkit {

struct TextLine {
  int x, y;
  const char* face;
  int height;
  int r, g, b;
};

// The lines the screens draw, as placed on their 640 x 480 text layers.
constexpr TextLine kBestTimeLine{455, 10, "MS Gothic", 12, 200, 200, 255};
constexpr TextLine kServerLine{567, 25, "MS Gothic", 10, 255, 200, 200};
constexpr TextLine kResultTime{332, 122, "Arial", 24, 255, 255, 255};
constexpr TextLine kResultSpells{332, 167, "Arial", 24, 255, 255, 255};
constexpr TextLine kResultBombs{332, 215, "Arial", 24, 255, 255, 255};

constexpr int kTextSlack = 1;

// How well the pixels of the line's colour in the shot cover the text drawn
// in that colour (with its black shadow, as the screens draw it): the
// intersection over the union of the two pixel sets around the text, 1 for a
// perfect match, at the best of the placements a pixel either way.
inline double TextMatch(const Image& shot, const TextLine& line, const std::string& text) {
  TextDC dc;
  TextDC::Create(&dc, shot.width, shot.height);
  const int count = int(text.size());
  TextDC::PutText(&dc, line.x + 1, line.y + 1, line.face, text.c_str(), count, line.height, 0, 0, 0);
  TextDC::PutText(&dc, line.x, line.y, line.face, text.c_str(), count, line.height, line.r, line.g, line.b);
  const uint32_t colour = uint32_t(line.r << 16 | line.g << 8 | line.b);
  int left = shot.width, right = -1, top = shot.height, bottom = -1;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if ((dc.pixels[size_t(y) * size_t(shot.width) + size_t(x)] & 0xFFFFFF) == colour) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // The layer may land a pixel off its place after the texture round trip.
  double best = 0.0;
  for (int dy = -kTextSlack; dy <= kTextSlack; ++dy)
    for (int dx = -kTextSlack; dx <= kTextSlack; ++dx) {
      int both = 0, either = 0;
      for (int y = std::max(0, top - 3); y <= std::min(shot.height - 1, bottom + 3); ++y)
        for (int x = std::max(0, left - 3); x <= std::min(shot.width - 1, right + 3); ++x) {
          const int rx = x - dx, ry = y - dy;
          const bool expected = rx >= 0 && ry >= 0 && rx < shot.width && ry < shot.height &&
                                (dc.pixels[size_t(ry) * size_t(shot.width) + size_t(rx)] & 0xFFFFFF) == colour;
          const bool seen = ColourNear(RgbOf(shot.At(x, y)), Rgb{line.r, line.g, line.b}, kScreenshotTolerance);
          both += expected && seen;
          either += expected || seen;
        }
      if (either) best = std::max(best, double(both) / either);
    }
  DeleteObject(dc.bitmap);
  DeleteDC(dc.dc);
  return best;
}

inline d3dx::DecodedImage GameImage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  d3dx::DecodedImage image;
  d3dx::decodeImage(bytes.data(), bytes.size(), image);
  return image;
}

// The share of the shot's pixels in [x0, x1) x [y0, y1) that are within
// `tolerance` of the image stretched over the screen columns [left, right)
// and all rows.
inline double ImageMatch(const Image& shot, const d3dx::DecodedImage& image, double left, double right, int x0, int x1,
                         int y0, int y1, int tolerance = 24) {
  if (image.width == 0) return 0.0;
  int close = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const int u = std::clamp(int((x + 0.5 - left) / (right - left) * image.width), 0, image.width - 1);
      const int v = std::clamp(int((y + 0.5) / shot.height * image.height), 0, image.height - 1);
      const uint32_t texel = image.pixels[size_t(v) * size_t(image.width) + size_t(u)];
      close += ColourNear(RgbOf(shot.At(x, y)), RgbOf(texel), tolerance);
      ++all;
    }
  return all ? double(close) / all : 0.0;
}

// The mean column of the pixels in [x0, x1) x [y0, y1) that differ from the
// image stretched over the columns [left, right): where a figure stands in
// front of a backdrop; -1 when nothing differs.
inline double FigureColumn(const Image& shot, const d3dx::DecodedImage& image, double left, double right, int x0,
                           int x1, int y0, int y1) {
  double sum = 0;
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const int u = std::clamp(int((x + 0.5 - left) / (right - left) * image.width), 0, image.width - 1);
      const int v = std::clamp(int((y + 0.5) / shot.height * image.height), 0, image.height - 1);
      const uint32_t texel = image.pixels[size_t(v) * size_t(image.width) + size_t(u)];
      if (!ColourNear(RgbOf(shot.At(x, y)), RgbOf(texel), 40)) {
        sum += x;
        ++count;
      }
    }
  return count ? sum / count : -1.0;
}

// Pixels that differ between two shots inside a rectangle.
inline int Changed(const Image& a, const Image& b, int x0, int x1, int y0, int y1) {
  int changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) changed += !ColourNear(RgbOf(a.At(x, y)), RgbOf(b.At(x, y)), 16);
  return changed;
}

}  // namespace testkit
