// The device contexts of one device whose passes hold drawing not yet rendered. Whoever is
// about to read or change a bitmap's pixels outside a context has them rendered first, so that
// recording a pass changes nothing a caller can see.
#pragma once

#include <mutex>
#include <vector>

namespace tessalind::platform::d2d {

class PendingDrawing {
 public:
  // Renders what was recorded and not yet rendered.
  virtual void render_pending() = 0;

 protected:
  ~PendingDrawing() = default;
};

class PendingDrawings {
 public:
  void add(PendingDrawing* drawing);
  void remove(PendingDrawing* drawing);
  // Renders every context's recorded drawing.
  void render_all();

 private:
  std::mutex mutex_;  // held while rendering, so that no context goes away meanwhile
  std::vector<PendingDrawing*> drawings_;
};

}  // namespace tessalind::platform::d2d
