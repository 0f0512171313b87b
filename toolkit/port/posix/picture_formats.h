// The per-format decoders behind the posix picture decoder, and the checks
// they share. Main thread only, like the decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/port/picture_decoder.h"

namespace kivo::port::pictures {

// Each takes data that starts with its format's signature and returns false
// with a one-line reason on failure; `out` is then left for the caller to
// clear.
bool decode_gif(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error);
bool decode_jpeg(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error);
bool decode_png(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error);
bool decode_webp(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error);

// True when w x h is within the decoder's limits; else false with the reason.
bool size_ok(uint64_t w, uint64_t h, std::string& error);

// True when `size` bytes can hold `pixels` pixels at no more than
// `pixels_per_byte` (the format's best possible compression). A file claiming
// more is cut off or lying and is refused before its pixels are allocated.
bool data_can_hold(uint64_t pixels, size_t size, uint64_t pixels_per_byte);

// Turns the RGBA bytes held in each of `pixels` into 0x00RRGGBB composited
// onto black, in place.
void rgba_bytes_over_black(uint32_t* pixels, size_t count);

// A read position in data held in memory.
struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t at;
};

}  // namespace kivo::port::pictures
