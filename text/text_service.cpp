/*
 * Turns text records into DirectWrite objects and copies metrics back. The spaced builder calls
 * the plain layout builder, which calls the format builder, each with the caller's factory. A null
 * record or a failed call raises at that step, so a returned object is complete. Record values are
 * read during the call, so later changes to a record do not reach a native object already made.
 */
#include "text/text_service.h"

#include <string>

#include "runtime/raise_from_hresult.h"
#include "tessalind/platform/platform_exception.h"
#include "text/text_layout1.h"

namespace tessalind::text {

namespace {

// The box every native layout gets, whatever the record's MaxWidth and MaxHeight hold.
constexpr float layout_box_width = 400.0f;
constexpr float layout_box_height = 300.0f;

std::u16string text_of(HSTRING value) {
  std::uint32_t length = 0;
  const char16_t* chars = WindowsGetStringRawBuffer(value, &length);
  // Keeps the reported length, so embedded null characters survive; a null buffer gives an empty
  // string.
  return std::u16string(chars ? chars : u"", chars ? length : 0);
}

}  // namespace

ComPtr<IDWriteFactory> shared_text_factory() {
  ComPtr<IDWriteFactory> factory;
  runtime::check(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IDWriteFactory::iid,
                                     reinterpret_cast<IUnknown**>(factory.put())),
                 u"the text service made no factory");
  return factory;
}

ComPtr<IDWriteTextFormat> native_text_format(
    IDWriteFactory* factory, ABI::Quorvantel::Tessalind::WinRT::__ITextFormatPublicNonVirtuals* format) {
  if (!format) throw Platform::NullReferenceException(u"the layout has no format");
  HString family;
  float size = 0.0f;
  std::int32_t style = 0, weight = 0;
  runtime::check(format->get_FontFamilyName(family.put()));
  runtime::check(format->get_FontSize(&size));
  runtime::check(format->get_FontStyle(&style));
  runtime::check(format->get_FontWeight(&weight));
  ComPtr<IDWriteTextFormat> native;
  // The temporary family string lives until the end of this full expression, so its pointer stays
  // valid for the call. The null second argument selects the system font collection.
  runtime::check(factory->CreateTextFormat(text_of(family.get()).c_str(), nullptr,
                                           static_cast<DWRITE_FONT_WEIGHT>(weight),
                                           static_cast<DWRITE_FONT_STYLE>(style), DWRITE_FONT_STRETCH_NORMAL,
                                           size, u"en-US", native.put()),
                 u"the text service refused the format");
  return native;
}

ComPtr<IDWriteTextLayout> native_text_layout(
    IDWriteFactory* factory, ABI::Quorvantel::Tessalind::WinRT::__ITextLayoutPublicNonVirtuals* layout) {
  if (!layout) throw Platform::NullReferenceException(u"there is no text layout");
  ComPtr<ABI::Quorvantel::Tessalind::WinRT::__ITextFormatPublicNonVirtuals> format;
  runtime::check(layout->get_Format(format.put()));
  const ComPtr<IDWriteTextFormat> native_format = native_text_format(factory, format.get());
  HString text;
  runtime::check(layout->get_Text(text.put()));
  const std::u16string chars = text_of(text.get());
  ComPtr<IDWriteTextLayout> native;
  // The length is passed explicitly, so the text does not end at an embedded null character.
  runtime::check(
      factory->CreateTextLayout(chars.c_str(), static_cast<UINT32>(chars.size()), native_format.get(),
                                layout_box_width, layout_box_height, native.put()),
      u"the text service made no layout");
  return native;
}

ComPtr<IDWriteTextLayout> native_spaced_layout(IDWriteFactory* factory, const TextLayout1& layout) {
  if (!layout.layout()) throw Platform::NullReferenceException(u"the TextLayout1 has no TextLayout");
  const ComPtr<IDWriteTextLayout> native = native_text_layout(factory, layout.layout());
  // Spacing needs the newer interface, which is queried from the same layout object and may be
  // absent.
  const auto spaced = native.as<IDWriteTextLayout1>();
  if (!spaced) throw Platform::InvalidCastException(u"the text service's layout has no character spacing");
  const CharacterSpacing& s = layout.spacing();
  // The range is a start and a length in UTF-16 units: start 2 and length 3 cover positions 2, 3
  // and 4.
  runtime::check(spaced->SetCharacterSpacing(s.leading, s.trailing, s.minimum_advance_width,
                                             {s.start_position, s.length}),
                 u"the text service refused the character spacing");
  // Both pointers refer to one object, so the returned base interface carries the spacing just
  // set.
  return native;
}

FontMetrics to_font_metrics(const DWRITE_FONT_METRICS& m) {
  // Values are matched by position, so this order must follow the field order of FontMetrics.
  return {m.designUnitsPerEm,
          m.ascent,
          m.descent,
          m.lineGap,
          m.capHeight,
          m.xHeight,
          m.underlinePosition,
          m.underlineThickness,
          m.strikethroughPosition,
          m.strikethroughThickness};
}

GlyphMetrics to_glyph_metrics(const DWRITE_GLYPH_METRICS& m) {
  // Also positional: horizontal values come first, then vertical ones, and a swap of two would
  // still compile.
  return {m.leftSideBearing, m.advanceWidth,      m.rightSideBearing, m.topSideBearing,
          m.advanceHeight,   m.bottomSideBearing, m.verticalOriginY};
}

}  // namespace tessalind::text
