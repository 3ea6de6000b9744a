// Activation factories of the Windows.Storage.Streams classes the platform provides, for
// the platform's class table.
#pragma once

#include "tessalind/abi/winrt.h"

namespace tessalind::platform {

// "Windows.Storage.Streams.Buffer": IActivationFactory (no default constructor) and IBufferFactory.
HRESULT get_buffer_factory(REFIID iid, void** factory);
// "Windows.Storage.Streams.InMemoryRandomAccessStream": IActivationFactory.
HRESULT get_memory_stream_factory(REFIID iid, void** factory);

}  // namespace tessalind::platform
