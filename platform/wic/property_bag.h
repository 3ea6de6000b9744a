// A frame's encoder options (IPropertyBag2): a fixed list of named, typed values that start at the
// container's defaults. Writing checks the name, the type and the range; the frame reads the values at its
// Initialize.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

struct EncoderOption {
  std::u16string name;
  VARIANT value;  // its vt is the option's type
  double minimum;
  double maximum;
};

// The numeric value of a VT_BOOL, VT_UI1 or VT_R4 option.
double option_number(const VARIANT& value);

class PropertyBag final : public ComObject<PropertyBag, IPropertyBag2, IAgileObject> {
 public:
  explicit PropertyBag(std::vector<EncoderOption> options);

  HRESULT Read(ULONG count, PROPBAG2* properties, IErrorLog* errorLog, VARIANT* values,
               HRESULT* errors) override;
  HRESULT Write(ULONG count, PROPBAG2* properties, VARIANT* values) override;
  HRESULT CountProperties(ULONG* count) override;
  HRESULT GetPropertyInfo(ULONG first, ULONG count, PROPBAG2* properties, ULONG* written) override;
  HRESULT LoadObject(LPCOLESTR name, DWORD hint, IUnknown* object, IErrorLog* errorLog) override;

 private:
  EncoderOption* find(LPCOLESTR name);

  std::mutex mutex_;
  std::vector<EncoderOption> options_;
};

// Reads the options' current values from any property bag (null: the defaults stay).
void read_options(IPropertyBag2* bag, std::vector<EncoderOption>& options);
// The option's value by name; the option must be in the list.
double option_value(const std::vector<EncoderOption>& options, std::u16string_view name);

}  // namespace tessalind::platform::wic
