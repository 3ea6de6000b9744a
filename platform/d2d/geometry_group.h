// A geometry group: geometries of one factory filled together under the group's fill mode.
#pragma once

#include "platform/d2d/geometry.h"

namespace tessalind::platform::d2d {

class GeometryGroup final : public Geometry<GeometryGroup, ID2D1GeometryGroup> {
 public:
  // D2DERR_WRONG_FACTORY for a member of another factory, E_INVALIDARG for a null or
  // foreign member or a fill mode outside the enumeration.
  static HRESULT make(ComPtr<ID2D1Factory> factory, D2D1_FILL_MODE fill_mode, ID2D1Geometry** geometries,
                      UINT32 count, ComPtr<GeometryGroup>* made);

  GeometryGroup(ComPtr<ID2D1Factory> factory, D2D1_FILL_MODE fill_mode)
      : Geometry(std::move(factory)), fill_mode_(fill_mode) {}

  void* query_extra(REFIID riid) { return query_geometry(riid); }

  D2D1_FILL_MODE GetFillMode() override { return fill_mode_; }
  UINT32 GetSourceGeometryCount() override { return static_cast<UINT32>(members_.size()); }
  void GetSourceGeometries(ID2D1Geometry** geometries, UINT32 geometriesCount) override;

  bool append_paths(std::vector<const tessalind::d2d::Path*>& paths) override;
  tessalind::d2d::FillMode source_fill_mode() override {
    return static_cast<tessalind::d2d::FillMode>(fill_mode_);
  }

 private:
  D2D1_FILL_MODE fill_mode_;
  std::vector<ComPtr<ID2D1Geometry>> members_;
  std::vector<ComPtr<IGeometrySource>> sources_;
};

}  // namespace tessalind::platform::d2d
