// JPEG files held in memory, decoded with libjpeg-turbo.
#pragma once
#include <cstddef>

#include "image_decode.h"

namespace d3dx {

// False for anything libjpeg refuses or a picture larger than kMaxImageSide
// on either side.
bool decodeJpeg(const unsigned char* bytes, size_t size, const PixelTarget& target);

}  // namespace d3dx
