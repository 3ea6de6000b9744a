// The exported maker of IVector<float>, for clients without a language projection.
#include "platform/foundation/vector.h"

// Copies the values, so the caller keeps its array. Null values with count 0 make an empty vector.
extern "C" TESSALIND_EXPORT HRESULT
TessalindCreateSingleVector(std::uint32_t count, const float* values,
                            ABI::Windows::Foundation::Collections::IVector<float>** vector) {
  using namespace tessalind::platform;
  if (!vector) return E_POINTER;
  *vector = nullptr;
  if (!values && count > 0) return E_POINTER;
  std::vector<float> items;
  // C clients cannot catch an exception, so running out of memory while copying becomes a result
  // here.
  try {
    items.assign(values, values + count);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return make_and_query<Vector<float>>(wfc::IVector<float>::iid, reinterpret_cast<void**>(vector),
                                       std::move(items));
}
