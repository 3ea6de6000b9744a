#include "scenes.h"

#include <cmath>
#include <filesystem>
#include <numbers>

namespace gallery {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

void fill_rect(const Canvas& c, const Brush& b, float x, float y, float w, float h) {
  check(c->FillRectangle(b.get(), x, y, w, h), "FillRectangle");
}
void fill_ellipse(const Canvas& c, const Brush& b, float x, float y, float rx, float ry) {
  check(c->FillEllipse(b.get(), x, y, rx, ry), "FillEllipse");
}
void stroke(const Canvas& c, const Path& p, const Brush& b, float width, const Style& s = {}) {
  check(c->DrawPathGeometryWithStyle(p.get(), b.get(), width, s.get()), "DrawPathGeometryWithStyle");
}
void fill(const Canvas& c, const Group& g, const Brush& b) {
  check(c->FillGeometryGroup(g.get(), b.get()), "FillGeometryGroup");
}
void fill(const Canvas& c, const Path& p, const Brush& b) { fill(c, c.group(0, {p}), b); }

// A regular star of `points` tips around (cx, cy).
Path star(const Canvas& c, float cx, float cy, float r, int points, int step) {
  std::vector<Point> tips;
  for (int i = 0; i < points; ++i) {
    const float a = -pi / 2 + 2 * pi * static_cast<float>(i * step % points) / static_cast<float>(points);
    tips.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return c.polygon(tips);
}

void fills_and_antialiasing(const Canvas& c) {
  c.background();
  fill_rect(c, Canvas::brush(220, 60, 60), 16, 16, 80, 60);
  fill_rect(c, Canvas::brush(60, 120, 220, 160), 56, 46, 80, 60);
  fill_ellipse(c, Canvas::brush(40, 170, 90), 200, 60, 44, 34);
  fill_ellipse(c, Canvas::brush(250, 190, 30, 140), 240, 90, 40, 40);
  // Slivers at quarter-pixel offsets: coverage turns into partial alpha at the edges.
  const Brush ink = Canvas::brush(30, 30, 30);
  for (int i = 0; i < 12; ++i)
    fill_rect(c, ink, 16.0f + static_cast<float>(i) * 12.25f, 130, 0.25f + 0.25f * static_cast<float>(i % 4),
              50);
  fill(c, star(c, 260, 160, 34, 5, 2), Canvas::brush(150, 60, 200, 200));
}

void stroke_caps(const Canvas& c) {
  c.background();
  const Brush ink = Canvas::brush(40, 60, 120);
  const Brush guide = Canvas::brush(230, 80, 80);
  const Cap caps[] = {flat, square, round, triangle};
  for (int i = 0; i < 4; ++i) {
    const float y = 36.0f + 44.0f * static_cast<float>(i);
    const Path line = c.polyline({{60, y}, {260, y}});
    stroke(c, line, ink, 22.0f, c.style(caps[i], caps[i], flat, miter, solid));
    stroke(c, line, guide, 1.0f);
  }
}

void stroke_joins(const Canvas& c) {
  c.background();
  const Brush ink = Canvas::brush(30, 120, 90);
  const Brush guide = Canvas::brush(230, 80, 80);
  const Join joins[] = {miter, bevel, round_join, miter_or_bevel};
  for (int i = 0; i < 4; ++i) {
    const float x = 14.0f + 78.0f * static_cast<float>(i);
    const Path zigzag = c.polyline({{x, 170}, {x + 20, 40}, {x + 40, 150}, {x + 60, 60}});
    stroke(c, zigzag, ink, 14.0f, c.style(flat, flat, flat, joins[i], solid, normal, 2.0f));
    stroke(c, zigzag, guide, 1.0f);
  }
}

void stroke_dashes(const Canvas& c) {
  c.background();
  const Brush ink = Canvas::brush(120, 50, 140);
  const Dash dashes[] = {solid, dash, dot, dash_dot, dash_dot_dot, custom};
  for (int i = 0; i < 6; ++i) {
    const float y = 22.0f + 30.0f * static_cast<float>(i);
    const Path line = c.polyline({{24, y}, {296, y}});
    const Style style = dashes[i] == custom
                            ? c.style(flat, flat, round, miter, custom, normal, 10, 0, {4, 1, 0.5f, 1})
                            : c.style(flat, flat, round, miter, dashes[i]);
    stroke(c, line, ink, 8.0f, style);
  }
}

void hairline_stroke(const Canvas& c) {
  c.background();
  const Brush ink = Canvas::brush(20, 20, 20);
  const Path square = c.polygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
  const Style normal_style = c.style(flat, flat, flat, miter, solid, normal);
  const Style hair = c.style(flat, flat, flat, miter, solid, hairline);
  // The same 2-unit stroke under a 3× scale: normal grows with it, hairline stays one pixel.
  c.set_transform(Canvas::matrix(3, 0, 0, 3, 20, 40));
  stroke(c, square, ink, 2.0f, normal_style);
  c.set_transform(Canvas::matrix(3, 0, 0, 3, 180, 40));
  stroke(c, square, ink, 2.0f, hair);
  c.set_transform({});
}

void paths_curves_arcs(const Canvas& c) {
  c.background();
  const Path wave = c.path([](Sink& s) {
    check(s.BeginFigure(Point{16, 60}, 1), "BeginFigure");
    const WinRT::BezierSegment curves[] = {{{56, 0}, {96, 120}, {136, 60}},
                                           {{176, 0}, {216, 120}, {256, 60}}};
    check(s.AddBeziers(2, const_cast<WinRT::BezierSegment*>(curves), 2), "AddBeziers");
    check(s.AddQuadraticBezier({{286, 20}, {304, 60}}), "AddQuadraticBezier");
    check(s.EndFigure(0), "EndFigure");
  });
  stroke(c, wave, Canvas::brush(200, 70, 40), 4.0f, c.style(round, round, flat, round_join, solid));
  // The four arcs between two points: small and large, each way round.
  const Brush colours[] = {Canvas::brush(40, 120, 200), Canvas::brush(40, 170, 90),
                           Canvas::brush(220, 150, 30), Canvas::brush(170, 60, 170)};
  for (int i = 0; i < 4; ++i) {
    const float x = 20.0f + 76.0f * static_cast<float>(i);
    const Path arc = c.path([&](Sink& s) {
      check(s.BeginFigure(Point{x, 150}, 0), "BeginFigure");
      check(s.AddArc(Point{x + 44, 150}, Size{28, 28}, 0.0f, i % 2, i / 2), "AddArc");
      check(s.EndFigure(1), "EndFigure");
    });
    fill(c, arc, colours[i]);
    stroke(c, arc, Canvas::brush(30, 30, 30), 1.5f);
  }
}

void combined_geometries(const Canvas& c) {
  c.background();
  const Brush fill_brush = Canvas::brush(60, 110, 200);
  const Brush outline = Canvas::brush(200, 200, 210);
  for (int mode = 0; mode < 4; ++mode) {
    const float x = 16.0f + 76.0f * static_cast<float>(mode);
    const Path a = c.circle(x + 24, 70, 24);
    const Path b = c.polygon({{x + 24, 50}, {x + 64, 50}, {x + 64, 100}, {x + 24, 100}});
    const Path combined = c.path(
        [&](Sink& sink) { check(a->CombineWithGeometry(b.get(), mode, &sink), "CombineWithGeometry"); });
    stroke(c, a, outline, 1.0f);
    stroke(c, b, outline, 1.0f);
    fill(c, combined, fill_brush);
    stroke(c, combined, Canvas::brush(20, 30, 60), 1.5f);
  }
}

void geometry_groups(const Canvas& c) {
  c.background();
  const Brush brush = Canvas::brush(200, 60, 90);
  for (int fill_mode = 0; fill_mode < 2; ++fill_mode) {
    const float x = 10.0f + 155.0f * static_cast<float>(fill_mode);
    const Group group =
        c.group(fill_mode, {star(c, x + 75, 100, 70, 5, 2),
                            c.polygon({{x + 20, 30}, {x + 130, 30}, {x + 130, 60}, {x + 20, 60}})});
    fill(c, group, brush);
    check(c->DrawGeometryGroupWithWidth(group.get(), Canvas::brush(40, 20, 30).get(), 1.5f),
          "DrawGeometryGroupWithWidth");
  }
}

void layers_and_masks(const Canvas& c) {
  c.background();
  const Brush stripe = Canvas::brush(40, 90, 180);
  const Brush other = Canvas::brush(230, 130, 30);
  const auto stripes = [&](float x) {
    for (int i = 0; i < 10; ++i)
      fill_rect(c, i % 2 ? stripe : other, x + 10.0f * static_cast<float>(i), 30, 10, 140);
  };
  const auto layer = [&](float opacity, IInspectable* mask, const Brush& opacity_brush) {
    ComPtr<IActivationFactory> factory;
    const tessalind::HString name(WinRT::RuntimeClass_LayerParameters);
    check(DllGetActivationFactory(name.get(), factory.put()), "DllGetActivationFactory");
    ComPtr<IInspectable> instance;
    check(factory->ActivateInstance(instance.put()), "LayerParameters");
    const auto parameters = instance.as<WinRT::__ILayerParametersPublicNonVirtuals>();
    check(parameters->put_ContentBounds(Rect{0, 0, 320, 200}), "put_ContentBounds");
    check(parameters->put_Opacity(opacity), "put_Opacity");
    check(parameters->put_GeometricMask(mask), "put_GeometricMask");
    check(parameters->put_OpacityBrush(opacity_brush.get()), "put_OpacityBrush");
    check(c->PushLayer(parameters.get()), "PushLayer");
  };
  // A circle mask, an opacity of 0.4, and an opacity brush of alpha 96.
  const Path mask = c.circle(60, 100, 50);
  layer(1.0f, mask.get(), {});
  stripes(10);
  check(c->PopLayer(), "PopLayer");
  layer(0.4f, nullptr, {});
  stripes(115);
  check(c->PopLayer(), "PopLayer");
  layer(1.0f, nullptr, Canvas::brush(0, 0, 0, 96));
  stripes(215);
  check(c->PopLayer(), "PopLayer");
}

void clips(const Canvas& c) {
  c.background();
  const Brush stripe = Canvas::brush(60, 150, 90);
  const Brush other = Canvas::brush(200, 60, 60);
  const Brush frame = Canvas::brush(30, 30, 30);
  const auto stripes = [&](const Brush& brush) {
    for (int i = 0; i < 16; ++i) fill_rect(c, brush, 20.0f * static_cast<float>(i), 0, 10, 200);
  };
  // The outer clip is aliased, the nested one (at half-pixel edges) antialiased; what the
  // outer clip leaves of the nested one is the overlap of the two.
  check(c->PushAxisAlignedClip(Rect{20, 20, 180, 160}, 1), "PushAxisAlignedClip");
  stripes(stripe);
  check(c->PushAxisAlignedClip(Rect{120.5f, 60.5f, 160, 60}, 0), "PushAxisAlignedClip");
  stripes(other);
  check(c->PopAxisAlignedClip(), "PopAxisAlignedClip");
  check(c->PopAxisAlignedClip(), "PopAxisAlignedClip");
  check(c->DrawRectangle(frame.get(), 19.5f, 19.5f, 181, 161), "DrawRectangle");
  check(c->DrawRectangle(frame.get(), 120.5f, 60.5f, 160, 60), "DrawRectangle");
}

// The shipped tile, decoded through ImageFactory into a premultiplied bitmap source.
ComPtr<IInspectable> decoded_tile() {
  const std::u16string name = std::filesystem::path(GALLERY_TILE).u16string();
  ComPtr<ABI::Windows::Storage::Streams::IRandomAccessStream> stream;
  check(CreateRandomAccessStreamOnFile(
            name.c_str(), 0, ABI::Windows::Storage::Streams::IRandomAccessStream::iid, stream.put_void()),
        "CreateRandomAccessStreamOnFile");
  ComPtr<IActivationFactory> factory;
  const tessalind::HString class_id(WinRT::RuntimeClass_ImageFactory);
  check(DllGetActivationFactory(class_id.get(), factory.put()), "DllGetActivationFactory");
  ComPtr<IInspectable> instance;
  check(factory->ActivateInstance(instance.put()), "ImageFactory");
  const auto images = instance.as<WinRT::__IImageFactoryPublicNonVirtuals>();
  ComPtr<WinRT::__IBitmapDecoderPublicNonVirtuals> decoder;
  check(images->CreateDecoderFromStream(stream.get(), 0, decoder.put()), "CreateDecoderFromStream");
  ComPtr<WinRT::__IBitmapFrameDecodePublicNonVirtuals> frame;
  check(decoder->GetFrame(0, frame.put()), "GetFrame");
  ComPtr<WinRT::__IFormatConverterPublicNonVirtuals> converter;
  check(images->CreateFormatConverter(converter.put()), "CreateFormatConverter");
  constexpr GUID pbgra32 = {0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x10}};
  check(converter->Initialize(frame.get(), pbgra32, 0, nullptr, 0.0, 0), "FormatConverter.Initialize");
  return converter.as<IInspectable>();
}

void bitmaps(const Canvas& c) {
  c.background();
  const ComPtr<IInspectable> tile = decoded_tile();
  ComPtr<WinRT::__IBitmapPublicNonVirtuals> bitmap;
  check(c->CreateBitmapFromWicBitmap(tile.get(), bitmap.put()), "CreateBitmapFromWicBitmap");
  // The 16 × 16 tile as it is, then scaled 8× with nearest-neighbour and with linear
  // sampling; the rectangle's values are left, top, right, bottom.
  check(c->DrawBitmap(bitmap.get(), Rect{8, 8, 24, 24}, 1.0f, 0), "DrawBitmap");
  check(c->DrawBitmap(bitmap.get(), Rect{30, 40, 158, 168}, 1.0f, 0), "DrawBitmap");
  check(c->DrawBitmap(bitmap.get(), Rect{170, 40, 298, 168}, 1.0f, 1), "DrawBitmap");
  check(c->DrawBitmap(bitmap.get(), Rect{260, 8, 292, 40}, 0.5f, 1), "DrawBitmap");
}

template <typename I>
ComPtr<I> text_factory(std::u16string_view class_id) {
  ComPtr<IActivationFactory> factory;
  check(DllGetActivationFactory(tessalind::HString(class_id).get(), factory.put()),
        "DllGetActivationFactory");
  return factory.as<I>();
}

void text(const Canvas& c) {
  c.background();
  const auto formats = text_factory<WinRT::__ITextFormatFactory>(WinRT::RuntimeClass_TextFormat);
  ComPtr<WinRT::__ITextFormatPublicNonVirtuals> serif, sans;
  check(formats->CreateInstance2(tessalind::HString(u"DejaVu Serif").get(), 26, serif.put()), "TextFormat");
  check(formats->CreateInstance1(tessalind::HString(u"DejaVu Sans").get(), 14, 0, 700, sans.put()),
        "TextFormat");
  check(c->DrawText(tessalind::HString(u"Tessalind draws text").get(), serif.get(),
                    Canvas::brush(40, 60, 120).get(), 12, 10, 310, 50),
        "DrawText");
  // A box 150 wide: the words wrap at its right edge.
  check(c->DrawText(tessalind::HString(u"Words wrap at the right edge of their box.").get(), sans.get(),
                    Canvas::brush(200, 70, 40).get(), 12, 56, 162, 140),
        "DrawText");
  check(c->DrawRectangle(Canvas::brush(200, 200, 210).get(), 12, 56, 150, 84), "DrawRectangle");
  // The same layout, then with 6 units of spacing after each character.
  ComPtr<WinRT::__ITextLayoutPublicNonVirtuals> layout;
  check(text_factory<WinRT::__ITextLayoutFactory>(WinRT::RuntimeClass_TextLayout)
            ->CreateInstance1(tessalind::HString(u"spacing").get(), sans.get(), 400, 300, layout.put()),
        "TextLayout");
  ComPtr<WinRT::__ITextLayout1PublicNonVirtuals> spaced;
  check(text_factory<WinRT::__ITextLayout1Factory>(WinRT::RuntimeClass_TextLayout1)
            ->CreateInstance1(layout.get(), spaced.put()),
        "TextLayout1");
  const Brush green = Canvas::brush(40, 140, 80);
  check(c->DrawTextLayoutRect(layout.get(), green.get(), Rect{180, 60, 0, 0}), "DrawTextLayoutRect");
  check(spaced->SetCharacterSpacing(0, 6, 0, 0, 7), "SetCharacterSpacing");
  check(c->DrawTextLayout1(spaced.get(), green.get(), Rect{180, 90, 0, 0}), "DrawTextLayout1");
  // Rotated text: the transform applies to text as to any drawing.
  c.set_transform(Canvas::rotation(-15, 60, 175));
  check(c->DrawText(tessalind::HString(u"turned 15 degrees").get(), sans.get(),
                    Canvas::brush(150, 60, 200).get(), 20, 160, 300, 200),
        "DrawText");
  c.set_transform({});
}

void transforms(const Canvas& c) {
  c.background();
  // An arrow pointing right, away from the origin.
  const Path arrow = c.polygon({{12, -6}, {44, -6}, {44, -14}, {66, 0}, {44, 14}, {44, 6}, {12, 6}});
  const Brush colours[] = {Canvas::brush(60, 110, 200), Canvas::brush(200, 80, 60),
                           Canvas::brush(60, 160, 90), Canvas::brush(170, 80, 170)};
  // Turned about one centre (each a product of two matrices), then scaled, then skewed.
  for (int i = 0; i < 6; ++i) {
    Matrix placed;
    check(c->Multiply(Canvas::rotation(60.0f * static_cast<float>(i), 0, 0).get(),
                      Canvas::translation(80, 100).get(), placed.put()),
          "Multiply");
    c.set_transform(placed);
    fill(c, arrow, colours[i % 4]);
  }
  c.set_transform(Canvas::matrix(1.5f, 0, 0, 2, 170, 50));
  fill(c, arrow, colours[2]);
  c.set_transform(Canvas::matrix(1, 0, 0.8f, 1, 160, 150));
  fill(c, arrow, colours[3]);
  c.set_transform({});
}

void dpi(const Canvas& c) {
  c.background();
  const auto motif = [&](float x) {
    fill_rect(c, Canvas::brush(60, 110, 200), x, 10, 40, 30);
    fill_ellipse(c, Canvas::brush(220, 90, 60), x + 40, 50, 18, 18);
  };
  // The same drawing at 96 and at 192 DPI: twice as large in pixels on both axes.
  check(c->SetDpi(96.0f), "SetDpi");
  motif(10);
  check(c->SetDpi(192.0f), "SetDpi");
  motif(60);
  check(c->SetDpi(96.0f), "SetDpi");
}

void saved_state(const Canvas& c) {
  c.background();
  const Brush before = Canvas::brush(60, 110, 200);
  const Brush during = Canvas::brush(220, 90, 60, 200);
  c.set_transform(Canvas::translation(40, 40));
  ComPtr<WinRT::__IDrawingStateBlockPublicNonVirtuals> block;
  check(c->SaveDrawingState(block.put()), "SaveDrawingState");
  fill_rect(c, before, 0, 0, 60, 60);
  c.set_transform(Canvas::rotation(30, 150, 60));
  fill_rect(c, during, 110, 20, 80, 80);
  // Restored: the first translation is back, so this lands beside the first square.
  check(c->RestoreDrawingState(block.get()), "RestoreDrawingState");
  fill_rect(c, before, 0, 80, 60, 60);
}

const Scene all_scenes[] = {
    {"fills-and-antialiasing",
     "Fills and antialiasing: rectangles, ellipses, translucency, sub-pixel slivers", 320, 200,
     fills_and_antialiasing},
    {"stroke-caps", "Stroke caps: flat, square, round, triangle (red: the path)", 320, 200, stroke_caps},
    {"stroke-joins", "Line joins: miter, bevel, round, miter-or-bevel (miter limit 2)", 320, 200,
     stroke_joins},
    {"stroke-dashes", "Dash styles: solid, dash, dot, dash-dot, dash-dot-dot, custom; round dash caps", 320,
     200, stroke_dashes},
    {"stroke-hairline", "The same stroke under a 3x scale: normal, then hairline", 320, 200, hairline_stroke},
    {"paths-curves-arcs", "Paths: cubic and quadratic Beziers; the four arcs between two points", 320, 200,
     paths_curves_arcs},
    {"combined-geometries", "Combined geometries: union, intersect, xor, exclude", 320, 160,
     combined_geometries},
    {"geometry-groups", "Geometry groups: alternate, then winding fill", 320, 200, geometry_groups},
    {"layers-and-masks", "Layers: a circle mask, opacity 0.4, an opacity brush", 320, 200, layers_and_masks},
    {"clips", "Axis-aligned clips, nested (frames: the clip rectangles)", 320, 200, clips},
    {"bitmaps",
     "A decoded 16x16 image as it is, scaled 8x nearest-neighbour, scaled 8x linear, at half opacity", 320,
     200, bitmaps},
    {"text",
     "Text: a line, words wrapping in a box, a layout without and with character spacing, turned text", 320,
     200, text},
    {"transforms", "Transforms: rotations by Multiply, a scale, a skew", 320, 200, transforms},
    {"dpi", "The same drawing at 96 and 192 DPI", 320, 200, dpi},
    {"saved-state", "Saved and restored drawing state", 320, 200, saved_state},
};

}  // namespace

std::span<const Scene> scenes() { return all_scenes; }

}  // namespace gallery
