/*
 * Reads a GIF held in memory through giflib and decodes all its images while the container is
 * opened. open walks the records in file order: a graphic control block sets the transparent index
 * for the image that follows, and read_image turns that image into a header, a palette and one
 * byte per pixel. Reading stops at the first failure, but frames found before it stay usable.
 * decode_frame afterwards only copies stored rows or returns the frame's stored error.
 */
#include "platform/wic/gif_decoder.h"

#include <gif_lib.h>

#include <cstring>

namespace tessalind::platform::wic {
namespace {

constexpr std::size_t pixels_per_byte = 4096;

struct MemoryInput {
  const BYTE* bytes;
  std::size_t size;
  std::size_t offset;
};

// giflib's read callback. It returns fewer bytes than asked for at the end of the data, which
// giflib takes as a read error; offset never passes size, so the subtraction cannot wrap.
int read_from_memory(GifFileType* gif, GifByteType* out, int count) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  const std::size_t available = input->size - input->offset;
  const std::size_t taken = count < 0 ? 0 : std::min(available, static_cast<std::size_t>(count));
  std::memcpy(out, input->bytes + input->offset, taken);
  input->offset += taken;
  return static_cast<int>(taken);
}

// Owns the giflib handle, so each return from open closes it. It cannot be copied, because two
// owners would close the same handle twice.
class GifFile {
 public:
  explicit GifFile(MemoryInput* input) {
    int error = 0;
    gif_ = DGifOpen(input, read_from_memory, &error);
  }
  ~GifFile() {
    int error = 0;
    if (gif_) DGifCloseFile(gif_, &error);
  }
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;

  GifFileType* get() const { return gif_; }

 private:
  GifFileType* gif_ = nullptr;
};

// Builds opaque colours, then clears the alpha of the transparent index: 0xFF102030 becomes
// 0x00102030. An index of -1 means none, and one beyond the table is ignored.
std::vector<WICColor> colors_of(const ColorMapObject* map, int transparent) {
  std::vector<WICColor> colors;
  if (!map || map->ColorCount <= 0) {
    // A file without colour tables leaves the colours to the reader: a grey ramp.
    for (WICColor grey = 0; grey < 256; ++grey) colors.push_back(0xFF000000 | grey << 16 | grey << 8 | grey);
  } else {
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
      const GifColorType& c = map->Colors[i];
      colors.push_back(0xFF000000 | WICColor{c.Red} << 16 | WICColor{c.Green} << 8 | c.Blue);
    }
  }
  if (transparent >= 0 && static_cast<std::size_t>(transparent) < colors.size())
    colors[transparent] &= 0x00FFFFFF;
  return colors;
}

struct GifFrame {
  FrameHeader header;
  HRESULT result = S_OK;  // a failed frame keeps its header and fails when its pixels are asked for
  std::vector<BYTE> pixels;
};

class GifContainer final : public ImageContainer {
 public:
  // The input and the giflib handle live only during this call, which is why the pixels have to be
  // decoded here and not on demand.
  HRESULT open(const FileBytes& bytes) {
    MemoryInput input{bytes->data(), bytes->size(), 0};
    GifFile file(&input);
    GifFileType* gif = file.get();
    if (!gif) return WINCODEC_ERR_BADHEADER;
    if (gif->SColorMap) global_palette_ = colors_of(gif->SColorMap, -1);
    int transparent = -1;
    std::size_t decoded_bytes = 0;
    for (;;) {
      GifRecordType record = UNDEFINED_RECORD_TYPE;
      // A read error ends the walk without failing the file; whether any frame was found decides
      // the result.
      if (DGifGetRecordType(gif, &record) == GIF_ERROR) break;
      if (record == TERMINATE_RECORD_TYPE) break;
      if (record == EXTENSION_RECORD_TYPE) {
        if (!read_extension(gif, transparent)) break;
        continue;
      }
      if (record != IMAGE_DESC_RECORD_TYPE) break;
      if (DGifGetImageDesc(gif) == GIF_ERROR) break;
      frames_.push_back(read_image(gif, transparent, input.size - input.offset, decoded_bytes));
      transparent = -1;  // a control block applies to the next image only
      // After a failed image the stream may not stand at the start of a record, so nothing more is
      // read. The failed frame stays in the list and reports its error from decode_frame.
      if (FAILED(frames_.back().result)) break;
    }
    return frames_.empty() ? WINCODEC_ERR_BADIMAGE : S_OK;
  }

  const GUID& container_format() const override { return GUID_ContainerFormatGif; }
  UINT frame_count() const override { return static_cast<UINT>(frames_.size()); }
  const FrameHeader& frame_header(UINT index) const override { return frames_[index].header; }
  HRESULT decode_frame(UINT index, const FrameRows& rows) const override {
    const GifFrame& frame = frames_[index];
    if (FAILED(frame.result)) return frame.result;
    const std::size_t width = frame.header.width;
    // Stored rows are packed at width bytes each, while rows.row(y) finds the place in the
    // destination.
    for (UINT y = 0; y < frame.header.height; ++y)
      std::memcpy(rows.row(y), frame.pixels.data() + y * width, width);
    return S_OK;
  }
  const std::vector<WICColor>* container_palette() const override {
    return global_palette_.empty() ? nullptr : &global_palette_;
  }

 private:
  // Passes the transparent index out through the reference. False means that the stream could not
  // be read on, and ends the walk in open.
  static bool read_extension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    while (block) {
      // The first byte of a block is its length and the data follows it; a graphic control block
      // needs four bytes. giflib reports -1 when the block names no transparent colour, which
      // matches the convention of colors_of.
      if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
          transparent = control.TransparentColor;
      }
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
  }

  static GifFrame read_image(GifFileType* gif, int transparent, std::size_t remaining,
                             std::size_t& decoded_bytes) {
    GifFrame frame;
    const GifImageDesc& image = gif->Image;
    frame.header.width = image.Width > 0 ? static_cast<UINT>(image.Width) : 0;
    frame.header.height = image.Height > 0 ? static_cast<UINT>(image.Height) : 0;
    frame.header.pixel_format = GUID_WICPixelFormat8bppIndexed;
    frame.header.bits_per_pixel = 8;
    // A local colour table wins over the global one; with neither, colors_of gets null and
    // supplies the grey ramp.
    frame.header.palette = colors_of(image.ColorMap ? image.ColorMap : gif->SColorMap, transparent);
    if (frame.header.width == 0 || frame.header.height == 0) {
      frame.result = WINCODEC_ERR_BADIMAGE;
      return frame;
    }
    // All frames are decoded here, so together they are held to one frame's largest size; and no frame can
    // hold more pixels than its remaining bytes could code (a 12-bit code stands for at most 4096 pixels).
    const std::size_t size = frame.header.image_bytes();
    // Tested before allocating, so a tiny file cannot claim a huge frame: 16777216 bytes of pixels
    // need at least 4096 bytes of input left.
    if (size / pixels_per_byte > remaining) {
      frame.result = WINCODEC_ERR_BADIMAGE;
      return frame;
    }
    // decoded_bytes grows only by sizes that passed this test, so it never exceeds max_frame_bytes
    // and the subtraction cannot wrap.
    if (size > max_frame_bytes - decoded_bytes) {
      frame.result = WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
      return frame;
    }
    try {
      frame.pixels.resize(size);
    } catch (const std::bad_alloc&) {
      frame.result = E_OUTOFMEMORY;
      return frame;
    }
    decoded_bytes += size;
    const UINT width = frame.header.width, height = frame.header.height;
    // Interlaced images come in four passes of rows.
    static const UINT starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    const int passes = image.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const UINT start = image.Interlace ? starts[pass] : 0, step = image.Interlace ? steps[pass] : 1;
      // Lines arrive in pass order and are written straight to their final rows. For an interlaced
      // height of 10 the passes fill rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
      for (UINT y = start; y < height; y += step) {
        if (DGifGetLine(gif, frame.pixels.data() + std::size_t{y} * width, static_cast<int>(width)) ==
            GIF_ERROR) {
          frame.result = WINCODEC_ERR_BADIMAGE;
          frame.pixels = {};
          return frame;
        }
      }
    }
    return frame;
  }

  std::vector<GifFrame> frames_;
  std::vector<WICColor> global_palette_;
};

}  // namespace

bool looks_like_gif(const BYTE* bytes, std::size_t size) {
  // The length is tested first so that the comparisons never read past the end of a short input.
  return size >= 6 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0);
}

HRESULT open_gif(FileBytes bytes, std::unique_ptr<ImageContainer>& container) {
  auto gif = std::make_unique<GifContainer>();
  const HRESULT hr = gif->open(bytes);
  if (SUCCEEDED(hr)) container = std::move(gif);
  return hr;
}

}  // namespace tessalind::platform::wic
