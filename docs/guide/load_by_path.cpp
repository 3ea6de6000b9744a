// Loading by path: a host that links neither library finds the component with dlopen, as a
// Windows Runtime host loads an in-process component, and draws through the raw interface.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/com_ptr.h"

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;

// decltype(&Name) at the call sites takes the function's type from the header without needing its
// symbol at link time; dlsym then supplies the address at run time, found by the same name.
template <typename Function>
Function find(void* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(library, name));
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: load_by_path <output.png> <path of libQuorvantel.Tessalind.WinRT.so>\n");
    return 2;
  }
  // RTLD_NOW resolves the component's symbols here, so a missing one makes dlopen fail instead of
  // a later call. RTLD_LOCAL keeps its names out of the global scope, which is why the lookups go
  // through the handle.
  void* library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
  if (!library) return std::fprintf(stderr, "%s\n", dlerror()), 1;
  // The platform library's functions come through the component's handle: its run path found it.
  const auto get_factory = find<decltype(&DllGetActivationFactory)>(library, "DllGetActivationFactory");
  const auto create_string = find<decltype(&WindowsCreateString)>(library, "WindowsCreateString");
  const auto delete_string = find<decltype(&WindowsDeleteString)>(library, "WindowsDeleteString");
  const auto open_file =
      find<decltype(&CreateRandomAccessStreamOnFile)>(library, "CreateRandomAccessStreamOnFile");
  // Gets the activation factory by runtime class name, then asks it for the interface in iid,
  // which goes to the caller through factory. class_id starts null and WindowsDeleteString accepts
  // null, so the one delete covers a failed create too.
  const auto factory_of = [&](std::u16string_view name, const IID& iid, void** factory) {
    HSTRING class_id = nullptr;
    tessalind::ComPtr<IActivationFactory> activation;
    HRESULT hr = create_string(name.data(), static_cast<std::uint32_t>(name.size()), &class_id);
    if (SUCCEEDED(hr)) hr = get_factory(class_id, activation.put());
    if (SUCCEEDED(hr)) hr = activation->QueryInterface(iid, factory);
    delete_string(class_id);
    return hr;
  };
  HRESULT hr = S_OK;
  {
    // These pointers live in an inner block so that their references are dropped before
    // DllCanUnloadNow is asked, with the library still loaded for the Release calls.
    tessalind::ComPtr<WinRT::__IGraphics2DFactory> graphics_factory;
    tessalind::ComPtr<WinRT::__IGraphicBrushFactory> brush_factory;
    tessalind::ComPtr<WinRT::__IGraphics2DPublicNonVirtuals> g;
    tessalind::ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> brush;
    tessalind::ComPtr<ABI::Windows::Storage::Streams::IRandomAccessStream> file;
    std::u16string output(argv[1], argv[1] + std::string_view(argv[1]).size());  // an ASCII path
    // From here hr carries the first failure: once it is set, the remaining steps are skipped and
    // the code is printed after the block.
    if (SUCCEEDED(hr))
      hr = factory_of(u"Quorvantel.Tessalind.WinRT.Graphics2D", WinRT::__IGraphics2DFactory::iid,
                      graphics_factory.put_void());
    if (SUCCEEDED(hr))
      hr = factory_of(u"Quorvantel.Tessalind.WinRT.GraphicBrush", WinRT::__IGraphicBrushFactory::iid,
                      brush_factory.put_void());
    if (SUCCEEDED(hr)) hr = graphics_factory->CreateInstance1(240, 140, g.put());
    if (SUCCEEDED(hr)) hr = brush_factory->CreateInstance1({255, 40, 120, 200}, brush.put());  // {A, R, G, B}
    if (SUCCEEDED(hr)) hr = g->CreateOffscreenTarget();
    if (SUCCEEDED(hr)) hr = g->BeginDraw();
    if (SUCCEEDED(hr)) hr = g->FillEllipse(brush.get(), 120, 70, 100, 50);
    if (SUCCEEDED(hr)) hr = g->EndDraw();
    if (SUCCEEDED(hr))
      hr = open_file(output.c_str(), TESSALIND_FILE_ACCESS_READ_WRITE,
                     ABI::Windows::Storage::Streams::IRandomAccessStream::iid, file.put_void());
    if (SUCCEEDED(hr)) hr = g->SaveAsPng(file.get());
  }
  if (FAILED(hr)) std::fprintf(stderr, "failed: 0x%08X\n", static_cast<unsigned>(hr));
  // Every object is released: the component may go.
  if (find<decltype(&DllCanUnloadNow)>(library, "DllCanUnloadNow")() == S_OK) dlclose(library);
  return FAILED(hr) ? 1 : 0;
}
