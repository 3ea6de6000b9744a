// CoTaskMem: the allocator whose blocks cross the binary interface (result arrays,
// interface lists) and are freed by whoever receives them.

#include <cstdlib>

#include "tessalind/abi/com.h"

extern "C" {

// A zero-byte request still gives a distinct block, so a non-null result always means success.
void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size ? size : 1); }

void CoTaskMemFree(void* memory) { std::free(memory); }

}  // extern "C"
