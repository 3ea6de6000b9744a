/*
 * Keeps a frame's encoder options behind a mutex and checks what callers write to them. On the
 * encoder's side, read_options goes through the IPropertyBag2 interface to copy the values into a
 * plain option list, from which option_value takes single numbers by name.
 */
#include "platform/wic/property_bag.h"

#include <cstring>

namespace tessalind::platform::wic {

double option_number(const VARIANT& value) {
  switch (value.vt) {
    case VT_BOOL:
      return value.boolVal ? 1.0 : 0.0;
    case VT_UI1:
      return value.bVal;
    case VT_R4:
      return value.fltVal;
    default:
      return 0.0;
  }
}

PropertyBag::PropertyBag(std::vector<EncoderOption> options) : options_(std::move(options)) {}

// The caller must hold mutex_. The pointer leads into options_, whose size does not change after
// construction, so it stays valid. Names match exactly, case included, and a null name counts as
// not found.
EncoderOption* PropertyBag::find(LPCOLESTR name) {
  if (!name) return nullptr;
  for (EncoderOption& option : options_)
    if (option.name == name) return &option;
  return nullptr;
}

HRESULT PropertyBag::Read(ULONG count, PROPBAG2* properties, IErrorLog*, VARIANT* values, HRESULT* errors) {
  if (count && (!properties || !values)) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  HRESULT result = S_OK;
  for (ULONG i = 0; i < count; ++i) {
    const EncoderOption* option = find(properties[i].pstrName);
    // A missing name yields an empty VARIANT and does not stop the loop, so the other values are
    // still filled in.
    values[i] = option ? option->value : VARIANT{};
    const HRESULT hr = option ? S_OK : WINCODEC_ERR_PROPERTYNOTFOUND;
    if (errors) errors[i] = hr;
    if (FAILED(hr)) result = hr;
  }
  return result;
}

HRESULT PropertyBag::Write(ULONG count, PROPBAG2* properties, VARIANT* values) {
  if (count && (!properties || !values)) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  // Every value is checked before any is kept, so a refused write changes nothing.
  for (ULONG i = 0; i < count; ++i) {
    const EncoderOption* option = find(properties[i].pstrName);
    if (!option) return WINCODEC_ERR_PROPERTYNOTFOUND;
    // Types are not converted: a VT_I4 holding 1 is refused for a VT_UI1 option.
    if (values[i].vt != option->value.vt) return WINCODEC_ERR_PROPERTYUNEXPECTEDTYPE;
    const double number = option_number(values[i]);
    // Written as a negated range test so that a NaN in a VT_R4 value is refused too.
    if (!(number >= option->minimum && number <= option->maximum)) return E_INVALIDARG;
  }
  // find cannot return null here: the loop above found each name and the lock is still held. If a
  // name comes twice, the last value wins.
  for (ULONG i = 0; i < count; ++i) find(properties[i].pstrName)->value = values[i];
  return S_OK;
}

HRESULT PropertyBag::CountProperties(ULONG* count) {
  if (!count) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  *count = static_cast<ULONG>(options_.size());
  return S_OK;
}

HRESULT PropertyBag::GetPropertyInfo(ULONG first, ULONG count, PROPBAG2* properties, ULONG* written) {
  if (!properties || !written) return E_INVALIDARG;
  *written = 0;
  std::lock_guard lock(mutex_);
  // Starting at or past the end is an error, but asking for too many is not: with 3 options, first
  // 1 and count 5 fill 2.
  if (first >= options_.size()) return E_INVALIDARG;
  ULONG filled = 0;
  for (; filled < count && first + filled < options_.size(); ++filled) {
    const EncoderOption& option = options_[first + filled];
    // Room for the terminator is included: the 12 characters of FilterOption take 26 bytes. On
    // success the caller owns the name.
    const std::size_t bytes = (option.name.size() + 1) * sizeof(char16_t);
    auto* name = static_cast<char16_t*>(CoTaskMemAlloc(bytes));
    if (!name) {
      // Takes back the names already handed out; written stays 0, so the caller has nothing to
      // free.
      for (ULONG i = 0; i < filled; ++i) CoTaskMemFree(properties[i].pstrName);
      return E_OUTOFMEMORY;
    }
    std::memcpy(name, option.name.c_str(), bytes);
    properties[filled] = {};
    properties[filled].dwType = PROPBAG2_TYPE_DATA;
    properties[filled].vt = option.value.vt;
    properties[filled].pstrName = name;
  }
  *written = filled;
  return S_OK;
}

HRESULT PropertyBag::LoadObject(LPCOLESTR, DWORD, IUnknown*, IErrorLog*) {
  return E_NOTIMPL;  // holds its place in the table: encoder options are values, never objects
}

// The bag may be someone else's implementation, so type and range are checked again here. An
// option that is missing, of another type or out of range keeps the value it had.
void read_options(IPropertyBag2* bag, std::vector<EncoderOption>& options) {
  if (!bag) return;
  for (EncoderOption& option : options) {
    PROPBAG2 property{};
    property.dwType = PROPBAG2_TYPE_DATA;
    property.vt = option.value.vt;
    property.pstrName = option.name.data();
    VARIANT value{};
    HRESULT error = S_OK;
    if (SUCCEEDED(bag->Read(1, &property, nullptr, &value, &error)) && SUCCEEDED(error) &&
        value.vt == option.value.vt) {
      const double number = option_number(value);
      if (number >= option.minimum && number <= option.maximum) option.value = value;
    }
  }
}

double option_value(const std::vector<EncoderOption>& options, std::u16string_view name) {
  for (const EncoderOption& option : options)
    if (option.name == name) return option_number(option.value);
  return 0.0;
}

}  // namespace tessalind::platform::wic
