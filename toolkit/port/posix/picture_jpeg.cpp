// JPEG pictures with libjpeg-turbo. Errors end in a longjmp back to the
// decoding frame, so damaged data gives false, never an abort. Markers are
// skipped, not kept; a picture beyond kMaxPixels is decoded at 1/2, 1/4 or
// 1/8 of its size; the coefficient buffers of progressive pictures are
// bounded through the memory manager's limit, and the number of scans is
// bounded so that a stream of tiny scans cannot rework a picture without end.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
// jerror.h after jpeglib.h: it needs its types.
#include <jerror.h>

#include "toolkit/port/posix/picture_formats.h"

namespace kivo::port::pictures {
namespace {

// With Huffman coding every 8 x 8 block of the first component costs at
// least one bit. Arithmetic coding (rare, and unknown to browsers) has no such
// floor: those pictures are neither scaled nor allowed beyond kMaxPixels.
constexpr uint64_t kJpegPixelsPerByte = 64 * 8;

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool refused;  // the message is a refusal of ours, not libjpeg's complaint
};

[[noreturn]] void jpeg_fail(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}

void jpeg_quiet(j_common_ptr, int) {}

// Called once per row of blocks while the scans of a progressive picture are
// read.
void jpeg_count_scans(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  if (info->input_scan_number <= PictureDecoder::kMaxJpegScans) return;
  auto* e = reinterpret_cast<JpegError*>(common->err);
  std::snprintf(e->message, sizeof e->message, "more than %d scans", PictureDecoder::kMaxJpegScans);
  std::longjmp(e->jump, 1);
}

// No C++ object with a destructor lives in this frame: longjmp may leave it.
bool decode_into(const uint8_t* data, size_t size, DecodedPicture& out, std::vector<uint8_t>& row, JpegError& err,
                 jpeg_progress_mgr& progress, jpeg_decompress_struct& info) {
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_fail;
  err.mgr.emit_message = jpeg_quiet;
  err.message[0] = 0;
  err.refused = false;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  progress.progress_monitor = jpeg_count_scans;
  info.progress = &progress;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  const char* refusal = nullptr;
  uint64_t w = info.image_width, h = info.image_height;
  auto scaled_pixels = [w, h](unsigned scale) { return ((w + scale - 1) / scale) * ((h + scale - 1) / scale); };
  unsigned scale = 1;
  while (!info.arith_code && scale < 8 && scaled_pixels(scale) > PictureDecoder::kMaxPixels) scale *= 2;
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
    refusal = "CMYK JPEG not supported";
  else if (w == 0 || h == 0 || w > uint64_t(PictureDecoder::kMaxDimension) ||
           h > uint64_t(PictureDecoder::kMaxDimension) || scaled_pixels(scale) > PictureDecoder::kMaxPixels)
    refusal = "picture too large";
  else if (!info.arith_code && !data_can_hold(w * h, size, kJpegPixelsPerByte))
    refusal = "JPEG data too short for its size";
  if (refusal) {
    std::snprintf(err.message, sizeof err.message, "%s", refusal);
    err.refused = true;
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.scale_num = 1;
  info.scale_denom = scale;
  // The whole-picture coefficient buffers of progressive pictures take up to
  // six bytes a pixel of the full-size picture; beyond this limit libjpeg
  // refuses the picture (JERR_NO_BACKING_STORE).
  info.mem->max_memory_to_use = long(8 * PictureDecoder::kMaxPixels + PictureDecoder::kMaxWorkingBytes);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out.width = int(info.output_width);
  out.height = int(info.output_height);
  out.pixels.assign(size_t(out.width) * size_t(out.height), 0);
  row.resize(size_t(out.width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    size_t y = info.output_scanline;
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    uint32_t* d = out.pixels.data() + y * size_t(out.width);
    for (int x = 0; x < out.width; ++x)
      d[x] = uint32_t(row[3 * size_t(x)]) << 16 | uint32_t(row[3 * size_t(x) + 1]) << 8 | row[3 * size_t(x) + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool decode_jpeg(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error) {
  std::vector<uint8_t> row;
  JpegError err;
  jpeg_progress_mgr progress{};
  jpeg_decompress_struct info;
  std::memset(&info, 0, sizeof info);
  if (!decode_into(data, size, out, row, err, progress, info)) {
    if (err.refused)
      error = err.message;
    else if (err.mgr.msg_code == JERR_NO_BACKING_STORE)
      error = "picture too large";
    else
      error = std::string("damaged JPEG: ") + err.message;
    return false;
  }
  out.format = "jpeg";
  return true;
}

}  // namespace kivo::port::pictures
