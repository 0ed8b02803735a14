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

// Decodes into the rows the target hands out once the header is read.
bool Decode(jpeg_decompress_struct& cinfo, ErrorJump& error, const unsigned char* bytes, size_t size,
            const PixelTarget& target, jpeg_progress_mgr& progress) {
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
  ImageInfo info;
  info.width = int(cinfo.output_width);
  info.height = int(cinfo.output_height);
  size_t pitch = 0;
  unsigned char* rows = reinterpret_cast<unsigned char*>(target(info, pitch));
  if (!rows) return false;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rows + size_t(cinfo.output_scanline) * pitch;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool decodeJpeg(const unsigned char* bytes, size_t size, const PixelTarget& target) {
  jpeg_decompress_struct cinfo;
  ErrorJump error;
  cinfo.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpOnError;
  error.manager.emit_message = FailOnCutFile;
  jpeg_progress_mgr progress;
  progress.progress_monitor = LimitScans;
  const bool decoded = Decode(cinfo, error, bytes, size, target, progress);
  jpeg_destroy_decompress(&cinfo);
  return decoded;
}

}  // namespace d3dx
