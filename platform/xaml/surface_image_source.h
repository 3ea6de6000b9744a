// "Windows.UI.Xaml.Media.Imaging.SurfaceImageSource": an image of fixed pixel size that a
// device draws into through ISurfaceImageSourceNative, and whose presented pixels the
// platform keeps for whoever shows them.
#pragma once

#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/com/com_object.h"
#include "platform/d3d/dxgi_surface.h"
#include "platform/d3d/software_device.h"
#include "tessalind/platform/xaml_surface.h"

namespace tessalind::platform {

class SurfaceImageSource final
    : public InspectableObject<SurfaceImageSource, ISurfaceImageSource, IImageSource,
                               ISurfaceImageSourceNative, IAgileObject> {
 public:
  static constexpr std::u16string_view class_name = u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource";
  static constexpr IID own_iid = {
      0x33415D1E, 0x3539, 0x4990, {0x89, 0x95, 0xC8, 0x5B, 0x14, 0x79, 0x79, 0x92}};
  static ComPtr<SurfaceImageSource> from(IUnknown* object);

  // E_INVALIDARG, E_OUTOFMEMORY or S_OK with a new transparent image in *made.
  static HRESULT make(std::int32_t width, std::int32_t height, bool opaque, ComPtr<SurfaceImageSource>* made);

  SurfaceImageSource(UINT width, UINT height, bool opaque, std::uint8_t* presented);

  void* query_extra(REFIID riid);

  HRESULT SetDevice(IDXGIDevice* device) override;
  HRESULT BeginDraw(RECT updateRect, IDXGISurface** surface, POINT* offset) override;
  HRESULT EndDraw() override;

  HRESULT set_offset(std::int32_t x, std::int32_t y);
  HRESULT read_presented(std::uint32_t stride, std::uint32_t buffer_size, std::uint8_t* pixels,
                         std::uint32_t* width, std::uint32_t* height);

 private:
  // Makes the open draw's copy of the presented pixels, if it still waits, on the workers of
  // the surface's device.
  static void settle(DxgiSurface& surface);
  // The update area of the open draw in the presented pixels, at its place in the surface.
  DxgiSurface::SharedRows update_rows() const;

  std::mutex lock_;
  const UINT width_;
  const UINT height_;
  const bool opaque_;
  // Shared with the surfaces of draws, which copy into and out of it, and may outlive the image.
  std::shared_ptr<std::uint8_t> presented_;
  ComPtr<SoftwareDevice> device_;
  POINT next_offset_{0, 0};
  // The open draw: its surface, the update rectangle and where it sits in the surface.
  ComPtr<DxgiSurface> drawing_;
  RECT update_{};
  POINT offset_{};
  ComPtr<DxgiSurface> spare_;  // the surface of the last draw, kept for the next
};

HRESULT get_surface_image_source_factory(REFIID iid, void** factory);

}  // namespace tessalind::platform
