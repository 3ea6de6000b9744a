// Palettes through IWICPalette: custom, fixed, from a bitmap (median cut) and copied.
#include <algorithm>
#include <random>

#include "tests/platform/wic_pixels/pixels.h"

namespace tessalind::testing {
namespace {

// Uses EXPECT_EQ because the ASSERT macros return without a value, which does not compile in a
// function that returns something.
ComPtr<IWICPalette> new_palette() {
  ComPtr<IWICPalette> palette;
  EXPECT_EQ(platform::wic::create_palette(palette.put()), S_OK);
  return palette;
}

struct Traits {
  BOOL black_white, grey, alpha;
};

// The fields start at 2, which is neither TRUE nor FALSE, so a call that reports S_OK without
// writing its result fails the caller's comparison.
Traits traits_of(IWICPalette* palette) {
  Traits t{2, 2, 2};
  EXPECT_EQ(palette->IsBlackWhite(&t.black_white), S_OK);
  EXPECT_EQ(palette->IsGrayscale(&t.grey), S_OK);
  EXPECT_EQ(palette->HasAlpha(&t.alpha), S_OK);
  return t;
}

TEST(Palette, CustomColoursComeBackInTheirOrder) {
  // WICColor is 0xAARRGGBB, so the second and third entries have alpha 0 and 0x80. Either is
  // enough to make HasAlpha answer TRUE.
  const std::vector<WICColor> colors = {0xFF102030, 0x00000000, 0x80FFEEDD};
  const auto palette = palette_of(colors);
  EXPECT_EQ(colors_of(palette.get()), colors);
  // Starts as a type other than the expected one, so GetType has to write it for the check to
  // pass.
  WICBitmapPaletteType type = WICBitmapPaletteTypeMedianCut;
  EXPECT_EQ(palette->GetType(&type), S_OK);
  EXPECT_EQ(type, WICBitmapPaletteTypeCustom);
  const Traits t = traits_of(palette.get());
  EXPECT_EQ(t.black_white, FALSE);
  EXPECT_EQ(t.grey, FALSE);
  EXPECT_EQ(t.alpha, TRUE);
  // A shorter read gives the first entries.
  WICColor two[2] = {};
  UINT actual = 0;
  EXPECT_EQ(palette->GetColors(2, two, &actual), S_OK);
  EXPECT_EQ(actual, 2u);
  EXPECT_EQ(two[1], 0x00000000u);
}

TEST(Palette, CustomMisuse) {
  const auto palette = new_palette();
  // The storage really holds 257 colours, so the count, one over the limit of 256, is the only
  // thing wrong with the call.
  std::vector<WICColor> many(257);
  EXPECT_EQ(palette->InitializeCustom(many.data(), 257), E_INVALIDARG);
  EXPECT_EQ(palette->InitializeCustom(nullptr, 1), E_INVALIDARG);
  // A null pointer is refused only when the count says there is something to read; with a count of
  // 0 the call succeeds and leaves no colours.
  EXPECT_EQ(palette->InitializeCustom(nullptr, 0), S_OK) << "an empty palette";
  EXPECT_TRUE(colors_of(palette.get()).empty());
  UINT actual = 0;
  EXPECT_EQ(palette->GetColors(1, nullptr, &actual), E_INVALIDARG);
}

TEST(Palette, FixedPalettes) {
  struct Case {
    WICBitmapPaletteType type;
    UINT count;
    // Black and white counts as grey too, so the BW row expects TRUE for both, while the grey
    // ramps are not black and white.
    BOOL black_white, grey;
  } cases[] = {
      {WICBitmapPaletteTypeFixedBW, 2, TRUE, TRUE},
      {WICBitmapPaletteTypeFixedHalftone8, 8, FALSE, FALSE},
      {WICBitmapPaletteTypeFixedHalftone27, 27, FALSE, FALSE},
      {WICBitmapPaletteTypeFixedHalftone64, 64, FALSE, FALSE},
      {WICBitmapPaletteTypeFixedHalftone125, 125, FALSE, FALSE},
      {WICBitmapPaletteTypeFixedHalftone216, 216, FALSE, FALSE},
      {WICBitmapPaletteTypeFixedHalftone252, 252, FALSE, FALSE},
      {WICBitmapPaletteTypeFixedHalftone256, 256, FALSE, FALSE},
      {WICBitmapPaletteTypeFixedGray4, 4, FALSE, TRUE},
      {WICBitmapPaletteTypeFixedGray16, 16, FALSE, TRUE},
      {WICBitmapPaletteTypeFixedGray256, 256, FALSE, TRUE},
  };
  for (const Case& c : cases) {
    const auto palette = new_palette();
    ASSERT_EQ(palette->InitializePredefined(c.type, FALSE), S_OK);
    const std::vector<WICColor> colors = colors_of(palette.get());
    EXPECT_EQ(colors.size(), c.count) << c.type;
    EXPECT_EQ(colors.front(), 0xFF000000u) << "black first";
    EXPECT_EQ(colors.back(), 0xFFFFFFFFu) << "white last";
    const Traits t = traits_of(palette.get());
    EXPECT_EQ(t.black_white, c.black_white) << c.type;
    EXPECT_EQ(t.grey, c.grey) << c.type;
    EXPECT_EQ(t.alpha, FALSE);
    // Zero is WICBitmapPaletteTypeCustom, which is not in the table, so an untouched value cannot
    // match any case.
    WICBitmapPaletteType type{};
    EXPECT_EQ(palette->GetType(&type), S_OK);
    EXPECT_EQ(type, c.type);
    // The transparent colour is added, or takes the last place of a full palette.
    ASSERT_EQ(palette->InitializePredefined(c.type, TRUE), S_OK);
    // The second initialisation replaces the colours of the first on the same object; if it
    // appended, the size below would be wrong.
    const std::vector<WICColor> with_transparent = colors_of(palette.get());
    // Gray16 grows from 16 to 17 and Halftone252 to 253, but Halftone256 and Gray256 stay at 256
    // and give up their white last entry for the transparent one.
    EXPECT_EQ(with_transparent.size(), std::min<UINT>(c.count + 1, 256));
    EXPECT_EQ(with_transparent.back(), 0u);
    EXPECT_EQ(traits_of(palette.get()).alpha, TRUE);
  }
  const auto palette = new_palette();
  // These two types name no fixed set of colours: one takes them from the caller, the other from a
  // bitmap.
  EXPECT_EQ(palette->InitializePredefined(WICBitmapPaletteTypeCustom, FALSE), E_INVALIDARG);
  EXPECT_EQ(palette->InitializePredefined(WICBitmapPaletteTypeMedianCut, FALSE), E_INVALIDARG);
}

TEST(Palette, HalftoneCubesSpanTheColourRange) {
  const auto palette = new_palette();
  ASSERT_EQ(palette->InitializePredefined(WICBitmapPaletteTypeFixedHalftone27, FALSE), S_OK);
  const std::vector<WICColor> colors = colors_of(palette.get());
  // Three levels per channel (0, 128, 255) give 27 colours, at index 9 * red + 3 * green + blue.
  // Index 1 is therefore the middle blue alone, and 26 = 18 + 6 + 2 is white.
  EXPECT_EQ(colors[1], 0xFF000080u) << "blue varies fastest, in steps of 127.5 rounded";
  EXPECT_EQ(colors[26], 0xFFFFFFFFu);
}

TEST(Palette, FromABitmapOfFewColoursGivesExactlyThoseColours) {
  // 2 × 3 pixels of three colours in 32bppBGRA.
  const auto source = bitmap_of(
      GUID_WICPixelFormat32bppBGRA, 2,
      {1, 2, 3, 255, 1, 2, 3, 255, 9, 9, 9, 128, 200, 100, 50, 255, 200, 100, 50, 255, 1, 2, 3, 255}, 3);
  const auto palette = new_palette();
  ASSERT_EQ(palette->InitializeFromBitmap(source.get(), 16, FALSE), S_OK);
  // The bytes are in B, G, R, A order, so 1, 2, 3, 255 reads as 0xFF030201. The expected order
  // follows the pixel counts, which are 3, 2 and 1. The 16 asked for is a ceiling: three colours
  // give three entries.
  EXPECT_EQ(colors_of(palette.get()), (std::vector<WICColor>{0xFF030201, 0xFF3264C8, 0x80090909}));
  WICBitmapPaletteType type{};
  EXPECT_EQ(palette->GetType(&type), S_OK);
  EXPECT_EQ(type, WICBitmapPaletteTypeMedianCut);
  // The transparent entry counts towards the limit, so four is just enough for the three colours
  // and it.
  ASSERT_EQ(palette->InitializeFromBitmap(source.get(), 4, TRUE), S_OK);
  EXPECT_EQ(colors_of(palette.get()),
            (std::vector<WICColor>{0xFF030201, 0xFF3264C8, 0x80090909, 0x00000000}));
}

TEST(Palette, FromABitmapOfManyColoursMedianCutKeepsTheClusters) {
  // Four clusters of near colours: a palette of four gives one colour near each.
  Bytes bgra;
  // Each row is blue, green, red, to match the pixel bytes. The offsets below reach 4, so values
  // stay between 16 and 234 and the casts never wrap.
  const std::uint8_t centres[4][3] = {{20, 20, 20}, {230, 20, 20}, {20, 230, 20}, {20, 20, 230}};
  for (const auto& c : centres)
    for (int d = 0; d < 5; ++d)
      bgra.insert(bgra.end(), {static_cast<std::uint8_t>(c[0] + d), static_cast<std::uint8_t>(c[1] + d),
                               static_cast<std::uint8_t>(c[2] - d), 255});
  const auto source = bitmap_of(GUID_WICPixelFormat32bppBGRA, 20, bgra);
  const auto palette = new_palette();
  ASSERT_EQ(palette->InitializeFromBitmap(source.get(), 4, FALSE), S_OK);
  const std::vector<WICColor> colors = colors_of(palette.get());
  ASSERT_EQ(colors.size(), 4u);
  for (const auto& c : centres) {
    // The offsets 0 to 4 average 2, so a cluster's mean is its centre plus 2 in blue and green and
    // minus 2 in red; the tolerance of 1 leaves room for rounding. For the first centre that is
    // 22, 22, 18.
    const bool found = std::any_of(colors.begin(), colors.end(), [&](WICColor p) {
      return std::abs(int(p & 0xFF) - (c[0] + 2)) <= 1 && std::abs(int((p >> 8) & 0xFF) - (c[1] + 2)) <= 1 &&
             std::abs(int((p >> 16) & 0xFF) - (c[2] - 2)) <= 1;
    });
    EXPECT_TRUE(found) << "a colour near the cluster " << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
  }
}

TEST(Palette, ALargeBitmapGivesThePaletteOfTheTileItRepeats) {
  // A bitmap of 4096 x 2048 pixels (counted apart from small ones) tiled with a 256 x 256 one has every
  // colour 128 times as often, which changes no cut and no mean: the two palettes are the same.
  constexpr UINT tile_side = 256, across = 16, down = 8;
  std::mt19937 random(5);
  auto few_colours = [&] {
    // Colour i on i + 1 pixels (every count its own, so the order of the palette checks them), a
    // quarter translucent; the rest of the tile one grey.
    Bytes tile;
    // The 200 colours fill 1 + 2 + ... + 200 = 20,100 of the tile's 65,536 pixels, and grey takes
    // the other 45,436. The first byte is i itself, so the colours stay distinct even where 3 * i
    // and 7 * i wrap.
    for (std::uint32_t i = 0; i < 200; ++i)
      for (std::uint32_t n = 0; n <= i; ++n)
        tile.insert(tile.end(), {std::uint8_t(i), std::uint8_t(3 * i), std::uint8_t(7 * i),
                                 std::uint8_t(i % 4 ? 255 : i)});
    while (tile.size() < tile_side * tile_side * 4) tile.insert(tile.end(), {90, 90, 90, 255});
    return tile;
  };
  auto many_colours = [&] {
    Bytes tile;
    // The mask leaves red only 16 levels, while blue and green use the full byte. About two pixels
    // in three are opaque.
    for (UINT i = 0; i < tile_side * tile_side; ++i)
      tile.insert(tile.end(), {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random() & 0xF0),
                               std::uint8_t(random() % 3 ? 255 : random())});
    return tile;
  };
  const struct {
    const char* name;
    Bytes tile;
  } cases[] = {{"200 colours", few_colours()}, {"random colours", many_colours()}};
  for (const auto& c : cases) {
    // The size_t operand comes first, so the whole product, 33,554,432 bytes, is worked out in
    // that type.
    Bytes large(std::size_t{tile_side} * across * tile_side * down * 4);
    const std::size_t tile_row = tile_side * 4, large_row = tile_row * across;
    // Copies one tile row at a time. For y = 300 and x = 2, row 44 of the tile lands 2,048 bytes
    // into row 300 of the large bitmap.
    for (UINT y = 0; y < tile_side * down; ++y)
      for (UINT x = 0; x < across; ++x)
        std::copy_n(c.tile.begin() + (y % tile_side) * tile_row, tile_row,
                    large.begin() + y * large_row + x * tile_row);
    const auto tile = bitmap_of(GUID_WICPixelFormat32bppBGRA, tile_side, c.tile, tile_side);
    const auto whole = bitmap_of(GUID_WICPixelFormat32bppBGRA, tile_side * across, large, tile_side * down);
    // With 256 the 201 colours of the first case all fit, so only counts and order are compared;
    // with 16 both cases have to be cut.
    for (UINT count : {256u, 16u}) {
      const auto from_tile = new_palette(), from_whole = new_palette();
      ASSERT_EQ(from_tile->InitializeFromBitmap(tile.get(), count, FALSE), S_OK);
      ASSERT_EQ(from_whole->InitializeFromBitmap(whole.get(), count, FALSE), S_OK);
      EXPECT_EQ(colors_of(from_whole.get()), colors_of(from_tile.get()))
          << c.name << ", " << count << " colours";
    }
  }
}

TEST(Palette, FromBitmapMisuse) {
  // A valid one-pixel source, so each refusal below comes from the one argument that is out of
  // place.
  const auto source = bitmap_of(GUID_WICPixelFormat8bppGray, 1, {1});
  const auto palette = new_palette();
  EXPECT_EQ(palette->InitializeFromBitmap(nullptr, 4, FALSE), E_INVALIDARG);
  EXPECT_EQ(palette->InitializeFromBitmap(source.get(), 0, FALSE), E_INVALIDARG);
  EXPECT_EQ(palette->InitializeFromBitmap(source.get(), 1, TRUE), E_INVALIDARG) << "no room for a colour";
  EXPECT_EQ(palette->InitializeFromBitmap(source.get(), 257, FALSE), E_INVALIDARG);
}

TEST(Palette, FromAnotherPaletteCopiesColoursAndType) {
  const auto fixed = new_palette();
  ASSERT_EQ(fixed->InitializePredefined(WICBitmapPaletteTypeFixedGray16, FALSE), S_OK);
  const auto copy = new_palette();
  ASSERT_EQ(copy->InitializeFromPalette(fixed.get()), S_OK);
  EXPECT_EQ(colors_of(copy.get()), colors_of(fixed.get()));
  WICBitmapPaletteType type{};
  EXPECT_EQ(copy->GetType(&type), S_OK);
  // The copy reports the source's fixed type, not Custom, although its colours came from another
  // palette.
  EXPECT_EQ(type, WICBitmapPaletteTypeFixedGray16);
  EXPECT_EQ(copy->InitializeFromPalette(nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace tessalind::testing
