// Encoding: pixels made in memory written as a PNG, in the seven steps every encode takes.
#include <tessalind/projection.h>

#include <cstdint>
#include <cstdio>
#include <vector>

using namespace tessalind;

int main(int argc, char** argv) {
  try {
    // Rows are packed without padding: 240 pixels of 4 bytes give a stride of 960, so the buffer
    // ends up at 140 * 960 = 134400 bytes.
    const std::uint32_t width = 240, height = 140, stride = width * 4;
    std::vector<std::uint8_t> pixels;  // BGRA, row by row
    // Blue rises with x from 0 to 239 while red falls from 255 to 16. Green is computed in 32 bits
    // before the cast, so the last row gives 139 * 255 / 140 = 253.
    for (std::uint32_t y = 0; y < height; ++y)
      for (std::uint32_t x = 0; x < width; ++x)
        pixels.insert(pixels.end(),
                      {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 255 / height),
                       static_cast<std::uint8_t>(255 - x), 255});
    const ImageFactory images;
    const ImageStream stream = images.CreateStream(FileStream::Create(argc > 1 ? argv[1] : "encode.png"));
    const PngBitmapEncoder encoder = images.CreatePngEncoder();  // or CreateJpegEncoder()
    encoder.Initialize(stream);                                  // 1
    const BitmapFrameEncode frame = encoder.CreateNewFrame();    // 2
    frame.Initialize();                                          // 3
    frame.SetSize(width, height);
    frame.SetPixelFormat(PixelFormat::Format32bppBGRA());
    frame.WritePixels(height, stride, static_cast<std::uint32_t>(pixels.size()), pixels);  // 4
    // The commits go from the inside out: the frame, then the encoder that holds it, then the
    // stream under both.
    frame.Commit();                                                                        // 5
    encoder.Commit();                                                                      // 6
    stream.Commit();  // 7: the bytes reach the file
  } catch (const hresult_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  clear_factory_cache();
}
