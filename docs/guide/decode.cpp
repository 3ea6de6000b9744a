// Decoding: an image file of any kind the decoders know (PNG, JPEG, GIF, BMP, TIFF, ICO),
// found from its bytes, drawn as a thumbnail.
#include <tessalind/projection.h>

#include <algorithm>
#include <cstdio>

using namespace tessalind;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: decode <output.png> <image>\n");
    return 2;
  }
  try {
    const ImageFactory images;
    const BitmapDecoder decoder =
        images.CreateDecoderFromStream(FileStream::Open(argv[2]), DecodeOptions::MetadataCacheOnDemand);
    std::printf("%u frame(s)\n", decoder.GetFrameCount());
    // Drawing takes premultiplied BGRA: convert the first frame to it.
    const FormatConverter converter = images.CreateFormatConverter();
    converter.Initialize(decoder.GetFrame(0), PixelFormat::Format32bppPBGRA(), BitmapDitherType::None,
                         nullptr, 0, BitmapPaletteType::Custom);
    Graphics2D g(240, 140);
    g.CreateOffscreenTarget();
    g.BeginDraw();
    const Bitmap bitmap = g.CreateBitmapFromWicBitmap(converter);
    const Size size = bitmap.GetSize();
    const float scale = std::min(220 / size.Width, 120 / size.Height);
    const float width = size.Width * scale, height = size.Height * scale;
    const float left = (240 - width) / 2, top = (140 - height) / 2;
    g.DrawBitmap(bitmap, Rect{left, top, left + width, top + height}, 1, BitmapInterpolationMode::Linear);
    g.EndDraw();
    g.SaveAsPng(FileStream::Create(argv[1]));
  } catch (const hresult_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  clear_factory_cache();
}
