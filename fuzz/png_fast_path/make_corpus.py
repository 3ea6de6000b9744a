#!/usr/bin/env python3
# Makes the seed corpus's small PNG files of every stored layout, each row with its own filter type (so that
# every unfiltering loop is reached), in one IDAT or split over several. Run once from this folder; the
# results are committed.
import random
import struct
import zlib


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(name, width, height, depth, colour, extra=b'', split=1):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    row_bytes = (width * channels * depth + 7) // 8
    rng = random.Random(name)
    rows = b''.join(bytes([y % 5]) + bytes(rng.randrange(256) for _ in range(row_bytes)) for y in range(height))
    stream = zlib.compress(rows)
    pieces = [stream[i * len(stream) // split:(i + 1) * len(stream) // split] for i in range(split)]
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, 0))
    data += extra + b''.join(chunk(b'IDAT', p) for p in pieces) + chunk(b'IEND', b'')
    open(name, 'wb').write(data)


palette = chunk(b'PLTE', bytes(range(48)))
png('corpus/rgb8_filters.png', 21, 10, 8, 2)
png('corpus/rgba8_filters_split.png', 19, 10, 8, 6, split=3)
png('corpus/grey_alpha8.png', 17, 10, 8, 4)
png('corpus/grey8_keyed.png', 13, 10, 8, 0, chunk(b'tRNS', struct.pack('>H', 7)))
png('corpus/rgb8_keyed.png', 13, 10, 8, 2, chunk(b'tRNS', struct.pack('>HHH', 1, 2, 3)))
png('corpus/palette4.png', 23, 10, 4, 3, palette + chunk(b'tRNS', bytes([0, 128])))
png('corpus/grey2.png', 29, 10, 2, 0)
png('corpus/rgba16_filters.png', 9, 10, 16, 6)
