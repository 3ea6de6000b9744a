// The activatable class table: one row a runtime class, each row the class id and the
// creator that builds a new factory for it (no factory is kept between requests).
#pragma once

#include <new>
#include <span>
#include <string_view>

#include "runtime/activation_factory.h"

namespace tessalind::runtime {

struct ActivationRow {
  std::u16string_view class_id;
  HRESULT (*create_factory)(REFIID riid, void** factory);
};

// Builds factory F, answers it through riid and drops the construction reference
// (so a failed query destroys the factory again).
template <typename F>
HRESULT create_factory(REFIID riid, void** factory) {
  ComPtr<F> created;
  const HRESULT made = invoke_static({static_cast<const F*>(nullptr), "DllGetActivationFactory"},
                                     [&] { created = make<F>(); });
  if (FAILED(made)) return made;
  return created->QueryInterface(riid, factory);
}

template <typename F>
constexpr ActivationRow row() {
  return {F::instance_class_id.view(), &create_factory<F>};
}

std::span<const ActivationRow> activation_table();

// DllGetActivationFactory's lookup: a known class id gets a new factory.
HRESULT get_activation_factory(HSTRING class_id, IActivationFactory** factory);

}  // namespace tessalind::runtime
