/*
 * Encodes one frame by passing its settings and rows to the WIC frame encoder. Initialize comes
 * first, then size, format and palette, then the rows from top to bottom, and Commit last. Rows
 * come either from a caller's array or from an address inside a live bitmap lock, and both paths
 * report the service's refusal with the same rule text.
 */
#include "imaging/bitmap_frame_encode.h"

#include "imaging/live_locks.h"
#include "tessalind/platform/platform_exception.h"

namespace tessalind::imaging {

namespace {
// What the service asks of the rows a member writes.
constexpr std::u16string_view rows_rule =
    u"lineCount must not pass the frame's last row, stride must hold a row of pixels, and bufferSize every "
    u"row asked for";
}  // namespace

BitmapFrameEncode::BitmapFrameEncode(ComPtr<IWICBitmapFrameEncode> frame, ComPtr<IPropertyBag2> options)
    : ImagingWrapper(std::move(frame)), options_(std::move(options)) {}

void BitmapFrameEncode::destroy() {
  native_->SetSize(0, 0);
  native_.reset();
  palette_.reset();
  options_.reset();
}

HRESULT BitmapFrameEncode::Initialize() {
  // The bag is the one CreateNewFrame received together with this frame.
  return runtime::invoke(this, [&] { runtime::check(native()->Initialize(options_.get())); });
}

HRESULT BitmapFrameEncode::Commit() {
  return runtime::invoke(this, [&] { runtime::check(native()->Commit()); });
}

HRESULT BitmapFrameEncode::SetSize(std::uint32_t width, std::uint32_t height) {
  return runtime::invoke(this, [&] {
    runtime::check_arguments(native()->SetSize(width, height), u"width and height must not be zero");
  });
}

HRESULT BitmapFrameEncode::SetPixelFormat(GUID pixelFormat) {
  return runtime::invoke(this, [&] {
    // WIC writes the format it chose back through this pointer, so it gets a local to overwrite.
    GUID copy = pixelFormat;
    runtime::check(native()->SetPixelFormat(&copy));
  });
}

HRESULT BitmapFrameEncode::WritePixels(std::uint32_t lineCount, std::uint32_t stride,
                                       std::uint32_t bufferSize, std::uint32_t pixelsLength,
                                       std::uint8_t* pixels) {
  return runtime::invoke(this, [&] {
    // Tested before the null check: bufferSize 400 with pixelsLength 300 fails here, and so does a
    // null array of length 0 with a bufferSize of 1.
    if (bufferSize > pixelsLength)
      runtime::RaiseFromHResult(E_INVALIDARG, u"bufferSize must not be larger than pixelsLength");
    // The service only reads the rows, so it reads them from the caller's array itself: a copy of a large
    // frame would cost as much as a fair part of its encoding.
    if (pixelsLength != 0 && !pixels)
      throw Platform::NullReferenceException(u"pixels is null but pixelsLength is not zero");
    // An empty array still passes a buffer, of no bytes.
    std::uint8_t none = 0;
    // When pixelsLength is 0 the first check has already forced bufferSize to 0, so none only
    // supplies a non-null address.
    runtime::check_arguments(
        native()->WritePixels(lineCount, stride, bufferSize, pixelsLength ? pixels : &none), rows_rule);
  });
}

HRESULT BitmapFrameEncode::WritePixelsFromPointer(std::uint32_t lineCount, std::uint32_t stride,
                                                  std::int64_t pixelsAddress, std::uint32_t bufferSize) {
  return runtime::invoke(this, [&] {
    HRESULT hr = S_OK;
    const auto address = static_cast<std::uint64_t>(pixelsAddress);
    // The write happens inside the callback, so it is tied to the range lookup instead of
    // following it.
    const bool inside = live_locks::with_range(address, bufferSize, [&] {
      hr = native()->WritePixels(lineCount, stride, bufferSize,
                                 reinterpret_cast<BYTE*>(static_cast<std::uintptr_t>(address)));
    });
    // Must come before hr is looked at: hr is still S_OK when the callback has not run.
    if (!inside)
      runtime::RaiseFromHResult(
          E_INVALIDARG, u"pixelsAddress and bufferSize must lie inside a live lock of an imaging bitmap");
    runtime::check_arguments(hr, rows_rule);
  });
}

HRESULT BitmapFrameEncode::GetPalette(__IPalettePublicNonVirtuals** result) {
  return runtime::invoke(this, result, [&]() -> __IPalettePublicNonVirtuals* {
    // Copying the pointer adds a reference and detach gives that one to the caller, so palette_
    // keeps its own. With no palette set the result is null, not an error.
    return palette_ ? ComPtr<Palette>(palette_).detach()->abi() : nullptr;
  });
}

HRESULT BitmapFrameEncode::SetPalette(__IPalettePublicNonVirtuals* palette) {
  return runtime::invoke(this, [&] {
    if (!palette) runtime::RaiseFromHResult(E_POINTER, u"palette must not be null");
    ComPtr<Palette> kept = palette_of(palette);
    // Setting the same Palette again leaves the member alone, but the palette still goes to the
    // service below.
    if (kept != palette_) palette_ = kept;
    runtime::check(native()->SetPalette(palette_->native()));
  });
}

}  // namespace tessalind::imaging
