// Writers for the image formats the game reads: JPEG, BMP (24- and 32-bit)
// and uncompressed 32-bit TGA, from a Cairo ARGB32 surface.
#pragma once
#include <cairo.h>
#include <string>
#include <vector>

enum class ImageFormat { Jpeg, Bmp24, Bmp32, Tga32 };

// Writes the surface in the given format; throws std::runtime_error on failure.
void WriteImage(const std::string& path, cairo_surface_t* surface, ImageFormat format);

// An icon (.ico) or cursor (.cur) file holding one 32-bit image per surface,
// the form a resource script compiles and the window's loaders read; a
// cursor's hot spot is stored in its entries.
void WriteIconFile(const std::string& path, const std::vector<cairo_surface_t*>& images, bool cursor, int hotX,
                   int hotY);
