// The shape of every imaging class but PixelFormat, written once: one counted reference to
// one native imaging object, taken over from the member that made it, the disposed flag and
// IClosable. Close (or the final release) releases the native object exactly once; a class
// that holds more references gives its own destroy().
#pragma once

#include <utility>

#include "runtime/activation_factory.h"
#include "runtime/raise_from_hresult.h"
#include "tessalind/component/imaging.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::imaging {

using namespace ABI::Quorvantel::Tessalind::WinRT;

template <typename Derived, runtime::FixedName ShortName, typename Interface, typename Native>
class ImagingWrapper
    : public runtime::RuntimeClass<Derived, ShortName, Interface, runtime::Closable<Derived>> {
 public:
  explicit ImagingWrapper(ComPtr<Native> native) : native_(std::move(native)) {}

  // The native object, for other imaging members; a closed object has none. The frame
  // refuses a closed object's own members first, so a closed one here was passed in.
  Native* native() const {
    static constexpr auto closed_argument =
        runtime::FixedName(u"the ") + ShortName + runtime::FixedName(u" passed in is closed");
    if (!native_) runtime::RaiseFromHResult(RO_E_CLOSED, closed_argument.view());
    return native_.get();
  }

  void destroy() { native_.reset(); }

 protected:
  ComPtr<Native> native_;
};

// A new wrapper W around native, handed out as its interface.
template <typename W, typename Native>
auto* wrap(ComPtr<Native> native) {
  return runtime::make<W>(std::move(native)).detach()->abi();
}

// Calls make(out) on a platform creating call and takes over what it made; a failure, or a
// success that made nothing, is raised (a refused argument with rule, when one is given).
template <typename Native, typename Make>
ComPtr<Native> obtain(Make&& make, std::u16string_view rule = {}) {
  ComPtr<Native> made;
  const HRESULT hr = make(made.put());
  if (rule.empty())
    runtime::check(hr);
  else
    runtime::check_arguments(hr, rule);
  if (!made) runtime::RaiseFromHResult(E_POINTER, u"the imaging service returned no object");
  return made;
}

}  // namespace tessalind::imaging
