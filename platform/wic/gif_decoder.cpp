#include "platform/wic/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/wic/gif_lzw.h"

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

// One image of the file as its headers describe it; its pixels are decoded when asked for.
struct GifFrame {
  FrameHeader header;
  std::size_t codes_at = 0;  // the offset in the file of the image's code size, then its sub-blocks
  bool interlaced = false;
  HRESULT result = S_OK;  // a frame its headers already condemn keeps its header and fails when decoded
};

class GifContainer final : public ImageContainer {
 public:
  explicit GifContainer(FileBytes bytes) : bytes_(std::move(bytes)) {}

  // Walks the file's blocks once, skipping each image's compressed data without decoding it.
  HRESULT open() {
    MemoryInput input{bytes_->data(), bytes_->size(), 0};
    GifFile file(&input);
    GifFileType* gif = file.get();
    if (!gif) return WINCODEC_ERR_BADHEADER;
    if (gif->SColorMap) global_palette_ = colors_of(gif->SColorMap, -1);
    int transparent = -1;
    for (;;) {
      GifRecordType record = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif, &record) == GIF_ERROR) break;
      if (record == TERMINATE_RECORD_TYPE) break;
      if (record == EXTENSION_RECORD_TYPE) {
        if (!read_extension(gif, transparent)) break;
        continue;
      }
      if (record != IMAGE_DESC_RECORD_TYPE) break;
      if (DGifGetImageDesc(gif) == GIF_ERROR) break;
      // Reading the descriptor (and any local colour table) takes the code size byte too.
      GifFrame& frame = frames_.emplace_back(describe_image(gif, transparent, input.offset - 1));
      transparent = -1;  // a control block applies to the next image only
      std::size_t data_bytes = 0;
      // A cut image keeps its place: decoding it tells whether its rows are all there.
      if (!skip_image_data(gif, data_bytes)) break;
      // No image holds more pixels than its bytes could code (a 12-bit code stands for at most 4096).
      if (SUCCEEDED(frame.result) && frame.header.image_bytes() / pixels_per_byte > data_bytes)
        frame.result = WINCODEC_ERR_BADIMAGE;
    }
    return frames_.empty() ? WINCODEC_ERR_BADIMAGE : S_OK;
  }

  const GUID& container_format() const override { return GUID_ContainerFormatGif; }
  UINT frame_count() const override { return static_cast<UINT>(frames_.size()); }
  const FrameHeader& frame_header(UINT index) const override { return frames_[index].header; }
  HRESULT check_frame(UINT index) const override {
    const GifFrame& frame = frames_[index];
    const HRESULT size = check_frame_size(frame.header);
    return size == WINCODEC_ERR_IMAGESIZEOUTOFRANGE || SUCCEEDED(frame.result) ? size : frame.result;
  }

  HRESULT decode_frame(UINT index, const FrameRows& rows) const override {
    const GifFrame& frame = frames_[index];
    if (FAILED(frame.result)) return frame.result;
    if (frame.codes_at >= bytes_->size()) return WINCODEC_ERR_BADIMAGE;
    GifLzw codes((*bytes_)[frame.codes_at], joined_blocks(frame.codes_at + 1));
    const UINT width = frame.header.width, height = frame.header.height;
    // Interlaced images come in four passes of rows.
    static const UINT starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    const int passes = frame.interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const UINT start = frame.interlaced ? starts[pass] : 0, step = frame.interlaced ? steps[pass] : 1;
      for (UINT y = start; y < height; y += step)
        if (!codes.read(rows.row(y), width)) return WINCODEC_ERR_BADIMAGE;
    }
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

  static GifFrame describe_image(GifFileType* gif, int transparent, std::size_t codes_at) {
    GifFrame frame;
    const GifImageDesc& image = gif->Image;
    frame.codes_at = codes_at;
    frame.interlaced = image.Interlace;
    frame.header.width = image.Width > 0 ? static_cast<UINT>(image.Width) : 0;
    frame.header.height = image.Height > 0 ? static_cast<UINT>(image.Height) : 0;
    frame.header.pixel_format = GUID_WICPixelFormat8bppIndexed;
    frame.header.bits_per_pixel = 8;
    frame.header.palette = colors_of(image.ColorMap ? image.ColorMap : gif->SColorMap, transparent);
    if (frame.header.width == 0 || frame.header.height == 0) frame.result = WINCODEC_ERR_BADIMAGE;
    return frame;
  }

  // Reads past an image's compressed sub-blocks, counting their bytes; false when the file ends among them.
  static bool skip_image_data(GifFileType* gif, std::size_t& data_bytes) {
    int code_size = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &code_size, &block) == GIF_ERROR) return false;
    while (block) {
      data_bytes += block[0];
      if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
  }

  // The bytes of the sub-blocks from offset at on, joined; a file cut among them gives what it holds.
  std::vector<BYTE> joined_blocks(std::size_t at) const {
    const std::vector<BYTE>& file = *bytes_;
    std::vector<BYTE> joined;
    while (at < file.size() && file[at] != 0) {
      const std::size_t end = std::min(file.size(), at + 1 + file[at]);
      joined.insert(joined.end(), file.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                    file.begin() + static_cast<std::ptrdiff_t>(end));
      at = end;
    }
    return joined;
  }

  FileBytes bytes_;
  std::vector<GifFrame> frames_;
  std::vector<WICColor> global_palette_;
};

}  // namespace

bool looks_like_gif(const BYTE* bytes, std::size_t size) {
  // The length is tested first so that the comparisons never read past the end of a short input.
  return size >= 6 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0);
}

HRESULT open_gif(FileBytes bytes, std::unique_ptr<ImageContainer>& container) {
  auto gif = std::make_unique<GifContainer>(std::move(bytes));
  const HRESULT hr = gif->open();
  if (SUCCEEDED(hr)) container = std::move(gif);
  return hr;
}

}  // namespace tessalind::platform::wic
