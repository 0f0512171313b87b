// The picture decoding service: GIF, JPEG, PNG and WebP into truecolor, and
// refusal of damaged or oversized data.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../core/imagefile/imagefile_test_util.h"
#include "support/allocation_peak.h"
#include "support/test_support.h"
#include "toolkit/port/backend.h"
#include "toolkit/port/picture_decoder.h"

namespace {

using kivo::port::DecodedPicture;

class PictureDecoding : public kivo::test::HeadlessTest {
 protected:
  bool decode(const std::vector<uint8_t>& bytes, DecodedPicture& out, std::string& error) {
    return kivo::port::backend().picture_decoder().decode(bytes.data(), bytes.size(), out, error);
  }
  std::vector<uint8_t> fixture(const std::string& name) {
    return kivo::test::file_bytes(kivo::test::source_path("tests/fixtures/pictures/" + name));
  }
};

void put_be32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// A PNG chunk with its length and CRC.
std::vector<uint8_t> png_chunk(const std::string& type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> c(12 + data.size());
  put_be32(c, 0, uint32_t(data.size()));
  std::copy(type.begin(), type.end(), c.begin() + 4);
  std::copy(data.begin(), data.end(), c.begin() + 8);
  put_be32(c, 8 + data.size(), uint32_t(crc32(0, c.data() + 4, uInt(4 + data.size()))));
  return c;
}

// A PNG whose IHDR says w x h (with a valid CRC), the rest unchanged.
std::vector<uint8_t> png_claiming(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
  put_be32(png, 16, w);
  put_be32(png, 20, h);
  put_be32(png, 29, uint32_t(crc32(0, png.data() + 12, 17)));
  return png;
}

// A JPEG whose frame header says w x h.
std::vector<uint8_t> jpeg_claiming(std::vector<uint8_t> jpeg, int w, int h) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = uint8_t(h >> 8), jpeg[i + 6] = uint8_t(h);
      jpeg[i + 7] = uint8_t(w >> 8), jpeg[i + 8] = uint8_t(w);
      break;
    }
  return jpeg;
}

// A GIF of one frame whose screen and frame are w x h, with the image data of
// a single pixel.
std::vector<uint8_t> gif_claiming(int w, int h) {
  auto lo = [](int v) { return uint8_t(v); };
  auto hi = [](int v) { return uint8_t(v >> 8); };
  return {'G', 'I', 'F', '8', '9', 'a', lo(w), hi(w), lo(h), hi(h), 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
          0x2C, 0, 0, 0, 0, lo(w), hi(w), lo(h), hi(h), 0, 2, 2, 0x44, 0x01, 0, 0x3B};
}

// A grey JPEG of w x h in one colour, encoded by libjpeg.
std::vector<uint8_t> grey_jpeg(int w, int h, uint8_t grey, bool arithmetic = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  info.arith_code = arithmetic ? TRUE : FALSE;
  info.optimize_coding = arithmetic ? FALSE : TRUE;
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(w), grey);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  free(buffer);
  return bytes;
}

const std::vector<uint32_t> kRgbPixels = {0xFF0000, 0x00FF00, 0xFF0000, 0xFF0000,
                                          0xFF0000, 0xFF0000, 0x0000FF, 0xFF0000};

TEST_F(PictureDecoding, LosslessFormatsGiveExactPixels) {
  const std::vector<uint32_t>& expected = kRgbPixels;
  for (const char* name : {"rgb.png", "lossless.webp"}) {
    DecodedPicture d;
    std::string error;
    ASSERT_TRUE(decode(fixture(name), d, error)) << name << ": " << error;
    EXPECT_EQ(d.width, 4);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.pixels, expected) << name;
    EXPECT_FALSE(d.has_transparency);
  }
  DecodedPicture d;
  std::string error;
  ASSERT_TRUE(decode(fixture("interlaced.png"), d, error)) << error;
  EXPECT_EQ(d.pixels, (std::vector<uint32_t>{0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, 0xFF0000, 0xFF0000}));
  EXPECT_EQ(d.format, "png");
}

TEST_F(PictureDecoding, PngAlphaIsCompositedOntoBlack) {
  DecodedPicture d;
  std::string error;
  ASSERT_TRUE(decode(fixture("alpha.png"), d, error)) << error;
  ASSERT_FALSE(d.pixels.empty());
  EXPECT_EQ(d.pixels[0], 0x800000u);  // red at 128/255
}

TEST_F(PictureDecoding, GifMarksTheTransparentIndex) {
  DecodedPicture d;
  std::string error;
  ASSERT_TRUE(decode(fixture("transparent.gif"), d, error)) << error;
  EXPECT_EQ(d.format, "gif");
  EXPECT_EQ(d.width, 4);
  EXPECT_EQ(d.height, 3);
  EXPECT_TRUE(d.has_transparency);
  EXPECT_EQ(d.pixels[0], d.transparent);
  EXPECT_EQ(d.pixels[1 + 4], 0x0000FFu);
}

TEST_F(PictureDecoding, JpegIsCloseToTheOriginal) {
  DecodedPicture d;
  std::string error;
  ASSERT_TRUE(decode(fixture("rgb.jpg"), d, error)) << error;
  ASSERT_EQ(d.pixels.size(), 8u);
  EXPECT_GT(d.pixels[0] >> 16 & 0xFF, 200u);
  EXPECT_LT(d.pixels[0] & 0xFF, 60u);
  ASSERT_TRUE(decode(fixture("gray.jpg"), d, error)) << error;
  uint32_t c = d.pixels[0];
  EXPECT_EQ(c >> 16 & 0xFF, c & 0xFF);  // grey becomes equal channels
  EXPECT_NEAR(double(c & 0xFF), 127.0, 3.0);
}

TEST_F(PictureDecoding, DamagedAndOversizedDataIsRefused) {
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back({});
  bad.push_back({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'});
  for (const char* name : {"rgb.png", "rgb.jpg", "transparent.gif", "lossless.webp"}) {
    std::vector<uint8_t> b = fixture(name);
    bad.push_back(std::vector<uint8_t>(b.begin(), b.begin() + long(b.size() / 2)));
    std::vector<uint8_t> flipped = b;
    for (size_t i = 12; i < flipped.size(); i += 3) flipped[i] ^= 0x5A;
    bad.push_back(flipped);
  }
  // A PNG header claiming 100000 x 100000 pixels.
  std::vector<uint8_t> png = fixture("rgb.png");
  png[16] = 0;
  png[17] = 1;
  png[18] = 0x86;
  png[19] = 0xA0;
  bad.push_back(png);
  // A GIF screen of 65535 x 65535.
  std::vector<uint8_t> gif = fixture("transparent.gif");
  gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
  bad.push_back(gif);
  for (size_t i = 0; i < bad.size(); ++i) {
    DecodedPicture d;
    std::string error;
    bool ok = decode(bad[i], d, error);
    if (!ok) {
      EXPECT_FALSE(error.empty()) << i;
      EXPECT_TRUE(d.pixels.empty()) << i;
    } else {
      // Some flipped bytes land in data a decoder tolerates; the result is sane.
      EXPECT_EQ(d.pixels.size(), size_t(d.width) * size_t(d.height)) << i;
    }
  }
  for (size_t i : {size_t(0), size_t(1), bad.size() - 2, bad.size() - 1}) {
    DecodedPicture d;
    std::string error;
    EXPECT_FALSE(decode(bad[i], d, error)) << i;
  }
}

// Photos beyond the pixel limit are shown smaller rather than refused.
TEST_F(PictureDecoding, JpegBeyondThePixelLimitIsScaledAndPlainArithmeticJpegDecodes) {
  DecodedPicture d;
  std::string error;
  ASSERT_TRUE(decode(grey_jpeg(8192, 4100, 0x80), d, error)) << error;
  EXPECT_EQ(d.width, 4096);
  EXPECT_EQ(d.height, 2050);
  ASSERT_EQ(d.pixels.size(), size_t(4096) * 2050);
  EXPECT_EQ(d.pixels[0], 0x808080u);
  EXPECT_EQ(d.pixels.back(), 0x808080u);

  // Arithmetic coding describes a plain picture in fewer bytes than Huffman
  // coding can; such a picture is not taken for a cut-off one.
  std::vector<uint8_t> plain = grey_jpeg(2048, 2048, 0x40, true);
  ASSERT_LT(plain.size(), 4096u);
  ASSERT_TRUE(decode(plain, d, error)) << error;
  EXPECT_EQ(d.width, 2048);
  EXPECT_EQ(d.pixels.back(), 0x404040u);
}

// Whatever sizes and chunk lengths the data claims, a picture costs little
// memory: it decodes to its real pixels or is refused for a reason. The
// first case is a 96-byte file whose tEXt chunk claims 2 GB.
TEST_F(PictureDecoding, LyingDataIsRefusedWithoutItsClaimedMemory) {
  // Forty text chunks of 4 MB each, compressed, ahead of the image data.
  std::vector<uint8_t> letters(4 << 20, uint8_t('a'));
  std::vector<uint8_t> packed(compressBound(uLong(letters.size())));
  uLongf packed_size = packed.size();
  ASSERT_EQ(compress2(packed.data(), &packed_size, letters.data(), uLong(letters.size()), 9), Z_OK);
  packed.resize(packed_size);
  std::vector<uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  text.insert(text.end(), packed.begin(), packed.end());
  std::vector<uint8_t> bombs = fixture("rgb.png");
  std::vector<uint8_t> chunk = png_chunk("zTXt", text);
  for (int i = 0; i < 40; ++i) bombs.insert(bombs.begin() + 33, chunk.begin(), chunk.end());

  // A progressive JPEG whose last scan comes again 150 times.
  std::vector<uint8_t> scans = fixture("progressive.jpg");
  size_t last = scans.size() - 2;
  while (last > 2 && !(scans[last] == 0xFF && scans[last + 1] == 0xDA)) --last;
  std::vector<uint8_t> scan(scans.begin() + long(last), scans.end() - 2);
  for (int i = 0; i < 150; ++i) scans.insert(scans.end() - 2, scan.begin(), scan.end());

  std::vector<uint8_t> lossy = fixture("lossy.webp");
  lossy[26] = 0x00, lossy[27] = 0x10;  // 4096 x 4096, the scale bits 0
  lossy[28] = 0x00, lossy[29] = 0x10;

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool decodes;
    const char* reason;  // part of the refusal
  } cases[] = {
      {"tEXt chunk claiming 2 GB", fixture("text-chunk-claims-2gb.png"), false, "PNG"},
      {"compressed text chunks of 160 MB", bombs, true, ""},
      {"PNG of 4096 x 4096 in 277 bytes", png_claiming(fixture("rgb.png"), 4096, 4096), false, "too short"},
      {"JPEG of 16384 x 4096 in 469 bytes", jpeg_claiming(fixture("rgb.jpg"), 16384, 4096), false, "too short"},
      {"GIF frame of 4096 x 4096 in 35 bytes", gif_claiming(4096, 4096), false, "too short"},
      {"lossy WebP of 4096 x 4096 in 94 bytes", lossy, false, "too short"},
      {"progressive JPEG of 157 scans", scans, false, "scans"},
  };
  for (const Case& c : cases) {
    DecodedPicture d;
    std::string error;
    kivo::test::AllocationPeak memory;
    bool ok = decode(c.bytes, d, error);
    if (kivo::test::AllocationPeak::available()) {
      EXPECT_LT(memory.peak_bytes(), size_t(64) << 20) << c.what;
    }
    EXPECT_EQ(ok, c.decodes) << c.what << ": " << error;
    if (c.decodes) {
      EXPECT_EQ(d.pixels, kRgbPixels) << c.what;
    } else {
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
  }
}

}  // namespace
