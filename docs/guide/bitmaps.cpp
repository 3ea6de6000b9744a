// Bitmaps: pixels written through a lock, then drawn at two sizes and two samplings.
#include <tessalind/projection.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

using namespace tessalind;

int main(int argc, char** argv) {
  try {
    const ImageFactory images;
    const WicBitmap gradient =
        images.CreateBitmap(8, 8, PixelFormat::Format32bppPBGRA(), BitmapCreateCacheOption::CacheOnLoad);
    {
      const BitmapLock lock = gradient.Lock(Rect{0, 0, 8, 8}, BitmapLockFlags::Write);
      const auto [size, address] = lock.GetDataPointer();
      auto* pixels = reinterpret_cast<std::uint8_t*>(address.Address);
      for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 8; ++x) {
          const std::uint8_t bgra[4] = {static_cast<std::uint8_t>(x * 32), 60,
                                        static_cast<std::uint8_t>(y * 32), 255};
          std::memcpy(pixels + y * lock.GetStride() + x * 4, bgra, 4);
        }
      lock.Close();  // the lock ends before the bitmap is read
    }
    Graphics2D g(240, 140);
    g.CreateOffscreenTarget();
    g.BeginDraw();
    // DrawBitmap's Rect is left, top, right, bottom; drawing leaves the bitmap to draw again.
    const Bitmap bitmap = g.CreateBitmapFromWicBitmap(gradient);
    g.DrawBitmap(bitmap, Rect{10, 10, 18, 18}, 1, BitmapInterpolationMode::NearestNeighbor);
    g.DrawBitmap(bitmap, Rect{30, 10, 130, 110}, 1, BitmapInterpolationMode::NearestNeighbor);
    g.DrawBitmap(bitmap, Rect{140, 10, 240, 110}, 0.8f, BitmapInterpolationMode::Linear);
    g.EndDraw();
    g.SaveAsPng(FileStream::Create(argc > 1 ? argv[1] : "bitmaps.png"));
  } catch (const hresult_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  clear_factory_cache();
}
