/*
 * Guards a path geometry's single writing by its state: Open moves it from Empty to Open and hands
 * out the sink, whose finish call makes it Closed or Failed. The readers here refuse any state but
 * Closed.
 */
#include "platform/d2d/path_geometry.h"

#include "platform/d2d/geometry_sink.h"

namespace tessalind::platform::d2d {

HRESULT PathGeometry::Open(ID2D1GeometrySink** geometrySink) {
  if (!geometrySink) return E_POINTER;
  *geometrySink = nullptr;
  State expected = State::Empty;
  // The compare-exchange lets one of several concurrent callers through; the others get
  // D2DERR_WRONG_STATE.
  if (!state_.compare_exchange_strong(expected, State::Open, std::memory_order_acq_rel))
    return D2DERR_WRONG_STATE;
  GeometrySink* sink = make_object<GeometrySink>(ComPtr<PathGeometry>(this));
  if (!sink) {
    // No sink exists to finish the path, so going back to Empty lets a later Open succeed.
    state_.store(State::Empty, std::memory_order_release);
    return E_OUTOFMEMORY;
  }
  *geometrySink = sink;
  return S_OK;
}

HRESULT PathGeometry::Stream(ID2D1GeometrySink* geometrySink) {
  if (!geometrySink) return E_INVALIDARG;
  if (state_.load(std::memory_order_acquire) != State::Closed) return D2DERR_WRONG_STATE;
  replay_path(path_, geometrySink);
  return S_OK;
}

HRESULT PathGeometry::GetSegmentCount(UINT32* count) {
  if (!count) return E_POINTER;
  if (state_.load(std::memory_order_acquire) != State::Closed) return D2DERR_WRONG_STATE;
  *count = path_.segment_count();
  return S_OK;
}

HRESULT PathGeometry::GetFigureCount(UINT32* count) {
  if (!count) return E_POINTER;
  if (state_.load(std::memory_order_acquire) != State::Closed) return D2DERR_WRONG_STATE;
  *count = path_.figure_count();
  return S_OK;
}

bool PathGeometry::append_paths(std::vector<const tessalind::d2d::Path*>& paths) {
  // The acquire load pairs with the release store in finish, so the whole path is visible once
  // Closed is read.
  if (state_.load(std::memory_order_acquire) != State::Closed) return false;
  // The pointer refers to this object's member, so the geometry must outlive its use.
  paths.push_back(&path_);
  return true;
}

}  // namespace tessalind::platform::d2d
