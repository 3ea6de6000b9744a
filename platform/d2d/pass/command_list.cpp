#include "platform/d2d/pass/command_list.h"

namespace tessalind::platform::d2d {
namespace {

std::size_t bytes_of(const Command& command) {
  std::size_t bytes = sizeof(Command);
  if (const auto* paint = std::get_if<PaintShape>(&command)) {
    bytes += paint->shape.paths.size() * sizeof(void*);
    if (paint->shape.own)
      bytes += paint->shape.own->points().size() * sizeof(engine::Point) + sizeof(engine::Path);
  } else if (const auto* masks = std::get_if<PaintMasks>(&command)) {
    bytes += masks->masks.size() * sizeof(PaintMasks::Mask) + masks->coverage.size();
  }
  return bytes;
}

}  // namespace

void CommandList::add(Command command) {
  bytes_ += bytes_of(command);
  commands_.push_back(std::move(command));
}

void CommandList::clear() {
  commands_.clear();
  bytes_ = 0;
}

}  // namespace tessalind::platform::d2d
