// libjpeg-turbo with its default (accurate integer) IDCT and fancy
// upsampling, straight into BGRA rows, which in memory are our 0xAARRGGBB
// pixels. Errors leave through longjmp to one place; nothing with a
// destructor lives between the setjmp and a jump.
#include "jpeg_decode.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace d3dx {

namespace {

// A progressive file may hold any number of scans, each decoded whole;
// real pictures have about ten.
constexpr int kMaxScans = 256;

struct ErrorJump {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

void JumpOnError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1); }
// A file cut short fails, as it would with the image loader we had before;
// other warnings (damaged entropy data) are not errors: libjpeg goes on with
// what it has, as a viewer does. Nothing is printed.
void FailOnCutFile(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) JumpOnError(cinfo);
}

void LimitScans(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxScans) JumpOnError(cinfo);
}

// Decodes into out.pixels, already sized by the caller from the header.
bool Decode(jpeg_decompress_struct& cinfo, ErrorJump& error, const unsigned char* bytes, size_t size,
            DecodedImage& out, jpeg_progress_mgr& progress) {
  if (setjmp(error.jump)) return false;
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, bytes, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > unsigned(kMaxImageSide) ||
      cinfo.image_height > unsigned(kMaxImageSide))
    return false;
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height) return false;
  out.width = int(cinfo.output_width);
  out.height = int(cinfo.output_height);
  out.pixels.resize(size_t(out.width) * size_t(out.height));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out.pixels.data() + size_t(cinfo.output_scanline) * out.width);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool decodeJpeg(const unsigned char* bytes, size_t size, DecodedImage& out) {
  out = DecodedImage();
  jpeg_decompress_struct cinfo;
  ErrorJump error;
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpOnError;
  error.manager.emit_message = FailOnCutFile;
  jpeg_progress_mgr progress;
  progress.progress_monitor = LimitScans;
  const bool decoded = Decode(cinfo, error, bytes, size, out, progress);
  jpeg_destroy_decompress(&cinfo);
  if (!decoded) out = DecodedImage();
  return decoded;
}

}  // namespace d3dx
