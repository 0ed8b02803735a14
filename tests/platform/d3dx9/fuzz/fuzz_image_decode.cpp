// libFuzzer entry over the image decoder behind the D3DX texture loader: any
// input must end in a clean result, and an accepted image must be whole.
#include "image_decode.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  d3dx::DecodedImage image;
  if (!d3dx::decodeImage(bytes, size, image)) return 0;
  if (image.width <= 0 || image.height <= 0 || image.width > d3dx::kMaxImageSide ||
      image.height > d3dx::kMaxImageSide || image.pixels.size() != size_t(image.width) * size_t(image.height))
    std::abort();
  // The mip chain walk reads every texel of every level.
  while (image.width > 1 || image.height > 1) image = d3dx::halveImage(image);
  volatile uint32_t sink = image.pixels[0];
  (void)sink;
  return 0;
}
