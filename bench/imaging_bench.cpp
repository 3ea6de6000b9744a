// The imaging service's codecs, called directly and through the component's classes, beside libjpeg-turbo and
// libpng called directly, at the same settings, on a 4096 x 4096 photo-like picture (JPEG) and a 4096 x 4096
// screenshot-like picture (PNG), in one run; then the component's classes beside sharp (libvips, through
// node, when NODE_PATH finds it), round by round, decoding to 32bppRGBA and 32bppBGRA and encoding. Every
// decode writes into memory of its own, as a client's new image is, so that each side pays for the pages it
// fills. Prints the ratios of the medians, with how much each side varied, and the file sizes at the end;
// absolute times on a shared machine mean little.
#include <benchmark/benchmark.h>
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The binary contract's `boolean` differs from libjpeg's; the imaging interface is reached under its own
// name.
#define boolean contract_boolean
#include "ratio_reporter.h"
#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/wincodec.h"
#include "tessalind/projection.h"
#include "tests/support/imaging_factory.h"
#undef boolean

namespace {

using tessalind::ComPtr;
using Bytes = std::vector<unsigned char>;

// Both pictures are square with this edge, and the codec helpers below take their row strides from
// it instead of from the file, so they only suit files of this width. The sums are widened to
// std::size_t first; a picture is 4096 * 4096 * 3 = 50,331,648 bytes as BGR and 67,108,864 as
// BGRA, which also fits the 32-bit sizes the imaging calls take.
constexpr unsigned side = 4096;

// Smooth light with fine noise, as a photograph has.
const Bytes& photo_bgr() {
  // Built on the first call and kept for the whole run, so later calls cost only a reference and
  // every benchmark sees the same bytes.
  static const Bytes pixels = [] {
    Bytes out(std::size_t{side} * side * 3);
    // A fixed start value makes the noise, and so the file sizes, repeat from run to run.
    std::uint32_t noise = 12345;
    for (unsigned y = 0; y < side; ++y)
      for (unsigned x = 0; x < side; ++x) {
        // Unsigned 32-bit arithmetic wraps by definition, so the sequence needs no explicit
        // modulus.
        noise = noise * 1664525 + 1013904223;
        // The waves swing by at most 0.25 and 0.2 about 0.5, so shade stays between 0.05 and 0.95.
        const double shade =
            0.5 + 0.25 * std::sin(x / 180.0) * std::cos(y / 230.0) + 0.2 * std::sin((x + y) / 900.0);
        for (unsigned c = 0; c < 3; ++c) {
          // The brightness scale is 200, 220 or 240 by channel. The noise comes from the
          // generator's high bits: for c = 0 the shift by 28 leaves 0 to 15, % 9 gives 0 to 8, and
          // - 4 centres it on -4 to 4. With shade at most 0.95 the largest value is 228 + 4 = 232.
          const int value =
              static_cast<int>(shade * (200 + 20 * c)) + static_cast<int>(noise >> (28 - c)) % 9 - 4;
          out[(std::size_t{y} * side + x) * 3 + c] = static_cast<unsigned char>(std::clamp(value, 0, 255));
        }
      }
    return out;
  }();
  return pixels;
}

// Flat panels, rules and rows of glyph-like marks, as a screenshot has.
const Bytes& screenshot_bgra() {
  // Built once on first use, like the photo, and shared by every caller as a const reference.
  static const Bytes pixels = [] {
    Bytes out(std::size_t{side} * side * 4);
    for (unsigned y = 0; y < side; ++y)
      for (unsigned x = 0; x < side; ++x) {
        unsigned char* p = &out[(std::size_t{y} * side + x) * 4];
        // There are 4096 / 512 = 8 panels across, so multiplying the panel row by 8 gives each
        // panel a number of its own; the remainders below turn it into slightly different flat
        // colours.
        const unsigned panel = (x / 512) + (y / 384) * 8;
        unsigned char b = static_cast<unsigned char>(0xF0 - panel % 5 * 12), g = 0xF0,
                      r = static_cast<unsigned char>(0xF0 - panel % 3 * 20);
        // The assignments from here on overwrite one another, so their order is the drawing order:
        // title bar over panel, rule over title bar, text over panel.
        if (y % 384 < 24) b = 0x80, g = 0x50, r = 0x30;      // title bars
        if (x % 512 == 0 || y % 384 == 0) b = g = r = 0x60;  // rules
        // Text starts below the title bar and fills 12 of every 20 lines, counted from the top of
        // the picture. The two remainders on x and y break each line into repeating marks at most
        // 6 pixels wide.
        const bool text_row = y % 384 > 40 && (y % 20) < 12,
                   glyph = ((x * 7 + y * 3) % 11) < 4 && (x % 9) < 6;
        // The limits on x keep a margin inside each panel. Pixel (19, 41) is text: 41 % 20 = 1 is
        // below 12, (133 + 123) % 11 = 3 is below 4, 19 % 9 = 1 is below 6, and 19 lies between 16
        // and 480.
        if (text_row && glyph && x % 512 > 16 && x % 512 < 480) b = g = r = 0x20;  // text
        // Alpha is fully opaque everywhere, so swapping between RGBA and BGRA later only concerns
        // the colour bytes.
        p[0] = b, p[1] = g, p[2] = r, p[3] = 0xFF;
      }
    return out;
  }();
  return pixels;
}

// --- Direct library calls: the baselines, at the service's settings.

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};
// libjpeg requires that its error_exit handler never returns, since the codec's state is unusable
// afterwards. Ending the process meets that and keeps a failed run from printing ratios.
[[noreturn]] void jpeg_fail(j_common_ptr) {
  std::fprintf(stderr, "libjpeg failed\n");
  std::abort();
}

// Compresses the BGR photo row by row at quality 90 and returns the file as a copy. It serves both
// as the timed baseline and as the maker of the file that every JPEG decode reads.
Bytes jpeg_encode_direct(const Bytes& bgr) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error;
  // The error manager has to be in place before the compressor is created, because creation itself
  // can report errors through it.
  info.err = jpeg_std_error(&error);
  error.error_exit = jpeg_fail;
  jpeg_create_compress(&info);
  // Starting from null and zero tells jpeg_mem_dest to allocate the buffer itself and to grow it
  // as needed; the caller then owns it and must release it with free.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = side;
  info.image_height = side;
  info.input_components = 3;
  // libjpeg-turbo's extended colour space reads BGR directly, so no swapped copy of the picture is
  // made. It must be set before jpeg_set_defaults, which derives the file's own colour space from
  // it.
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  // Follows jpeg_set_defaults, which would otherwise put its own default quality back.
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
  while (info.next_scanline < side) {
    JSAMPROW row = const_cast<unsigned char*>(&bgr[std::size_t{info.next_scanline} * side * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // out and size are final only after jpeg_finish_compress, which flushes the last bytes and may
  // have seen the buffer replaced by a larger one. The copy is taken before free, as destroying
  // the compressor does not release this buffer.
  Bytes file(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return file;
}

// Decodes into the caller's buffer, which must hold side * side * 3 bytes.
void jpeg_decode_direct(const Bytes& file, BYTE* bgr) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  error.error_exit = jpeg_fail;
  jpeg_create_decompress(&info);
  // The source refers to the file's bytes without copying them, so the file has to outlive the
  // decompression.
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  // jpeg_read_header picks a default output colour space, so the choice of BGR must come after it
  // and before jpeg_start_decompress, which fixes the output format.
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &bgr[std::size_t{info.output_scanline} * side * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

// Registered as libpng's error handler, which must not return; libpng would otherwise carry on
// from a state it has declared broken.
void png_fail(png_structp, png_const_charp message) {
  std::fprintf(stderr, "libpng failed: %s\n", message);
  std::abort();
}
// The read position in a PNG held in memory. libpng hands its address back to the read callback
// through the io pointer, so it must live as long as the read struct.
struct PngInput {
  const Bytes* file;
  std::size_t offset;
};
// libpng reads strictly forward, so copying the next count bytes and moving the offset is all that
// is needed.
void png_read_memory(png_structp png, png_bytep out, std::size_t count) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  std::memcpy(out, input->file->data() + input->offset, count);
  input->offset += count;
}
// The io pointer here is the output vector, which grows with each piece that libpng hands over.
void png_write_memory(png_structp png, png_bytep bytes, std::size_t count) {
  auto* file = static_cast<Bytes*>(png_get_io_ptr(png));
  file->insert(file->end(), bytes, bytes + count);
}
// An explicit flush that does nothing is needed: given null, libpng falls back to a default that
// treats the io pointer as a FILE*, while here it points at a vector.
void png_flush_nothing(png_structp) {}

// libpng's defaults: zlib's default level, adaptive filtering; BGRA pixels, or BGR with three channels.
Bytes png_encode_direct(const Bytes& bgra, unsigned channels = 4) {
  Bytes file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, nullptr);
  png_infop info = png_create_info_struct(png);
  // Replaces stdio output before anything is written, so the signature and header also land in the
  // vector.
  png_set_write_fn(png, &file, png_write_memory, png_flush_nothing);
  png_set_IHDR(png, info, side, side, 8, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Tells libpng that the rows hold blue first; it swaps to the file's RGB order while writing. It
  // concerns pixel rows only, so it may follow the header but must precede the image.
  png_set_bgr(png);
  // libpng takes the whole picture as an array of row pointers. They point into the caller's
  // pixels, so nothing is copied.
  std::vector<png_bytep> rows(side);
  for (unsigned y = 0; y < side; ++y)
    rows[y] = const_cast<png_bytep>(&bgra[std::size_t{y} * side * channels]);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return file;
}

// Decodes into side * side * 4 bytes. No transformation adds an alpha channel, so the file must
// already have one, as the screenshot's does.
void png_decode_direct(const Bytes& file, BYTE* bgra) {
  PngInput input{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &input, png_read_memory);
  png_read_info(png, info);
  png_set_bgr(png);
  // Must follow the transformation requests and precede the pixels, since it settles the row
  // layout that png_read_image will produce.
  png_read_update_info(png, info);
  std::vector<png_bytep> rows(side);
  // Each row gets its place in the caller's buffer, so libpng writes the finished pixels there
  // directly.
  for (unsigned y = 0; y < side; ++y) rows[y] = &bgra[std::size_t{y} * side * 4];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

// --- Through the imaging service, as a client calls it, over memory streams.

// The file lands in memory set aside once, as libjpeg-turbo's and libpng's baselines write into memory.
std::size_t encode_service(const GUID& container, const GUID& format, const Bytes& pixels,
                           unsigned bytes_per_pixel) {
  // Five bytes per pixel leave room beyond the largest raw picture, which has four. The buffer is
  // shared by all calls, so each one overwrites the file of the last and only the size is
  // returned; two calls must not run at once.
  static Bytes room(std::size_t{side} * side * 5);
  ComPtr<IWICStream> stream;
  tessalind::testing::process_imaging_factory()->CreateStream(stream.put());
  stream->InitializeFromMemory(room.data(), static_cast<DWORD>(room.size()));
  ComPtr<IWICBitmapEncoder> encoder;
  tessalind::testing::process_imaging_factory()->CreateEncoder(container, nullptr, encoder.put());
  encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
  ComPtr<IWICBitmapFrameEncode> frame;
  encoder->CreateNewFrame(frame.put(), nullptr);
  frame->Initialize(nullptr);
  frame->SetSize(side, side);
  // SetPixelFormat takes a pointer it may write the format actually chosen to, so it gets a local
  // copy instead of the caller's constant.
  GUID stored = format;
  frame->SetPixelFormat(&stored);
  frame->WritePixels(side, side * bytes_per_pixel, static_cast<UINT>(pixels.size()),
                     const_cast<BYTE*>(pixels.data()));
  // The frame must be committed before the encoder, which finishes the file around it. A failure
  // ends the run, so that no time or size is reported for a broken file.
  if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) std::abort();
  std::uint64_t size = 0;
  // A seek of zero from the current position moves nothing and reports where the stream stands,
  // which is taken as the length of the file just written.
  stream->Seek(0, STREAM_SEEK_CUR, &size);
  return static_cast<std::size_t>(size);
}

// The pixels are asked for in the frame's own format, without a converter, so bytes_per_pixel has
// to match it: 3 for the photo's JPEG and 4 for the screenshot's PNG.
void decode_service(const Bytes& file, BYTE* pixels, std::size_t size, unsigned bytes_per_pixel) {
  ComPtr<IWICStream> stream;
  tessalind::testing::process_imaging_factory()->CreateStream(stream.put());
  // The stream takes a non-const pointer because it could also be written to; here it is only read
  // from. It works on the file's bytes in place.
  stream->InitializeFromMemory(const_cast<BYTE*>(file.data()), static_cast<DWORD>(file.size()));
  ComPtr<IWICBitmapDecoder> decoder;
  tessalind::testing::process_imaging_factory()->CreateDecoderFromStream(
      stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put());
  ComPtr<IWICBitmapFrameDecode> frame;
  decoder->GetFrame(0, frame.put());
  // A null rectangle means the whole picture.
  if (FAILED(frame->CopyPixels(nullptr, side * bytes_per_pixel, static_cast<UINT>(size), pixels)))
    std::abort();
}

// --- Through the component's classes, as a client of the runtime component calls them, over its streams.

const tessalind::ImageFactory& images() {
  // One factory is created on first use and shared, so its creation is not paid for in every pass.
  static const tessalind::ImageFactory factory;
  return factory;
}

// Copies the file into a fresh in-memory stream. Callers do this before their timed loops, so only
// decoding is measured.
tessalind::RandomAccessStream stream_holding(const Bytes& file) {
  tessalind::RandomAccessStream stream = tessalind::InMemoryStream::Create();
  stream.Write(0, file);
  return stream;
}

// Decodes into a WicBitmap (copied at once) and locks its pixels, the way a client reaches them.
void decode_component(const tessalind::RandomAccessStream& stream) {
  // The same stream is decoded again and again, so each pass has to rewind what the last one read.
  stream.Seek(0);
  const auto decoder = images().CreateDecoderFromStream(stream, 0);
  const auto frame = decoder.GetFrame(0);
  const auto bitmap = images().CreateBitmapFromSource(frame, WICBitmapCacheOnLoad);
  const auto lock = bitmap.Lock({0, 0, float(side), float(side)}, WICBitmapLockRead);
  // Keeps the compiler from dropping work whose result nobody reads.
  benchmark::DoNotOptimize(lock.GetDataPointer());
}

// Unlike encode_service, this makes a new output stream on every call, so the time includes the
// stream's own growth.
void encode_component(const GUID& format, const Bytes& pixels, unsigned bytes_per_pixel, bool png) {
  const tessalind::RandomAccessStream stream = tessalind::InMemoryStream::Create();
  const auto image_stream = images().CreateStream(stream);
  // A generic lambda, because the PNG and JPEG encoders are different types that take the same
  // calls in the same order.
  auto write = [&](const auto& encoder) {
    encoder.Initialize(image_stream);
    const auto frame = encoder.CreateNewFrame();
    frame.Initialize();
    frame.SetSize(side, side);
    frame.SetPixelFormat(format);
    frame.WritePixels(side, side * bytes_per_pixel, static_cast<std::uint32_t>(pixels.size()),
                      std::span<const std::uint8_t>(pixels));
    frame.Commit();
    encoder.Commit();
  };
  if (png)
    write(images().CreatePngEncoder());
  else
    write(images().CreateJpegEncoder());
  // Comes after the frame's and the encoder's commits, once the whole file has been written to the
  // stream.
  image_stream.Commit();
}

// Made by the library directly, so that the direct, service and component decoders all read the
// same file.
const Bytes& photo_jpeg() {
  static const Bytes file = jpeg_encode_direct(photo_bgr());
  return file;
}
const Bytes& screenshot_png() {
  static const Bytes file = png_encode_direct(screenshot_bgra());
  return file;
}

// Memory not yet touched, the size of a decoded picture.
std::unique_ptr<BYTE[]> fresh_pixels(std::size_t size) { return std::unique_ptr<BYTE[]>(new BYTE[size]); }

void BM_JpegDecodeDirect(benchmark::State& state) {
  // The temporary buffer lives until the end of the full statement, so it covers the decode and is
  // then released; the next pass gets a new one.
  for (auto _ : state) jpeg_decode_direct(photo_jpeg(), fresh_pixels(photo_bgr().size()).get());
}
void BM_JpegDecodeService(benchmark::State& state) {
  for (auto _ : state)
    decode_service(photo_jpeg(), fresh_pixels(photo_bgr().size()).get(), photo_bgr().size(), 3);
}
void BM_JpegEncodeDirect(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(jpeg_encode_direct(photo_bgr()));
}
void BM_JpegEncodeService(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        encode_service(GUID_ContainerFormatJpeg, GUID_WICPixelFormat24bppBGR, photo_bgr(), 3));
}
void BM_PngDecodeDirect(benchmark::State& state) {
  for (auto _ : state) png_decode_direct(screenshot_png(), fresh_pixels(screenshot_bgra().size()).get());
}
void BM_PngDecodeService(benchmark::State& state) {
  for (auto _ : state)
    decode_service(screenshot_png(), fresh_pixels(screenshot_bgra().size()).get(), screenshot_bgra().size(),
                   4);
}
void BM_PngEncodeDirect(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(png_encode_direct(screenshot_bgra()));
}
void BM_PngEncodeService(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        encode_service(GUID_ContainerFormatPng, GUID_WICPixelFormat32bppBGRA, screenshot_bgra(), 4));
}
void BM_JpegDecodeComponent(benchmark::State& state) {
  // Filled outside the loop and therefore not timed; decode_component rewinds it on each pass.
  const auto stream = stream_holding(photo_jpeg());
  for (auto _ : state) decode_component(stream);
}
void BM_JpegEncodeComponent(benchmark::State& state) {
  for (auto _ : state) encode_component(GUID_WICPixelFormat24bppBGR, photo_bgr(), 3, false);
}
void BM_PngDecodeComponent(benchmark::State& state) {
  const auto stream = stream_holding(screenshot_png());
  for (auto _ : state) decode_component(stream);
}
void BM_PngEncodeComponent(benchmark::State& state) {
  for (auto _ : state) encode_component(GUID_WICPixelFormat32bppBGRA, screenshot_bgra(), 4, true);
}
// UseRealTime measures wall time, so work done on other threads is not hidden, and it appends
// "/real_time" to the case's name, which the lookups in main depend on.
BENCHMARK(BM_JpegDecodeDirect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegDecodeService)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegEncodeDirect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegEncodeService)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngDecodeDirect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngDecodeService)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngEncodeDirect)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngEncodeService)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegDecodeComponent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpegEncodeComponent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngDecodeComponent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngEncodeComponent)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Beside sharp: the component's classes and sharp's node binding take turns, round by round.

// Decodes through a format converter into a WicBitmap (copied at once) and locks its pixels.
void decode_component_as(const tessalind::RandomAccessStream& stream, const GUID& format) {
  stream.Seek(0);
  const auto decoder = images().CreateDecoderFromStream(stream, 0);
  const auto converter = images().CreateFormatConverter();
  // The converter sits between the frame and the bitmap, with no dithering and no palette. Its
  // work is done as the bitmap pulls the pixels through it.
  converter.Initialize(decoder.GetFrame(0), format, 0, nullptr, 0.0, 0);
  const auto bitmap = images().CreateBitmapFromSource(converter, WICBitmapCacheOnLoad);
  const auto lock = bitmap.Lock({0, 0, float(side), float(side)}, WICBitmapLockRead);
  benchmark::DoNotOptimize(lock.GetDataPointer());
}

// Each round calls a case once to warm up and then three times under the clock, so five rounds
// make 20 calls. The pass count is also handed to the node script, to keep both sides equal.
constexpr int sharp_rounds = 5, passes_per_round = 3;

struct SharpCase {
  const char* label;
  const char* sharp_name;  // the node script's case; sharp's four-channel decode stands for both orders
  // Some of these callables hold references to the streams in compare_with_sharp, so they must not
  // outlive them.
  std::function<void()> ours;
};

// Takes a copy so that sorting leaves the caller's round order alone. The list must not be empty.
// Three values give index 1 and five give index 2, the true middle; an even count would give the
// upper of the two middle values.
double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double median_ms(const std::function<void()>& run) {
  run();  // warm up
  std::vector<double> times;
  for (int i = 0; i < passes_per_round; ++i) {
    // The steady clock never jumps back, so adjustments of the system time cannot distort a pass.
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return median_of(times);
}

// The pictures the node script reads: the two files and the pixels they came from, in sharp's RGB order.
std::filesystem::path write_sharp_inputs() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tessalind-imaging-sharp";
  std::filesystem::create_directories(folder);
  auto write = [&](const char* name, const Bytes& bytes) {
    // The temporary stream closes at the end of the statement, so each file is complete before the
    // script reads it.
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  // Copies, because the originals are shared by the benchmarks and must stay in BGR order.
  Bytes rgb = photo_bgr(), rgba = screenshot_bgra();
  // Exchanges the first and third byte of each pixel: B, G, R = 10, 20, 30 becomes 30, 20, 10. The
  // loop below steps by four and so leaves alpha alone.
  for (std::size_t i = 0; i < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);
  for (std::size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
  write("photo.jpg", photo_jpeg());
  write("screenshot.png", screenshot_png());
  write("photo.rgb", rgb);
  write("screenshot.rgba", rgba);
  return folder;
}

// One round of sharp's medians by case name (and the sizes of its files), or false without node or sharp.
bool sharp_round(const std::filesystem::path& folder, std::map<std::string, double>& values) {
  // The script path is joined to its neighbours as adjacent string literals, so the macro must
  // expand to a quoted string. Error output is discarded, as a missing node or sharp is an
  // expected outcome.
  const std::string command = "node " IMAGING_SHARP_SCRIPT " " + folder.string() + " " +
                              std::to_string(passes_per_round) + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  // Holds the 31 characters that the scan allows plus the terminating zero.
  char name[32];
  double value = 0;
  while (std::fscanf(pipe, "%31s %lf", name, &value) == 2) values[name] = value;
  // popen succeeds even without node, since it only starts a shell; the failure shows in the exit
  // status. The six values are four times and two file sizes. The map is kept between rounds, so
  // later rounds replace the values under the same names.
  return pclose(pipe) == 0 && values.size() == 6;
}

void compare_with_sharp() {
  // Declared before the cases, whose lambdas capture both streams by reference.
  const auto photo_stream = stream_holding(photo_jpeg());
  const auto screenshot_stream = stream_holding(screenshot_png());
  const SharpCase cases[] = {
      {"JPEG decode to 32bppRGBA", "jpeg_decode",
       [&] { decode_component_as(photo_stream, GUID_WICPixelFormat32bppRGBA); }},
      {"JPEG decode to 32bppBGRA", "jpeg_decode",
       [&] { decode_component_as(photo_stream, GUID_WICPixelFormat32bppBGRA); }},
      {"PNG decode to 32bppRGBA", "png_decode",
       [&] { decode_component_as(screenshot_stream, GUID_WICPixelFormat32bppRGBA); }},
      {"PNG decode to 32bppBGRA", "png_decode",
       [&] { decode_component_as(screenshot_stream, GUID_WICPixelFormat32bppBGRA); }},
      {"JPEG encode, quality 90", "jpeg_encode",
       [] { encode_component(GUID_WICPixelFormat24bppBGR, photo_bgr(), 3, false); }},
      {"PNG encode", "png_encode",
       [] { encode_component(GUID_WICPixelFormat32bppBGRA, screenshot_bgra(), 4, true); }},
  };
  constexpr std::size_t case_count = std::size(cases);
  const std::filesystem::path folder = write_sharp_inputs();
  std::vector<double> ours[case_count], theirs[case_count], ratios[case_count];
  std::map<std::string, double> sharp_values;
  bool sharp = true;
  for (int round = 0; round < sharp_rounds; ++round) {
    // Our cases and the script run close together within each round, so slow drift in the
    // machine's load reaches both sides of a ratio.
    for (std::size_t k = 0; k < case_count; ++k) ours[k].push_back(median_ms(cases[k].ours));
    // After one failure the script is not started again, but our own times are still gathered for
    // all rounds.
    sharp = sharp && sharp_round(folder, sharp_values);
    for (std::size_t k = 0; sharp && k < case_count; ++k) {
      theirs[k].push_back(sharp_values[cases[k].sharp_name]);
      // The ratio is formed within the round: 30 ms beside sharp's 40 ms gives 0.75, whatever the
      // other rounds were like.
      ratios[k].push_back(ours[k].back() / theirs[k].back());
    }
  }
  // The script has run for the last time by now, so its input files can go.
  std::filesystem::remove_all(folder);
  std::printf(
      "\nThe component's classes beside sharp (one thread, cache off), %u x %u, %d rounds of %d passes:\n",
      side, side, sharp_rounds, passes_per_round);
  std::printf("%-28s %10s %10s %12s\n", "case", "ours (ms)", "sharp (ms)", "ours / sharp");
  double worst = 0;
  const char* worst_case = "";
  for (std::size_t k = 0; k < case_count; ++k) {
    std::printf("%-28s %10.1f ", cases[k].label, median_of(ours[k]));
    // Without sharp the other lists may be empty, and median_of needs at least one value, so the
    // row ends in dashes.
    if (!sharp) {
      std::printf("%10s %12s\n", "-", "-");
      continue;
    }
    const double ratio = median_of(ratios[k]);
    std::printf("%10.1f %12.3f\n", median_of(theirs[k]), ratio);
    // Times are positive, so the first case always replaces the starting zero; on a tie the
    // earlier case stays.
    if (ratio > worst) worst = ratio, worst_case = cases[k].label;
  }
  std::printf(
      "(times: medians over the rounds; ratios: the median of each round's ratio; below 1 is faster;\n"
      " sharp decodes to RGBA only, and its RGBA time stands beside both of ours)\n");
  if (!sharp) {
    std::printf(
        "sharp not measured: node or sharp not found (npm install --prefix /tmp/sharp sharp, then set "
        "NODE_PATH=/tmp/sharp/node_modules)\n");
    return;
  }
  // encode_component returns no size, so the sizes are taken from the service with the same pixels
  // and formats.
  const std::size_t png_size =
      encode_service(GUID_ContainerFormatPng, GUID_WICPixelFormat32bppBGRA, screenshot_bgra(), 4);
  const std::size_t jpeg_size =
      encode_service(GUID_ContainerFormatJpeg, GUID_WICPixelFormat24bppBGR, photo_bgr(), 3);
  std::printf("PNG file, ours / sharp's:  %zu / %.0f bytes\n", png_size, sharp_values["png_size"]);
  std::printf("JPEG file, ours / sharp's: %zu / %.0f bytes\n", jpeg_size, sharp_values["jpeg_size"]);
  std::printf("worst ratio to sharp: %.3f (%s)\n", worst, worst_case);
}

}  // namespace

int main(int argc, char** argv) {
  // Each case runs nine repetitions of a fifth of a second or one iteration, whichever is longer, and is kept
  // by its median; the repetitions of all cases are interleaved in random order, so that a change in the
  // machine's load falls on a case and its baseline alike. The command line may say otherwise: a later flag
  // wins.
  std::vector<char*> arguments(argv, argv + argc);
  // Writable arrays, because the library takes char* arguments; they live until main returns.
  char repetitions[] = "--benchmark_repetitions=9", min_time[] = "--benchmark_min_time=0.2",
       aggregates[] = "--benchmark_report_aggregates_only=true",
       interleave[] = "--benchmark_enable_random_interleaving=true";
  // Placed right after the program name and ahead of the user's flags. With
  // --benchmark_repetitions=3 on the command line, the 9 is read first and the 3 then replaces it.
  arguments.insert(arguments.begin() + 1, {repetitions, min_time, aggregates, interleave});
  int count = static_cast<int>(arguments.size());
  // Removes the flags it recognises from the array and lowers count to match.
  benchmark::Initialize(&count, arguments.data());
  // The pictures and files are made before any timing starts.
  photo_jpeg();
  screenshot_png();
  // The size is ignored; the call makes encode_service allocate its static buffer now, so that the
  // first timed encode does not pay for it.
  encode_service(GUID_ContainerFormatPng, GUID_WICPixelFormat32bppBGRA, screenshot_bgra(), 4);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A ratio of medians, with each side's coefficient of variation over its repetitions.
  auto print_ratio = [&](const char* label, const char* ours, const char* direct, const char* target) {
    // These must match the registered names exactly, including the suffix that UseRealTime adds.
    const std::string a = std::string(ours) + "/real_time", b = std::string(direct) + "/real_time";
    std::printf("%-40s %.3f (spread %.1f%% and %.1f%%)%s\n", label, reporter.ratio(a, b),
                100 * reporter.spreads[a], 100 * reporter.spreads[b], target);
  };
  const char* const within = ", target at most 1.1";
  std::printf("\nRatios of the medians:\n");
  print_ratio("JPEG decode, service / libjpeg-turbo:", "BM_JpegDecodeService", "BM_JpegDecodeDirect", within);
  print_ratio("JPEG encode, service / libjpeg-turbo:", "BM_JpegEncodeService", "BM_JpegEncodeDirect", "");
  print_ratio("PNG decode, service / libpng:", "BM_PngDecodeService", "BM_PngDecodeDirect", within);
  print_ratio("PNG encode, service / libpng:", "BM_PngEncodeService", "BM_PngEncodeDirect", within);
  std::printf("Through the component's classes (streams, a WicBitmap and its lock):\n");
  print_ratio("JPEG decode, component / libjpeg-turbo:", "BM_JpegDecodeComponent", "BM_JpegDecodeDirect",
              within);
  print_ratio("JPEG encode, component / libjpeg-turbo:", "BM_JpegEncodeComponent", "BM_JpegEncodeDirect", "");
  print_ratio("PNG decode, component / libpng:", "BM_PngDecodeComponent", "BM_PngDecodeDirect", within);
  print_ratio("PNG encode, component / libpng:", "BM_PngEncodeComponent", "BM_PngEncodeDirect", within);
  // One more encode outside the timing, just for the file's size; the benchmarks themselves
  // discard it.
  const std::size_t ours =
      encode_service(GUID_ContainerFormatPng, GUID_WICPixelFormat32bppBGRA, screenshot_bgra(), 4);
  std::printf("PNG file, service / libpng defaults:  %zu / %zu bytes = %.3f (target at most 1)\n", ours,
              screenshot_png().size(), static_cast<double>(ours) / screenshot_png().size());
  // The photo is also compared as PNG because noise and smooth shading compress very differently
  // from flat panels. Both sides store three channels, so the sizes compare like with like.
  const std::size_t our_photo_png =
      encode_service(GUID_ContainerFormatPng, GUID_WICPixelFormat24bppBGR, photo_bgr(), 3);
  const std::size_t libpng_photo_png = png_encode_direct(photo_bgr(), 3).size();
  std::printf(
      "PNG file of the photo, service / libpng defaults:  %zu / %zu bytes = %.3f (target at most 1)\n",
      our_photo_png, libpng_photo_png, static_cast<double>(our_photo_png) / libpng_photo_png);
  const std::size_t our_jpeg =
      encode_service(GUID_ContainerFormatJpeg, GUID_WICPixelFormat24bppBGR, photo_bgr(), 3);
  std::printf("JPEG file, service / libjpeg-turbo at quality 90: %zu / %zu bytes\n", our_jpeg,
              photo_jpeg().size());
  benchmark::Shutdown();
  // Runs after the benchmark library has finished, with its own clock and rounds, and needs
  // nothing from the reporter.
  compare_with_sharp();
  // The targets are only printed: a ratio above its target does not change the exit status, and
  // neither does a missing sharp.
  return 0;
}
