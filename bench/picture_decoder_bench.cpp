// Time to decode the costliest pictures the decoder accepts or refuses: the
// 96-byte PNG whose text chunk claims 2 GB, and the largest pictures that a
// few bytes can describe (16 Mi pixels each): a 1-bit PNG, a lossless WebP of
// single-symbol codes, and a GIF screen around a one-pixel frame.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "toolkit/port/posix/services.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put_be32(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void png_chunk(Bytes& out, const char* type, const Bytes& data) {
  put_be32(out, uint32_t(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_be32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// A black 1-bit greyscale PNG of 16384 x 1024.
Bytes one_bit_png() {
  const uint32_t w = 16384, h = 1024;
  Bytes raw(size_t(h) * (1 + w / 8), 0), packed(compressBound(uLong(raw.size())));
  uLongf n = packed.size();
  compress2(packed.data(), &n, raw.data(), uLong(raw.size()), 9);
  packed.resize(n);
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ihdr;
  put_be32(ihdr, w);
  put_be32(ihdr, h);
  ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0});
  png_chunk(out, "IHDR", ihdr);
  png_chunk(out, "IDAT", packed);
  png_chunk(out, "IEND", {});
  return out;
}

// A lossless WebP of 4096 x 4096 whose five prefix codes have one symbol
// each, so that no pixel costs a bit.
Bytes plain_lossless_webp() {
  Bytes bits;
  auto put = [&bits](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bits.push_back(uint8_t(v >> i & 1));
  };
  put(0x2F, 8);
  put(4095, 14);
  put(4095, 14);
  put(0, 4);                                         // no alpha, version 0
  put(0, 3);                                         // no transform, colour cache or meta codes
  for (int i = 0; i < 5; ++i) put(1, 1), put(0, 3);  // simple code: one 1-bit symbol, 0
  Bytes data((bits.size() + 7) / 8 + 4, 0);
  for (size_t i = 0; i < bits.size(); ++i) data[i / 8] |= uint8_t(bits[i] << (i % 8));
  if (data.size() % 2) data.push_back(0);
  auto le32 = [](Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  Bytes out = {'R', 'I', 'F', 'F'};
  le32(out, uint32_t(12 + data.size()));
  out.insert(out.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
  le32(out, uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A GIF screen of 4096 x 4096 around one pixel.
Bytes gif_screen() {
  return {'G', 'I', 'F', '8', '9', 'a', 0, 0x10, 0, 0x10, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
          0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
}

// tests/fixtures/pictures/text-chunk-claims-2gb.png
Bytes lying_text_chunk() {
  return {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
      0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x10, 0x02, 0x00, 0x00, 0x01, 0xF3, 0xC3, 0xBE,
      0x7A, 0x00, 0x00, 0x00, 0x04, 0x67, 0x41, 0x4D, 0x41, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xFF,
      0x9F, 0x7E, 0x81, 0x81, 0x25, 0x74, 0x45, 0x58, 0x74, 0x64, 0x61, 0x74, 0x65, 0x3A, 0x4D, 0x6F,
      0x64, 0x69, 0x66, 0x79, 0x00, 0x32, 0x30, 0x32, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00, 0x13, 0x04,
      0x67, 0x41, 0x4D, 0x41, 0x00, 0x2D, 0x31, 0x3A, 0x30, 0x34, 0x3A, 0x33, 0x38, 0x2B, 0x30, 0x30,
  };
}

void decode(benchmark::State& state, const Bytes& bytes, bool should_decode) {
  auto decoder = kivo::port::make_posix_picture_decoder();
  kivo::port::DecodedPicture out;
  std::string error;
  if (bytes.empty()) state.SkipWithError("no input");
  for (auto _ : state) {
    if (decoder->decode(bytes.data(), bytes.size(), out, error) != should_decode) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(out.pixels.data());
  }
  state.counters["bytes"] = double(bytes.size());
  state.counters["pixels"] = double(out.pixels.size());
}

void BM_RefuseLyingTextChunk(benchmark::State& s) { decode(s, lying_text_chunk(), false); }
void BM_DecodeOneBitPng16Mpx(benchmark::State& s) { decode(s, one_bit_png(), true); }
void BM_DecodePlainLosslessWebp16Mpx(benchmark::State& s) { decode(s, plain_lossless_webp(), true); }
void BM_DecodeGifScreen16Mpx(benchmark::State& s) { decode(s, gif_screen(), true); }
BENCHMARK(BM_RefuseLyingTextChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeOneBitPng16Mpx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePlainLosslessWebp16Mpx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGifScreen16Mpx)->Unit(benchmark::kMillisecond);

}  // namespace
