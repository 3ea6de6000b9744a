/*
 * Reads an icon's directory into a list of images and hands each image's bytes to the PNG or the
 * bitmap decoder. open checks where each image lies and reads its header, so sizes are known
 * without decoding pixels. A bad image does not fail the file: its error is kept and returned by
 * decode_frame.
 */
#include "platform/wic/ico_decoder.h"

#include "platform/wic/bmp_decoder.h"
#include "platform/wic/png_decoder.h"

namespace tessalind::platform::wic {
namespace {

constexpr std::size_t directory_header = 6, directory_entry = 16;

// Values are little-endian and put together byte by byte, so p needs no alignment: 0x34, 0x12
// gives 0x1234.
std::uint16_t read16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t read32(const BYTE* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

struct IconImage {
  FrameHeader header;
  std::size_t offset = 0;
  std::size_t size = 0;
  bool png = false;
  HRESULT result = S_OK;  // an image whose own header is bad keeps the directory's size and fails on decode
};

class IcoContainer final : public ImageContainer {
 public:
  explicit IcoContainer(FileBytes bytes) : bytes_(std::move(bytes)) {}

  // Reads the count at offset 4 straight away, so the bytes must already have passed
  // looks_like_ico.
  HRESULT open() {
    const BYTE* file = bytes_->data();
    const std::size_t size = bytes_->size();
    const std::size_t count = read16(file + 4);
    // The whole directory must be present before any entry is read: three images need 6 + 3 * 16 =
    // 54 bytes.
    if (size < directory_header + count * directory_entry) return WINCODEC_ERR_BADHEADER;
    for (std::size_t i = 0; i < count; ++i) {
      const BYTE* entry = file + directory_header + i * directory_entry;
      IconImage image;
      // One byte cannot hold 256, so the format writes that size as 0.
      image.header.width = entry[0] ? entry[0] : 256;
      image.header.height = entry[1] ? entry[1] : 256;
      image.header.pixel_format = GUID_WICPixelFormat32bppBGRA;
      image.header.bits_per_pixel = 32;
      image.size = read32(entry + 8);
      image.offset = read32(entry + 12);
      // The offset is tested first, so size - image.offset cannot wrap, and no sum of two file
      // values is needed that might overflow.
      if (image.offset > size || image.size > size - image.offset) {
        image.result = WINCODEC_ERR_BADIMAGE;
      } else {
        const BYTE* bytes = file + image.offset;
        image.png = looks_like_png(bytes, image.size);
        // The header is read into a separate object so that a failed read cannot disturb the size
        // taken from the directory.
        FrameHeader own;
        image.result = image.png ? read_png_header_as_bgra(bytes, image.size, own)
                                 : read_icon_bitmap_header(bytes, image.size, own);
        if (SUCCEEDED(image.result)) image.header = own;
      }
      images_.push_back(std::move(image));
    }
    return S_OK;
  }

  const GUID& container_format() const override { return GUID_ContainerFormatIco; }
  UINT frame_count() const override { return static_cast<UINT>(images_.size()); }
  const FrameHeader& frame_header(UINT index) const override { return images_[index].header; }
  HRESULT decode_frame(UINT index, const FrameRows& rows) const override {
    const IconImage& image = images_[index];
    // This test comes before the pointer is formed, as an image with a failed result may have an
    // offset outside the file.
    if (FAILED(image.result)) return image.result;
    const BYTE* bytes = bytes_->data() + image.offset;
    return image.png ? decode_png_as_bgra(bytes, image.size, image.header, rows)
                     : decode_icon_bitmap(bytes, image.size, image.header, rows);
  }

 private:
  FileBytes bytes_;
  std::vector<IconImage> images_;
};

}  // namespace

// Requires a first field of 0, a type of 1, which marks icons, and at least one image.
bool looks_like_ico(const BYTE* bytes, std::size_t size) {
  return size >= directory_header && read16(bytes) == 0 && read16(bytes + 2) == 1 && read16(bytes + 4) > 0;
}

HRESULT open_ico(FileBytes bytes, std::unique_ptr<ImageContainer>& container) {
  auto ico = std::make_unique<IcoContainer>(std::move(bytes));
  const HRESULT hr = ico->open();
  if (SUCCEEDED(hr)) container = std::move(ico);
  return hr;
}

}  // namespace tessalind::platform::wic
