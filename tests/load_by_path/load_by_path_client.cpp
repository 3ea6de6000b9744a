// A host that loads the component by the path of its file, as a Windows Runtime host loads an
// in-process component: it links neither library and finds every entry point through dlopen.
// Usage: load_by_path_client <path of libQuorvantel.Tessalind.WinRT.so>
#include <dlfcn.h>

#include <cstdio>
#include <string_view>

#include "Quorvantel.Tessalind.WinRT.h"

namespace {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;

struct Entry {
  decltype(&DllGetActivationFactory) get_factory;
  decltype(&DllCanUnloadNow) can_unload;
  decltype(&WindowsCreateString) create_string;
  decltype(&WindowsDeleteString) delete_string;
};

template <typename Function>
bool find(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  if (!*function) std::fprintf(stderr, "no %s: %s\n", name, dlerror());
  return *function != nullptr;
}

// Activates a Matrix through the loaded library and releases everything it made.
bool use_component(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "dlopen failed: %s\n", dlerror());
    return false;
  }
  Entry entry{};
  // The string functions come from the platform library, which the component's run path found.
  bool ok = find(library, "DllGetActivationFactory", &entry.get_factory) &&
            find(library, "DllCanUnloadNow", &entry.can_unload) &&
            find(library, "WindowsCreateString", &entry.create_string) &&
            find(library, "WindowsDeleteString", &entry.delete_string);
  if (ok) {
    constexpr std::u16string_view name = u"Quorvantel.Tessalind.WinRT.Matrix";
    HSTRING class_id = nullptr;
    IActivationFactory* factory = nullptr;
    WinRT::__IMatrixFactory* matrices = nullptr;
    WinRT::__IMatrixPublicNonVirtuals* matrix = nullptr;
    float dx = 0;
    ok = entry.create_string(name.data(), name.size(), &class_id) == S_OK &&
         entry.get_factory(class_id, &factory) == S_OK &&
         factory->QueryInterface(WinRT::__IMatrixFactory::iid, reinterpret_cast<void**>(&matrices)) == S_OK &&
         matrices->CreateInstance1(1, 0, 0, 1, 7.5f, 0, &matrix) == S_OK && matrix->get_Dx(&dx) == S_OK &&
         dx == 7.5f;
    if (matrix) matrix->Release();
    if (matrices) matrices->Release();
    if (factory) factory->Release();
    entry.delete_string(class_id);
    if (!ok) std::fprintf(stderr, "activating a Matrix failed\n");
    if (ok && entry.can_unload() != S_OK) {
      std::fprintf(stderr, "DllCanUnloadNow is not S_OK with nothing alive\n");
      ok = false;
    }
  }
  if (dlclose(library) != 0) {
    std::fprintf(stderr, "dlclose failed: %s\n", dlerror());
    return false;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <component library path>\n", argv[0]);
    return 2;
  }
  // Load, use and unload twice: the second load starts the library afresh.
  for (int round = 1; round <= 2; ++round) {
    if (!use_component(argv[1])) {
      std::fprintf(stderr, "round %d failed\n", round);
      return 1;
    }
    if (dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD)) {
      std::fprintf(stderr, "round %d: the library stayed loaded after dlclose\n", round);
      return 1;
    }
  }
  std::puts("loaded by path, used, unloaded and loaded again");
  return 0;
}
