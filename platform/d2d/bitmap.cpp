/*
 * Keeps a grid of four-byte pixels behind one base pointer and stride, whether the memory was
 * allocated here or belongs to a DXGI surface. make and over_surface check their arguments first
 * and hand the bitmap over only once its pixels can be reached. Pixels may still owe work, either
 * zeroes for reused storage or a surface's deferred copy. Calls that copy or map therefore render
 * recorded drawings and pay that debt before touching memory, while a drawing pass may take the
 * debt over through take_initial_rows.
 */
#include "platform/d2d/bitmap.h"

#include <cmath>
#include <cstring>

#include "platform/d3d/dxgi_surface.h"
#include "platform/d3d/own_object.h"

namespace tessalind::platform::d2d {

ComPtr<Bitmap> Bitmap::from(IUnknown* object) { return find_own<Bitmap, ID2D1Bitmap1>(object); }

HRESULT Bitmap::resolve(const D2D1_PIXEL_FORMAT* format, float dpi_x, float dpi_y,
                        D2D1_BITMAP_OPTIONS options, float default_dpi_x, float default_dpi_y,
                        Properties* out) {
  D2D1_PIXEL_FORMAT f =
      format ? *format : D2D1_PIXEL_FORMAT{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
  // Each unknown field is filled on its own, so a known format with an unknown alpha mode becomes
  // premultiplied.
  if (f.format == DXGI_FORMAT_UNKNOWN) f.format = DXGI_FORMAT_B8G8R8A8_UNORM;
  if (f.alphaMode == D2D1_ALPHA_MODE_UNKNOWN) f.alphaMode = D2D1_ALPHA_MODE_PREMULTIPLIED;
  if (f.format != DXGI_FORMAT_B8G8R8A8_UNORM ||
      (f.alphaMode != D2D1_ALPHA_MODE_PREMULTIPLIED && f.alphaMode != D2D1_ALPHA_MODE_IGNORE))
    return D2DERR_UNSUPPORTED_PIXEL_FORMAT;
  // Only a pair of zeroes asks for the defaults: with 0 and 96 the zero stays and the next check
  // refuses it.
  if (dpi_x == 0 && dpi_y == 0) {
    dpi_x = default_dpi_x;
    dpi_y = default_dpi_y;
  }
  // The comparisons are negated so that NaN is refused too; infinity passes them and needs
  // isfinite. GetSize divides by these values.
  if (!(dpi_x > 0) || !(dpi_y > 0) || !std::isfinite(dpi_x) || !std::isfinite(dpi_y)) return E_INVALIDARG;
  constexpr UINT32 known = D2D1_BITMAP_OPTIONS_TARGET | D2D1_BITMAP_OPTIONS_CANNOT_DRAW |
                           D2D1_BITMAP_OPTIONS_CPU_READ | D2D1_BITMAP_OPTIONS_GDI_COMPATIBLE;
  if (options & ~known) return E_INVALIDARG;
  // A CPU-readable bitmap is a copy that cannot be drawn or drawn to, as on the platform it stands for.
  if ((options & D2D1_BITMAP_OPTIONS_CPU_READ) &&
      (!(options & D2D1_BITMAP_OPTIONS_CANNOT_DRAW) || (options & D2D1_BITMAP_OPTIONS_TARGET)))
    return E_INVALIDARG;
  *out = {f, dpi_x, dpi_y, options};
  return S_OK;
}

Bitmap::Bitmap(ComPtr<ID2D1Factory> factory, ID2D1Device* device, UINT32 width, UINT32 height,
               const Properties& properties)
    : Resource(std::move(factory)),
      device_(device),
      width_(width),
      height_(height),
      properties_(properties) {}

// The block goes back under the same byte count make asked for, and release() keeps own_ from
// freeing it as well. Without a pool, own_ frees it.
Bitmap::~Bitmap() {
  if (spare_ && own_) spare_->give(own_.release(), std::size_t{width_} * height_ * 4);
}

HRESULT Bitmap::make(ComPtr<ID2D1Factory> factory, Device* device, D2D1_SIZE_U size, const void* source,
                     UINT32 pitch, const Properties& properties, ComPtr<Bitmap>* made) {
  if (size.width == 0 || size.height == 0) return E_INVALIDARG;
  if (size.width > DxgiSurface::max_side || size.height > DxgiSurface::max_side)
    return D2DERR_EXCEEDS_MAX_BITMAP_SIZE;
  // The pitch matters only when there are rows to copy: a width of 10 needs at least 40 bytes.
  if (source && pitch < size.width * 4) return E_INVALIDARG;
  auto bitmap = ComPtr<Bitmap>::attach(
      make_object<Bitmap>(std::move(factory), device, size.width, size.height, properties));
  if (!bitmap) return E_OUTOFMEMORY;
  const std::size_t bytes = std::size_t{size.width} * size.height * 4;
  // Zeroing a reused block is put off: the flag records it, and prepare_rows or the taker of the
  // initial rows clears it later.
  if (!source && (properties.options & D2D1_BITMAP_OPTIONS_TARGET)) {
    bitmap->spare_ = device->spare_pixels();
    bool dirty = false;
    bitmap->own_.reset(bitmap->spare_->take(bytes, &dirty));
    bitmap->dirty_.store(dirty, std::memory_order_release);
  } else {
    // Given rows must not land in storage marked dirty, as the later zeroing would wipe them;
    // calloc's zeroes are there at once. FreePixels calls free, which matches.
    bitmap->own_.reset(static_cast<std::uint8_t*>(std::calloc(bytes, 1)));
  }
  if (!bitmap->own_) return E_OUTOFMEMORY;
  bitmap->pixels_ = bitmap->own_.get();
  bitmap->stride_ = std::ptrdiff_t{size.width} * 4;
  if (source)
    bitmap->copy_in({0, 0, size.width, size.height}, static_cast<const std::uint8_t*>(source), pitch);
  *made = std::move(bitmap);
  return S_OK;
}

HRESULT Bitmap::over_surface(ComPtr<ID2D1Factory> factory, ID2D1Device* device, IDXGIDevice* device_dxgi,
                             IDXGISurface* surface, const Properties& properties, ComPtr<Bitmap>* made) {
  if (!surface) return E_INVALIDARG;
  ComPtr<IDXGIDevice> owner;
  if (FAILED(surface->GetDevice(IDXGIDevice::iid, owner.put_void())) || !owner) return E_INVALIDARG;
  // Only the device's own surfaces: another device's may go away with it.
  if (owner.as<IUnknown>().get() != ComPtr<IDXGIDevice>(device_dxgi).as<IUnknown>().get())
    return D2DERR_WRONG_RESOURCE_DOMAIN;
  DXGI_SURFACE_DESC desc{};
  DXGI_MAPPED_RECT mapped{};
  if (FAILED(surface->GetDesc(&desc)) || desc.Format != DXGI_FORMAT_B8G8R8A8_UNORM)
    return D2DERR_UNSUPPORTED_PIXEL_FORMAT;
  // The platform's own surface hands out its storage without making a deferred copy: the
  // bitmap makes it when its pixels are first drawn or read.
  const ComPtr<DxgiSurface> own = DxgiSurface::from(surface);
  if (own)
    mapped = {static_cast<INT>(own->stride()), own->pixels()};
  else if (FAILED(surface->Map(&mapped, DXGI_MAP_READ | DXGI_MAP_WRITE)))
    return E_INVALIDARG;
  // A surface whose rows are shorter than its width in pixels, or whose pitch is negative, is
  // refused, since row copies step by this pitch.
  if (!mapped.pBits || mapped.Pitch < static_cast<INT>(desc.Width * 4)) return E_INVALIDARG;
  auto bitmap = ComPtr<Bitmap>::attach(
      make_object<Bitmap>(std::move(factory), device, desc.Width, desc.Height, properties));
  if (!bitmap) return E_OUTOFMEMORY;
  // surface_ holds the reference that keeps the storage alive; own_surface_ is a bare pointer to
  // the same object and depends on it. own_ stays empty, so the destructor gives nothing back.
  bitmap->surface_ = ComPtr<IDXGISurface>(surface);
  bitmap->own_surface_ = own.get();
  bitmap->pixels_ = mapped.pBits;
  bitmap->stride_ = mapped.Pitch;
  *made = std::move(bitmap);
  return S_OK;
}

void* Bitmap::query_extra(REFIID riid) {
  // The older interfaces are bases of ID2D1Bitmap1, so one pointer answers for them all.
  if (riid == ID2D1Bitmap::iid || riid == ID2D1Image::iid || riid == ID2D1Resource::iid)
    return static_cast<ID2D1Bitmap1*>(this);
  return riid == own_iid ? identity() : nullptr;
}

// Size in units of 1/96 inch: 192 pixels at 192 DPI give 96.
D2D1_SIZE_F Bitmap::GetSize() {
  return {static_cast<float>(width_) * 96.0f / properties_.dpi_x,
          static_cast<float>(height_) * 96.0f / properties_.dpi_y};
}

void Bitmap::GetDpi(FLOAT* dpiX, FLOAT* dpiY) {
  if (dpiX) *dpiX = properties_.dpi_x;
  if (dpiY) *dpiY = properties_.dpi_y;
}

// Drawings go first because a pass may take the owed rows itself; prepare_rows then pays only what
// is left.
void Bitmap::settle_pixels() const {
  // Every bitmap is made by a device of this platform's factory.
  static_cast<Device*>(device_.get())->pending_drawings().render_all();
  prepare_rows();
  // Whoever settles the pixels may change them.
  if (own_surface_) own_surface_->mark_changed();
}

void Bitmap::prepare_rows() const {
  if (own_surface_) own_surface_->settle();
  // A second thread waits here until the first has finished zeroing, then finds the flag down and
  // leaves.
  const std::lock_guard lock(zeroing_);
  if (!dirty_.load(std::memory_order_relaxed)) return;
  // storage() is used because buffer() would come back into prepare_rows and lock the held mutex
  // again. The flag drops last, with release order, so a thread that sees it down in owes_rows
  // also sees the zeroes.
  InitialRows::zeroes(int(width_), int(height_)).prepare(storage(), 0, int(height_));
  dirty_.store(false, std::memory_order_release);
}

// Once this returns, owes_rows no longer reports the debt though the pixels are still unprepared,
// so the caller must prepare or overwrite those rows before they are read. The exchange lets only
// one caller receive the zeroes.
InitialRows Bitmap::take_initial_rows() {
  if (!owes_rows()) return {};
  if (own_surface_)
    if (const std::optional<DxgiSurface::SharedRows> copy = own_surface_->take_deferred_copy())
      return InitialRows::copy(*copy);
  const std::lock_guard lock(zeroing_);
  return dirty_.exchange(false, std::memory_order_acq_rel) ? InitialRows::zeroes(int(width_), int(height_))
                                                           : InitialRows();
}

// Edges are half-open and an empty rectangle is an error. Nothing is settled here: callers do that
// first, or owed zeroes would later overwrite the copied rows.
HRESULT Bitmap::copy_in(const D2D1_RECT_U& r, const std::uint8_t* source, std::ptrdiff_t pitch) {
  if (r.left >= r.right || r.top >= r.bottom || r.right > width_ || r.bottom > height_) return E_INVALIDARG;
  for (UINT32 y = r.top; y < r.bottom; ++y)
    std::memcpy(pixels_ + std::ptrdiff_t{y} * stride_ + std::ptrdiff_t{r.left} * 4,
                source + (y - r.top) * pitch, std::size_t{r.right - r.left} * 4);
  return S_OK;
}

HRESULT Bitmap::CopyFromBitmap(const D2D1_POINT_2U* destPoint, ID2D1Bitmap* bitmap,
                               const D2D1_RECT_U* srcRect) {
  ComPtr<Bitmap> from_bitmap = Bitmap::from(bitmap);
  if (!from_bitmap) return E_INVALIDARG;
  settle_pixels();
  // On a shared device the call above has already rendered the source's drawings, so only its owed
  // rows remain; another device has recorded drawings of its own.
  if (from_bitmap->device_ != device_)
    from_bitmap->settle_pixels();
  else
    from_bitmap->prepare_rows();
  const D2D1_RECT_U src = srcRect ? *srcRect : D2D1_RECT_U{0, 0, from_bitmap->width_, from_bitmap->height_};
  if (src.left >= src.right || src.top >= src.bottom || src.right > from_bitmap->width_ ||
      src.bottom > from_bitmap->height_)
    return E_INVALIDARG;
  const D2D1_POINT_2U at = destPoint ? *destPoint : D2D1_POINT_2U{0, 0};
  // Added in 64 bits so that a large offset cannot wrap: x = 4294967295 with a width of 2 gives
  // 4294967297 and is refused, where 32 bits would give 1.
  const std::uint64_t right = std::uint64_t{at.x} + (src.right - src.left);
  const std::uint64_t bottom = std::uint64_t{at.y} + (src.bottom - src.top);
  if (right > width_ || bottom > height_) return E_INVALIDARG;
  // Rows of the source copied first, so a bitmap copied onto itself reads what it had.
  std::vector<std::uint8_t> rows(std::size_t{src.right - src.left} * 4 * (src.bottom - src.top));
  const std::ptrdiff_t row_bytes = std::ptrdiff_t{src.right - src.left} * 4;
  for (UINT32 y = src.top; y < src.bottom; ++y)
    std::memcpy(
        rows.data() + (y - src.top) * row_bytes,
        from_bitmap->pixels_ + std::ptrdiff_t{y} * from_bitmap->stride_ + std::ptrdiff_t{src.left} * 4,
        std::size_t(row_bytes));
  return copy_in({at.x, at.y, UINT32(right), UINT32(bottom)}, rows.data(), row_bytes);
}

HRESULT Bitmap::CopyFromMemory(const D2D1_RECT_U* dstRect, const void* srcData, UINT32 pitch) {
  if (!srcData) return E_INVALIDARG;
  const D2D1_RECT_U r = dstRect ? *dstRect : D2D1_RECT_U{0, 0, width_, height_};
  // An empty or reversed rectangle skips this test, as its width would wrap, and is left for
  // copy_in to refuse.
  if (r.right > r.left && pitch < (r.right - r.left) * 4) return E_INVALIDARG;
  settle_pixels();
  return copy_in(r, static_cast<const std::uint8_t*>(srcData), pitch);
}

void Bitmap::GetColorContext(ID2D1ColorContext** colorContext) {
  if (colorContext) *colorContext = nullptr;
}

// The out pointer is cleared even on failure when the bitmap has no surface; on success the caller
// owns the added reference.
HRESULT Bitmap::GetSurface(IDXGISurface** dxgiSurface) {
  if (!dxgiSurface) return E_POINTER;
  *dxgiSurface = surface_.get();
  if (!surface_) return D2DERR_UNSUPPORTED_OPERATION;
  surface_->AddRef();
  return S_OK;
}

// Pixels live in memory, so every bitmap maps; writing through a map is the caller's business.
HRESULT Bitmap::Map(D2D1_MAP_OPTIONS options, D2D1_MAPPED_RECT* mappedRect) {
  if (!mappedRect) return E_POINTER;
  if (options & ~UINT32{D2D1_MAP_OPTIONS_READ | D2D1_MAP_OPTIONS_WRITE | D2D1_MAP_OPTIONS_DISCARD})
    return E_INVALIDARG;
  // The caller gets the live pixels, not a copy, so drawings and owed rows must be in place before
  // the pointer leaves.
  settle_pixels();
  mappedRect->pitch = static_cast<UINT32>(stride_);
  mappedRect->bits = pixels_;
  return S_OK;
}

// Map handed out the pixels themselves, so there is nothing to write back.
HRESULT Bitmap::Unmap() { return S_OK; }

HRESULT Bitmap::GetSize(UINT* width, UINT* height) {
  if (!width || !height) return E_INVALIDARG;
  *width = width_;
  *height = height_;
  return S_OK;
}

HRESULT Bitmap::GetPixelFormat(WICPixelFormatGUID* format) {
  // With alpha ignored the fourth byte carries no meaning, so the format reported is the one
  // without alpha.
  if (!format) return E_INVALIDARG;
  *format = ignores_alpha() ? GUID_WICPixelFormat32bppBGR : GUID_WICPixelFormat32bppPBGRA;
  return S_OK;
}

HRESULT Bitmap::GetResolution(double* dpiX, double* dpiY) {
  if (!dpiX || !dpiY) return E_INVALIDARG;
  *dpiX = properties_.dpi_x;
  *dpiY = properties_.dpi_y;
  return S_OK;
}

HRESULT Bitmap::CopyPalette(IWICPalette*) { return WINCODEC_ERR_PALETTEUNAVAILABLE; }

HRESULT Bitmap::CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) {
  const WICRect r = rect ? *rect : WICRect{0, 0, std::int32_t(width_), std::int32_t(height_)};
  // The sums are made in 64 bits because X + Width may exceed a 32-bit integer.
  if (r.X < 0 || r.Y < 0 || r.Width < 0 || r.Height < 0 ||
      std::int64_t{r.X} + r.Width > std::int64_t{width_} ||
      std::int64_t{r.Y} + r.Height > std::int64_t{height_})
    return E_INVALIDARG;
  // An empty rectangle succeeds before the buffer is looked at, so a null buffer is accepted with
  // it.
  if (r.Width == 0 || r.Height == 0) return S_OK;
  if (!buffer) return E_INVALIDARG;
  const std::uint64_t row = std::uint64_t(r.Width) * 4;
  if (stride < row) return E_INVALIDARG;
  // The last row needs only its pixels, not a full stride: 3 rows of 10 pixels at stride 64 need
  // 64 * 2 + 40 = 168 bytes.
  if (std::uint64_t{bufferSize} < std::uint64_t{stride} * (r.Height - 1) + row)
    return WINCODEC_ERR_INSUFFICIENTBUFFER;
  settle_pixels();
  for (std::int32_t y = 0; y < r.Height; ++y)
    std::memcpy(buffer + std::size_t{stride} * y,
                pixels_ + std::ptrdiff_t(r.Y + y) * stride_ + std::ptrdiff_t(r.X) * 4, std::size_t(row));
  return S_OK;
}

}  // namespace tessalind::platform::d2d
