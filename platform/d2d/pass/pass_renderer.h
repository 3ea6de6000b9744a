// How a device context's drawing reaches its target. A small target, or any target with one
// worker, has each command rendered at once on the calling thread, as one band of every row.
// A larger target's commands wait in a list, rendered in bands of rows on the factory's
// workers at the pass's end, at a flush, when the target changes, when the list is full, at
// the context's release, or before anyone reads or changes pixels (the device's register of
// pending drawings). Pixels change under the factory's drawing lock, so contexts of one
// multi-threaded factory may draw from several threads.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/d2d/bitmap.h"
#include "platform/d2d/device.h"
#include "platform/d2d/factory.h"
#include "platform/d2d/pass/band_renderer.h"
#include "platform/d2d/pass/command_list.h"
#include "platform/d2d/pass/pending_drawings.h"

namespace tessalind::platform::d2d {

class PassRenderer final : private PendingDrawing {
 public:
  PassRenderer(Factory& factory, Device& device) : factory_(factory), device_(device) {}
  // What was drawn reaches the target even when the pass is not ended.
  ~PassRenderer();
  PassRenderer(const PassRenderer&) = delete;
  PassRenderer& operator=(const PassRenderer&) = delete;

  // What was drawn on the old target reaches it first.
  void set_target(Bitmap* target);
  // Whether the target's drawing is recorded to be rendered later in bands, or rendered call
  // by call.
  bool defers() const;
  // Renders the command now (call by call) or adds it to the list.
  void draw(Command command);
  // The same for a shape whose outline reaches `reach` device pixels past its path.
  void draw(PaintShape shape, float reach);
  // Call by call: paints straight into the target (glyph masks, with no command between).
  void paint_now(const std::function<void(const Surface&)>& paint);
  // Renders what the list holds (a flush).
  void render_pending() override;
  // Renders what the list holds as the pass ends, and leaves the device's register.
  void end_pass();

 private:
  // The one band a target drawn call by call is drawn in, over all its rows, given what they
  // owe unless `next`, the command about to be drawn, replaces them.
  BandRenderer& whole_target_band(const Command* next);
  // Renders what the list holds and empties it, its mutex held. When the pass ends there, the
  // bands of a surface whose rows its owner copies out at its draw's end are copied out as they
  // are finished.
  void render_list(bool pass_ends);
  void leave_pending();

  Factory& factory_;
  Device& device_;
  Bitmap* target_ = nullptr;  // kept alive by the context
  // Recorded and not yet rendered, and the bands rendering it; other threads render it too
  // (before reading pixels), under list_mutex_.
  std::mutex list_mutex_;
  CommandList list_;
  std::vector<BandRenderer> bands_;
  bool pending_ = false;  // in the device's register
};

}  // namespace tessalind::platform::d2d
