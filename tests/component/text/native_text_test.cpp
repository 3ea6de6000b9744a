// The native layouts drawing will build from the text records: a TextLayout1's spacing
// reaches the text service's layout, and a TextLayout1 without a layout is refused.
#include "runtime/object_base.h"
#include "tests/component/client.h"
#include "text/text_format.h"
#include "text/text_layout.h"
#include "text/text_layout1.h"
#include "text/text_service.h"

namespace tessalind::testing {
namespace {

// Builds native DirectWrite layouts from the implementation classes themselves, without
// activation, and measures them. One test compares the width of the same text before and after
// spacing is set; the other expects a C++ exception, because the native builder reports failure by
// throwing.
float width_of(IDWriteTextLayout* layout) {
  DWRITE_TEXT_METRICS m{};
  EXPECT_EQ(layout->GetMetrics(&m), S_OK);
  return m.width;
}

TEST_F(ComponentTest, SpacedLayoutCarriesTheTextLayout1sSpacing) {
  const auto factory = text::shared_text_factory();
  const HString family(u"DejaVu Sans"), text(u"abcd");
  const auto format = runtime::make<text::TextFormat>(family.get(), 16.0f, 0, 400);
  const auto layout = runtime::make<text::TextLayout>(text.get(), format->abi(), 0.0f, 0.0f);
  const auto spaced = runtime::make<text::TextLayout1>(layout->abi());
  const float plain = width_of(text::native_spaced_layout(factory.get(), *spaced.get()).get());
  ASSERT_EQ(spaced->SetCharacterSpacing(1.0f, 2.0f, 0.0f, 0, 4), S_OK);
  // A new native layout is built, as the first was made before the spacing was set. Leading 1 and
  // trailing 2 apply to each of the 4 characters, so the line grows by 4 * 3 = 12.
  EXPECT_NEAR(width_of(text::native_spaced_layout(factory.get(), *spaced.get()).get()), plain + 4 * 3.0f,
              0.01f);
  EXPECT_NEAR(width_of(text::native_text_layout(factory.get(), layout->abi()).get()), plain, 0.01f)
      << "the TextLayout itself stays unspaced";
}

TEST_F(ComponentTest, SpacedLayoutOfATextLayout1WithoutALayoutIsRefused) {
  const auto factory = text::shared_text_factory();
  const auto empty = runtime::make<text::TextLayout1>(nullptr);
  try {
    text::native_spaced_layout(factory.get(), *empty.get());
    // Reached only if the call returned, which would mean that the null layout was accepted.
    ADD_FAILURE() << "no exception";
  } catch (const Platform::Exception& e) {
    EXPECT_EQ(e.hresult(), E_POINTER);
  }
}

}  // namespace
}  // namespace tessalind::testing
