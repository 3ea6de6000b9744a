// Bitmap: a device bitmap made by Graphics2D.CreateBitmapFromWicBitmap. Drawing it leaves
// it whole, so it draws the same every time.
#pragma once

#include "runtime/object_base.h"
#include "tessalind/component/resources.h"
#include "tessalind/platform/d2d1.h"

namespace tessalind::resources {

using ABI::Quorvantel::Tessalind::WinRT::__IBitmapPublicNonVirtuals;
using ABI::Windows::Foundation::Size;

class Bitmap final : public runtime::RuntimeClass<Bitmap, u"Bitmap", __IBitmapPublicNonVirtuals> {
 public:
  explicit Bitmap(ID2D1Bitmap* bitmap) : bitmap_(bitmap) {}

  // In device-independent pixels.
  HRESULT GetSize(Size* result) override;

  ID2D1Bitmap* bitmap() const { return bitmap_.get(); }

 private:
  const ComPtr<ID2D1Bitmap> bitmap_;
};

}  // namespace tessalind::resources
