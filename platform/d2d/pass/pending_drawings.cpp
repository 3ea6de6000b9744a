/*
 * Guards a list of raw pointers with one mutex and renders them in the order added.
 */
#include "platform/d2d/pass/pending_drawings.h"

#include <algorithm>

namespace tessalind::platform::d2d {

void PendingDrawings::add(PendingDrawing* drawing) {
  const std::lock_guard lock(mutex_);
  drawings_.push_back(drawing);
}

void PendingDrawings::remove(PendingDrawing* drawing) {
  const std::lock_guard lock(mutex_);
  std::erase(drawings_, drawing);
}

void PendingDrawings::render_all() {
  // The mutex is not recursive, so render_pending must not call add or remove here.
  const std::lock_guard lock(mutex_);
  for (PendingDrawing* drawing : drawings_) drawing->render_pending();
}

}  // namespace tessalind::platform::d2d
