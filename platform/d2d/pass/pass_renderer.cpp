#include "platform/d2d/pass/pass_renderer.h"

#include <algorithm>
#include <optional>

namespace tessalind::platform::d2d {
namespace {

// A target of fewer pixels than this (256 x 256) is drawn call by call on the calling thread:
// handing its bands to other threads costs more than they save.
constexpr std::size_t fewest_banded_pixels = std::size_t{256} * 256;
// No band is thinner than this many rows.
constexpr int fewest_band_rows = 16;
// A list that touches fewer pixels than this (about a millisecond's drawing) is rendered on
// the calling thread: waking the workers would cost about as much as they save.
constexpr std::size_t least_banded_work = std::size_t{2} << 20;

}  // namespace

PassRenderer::~PassRenderer() {
  render_pending();
  leave_pending();
}

void PassRenderer::set_target(Bitmap* target) {
  render_pending();
  bands_.clear();
  target_ = target;
}

bool PassRenderer::defers() const {
  const D2D1_SIZE_U size = target_->GetPixelSize();
  return factory_.band_workers().workers() > 1 &&
         std::size_t(size.width) * std::size_t(size.height) >= fewest_banded_pixels &&
         size.height >= UINT32{2 * fewest_band_rows};
}

void PassRenderer::draw(PaintShape shape, float reach) {
  // Only a recorded shape needs its rows: bounding a path with arcs flattens them.
  if (defers()) shape.bound_rows(reach);
  draw(Command(std::move(shape)));
}

void PassRenderer::draw(Command command) {
  if (!defers()) {
    const auto hold = factory_.lock_for_drawing();
    whole_target_band(&command).draw(command);
    return;
  }
  if (!pending_) {
    device_.pending_drawings().add(this);
    pending_ = true;
  }
  const std::lock_guard lock(list_mutex_);
  list_.add(std::move(command));
  if (list_.full()) render_list(false);
}

void PassRenderer::paint_now(const std::function<void(const Surface&)>& paint) {
  const auto hold = factory_.lock_for_drawing();
  paint(whole_target_band(nullptr).current_surface());
}

BandRenderer& PassRenderer::whole_target_band(const Command* next) {
  const engine::PixelBuffer pixels = target_->storage();
  if (bands_.empty()) bands_.emplace_back(pixels, 0, pixels.height);
  if (const InitialRows owed = target_->take_initial_rows()) bands_.front().prepare(owed, next);
  if (DxgiSurface* surface = target_->own_surface()) surface->mark_changed();
  return bands_.front();
}

void PassRenderer::render_list(bool pass_ends) {
  if (list_.empty()) return;
  const auto hold = factory_.lock_for_drawing();
  WorkerPool& workers = factory_.band_workers();
  // What the rows owe (zeroes, a surface's deferred copy) each band gives its own, on its worker.
  const InitialRows owed = target_->take_initial_rows();
  // A list of little work is drawn by the calling thread alone.
  const WorkerPool::CoreClaim cores(list_.work() < least_banded_work ? 1 : workers.workers());
  // The bands stay as they are while a layer is open in them; otherwise they are cut anew.
  if (std::none_of(bands_.begin(), bands_.end(), [](const BandRenderer& b) { return b.has_open_layers(); })) {
    const engine::PixelBuffer pixels = target_->storage();
    // Four bands a core, taken in turn, even out the uneven work of a pass's rows (a chart's
    // lower lines wiggle more than its upper ones): repeating the shapes that cross a band edge
    // costs less. One core granted draws one band, on this thread.
    const int per_core = cores.granted() > 1 ? 4 : 1;
    const int count = std::max(1, std::min(cores.granted() * per_core, pixels.height / fewest_band_rows));
    bands_.clear();
    for (int band = 0; band < count; ++band)
      bands_.emplace_back(pixels, int(std::int64_t{pixels.height} * band / count),
                          int(std::int64_t{pixels.height} * (band + 1) / count));
  }
  DxgiSurface* surface = target_->own_surface();
  const std::optional<DxgiSurface::SharedRows> copy_out =
      surface && pass_ends ? surface->expected_copy_out() : std::nullopt;
  const std::uint64_t changes_before = surface ? surface->changes() : 0;
  workers.run(int(bands_.size()), [this, &owed, &copy_out](int band) {
    BandRenderer& renderer = bands_[std::size_t(band)];
    renderer.prepare(owed, &list_.commands().front());
    for (const Command& command : list_.commands()) renderer.draw(command);
    if (copy_out) renderer.copy_out(*copy_out);
  });
  list_.clear();
  if (copy_out)
    surface->copied_out(changes_before);
  else if (surface)
    surface->mark_changed();
}

void PassRenderer::render_pending() {
  const std::lock_guard lock(list_mutex_);
  render_list(false);
}

void PassRenderer::end_pass() {
  {
    const std::lock_guard lock(list_mutex_);
    render_list(true);
  }
  leave_pending();
}

void PassRenderer::leave_pending() {
  if (!pending_) return;
  device_.pending_drawings().remove(this);
  pending_ = false;
}

}  // namespace tessalind::platform::d2d
