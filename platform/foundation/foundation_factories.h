// Activation factories of the Windows.Foundation classes the platform provides, for the
// platform's class table.
#pragma once

#include "tessalind/abi/winrt.h"

namespace tessalind::platform {

// "Windows.Foundation.PropertyValue": IActivationFactory and IPropertyValueStatics.
HRESULT get_property_value_factory(REFIID iid, void** factory);

}  // namespace tessalind::platform
