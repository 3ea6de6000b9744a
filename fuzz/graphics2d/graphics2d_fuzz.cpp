// Drives a Graphics2D, its paths, sinks, groups, stroke styles, layers and off-screen output
// through the binary interface from arbitrary bytes: every member must answer with an
// HRESULT (no crash, no read or write out of bounds), and nothing may stay alive after.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/com_ptr.h"

namespace {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;
using ABI::Windows::Foundation::Point;
using ABI::Windows::Foundation::Rect;
using ABI::Windows::Foundation::Size;
using tessalind::ComPtr;
using tessalind::HString;

// Reads the input as a list of steps, each a call on one shared set of objects: a 32 × 32 graphics
// and a brush made up front, and slots for two paths, a sink, a style, a state block and a group
// that the steps themselves fill. Calls come in whatever order the bytes give, so drawing outside
// BeginDraw, a pop without a push or a sink used after Close are all reachable. Returned HRESULTs
// are ignored; a failed call just leaves its mark on the state that later steps meet.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Small values around the 32 × 32 area, past its edges too.
  float coordinate() { return (static_cast<float>(byte()) - 64.0f) * 0.5f; }
  // Gives -1 to 6, chosen without regard to the array it accompanies: byte 0 gives -1 and byte 7
  // gives 6, even when the array has two elements.
  std::int32_t count() { return static_cast<std::int32_t>(byte() % 8) - 1; }
  Point point() { return {coordinate(), coordinate()}; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Calls DllGetActivationFactory directly, so the class need not be registered with the system. The
// temporary HString lives until the call has returned.
template <typename I>
ComPtr<I> factory(std::u16string_view class_id) {
  ComPtr<IActivationFactory> activation;
  DllGetActivationFactory(HString(class_id).get(), activation.put());
  return activation.as<I>();
}

ComPtr<IInspectable> activated(std::u16string_view class_id) {
  ComPtr<IInspectable> instance;
  factory<IActivationFactory>(class_id)->ActivateInstance(instance.put());
  return instance;
}

void run(Bytes& in) {
  ComPtr<WinRT::__IGraphics2DPublicNonVirtuals> graphics;
  factory<WinRT::__IGraphics2DFactory>(WinRT::RuntimeClass_Graphics2D)
      ->CreateInstance1(32, 32, graphics.put());
  // The size is fixed, so a failure here is not an answer to the input, and the steps below call
  // through graphics without a check.
  if (!graphics) std::abort();
  ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> brush;
  factory<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush)
      ->CreateInstance2({200, 30, 120, 240}, 2.0f, brush.put());
  // Both slots start null. Steps that call through a path or the sink test it first; steps that
  // only pass one as an argument hand over the null as it is.
  std::vector<ComPtr<WinRT::__IPathGeometryPublicNonVirtuals>> paths(2);
  ComPtr<WinRT::__IGeometrySinkPublicNonVirtuals> sink;
  ComPtr<WinRT::__IStrokeStylePublicNonVirtuals> style;
  ComPtr<WinRT::__IDrawingStateBlockPublicNonVirtuals> block;
  ComPtr<WinRT::__IGeometryGroupPublicNonVirtuals> group;

  // A step takes a byte for the path slot, used or not, and a byte for the call: 1, 2, 1, 3
  // creates a path in slot 1, then opens it into sink. The limit of 256 bounds the time a long
  // input can take.
  for (int steps = 0; !in.empty() && steps < 256; ++steps) {
    auto& path = paths[in.byte() % 2];
    switch (in.byte() % 28) {
      case 0:
        graphics->BeginDraw();
        break;
      case 1:
        graphics->EndDraw();
        break;
      case 2:
        graphics->CreatePathGeometry(path.put());
        break;
      case 3:
        if (path) path->Open(sink.put());
        break;
      case 4:
        if (sink) sink->BeginFigure(in.point(), in.byte() % 3);
        break;
      case 5:
        if (sink) sink->AddLine(in.point());
        break;
      case 6:
        if (sink) {
          std::vector<Point> points(in.byte() % 6);
          for (Point& p : points) p = in.point();
          const bool null_array = in.byte() % 4 == 0;
          // The first argument is the true length of points, while the last is picked apart from
          // it and may be larger; one time in four the pointer is null whatever the length.
          sink->AddLines(static_cast<std::uint32_t>(points.size()), null_array ? nullptr : points.data(),
                         in.count());
        }
        break;
      case 7:
        if (sink)
          sink->AddArc(in.point(), Size{in.coordinate(), in.coordinate()}, in.coordinate() * 8, in.byte() % 3,
                       in.byte() % 3);
        break;
      case 8:
        if (sink) {
          std::vector<WinRT::BezierSegment> curves(in.byte() % 4);
          for (auto& c : curves) c = {in.point(), in.point(), in.point()};
          sink->AddBeziers(static_cast<std::uint32_t>(curves.size()), curves.data(), in.count());
        }
        break;
      case 9:
        if (sink) {
          std::vector<WinRT::QuadraticBezierSegment> curves(in.byte() % 4);
          for (auto& c : curves) c = {in.point(), in.point()};
          sink->AddQuadraticBeziers(static_cast<std::uint32_t>(curves.size()), curves.data(), in.count());
        }
        break;
      case 10:
        if (sink) sink->EndFigure(in.byte() % 3);
        break;
      case 11:
        if (sink) sink->Close();
        break;
      case 12:
        if (sink) {
          sink->SetFillMode(in.byte() % 3);
          sink->SetSegmentFlags(in.byte() % 4);
        }
        break;
      case 13: {
        // Borrowed pointers, either of which may be null; the ComPtrs in paths keep the ownership.
        // Neither number passed with them exceeds 2, the length of this array.
        WinRT::__IPathGeometryPublicNonVirtuals* members[] = {paths[0].get(), paths[1].get()};
        graphics->CreateGeometryGroup(in.byte() % 3, in.byte() % 3, members, group.put());
        break;
      }
      case 14:
        graphics->FillGeometryGroup(group.get(), brush.get());
        break;
      case 15:
        graphics->DrawPathGeometryWithStyle(path.get(), brush.get(), in.coordinate(), style.get());
        break;
      case 16: {
        std::vector<float> dashes(in.byte() % 4);
        for (float& d : dashes) d = in.coordinate();
        graphics->CreateStrokeStyle(in.byte() % 5, in.byte() % 5, in.byte() % 5, in.byte() % 5, in.byte() % 7,
                                    in.byte() % 4, in.coordinate(), in.coordinate(),
                                    static_cast<std::uint32_t>(dashes.size()), dashes.data(), style.put());
        break;
      }
      case 17:
        graphics->PushAxisAlignedClip(
            Rect{in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()}, in.byte() % 3);
        break;
      case 18:
        graphics->PopAxisAlignedClip();
        break;
      case 19: {
        // Made afresh for each push and released at the end of this case, while the layer may stay
        // pushed for many more steps. The mask may be set to a null path.
        const auto parameters =
            activated(WinRT::RuntimeClass_LayerParameters).as<WinRT::__ILayerParametersPublicNonVirtuals>();
        parameters->put_ContentBounds(
            Rect{in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()});
        parameters->put_Opacity(in.byte() / 255.0f);
        if (in.byte() % 2) parameters->put_GeometricMask(path.get());
        if (in.byte() % 2) parameters->put_OpacityBrush(brush.get());
        graphics->PushLayer(parameters.get());
        break;
      }
      case 20:
        graphics->PopLayer();
        break;
      case 21: {
        // Stays null for about a third of the bytes, so put_Transform is also called with no
        // matrix.
        ComPtr<WinRT::__IMatrixPublicNonVirtuals> matrix;
        if (in.byte() % 3)
          factory<WinRT::__IMatrixFactory>(WinRT::RuntimeClass_Matrix)
              ->CreateInstance1(in.coordinate() / 8, in.coordinate() / 8, in.coordinate() / 8,
                                in.coordinate() / 8, in.coordinate(), in.coordinate(), matrix.put());
        graphics->put_Transform(matrix.get());
        break;
      }
      case 22:
        // Covers -8 to 502: bytes 0 to 3 give a negative DPI, 4 gives zero and 52 gives 96.
        graphics->SetDpi(static_cast<float>(in.byte()) * 2.0f - 8.0f);
        break;
      case 23:
        graphics->FillEllipse(brush.get(), in.coordinate(), in.coordinate(), in.coordinate(),
                              in.coordinate());
        graphics->DrawRectangleWithStyle(brush.get(), in.coordinate(), in.coordinate(), in.coordinate(),
                                         in.coordinate(), style.get());
        break;
      case 24:
        // A restore that comes before any save passes a null block.
        if (in.byte() % 2)
          graphics->SaveDrawingState(block.put());
        else
          graphics->RestoreDrawingState(block.get());
        break;
      case 25:
        graphics->CreateOffscreenTarget();
        break;
      case 26: {
        ComPtr<IInspectable> stream;
        RoActivateInstance(HString(u"Windows.Storage.Streams.InMemoryRandomAccessStream").get(),
                           stream.put());
        graphics->SaveAsPng(stream.as<ABI::Windows::Storage::Streams::IRandomAccessStream>().get());
        break;
      }
      case 27:
        // The other operand is always slot 0, so a path can be combined with itself, and the sink
        // may be one that the same path opened.
        if (path && sink) path->CombineWithGeometry(paths[0].get(), in.byte() % 5, sink.get());
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    Bytes in(data, size);
    // The objects are held by locals of run, so their references are gone when it returns. The
    // check below depends on that: a pointer kept in a static would make it abort.
    run(in);
  }
  // Whatever the sequence, nothing of the component stays alive.
  if (DllCanUnloadNow() != S_OK) std::abort();
  return 0;
}
