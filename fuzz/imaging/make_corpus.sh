#!/usr/bin/env bash
# Seeds the imaging fuzzer's corpus: the decoder test fixtures, and BMP and icon layouts made with ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
cp ../../tests/platform/wic/fixtures/*.{png,jpg,gif,tif} corpus/
source=../../tests/platform/wic/fixtures/rgba16.png
convert "$source" -resize 8x6 -type Palette bmp3:corpus/palette8.bmp
convert "$source" -resize 8x6 -type Palette -compress RLE bmp3:corpus/rle8.bmp
convert "$source" -resize 8x6 -colors 16 -type Palette -compress RLE bmp3:corpus/rle4.bmp
convert "$source" -resize 8x6 -type TrueColor bmp3:corpus/rgb24.bmp
convert "$source" -resize 8x6 -type TrueColorAlpha bmp:corpus/rgba32.bmp
convert "$source" -resize 8x6 -type Bilevel bmp3:corpus/bilevel.bmp
convert "$source" -resize 8x6 -define bmp:subtype=RGB565 bmp:corpus/rgb565.bmp
convert "$source" -resize 16x16 -type Palette corpus/palette.ico
convert "$source" -resize 16x16 \( +clone -resize 8x8 \) corpus/two_sizes.ico
convert "$source" -resize 32x32 -define icon:format=png corpus/png_inside.ico
