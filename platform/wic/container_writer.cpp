/*
 * Looks up an encoder's functions by container GUID in a fixed table; a container without a row
 * gets null.
 */
#include "platform/wic/container_writer.h"

#include "platform/wic/jpeg_encoder.h"
#include "platform/wic/png_encoder.h"

namespace tessalind::platform::wic {
namespace {

// writer_for hands out addresses of these rows, which stay valid because the table is static.
const ContainerWriter writers[] = {
    {GUID_ContainerFormatPng, png_default_options, nearest_png_format, start_png},
    {GUID_ContainerFormatJpeg, jpeg_default_options, nearest_jpeg_format, start_jpeg},
};

}  // namespace

const ContainerWriter* writer_for(const GUID& container) {
  for (const ContainerWriter& writer : writers)
    if (writer.container == container) return &writer;
  return nullptr;
}

}  // namespace tessalind::platform::wic
