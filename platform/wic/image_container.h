// One parsed image file, as a decoder's engine sees it: its container, its frames' headers and, on request,
// a frame's decoded pixels. Each file format implements it over the whole file held in memory.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/wic/decoded_frame.h"

namespace tessalind::platform::wic {

using FileBytes = std::shared_ptr<const std::vector<BYTE>>;

class ImageContainer {
 public:
  virtual ~ImageContainer() = default;

  virtual const GUID& container_format() const = 0;
  virtual UINT frame_count() const = 0;
  virtual const FrameHeader& frame_header(UINT index) const = 0;
  // Decodes every row of frame index into rows, the frame checked by check_frame first; a truncated or
  // corrupt frame fails (WINCODEC_ERR_BADIMAGE...) and what it wrote is not to be used. Safe to call from
  // several threads at once.
  virtual HRESULT decode_frame(UINT index, const FrameRows& rows) const = 0;
  // Whether frame index may be decoded, as far as its headers tell, before room for its pixels is made.
  virtual HRESULT check_frame(UINT index) const { return check_frame_size(frame_header(index)); }
  // Decodes every row of frame index into rows in format, where the codec makes that format itself, with
  // the pixels a conversion of decode_frame's rows would give; rows are each at least format's row long.
  // WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT says the codec does not make format, and the caller converts.
  virtual HRESULT decode_frame_as(UINT /*index*/, const GUID& /*format*/, const FrameRows& /*rows*/) const {
    return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  }
  // The colour table of the whole file, where the format has one.
  virtual const std::vector<WICColor>* container_palette() const { return nullptr; }
};

}  // namespace tessalind::platform::wic
