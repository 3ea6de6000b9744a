// A tour of Quorvantel.Tessalind.WinRT as a client sees it: every runtime class with how
// it is activated, then a few calls through the binary interface.
#include <cstdio>
#include <string>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/com_ptr.h"

using tessalind::ComPtr;
using tessalind::HString;
namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;

namespace {

std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

void fail(const char* what, HRESULT hr) {
  std::fprintf(stderr, "%s failed: 0x%08X\n", what, static_cast<unsigned>(hr));
  std::exit(1);
}

ComPtr<IActivationFactory> factory_of(std::u16string_view class_id) {
  ComPtr<IActivationFactory> factory;
  const HString name(class_id);
  if (HRESULT hr = DllGetActivationFactory(name.get(), factory.put()); FAILED(hr))
    fail("DllGetActivationFactory", hr);
  return factory;
}

void list_classes() {
  std::printf("%-20s %-22s %s\n", "class", "default constructor", "factory or statics interface");
  for (std::u16string_view class_id : WinRT::RuntimeClassNames) {
    ComPtr<IActivationFactory> factory = factory_of(class_id);
    ComPtr<IInspectable> instance;
    const bool activates = SUCCEEDED(factory->ActivateInstance(instance.put()));
    ULONG count = 0;
    IID* iids = nullptr;
    factory->GetIids(&count, &iids);
    CoTaskMemFree(iids);
    const std::u16string_view short_name = class_id.substr(class_id.rfind(u'.') + 1);
    std::printf("%-20s %-22s %s\n", narrow(short_name).c_str(), activates ? "yes" : "refused",
                count > 1 ? "yes" : "none");
  }
}

void matrices_and_brushes() {
  ComPtr<WinRT::__IMatrixPublicNonVirtuals> matrix;
  auto matrices = factory_of(WinRT::RuntimeClass_Matrix).as<WinRT::__IMatrixFactory>();
  if (HRESULT hr = matrices->CreateInstance1(2, 0, 0, 3, 10, 18, matrix.put()); FAILED(hr))
    fail("Matrix", hr);
  float m11 = 0, m22 = 0, dx = 0, dy = 0;
  matrix->get_M11(&m11);
  matrix->get_M22(&m22);
  matrix->get_Dx(&dx);
  matrix->get_Dy(&dy);
  std::printf("\nMatrix (scale %g x %g, then move by %g, %g)\n", m11, m22, dx, dy);

  ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> brush;
  auto brushes = factory_of(WinRT::RuntimeClass_GraphicBrush).as<WinRT::__IGraphicBrushFactory>();
  if (HRESULT hr = brushes->CreateInstance2({128, 0, 0, 255}, 0.25f, brush.put()); FAILED(hr))
    fail("GraphicBrush", hr);
  ABI::Windows::UI::Color color{};
  float opacity = 0;
  brush->get_Color(&color);
  brush->get_Opacity(&opacity);
  std::printf("GraphicBrush colour A%u R%u G%u B%u, opacity %g\n", color.A, color.R, color.G, color.B,
              opacity);
  brush.as<ABI::Windows::Foundation::IClosable>()->Close();
  if (brush->get_Opacity(&opacity) == RO_E_CLOSED) std::printf("after Close the brush answers RO_E_CLOSED\n");
}

void pixel_format_strides() {
  auto formats = factory_of(WinRT::RuntimeClass_PixelFormat).as<WinRT::__IPixelFormatStatics>();
  struct Row {
    const char* name;
    HRESULT (WinRT::__IPixelFormatStatics::*get)(GUID*);
  } rows[] = {{"Format1bppIndexed", &WinRT::__IPixelFormatStatics::get_Format1bppIndexed},
              {"Format24bppBGR", &WinRT::__IPixelFormatStatics::get_Format24bppBGR},
              {"Format32bppPBGRA", &WinRT::__IPixelFormatStatics::get_Format32bppPBGRA},
              {"Format144bpp8ChannelsAlpha", &WinRT::__IPixelFormatStatics::get_Format144bpp8ChannelsAlpha}};
  std::printf("\n%-28s %5s %16s\n", "pixel format", "bits", "stride of 10 px");
  for (const Row& row : rows) {
    GUID format{};
    (formats.get()->*row.get)(&format);
    std::int32_t bits = 0, stride = 0;
    formats->GetBitsPerPixel(format, &bits);
    formats->GetStride(format, 10, &stride);
    std::printf("%-28s %5d %16d\n", row.name, bits, stride);
  }
}

void text_format() {
  auto formats = factory_of(WinRT::RuntimeClass_TextFormat).as<WinRT::__ITextFormatFactory>();
  ComPtr<WinRT::__ITextFormatPublicNonVirtuals> format;
  const HString family(u"DejaVu Sans");
  if (HRESULT hr = formats->CreateInstance1(family.get(), 20, 2, 700, format.put()); FAILED(hr))
    fail("TextFormat", hr);
  HString name;
  float size = 0;
  std::int32_t style = 0, weight = 0;
  format->get_FontFamilyName(name.put());
  format->get_FontSize(&size);
  format->get_FontStyle(&style);
  format->get_FontWeight(&weight);
  std::printf("\nTextFormat \"%s\" %g px, style %d, weight %d\n", narrow(name.view()).c_str(), size, style,
              weight);
}

}  // namespace

int main() {
  list_classes();
  matrices_and_brushes();
  pixel_format_strides();
  text_format();
  const bool unloadable = DllCanUnloadNow() == S_OK;
  std::printf("\nDllCanUnloadNow: %s\n", unloadable ? "S_OK (nothing left alive)" : "S_FALSE");
  return unloadable ? 0 : 1;
}
