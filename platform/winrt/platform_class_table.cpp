// The activation table of the platform's runtime classes.

#include "platform/winrt/platform_class_table.h"

#include <initializer_list>

#include "platform/foundation/foundation_factories.h"
#include "platform/streams/stream_factories.h"
#include "platform/xaml/surface_image_source.h"

namespace tessalind::platform {
namespace {

// One row per class: {class name, its factory getter}.
constexpr std::initializer_list<PlatformClassRow> platform_classes = {
    {u"Windows.Foundation.PropertyValue", &get_property_value_factory},
    {u"Windows.Storage.Streams.Buffer", &get_buffer_factory},
    {u"Windows.Storage.Streams.InMemoryRandomAccessStream", &get_memory_stream_factory},
    {u"Windows.UI.Xaml.Media.Imaging.SurfaceImageSource", &get_surface_image_source_factory},
};

}  // namespace

std::span<const PlatformClassRow> platform_class_rows() {
  return {platform_classes.begin(), platform_classes.size()};
}

}  // namespace tessalind::platform
