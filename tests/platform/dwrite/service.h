// Calling the text service as the component does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tessalind/abi/com_ptr.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::testing {

// Creates factories, text formats and layouts and reads their metrics, so that a test needs one
// line for each. The helpers build on one another, from the shared factory up to width_of, which
// makes a format, lays the text out and reads its metrics. A failed call is recorded with EXPECT,
// which does not stop the test, so a helper may then return a null pointer.
inline ComPtr<IDWriteFactory> shared_factory() {
  ComPtr<IDWriteFactory> factory;
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IDWriteFactory::iid,
                                reinterpret_cast<IUnknown**>(factory.put())),
            S_OK);
  return factory;
}

inline ComPtr<IDWriteTextFormat> text_format(const std::u16string& family, float size = 16.0f,
                                             DWRITE_FONT_WEIGHT weight = DWRITE_FONT_WEIGHT_NORMAL) {
  ComPtr<IDWriteTextFormat> format;
  EXPECT_EQ(shared_factory()->CreateTextFormat(family.c_str(), nullptr, weight, DWRITE_FONT_STYLE_NORMAL,
                                               DWRITE_FONT_STRETCH_NORMAL, size, u"en-US", format.put()),
            S_OK);
  return format;
}

// The length is passed along, so the text needs no terminator. The result is the
// IDWriteTextLayout1 interface, which the spacing and kerning tests call.
inline ComPtr<IDWriteTextLayout1> text_layout(std::u16string_view text, IDWriteTextFormat* format,
                                              float max_width = 400.0f, float max_height = 300.0f) {
  ComPtr<IDWriteTextLayout> layout;
  EXPECT_EQ(shared_factory()->CreateTextLayout(text.data(), static_cast<UINT32>(text.size()), format,
                                               max_width, max_height, layout.put()),
            S_OK);
  return layout.as<IDWriteTextLayout1>();
}

inline DWRITE_TEXT_METRICS metrics_of(IDWriteTextLayout* layout) {
  DWRITE_TEXT_METRICS metrics{};
  EXPECT_EQ(layout->GetMetrics(&metrics), S_OK);
  return metrics;
}

// The width of a text on one line, in the family at the size.
inline float width_of(std::u16string_view text, const std::u16string& family, float size = 16.0f) {
  const auto format = text_format(family, size);
  // Set before the layout is made from the format; with wrapping on, a text wider than the default
  // box of 400 would give the width of its widest line.
  format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
  return metrics_of(text_layout(text, format.get()).get()).widthIncludingTrailingWhitespace;
}

}  // namespace tessalind::testing
