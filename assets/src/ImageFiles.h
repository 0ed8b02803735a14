// Writers for the image formats the game reads: JPEG, BMP (24- and 32-bit)
// and uncompressed 32-bit TGA, from a Cairo ARGB32 surface.
#pragma once
#include <cairo.h>
#include <string>

enum class ImageFormat { Jpeg, Bmp24, Bmp32, Tga32 };

// Writes the surface in the given format; throws std::runtime_error on failure.
void WriteImage(const std::string& path, cairo_surface_t* surface, ImageFormat format);

// A 32-bit BMP with explicit channel masks (BITMAPV4HEADER), the form window
// icon and cursor loaders read with their alpha.
void WriteBmpWithMasks(const std::string& path, cairo_surface_t* surface);

// The same image as a Windows icon (.ico) or cursor (.cur, hot spot at the
// top-left corner) file of one 32-bit image, the form a resource compiler
// takes; at most 255 pixels a side.
void WriteIconFile(const std::string& path, cairo_surface_t* surface, bool cursor);
