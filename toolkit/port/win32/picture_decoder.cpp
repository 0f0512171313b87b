// Picture decoding through the Windows Imaging Component: the format is
// recognised by its signature (only GIF, JPEG, PNG and WebP are accepted) and
// the first frame is converted to premultiplied BGRA, which is alpha composited
// onto black. Sizes are checked before any pixel memory is taken; a JPEG
// beyond the pixel cap is scaled down by 1/2 to 1/8.
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <cstring>

#include "toolkit/port/win32/services.h"

namespace kivo::port::win32 {
namespace {

template <class T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  T** out() { return &p; }
};

const char* format_of(const uint8_t* data, size_t size) {
  if (size < 12) return nullptr;
  if (std::memcmp(data, "GIF8", 4) == 0) return "gif";
  if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return "jpeg";
  if (std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return "png";
  if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) return "webp";
  return nullptr;
}

class WicPictureDecoder : public PictureDecoder {
 public:
  WicPictureDecoder() {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    uninit_ = SUCCEEDED(init);
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory_.out()));
  }
  ~WicPictureDecoder() override {
    if (factory_.p) factory_.p->Release();
    factory_.p = nullptr;
    if (uninit_) CoUninitialize();
  }

  bool decode(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error) override {
    out = DecodedPicture();
    error.clear();
    const char* format = data ? format_of(data, size) : nullptr;
    if (!format) {
      error = size < 12 || !data ? "not a picture" : "unknown picture format";
      return false;
    }
    if (!factory_.p) {
      error = "picture decoding is not available";
      return false;
    }
    if (size > 0xFFFFFFFFu) {
      error = "picture too large";
      return false;
    }
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(factory_->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), DWORD(size))) ||
        FAILED(factory_->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder->GetFrame(0, frame.out()))) {
      error = std::string("damaged or unsupported ") + format + " picture";
      return false;
    }
    UINT width = 0, height = 0;
    frame->GetSize(&width, &height);
    if (width == 0 || height == 0) {
      error = "picture has no pixels";
      return false;
    }
    if (width > UINT(kMaxDimension) || height > UINT(kMaxDimension)) {
      error = "picture too large";
      return false;
    }
    IWICBitmapSource* source = frame.p;
    Com<IWICBitmapScaler> scaler;
    if (uint64_t(width) * height > kMaxPixels) {
      if (std::strcmp(format, "jpeg") != 0) {
        error = "picture too large";
        return false;
      }
      UINT scale = 2;
      while (scale < 8 && uint64_t((width + scale - 1) / scale) * ((height + scale - 1) / scale) > kMaxPixels) scale *= 2;
      width = (width + scale - 1) / scale;
      height = (height + scale - 1) / scale;
      if (FAILED(factory_->CreateBitmapScaler(scaler.out())) ||
          FAILED(scaler->Initialize(frame.p, width, height, WICBitmapInterpolationModeFant))) {
        error = "picture too large";
        return false;
      }
      source = scaler.p;
    }
    Com<IWICFormatConverter> converter;
    if (FAILED(factory_->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom))) {
      error = std::string("damaged or unsupported ") + format + " picture";
      return false;
    }
    try {
      out.pixels.resize(size_t(width) * height);
    } catch (const std::bad_alloc&) {
      error = "out of memory";
      return false;
    }
    if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(out.pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(out.pixels.data())))) {
      out = DecodedPicture();
      error = std::string("damaged ") + format + " picture";
      return false;
    }
    // Premultiplied BGRA in memory is 0xAARRGGBB: dropping alpha composites onto black.
    bool any_clear = false;
    for (uint32_t& p : out.pixels) {
      any_clear |= (p >> 24) == 0;
      p &= 0x00FFFFFFu;
    }
    out.width = int(width);
    out.height = int(height);
    out.format = format;
    out.has_transparency = any_clear && std::strcmp(format, "gif") == 0;
    out.transparent = 0;
    return true;
  }

 private:
  bool uninit_ = false;
  Com<IWICImagingFactory> factory_;
};

}  // namespace

std::unique_ptr<PictureDecoder> make_picture_decoder() { return std::make_unique<WicPictureDecoder>(); }

}  // namespace kivo::port::win32
