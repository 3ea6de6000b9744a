// Converting: an image reduced to 16 colours of its own (median cut, error diffusion),
// brought back to BGRA and written as a PNG.
#include <tessalind/projection.h>

#include <cstdint>
#include <cstdio>

using namespace tessalind;

// Decodes the first frame of argv[2], reduces it and writes argv[1]. The converters form a chain
// in which one pulls pixels from the one before, so they must be initialised in this order.
// Returns 2 for too few arguments, 1 when a call raises hresult_error, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: convert <output.png> <image>\n");
    return 2;
  }
  try {
    const ImageFactory images;
    const BitmapFrameDecode source =
        images.CreateDecoderFromStream(FileStream::Open(argv[2]), DecodeOptions::MetadataCacheOnDemand)
            .GetFrame(0);
    const FormatConverter indexed = images.CreateFormatConverter();
    indexed.Initialize(source, PixelFormat::Format4bppIndexed(), BitmapDitherType::ErrorDiffusion, nullptr, 0,
                       BitmapPaletteType::MedianCut);
    // Back to BGRA, into a bitmap whose locked pixels the encoder reads.
    const FormatConverter bgra = images.CreateFormatConverter();
    bgra.Initialize(indexed, PixelFormat::Format32bppBGRA(), BitmapDitherType::None, nullptr, 0,
                    BitmapPaletteType::Custom);
    // CacheOnLoad makes the bitmap run the whole converter chain here and keep the result in
    // memory, which gives the lock below real pixels to point at.
    const WicBitmap bitmap = images.CreateBitmapFromSource(bgra, BitmapCreateCacheOption::CacheOnLoad);
    const Size size = bitmap.GetSize();
    const BitmapLock lock = bitmap.Lock(Rect{0, 0, size.Width, size.Height}, BitmapLockFlags::Read);
    const auto [bytes, address] = lock.GetDataPointer();

    const ImageStream stream = images.CreateStream(FileStream::Create(argv[1]));
    const PngBitmapEncoder encoder = images.CreatePngEncoder();
    encoder.Initialize(stream);
    const BitmapFrameEncode frame = encoder.CreateNewFrame();
    frame.Initialize();
    frame.SetSize(static_cast<std::uint32_t>(size.Width), static_cast<std::uint32_t>(size.Height));
    frame.SetPixelFormat(PixelFormat::Format32bppBGRA());
    // The stride comes from the lock because rows may carry padding beyond width times 4. The
    // address is valid while lock lives, which is until the try block ends.
    frame.WritePixelsFromPointer(static_cast<std::uint32_t>(size.Height), lock.GetStride(), address.Address,
                                 static_cast<std::uint32_t>(bytes));
    frame.Commit();
    encoder.Commit();
    stream.Commit();
  } catch (const hresult_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  clear_factory_cache();
}
