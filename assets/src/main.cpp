// Makes the game's data: veltramos_assets <data sources> <game folder> <work folder>
// Writes <game>/DAT (images, script.lsf, FILES.txt), <game>/SND (sounds and
// music), <game>/RES (window icon 119.ico and cursor 102.cur) and <work>/contact_sheet.png.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Art.h"
#include "Audio.h"
#include "Paint.h"
#include "Timeline.h"

namespace fs = std::filesystem;

namespace {

// A thumbnail starts 8 below the top of its cell and is at most 160 high, which leaves 32 rows for
// the label.
constexpr int kSheetColumns = 8, kCellW = 200, kCellH = 200, kThumbW = 184, kThumbH = 160;
// The window resources by number, as a resource script names them.
constexpr const char* kIconFile = "119.ico";
constexpr const char* kCursorFile = "102.cur";
// The same point as the tip of the arrow in DrawCursor.
constexpr int kCursorSize = 32, kCursorHotX = 1, kCursorHotY = 1;

// Runs one recipe on a fresh surface. The caller owns the result and must destroy it.
cairo_surface_t* Render(const ImageRecipe& recipe) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, recipe.width, recipe.height);
  cairo_t* cr = cairo_create(s);
  recipe.draw(cr, recipe.width, recipe.height, recipe.j, recipe.variant);
  // A cairo context keeps its first error, so one check after drawing also catches a surface that
  // couldn't be created.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(recipe.name + ": " + cairo_status_to_string(cairo_status(cr)));
  cairo_destroy(cr);
  return s;
}

// Renders and writes the images on several threads. A failed recipe doesn't stop the rest, and its
// slot stays null. The finished surfaces stay in rendered, even when this throws, and the caller
// must destroy them.
void MakeImages(const std::vector<ImageRecipe>& specs, const fs::path& datDir,
                std::vector<cairo_surface_t*>& rendered) {
  // Sized before the threads start, so the vector never moves while they write to it.
  rendered.assign(specs.size(), nullptr);
  std::atomic<size_t> next{0};
  std::mutex failMutex;
  std::string failure;
  auto work = [&]() {
    // The atomic counter hands each index to one thread only. Every thread thus writes its own
    // slots, and just the failure text needs the lock.
    for (size_t i; (i = next++) < specs.size();) {
      try {
        rendered[i] = Render(specs[i]);
        WriteImage((datDir / specs[i].name).string(), rendered[i], specs[i].format);
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(failMutex);
        failure = e.what();
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the result is still between 2 and
  // 8.
  unsigned n = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(work);
  for (auto& t : pool) t.join();
  // Thrown only after all joins, since destroying a thread that is still joinable ends the
  // program. If several recipes failed, the text is that of the last one recorded.
  if (!failure.empty()) throw std::runtime_error(failure);
}

// The window's icon at the sizes a desktop shows and its 32x32 arrow cursor.
void MakeResources(const fs::path& resDir) {
  auto write = [&](const char* name, Drawer draw, std::initializer_list<int> sizes, bool cursor) {
    std::vector<cairo_surface_t*> images;
    // Each size is drawn anew rather than scaled from one picture, so the small icons keep clean
    // edges.
    for (int size : sizes) images.push_back(Render({name, size, size, ImageFormat::Bmp32, draw, 0, false}));
    WriteIconFile((resDir / name).string(), images, cursor, kCursorHotX, kCursorHotY);
    for (auto* s : images) cairo_surface_destroy(s);
  };
  write(kIconFile, DrawIcon, {16, 32, 48, 64}, false);
  write(kCursorFile, DrawCursor, {kCursorSize}, true);
}

void WriteFileList(const fs::path& path, const std::vector<ImageRecipe>& specs) {
  std::string text;
  for (const auto& s : specs) text += s.name + "\n";
  // The timeline has no recipe, so its name is added by hand.
  text += "script.lsf\n";
  // Binary mode keeps the line ends as a single "\n" on Windows too.
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// images must match specs index by index, with every surface present.
void ContactSheet(const fs::path& path, const std::vector<ImageRecipe>& specs,
                  const std::vector<cairo_surface_t*>& images) {
  // Rounds up, so 17 images take (17 + 7) / 8 = 3 rows.
  const int rows = int((specs.size() + kSheetColumns - 1) / kSheetColumns);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetColumns * kCellW, rows * kCellH);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
  cairo_paint(cr);
  TextStyle label;
  label.family = "DejaVu Sans";
  label.weight = 400;
  label.size = 12;
  label.fill = {0.9, 0.9, 0.9};
  for (size_t i = 0; i < specs.size(); ++i) {
    double cx = (i % kSheetColumns) * kCellW + kCellW / 2.0, top = (i / kSheetColumns) * kCellH + 8;
    // The cap of 1 keeps small images at their real size. A 640 x 480 image gets min(0.2875,
    // 0.333) = 0.2875 and becomes 184 x 138, centred in the 160 rows.
    double scale = std::min({double(kThumbW) / specs[i].width, double(kThumbH) / specs[i].height, 1.0});
    double w = specs[i].width * scale, h = specs[i].height * scale, x = cx - w / 2, y = top + (kThumbH - h) / 2;
    for (int cy = 0; cy * 8 < h; ++cy)  // checkerboard shows what is transparent
      for (int cx8 = 0; cx8 * 8 < w; ++cx8) {
        double g = ((cx8 + cy) % 2) ? 0.55 : 0.75;
        cairo_set_source_rgb(cr, g, g, g);
        // Squares at the right and bottom are trimmed so the pattern ends with the image.
        cairo_rectangle(cr, x + cx8 * 8, y + cy * 8, std::min(8.0, w - cx8 * 8), std::min(8.0, h - cy * 8));
        cairo_fill(cr);
      }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, images[i], 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    DrawText(cr, specs[i].name + "  " + std::to_string(specs[i].width) + "x" + std::to_string(specs[i].height), label,
             cx, top + kThumbH + 16, 0.5, 0.5);
  }
  cairo_destroy(cr);
  cairo_status_t st = cairo_surface_write_to_png(sheet, path.string().c_str());
  cairo_surface_destroy(sheet);
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <data sources> <game folder> <work folder>\n", argv[0]);
    // Wrong usage returns 2, a failed run 1.
    return 2;
  }
  try {
    const fs::path data = argv[1], game = argv[2], work = argv[3];
    const fs::path dat = game / "DAT", snd = game / "SND", res = game / "RES";
    // The folders must exist before the audio thread and the image workers start writing to them.
    for (const auto& d : {dat, snd, res, work}) fs::create_directories(d);

    std::string audioFailure;
    // Sound is made alongside the images. An exception leaving a thread would end the program, so
    // its text is stored and read only after the join.
    std::thread audio([&]() {
      try {
        MakeAudio(data.string(), snd.string());
      } catch (const std::exception& e) {
        audioFailure = e.what();
      }
    });

    const std::vector<ImageRecipe> specs = ImageCatalog();
    std::vector<cairo_surface_t*> images;
    std::string imageFailure;
    // Caught here and thrown again below, so that the surfaces are released and the audio thread
    // is joined first.
    try {
      MakeImages(specs, dat, images);
      MakeResources(res);
      // The table is read and checked before the output is opened, so a bad row throws before
      // script.lsf is touched.
      WriteTimeline((dat / "script.lsf").string(), ReadTimeline((data / "timeline.txt").string()));
      WriteFileList(dat / "FILES.txt", specs);
      // Needs the surfaces from MakeImages, so they are destroyed only after this.
      ContactSheet(work / "contact_sheet.png", specs, images);
    } catch (const std::exception& e) {
      imageFailure = e.what();
    }
    for (auto* s : images)
      if (s) cairo_surface_destroy(s);
    audio.join();
    // If both halves failed, only the image error is reported.
    if (!imageFailure.empty()) throw std::runtime_error(imageFailure);
    if (!audioFailure.empty()) throw std::runtime_error(audioFailure);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "veltramos_assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
