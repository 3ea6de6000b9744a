// What an encoder's container does with a frame: its default options, the formats it stores, and a row
// writer that encodes rows as they come and hands over the file's bytes at the end.
#pragma once

#include <memory>
#include <vector>

#include "platform/wic/property_bag.h"

namespace tessalind::platform::wic {

// A frame as the container stores it, fixed before its first row.
struct FrameSettings {
  UINT width;
  UINT height;
  GUID pixel_format;  // one the container stores
  bool has_resolution;
  double dpi_x;
  double dpi_y;
  const std::vector<WICColor>& palette;
  const std::vector<EncoderOption>& options;
};

// Encodes a frame's rows in order, height of them in all. After a failure it refuses every later call.
class RowWriter {
 public:
  virtual ~RowWriter() = default;
  virtual HRESULT write_rows(const BYTE* rows, std::size_t stride, UINT count) = 0;
  // After the last row: the whole file.
  virtual HRESULT finish(std::vector<BYTE>& file) = 0;
};

struct ContainerWriter {
  const GUID& container;
  std::vector<EncoderOption> (*default_options)();
  // The format the container stores that is nearest to the requested one.
  const GUID& (*nearest_format)(const GUID& requested);
  HRESULT (*start)(const FrameSettings& frame, std::unique_ptr<RowWriter>& writer);
};

// The writer of a container, or null when no encoder exists for it.
const ContainerWriter* writer_for(const GUID& container);

}  // namespace tessalind::platform::wic
