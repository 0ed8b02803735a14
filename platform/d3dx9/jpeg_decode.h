// JPEG files held in memory, decoded with libjpeg-turbo.
#pragma once
#include <cstddef>

#include "image_decode.h"

namespace d3dx {

// False, with out emptied, for anything libjpeg refuses or a picture larger
// than kMaxImageSide on either side.
bool decodeJpeg(const unsigned char* bytes, size_t size, DecodedImage& out);

}  // namespace d3dx
