/*
 * Lets the platform get from a layer's COM pointer back to its Layer, with own_iid answered by
 * identity().
 */
#include "platform/d2d/layer.h"

#include "platform/d3d/own_object.h"

namespace tessalind::platform::d2d {

ComPtr<Layer> Layer::from(IUnknown* object) { return find_own<Layer, ID2D1Layer>(object); }

void* Layer::query_extra(REFIID riid) {
  if (riid == ID2D1Resource::iid) return static_cast<ID2D1Layer*>(this);
  return riid == own_iid ? identity() : nullptr;
}

}  // namespace tessalind::platform::d2d
