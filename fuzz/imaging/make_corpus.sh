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
convert "$source" -resize 8x6 TIFF64:corpus/bigtiff.tif
convert "$source" -resize 8x6 -define quantum:format=floating-point -depth 32 corpus/float32.tif
convert "$source" -resize 8x6 -define quantum:format=floating-point -depth 16 -define tiff:tile-geometry=16x16 \
  corpus/half_tiled.tif
convert "$source" -resize 8x6 -orient bottom-right -define tiff:tile-geometry=16x16 corpus/tiled_bottom_right.tif
# OS/2's second header cut to its first 16 bytes, a 2-colour table of four-byte entries and 2 x 2 pixels.
python3 - corpus/os2_16.bmp <<'PY'
import struct, sys
table = bytes([0, 0, 0, 0, 255, 255, 255, 0])
rows = bytes([0x40, 0, 0, 0, 0x80, 0, 0, 0])
header = struct.pack('<IiiHH', 16, 2, 2, 1, 1)
offset = 14 + len(header) + len(table)
data = b'BM' + struct.pack('<IHHI', offset + len(rows), 0, 0, offset) + header + table + rows
open(sys.argv[1], 'wb').write(data)
PY
