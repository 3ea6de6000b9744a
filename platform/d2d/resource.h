// The base of every Direct2D resource of this platform: the object base plus the factory
// the resource belongs to (ID2D1Resource::GetFactory), and the private interfaces through
// which the device context reads the resources it is handed.
#pragma once

#include "platform/com/com_object.h"
#include "tessalind/platform/d2d1.h"

namespace tessalind::platform::d2d {

template <typename Derived, typename... Interfaces>
class Resource : public ComObject<Derived, Interfaces...> {
 public:
  explicit Resource(ComPtr<ID2D1Factory> factory) : factory_(std::move(factory)) {}

  void GetFactory(ID2D1Factory** factory) override {
    if (!factory) return;
    factory_->AddRef();
    *factory = factory_.get();
  }
  ID2D1Factory* factory() const { return factory_.get(); }

 protected:
  ~Resource() = default;

 private:
  ComPtr<ID2D1Factory> factory_;
};

// D2D1 colour (straight alpha, 0..1) to premultiplied B8G8R8A8 bytes, with an extra opacity;
// out-of-range and NaN channels are clamped.
std::uint32_t premultiply(const D2D1_COLOR_F& color, float opacity);

// A 0..1 factor as a 0..255 coverage, clamped (NaN is 0).
std::uint8_t unit_to_byte(float value);

}  // namespace tessalind::platform::d2d
