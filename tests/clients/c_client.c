/* A C11 client of the installed tree: draws an ellipse off screen, saves it as a PNG file,
   decodes the file again and checks a pixel inside the ellipse and one outside it.
   Usage: c_client <png-path>. Exits 0 when every step succeeded and nothing is left alive. */
#include <stdio.h>
#include <string.h>
#include <tessalind/c/Quorvantel.Tessalind.WinRT.h>

#define CHECK(call)                                                      \
  do {                                                                   \
    HRESULT checked_ = (call);                                           \
    if (FAILED(checked_)) {                                              \
      fprintf(stderr, "%s failed: 0x%08X\n", #call, (unsigned)checked_); \
      return 1;                                                          \
    }                                                                    \
  } while (0)

static HSTRING make_string(const char16_t* text) {
  uint32_t length = 0;
  while (text[length]) ++length;
  HSTRING string = NULL;
  WindowsCreateString(text, length, &string);
  return string;
}

/* The factory of the class, answered through the interface iid. */
static HRESULT factory_of(const char16_t* class_name, REFIID iid, void** factory) {
  HSTRING name = make_string(class_name);
  IActivationFactory* activation = NULL;
  HRESULT hr = DllGetActivationFactory(name, &activation);
  WindowsDeleteString(name);
  if (FAILED(hr)) return hr;
  hr = activation->lpVtbl->QueryInterface(activation, iid, factory);
  activation->lpVtbl->Release(activation);
  return hr;
}

static HRESULT open_file(const char* path, uint32_t mode, IRandomAccessStream** stream) {
  char16_t wide[4096];
  size_t i = 0;
  for (; path[i] && i + 1 < sizeof wide / sizeof wide[0]; ++i) wide[i] = (char16_t)(unsigned char)path[i];
  wide[i] = 0;
  return CreateRandomAccessStreamOnFile(wide, mode, &IID_IRandomAccessStream, (void**)stream);
}

static int draw_and_save(const char* path) {
  __IGraphics2DFactory* graphics_factory = NULL;
  CHECK(factory_of(RuntimeClass_Graphics2D, &IID___IGraphics2DFactory, (void**)&graphics_factory));
  __IGraphics2DPublicNonVirtuals* g = NULL;
  CHECK(graphics_factory->lpVtbl->CreateInstance1(graphics_factory, 200, 100, &g));
  graphics_factory->lpVtbl->Release(graphics_factory);

  __IGraphicBrushFactory* brush_factory = NULL;
  CHECK(factory_of(RuntimeClass_GraphicBrush, &IID___IGraphicBrushFactory, (void**)&brush_factory));
  const Windows_UI_Color red = {255, 200, 40, 40}; /* A, R, G, B */
  __IGraphicBrushPublicNonVirtuals* brush = NULL;
  CHECK(brush_factory->lpVtbl->CreateInstance1(brush_factory, red, &brush));
  brush_factory->lpVtbl->Release(brush_factory);

  CHECK(g->lpVtbl->CreateOffscreenTarget(g));
  CHECK(g->lpVtbl->BeginDraw(g));
  CHECK(g->lpVtbl->FillEllipse(g, brush, 100.0f, 50.0f, 40.0f, 30.0f));
  CHECK(g->lpVtbl->EndDraw(g));
  IRandomAccessStream* file = NULL;
  CHECK(open_file(path, TESSALIND_FILE_ACCESS_READ_WRITE, &file));
  CHECK(g->lpVtbl->SaveAsPng(g, file));
  file->lpVtbl->Release(file);
  brush->lpVtbl->Release(brush);
  g->lpVtbl->Release(g);
  return 0;
}

/* The 32bppBGRA pixels at (x, y) for each point, decoded from the file. */
static int read_pixels(const char* path, const int points[][2], int count, uint8_t pixels[][4]) {
  IInspectable* instance = NULL;
  IActivationFactory* activation = NULL;
  HSTRING name = make_string(RuntimeClass_ImageFactory);
  CHECK(DllGetActivationFactory(name, &activation));
  WindowsDeleteString(name);
  CHECK(activation->lpVtbl->ActivateInstance(activation, &instance));
  activation->lpVtbl->Release(activation);
  __IImageFactoryPublicNonVirtuals* images = NULL;
  CHECK(instance->lpVtbl->QueryInterface(instance, &IID___IImageFactoryPublicNonVirtuals, (void**)&images));
  instance->lpVtbl->Release(instance);

  __IPixelFormatStatics* formats = NULL;
  CHECK(factory_of(RuntimeClass_PixelFormat, &IID___IPixelFormatStatics, (void**)&formats));
  GUID bgra;
  CHECK(formats->lpVtbl->get_Format32bppBGRA(formats, &bgra));
  formats->lpVtbl->Release(formats);

  IRandomAccessStream* file = NULL;
  CHECK(open_file(path, TESSALIND_FILE_ACCESS_READ, &file));
  __IBitmapDecoderPublicNonVirtuals* decoder = NULL;
  CHECK(images->lpVtbl->CreateDecoderFromStream(images, file, 0, &decoder));
  __IBitmapFrameDecodePublicNonVirtuals* frame = NULL;
  CHECK(decoder->lpVtbl->GetFrame(decoder, 0, &frame));
  __IFormatConverterPublicNonVirtuals* converter = NULL;
  CHECK(images->lpVtbl->CreateFormatConverter(images, &converter));
  CHECK(converter->lpVtbl->Initialize(converter, (IInspectable*)frame, bgra, 0, NULL, 0.0, 0));
  __IWicBitmapPublicNonVirtuals* bitmap = NULL;
  CHECK(images->lpVtbl->CreateBitmapFromSource(images, (IInspectable*)converter, 2, &bitmap));
  const Windows_Foundation_Rect whole = {0.0f, 0.0f, 200.0f, 100.0f};
  __IBitmapLockPublicNonVirtuals* lock = NULL;
  CHECK(bitmap->lpVtbl->Lock(bitmap, whole, 1, &lock));
  uint32_t stride = 0;
  int32_t size = 0;
  Quorvantel_Tessalind_WinRT_PixelDataAddress address;
  CHECK(lock->lpVtbl->GetStride(lock, &stride));
  CHECK(lock->lpVtbl->GetDataPointer(lock, &size, &address));
  const uint8_t* data = (const uint8_t*)(uintptr_t)address.Address;
  for (int i = 0; i < count; ++i)
    memcpy(pixels[i], data + (size_t)points[i][1] * stride + (size_t)points[i][0] * 4u, 4);

  lock->lpVtbl->Release(lock);
  bitmap->lpVtbl->Release(bitmap);
  converter->lpVtbl->Release(converter);
  frame->lpVtbl->Release(frame);
  decoder->lpVtbl->Release(decoder);
  file->lpVtbl->Release(file);
  images->lpVtbl->Release(images);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: c_client <png-path>\n", stderr);
    return 2;
  }
  if (draw_and_save(argv[1]) != 0) return 1;
  /* The ellipse's centre is the brush's colour; a corner is left transparent. */
  const int points[2][2] = {{100, 50}, {2, 2}};
  const uint8_t expected[2][4] = {{40, 40, 200, 255}, {0, 0, 0, 0}}; /* B, G, R, A */
  uint8_t pixels[2][4];
  if (read_pixels(argv[1], points, 2, pixels) != 0) return 1;
  for (int i = 0; i < 2; ++i) {
    if (memcmp(pixels[i], expected[i], 4) != 0) {
      fprintf(stderr, "pixel (%d, %d) is B%u G%u R%u A%u\n", points[i][0], points[i][1], pixels[i][0],
              pixels[i][1], pixels[i][2], pixels[i][3]);
      return 1;
    }
  }
  if (DllCanUnloadNow() != S_OK) {
    fputs("objects of the component are still alive\n", stderr);
    return 1;
  }
  return 0;
}
