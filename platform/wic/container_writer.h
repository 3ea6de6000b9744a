// What an encoder's container does with a committed frame: its default options, the formats it stores, and
// the bytes of a file holding the frame.
#pragma once

#include <vector>

#include "platform/wic/property_bag.h"

namespace tessalind::platform::wic {

// A frame as the container stores it: rows in a format the container stores.
struct FrameImage {
  UINT width;
  UINT height;
  GUID pixel_format;
  const BYTE* rows;
  std::size_t stride;
  bool has_resolution;
  double dpi_x;
  double dpi_y;
  const std::vector<WICColor>& palette;
  const std::vector<EncoderOption>& options;
};

struct ContainerWriter {
  const GUID& container;
  std::vector<EncoderOption> (*default_options)();
  // The format the container stores that is nearest to the requested one.
  const GUID& (*nearest_format)(const GUID& requested);
  HRESULT (*encode)(const FrameImage& frame, std::vector<BYTE>& file);
};

// The writer of a container, or null when no encoder exists for it.
const ContainerWriter* writer_for(const GUID& container);

}  // namespace tessalind::platform::wic
