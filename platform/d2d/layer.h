// A layer: the resource PushLayer draws through. Its pixels are made at each push, over
// the pushed bounds only, so the object itself is its requested size and whether it is in use.
#pragma once

#include "platform/d2d/resource.h"

namespace tessalind::platform::d2d {

class Layer final : public Resource<Layer, ID2D1Layer> {
 public:
  static constexpr IID own_iid = {
      0xEED4E0DB, 0x21B9, 0x4B03, {0xB8, 0xE8, 0x7B, 0x27, 0x2C, 0xD9, 0xAA, 0x17}};
  static ComPtr<Layer> from(IUnknown* object);

  Layer(ComPtr<ID2D1Factory> factory, D2D1_SIZE_F size) : Resource(std::move(factory)), size_(size) {}

  void* query_extra(REFIID riid);
  D2D1_SIZE_F GetSize() override { return size_; }

  bool in_use = false;

 private:
  D2D1_SIZE_F size_;
};

}  // namespace tessalind::platform::d2d
