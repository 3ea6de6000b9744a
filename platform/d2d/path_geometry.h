// A path geometry: one path, written once through the sink that Open hands out.
#pragma once

#include <atomic>

#include "platform/d2d/geometry.h"

namespace tessalind::platform::d2d {

class PathGeometry final : public Geometry<PathGeometry, ID2D1PathGeometry> {
 public:
  enum class State { Empty, Open, Closed, Failed };

  using Geometry::Geometry;

  void* query_extra(REFIID riid) { return query_geometry(riid); }

  HRESULT Open(ID2D1GeometrySink** geometrySink) override;
  HRESULT Stream(ID2D1GeometrySink* geometrySink) override;
  HRESULT GetSegmentCount(UINT32* count) override;
  HRESULT GetFigureCount(UINT32* count) override;

  bool append_paths(std::vector<const tessalind::d2d::Path*>& paths) override;
  tessalind::d2d::FillMode source_fill_mode() override { return path_.fill_mode(); }

  // For the sink: the path being written, and the end of writing.
  tessalind::d2d::Path& path() { return path_; }
  void finish(bool ok) { state_.store(ok ? State::Closed : State::Failed, std::memory_order_release); }

 private:
  // Written by the sink's thread, read by whoever draws: the path is complete once Closed is seen.
  std::atomic<State> state_{State::Empty};
  tessalind::d2d::Path path_;
};

}  // namespace tessalind::platform::d2d
