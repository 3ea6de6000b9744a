/*
 * Builds a COM group from member geometries and passes on their paths as its own. Each member is
 * held twice, as the geometry handed back to callers and as the source its paths come from, with
 * equal indices in both lists.
 */
#include "platform/d2d/geometry_group.h"

namespace tessalind::platform::d2d {

HRESULT GeometryGroup::make(ComPtr<ID2D1Factory> factory, D2D1_FILL_MODE fill_mode,
                            ID2D1Geometry** geometries, UINT32 count, ComPtr<GeometryGroup>* made) {
  if (fill_mode > D2D1_FILL_MODE_WINDING || (count > 0 && !geometries)) return E_INVALIDARG;
  // The group is held by a ComPtr from here on, so every early return releases it with the members
  // gathered so far.
  auto group = ComPtr<GeometryGroup>::attach(make_object<GeometryGroup>(factory, fill_mode));
  if (!group) return E_OUTOFMEMORY;
  try {
    group->members_.reserve(count);
    group->sources_.reserve(count);
    for (UINT32 i = 0; i < count; ++i) {
      ComPtr<IGeometrySource> source = geometry_source(geometries[i]);
      if (!source) return E_INVALIDARG;
      if (source->source_factory() != factory.get()) return D2DERR_WRONG_FACTORY;
      group->members_.emplace_back(geometries[i]);
      group->sources_.push_back(std::move(source));
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *made = std::move(group);
  return S_OK;
}

void GeometryGroup::GetSourceGeometries(ID2D1Geometry** geometries, UINT32 geometriesCount) {
  if (!geometries) return;
  for (UINT32 i = 0; i < geometriesCount; ++i) {
    // Slots beyond the last member are set to null; each one filled carries a reference the caller
    // must release.
    geometries[i] = i < members_.size() ? members_[i].get() : nullptr;
    if (geometries[i]) geometries[i]->AddRef();
  }
}

bool GeometryGroup::append_paths(std::vector<const tessalind::d2d::Path*>& paths) {
  // Stops at the first member that fails; paths appended before it stay in the list.
  for (const ComPtr<IGeometrySource>& source : sources_)
    if (!source->append_paths(paths)) return false;
  return true;
}

}  // namespace tessalind::platform::d2d
