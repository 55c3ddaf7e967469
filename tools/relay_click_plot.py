#!/usr/bin/env python3
"""Draws a relay click as an 800x400 PNG for checking it by eye.

    python3 tools/relay_click_plot.py /tmp/wavs/relay-s2f.wav docs/relay-click-s2f.png [zoom ms]

Top: the whole waveform; middle: its first milliseconds (80 unless given), where the
impact and its contact bounces must show as separate ticks; bottom: the
spectrogram drawn by sox (0 to 8 kHz, time left to right). Standard library
only, plus the sox command-line tool.
"""

import os
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

WIDTH = 800
WAVE_H = 120
ZOOM_H = 120
SGRAM_H = 160
FULL_SCALE = 0.32


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1
        rate = w.getframerate()
        raw = w.readframes(w.getnframes())
    values = struct.unpack("<%dh" % (len(raw) // 2), raw)
    return rate, [v / 32768.0 for v in values]


def png_chunks(data):
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def read_png_rgb(path):
    """Decodes the 8-bit palette or RGB PNG that sox writes."""
    data = open(path, "rb").read()
    idat = b""
    palette = None
    for kind, body in png_chunks(data):
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    assert depth == 8 and ctype in (2, 3)
    bpp = 3 if ctype == 2 else 1
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(h):
        f = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * 3:x * 3 + 3]) if bpp == 3 else palette[line[x]] for x in range(w)])
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def draw_wave(values, rate, height, seconds, grid_ms):
    bg, grid, ink, axis = (255, 255, 255), (225, 225, 225), (20, 60, 140), (150, 150, 150)
    rows = [[bg] * WIDTH for _ in range(height)]
    mid = height // 2

    def y_of(v):
        return max(0, min(height - 1, int(round(mid - v / FULL_SCALE * (height / 2 - 2)))))

    for level in (-0.3, -0.2, -0.1, 0.1, 0.2, 0.3):
        y = y_of(level)
        for x in range(0, WIDTH, 2):
            rows[y][x] = grid
    t = grid_ms
    while t < seconds * 1000.0:
        x = int(t / 1000.0 / seconds * WIDTH)
        for y in range(0, height, 2):
            rows[y][x] = grid
        t += grid_ms
    for x in range(WIDTH):
        rows[mid][x] = axis
    count = int(seconds * rate)
    prev_y = None
    for x in range(WIDTH):
        a = int(x * count / WIDTH)
        b = max(a + 1, int((x + 1) * count / WIDTH))
        seg = values[a:b] if a < len(values) else [0.0]
        y_lo, y_hi = y_of(max(seg)), y_of(min(seg))
        if prev_y is not None:  # join columns so sparse zooms read as a line
            y_lo, y_hi = min(y_lo, prev_y), max(y_hi, prev_y)
        for y in range(y_lo, y_hi + 1):
            rows[y][x] = ink
        prev_y = y_of(seg[-1])
    return rows


def main():
    wav, out = sys.argv[1], sys.argv[2]
    zoom_ms = float(sys.argv[3]) if len(sys.argv) > 3 else 80.0
    rate, values = read_wav(wav)
    rows = draw_wave(values, rate, WAVE_H, len(values) / rate, 50.0)
    rows += [[(0, 0, 0)] * WIDTH]
    rows += draw_wave(values, rate, ZOOM_H - 1, zoom_ms / 1000.0, 5.0)
    with tempfile.TemporaryDirectory() as tmp:
        sgram = os.path.join(tmp, "sgram.png")
        subprocess.run(["sox", wav, "-n", "spectrogram", "-r", "-x", str(WIDTH), "-y", str(SGRAM_H), "-o", sgram],
                       check=True)
        w, h, sgram_rows = read_png_rgb(sgram)
    assert w == WIDTH and h == SGRAM_H
    rows += sgram_rows
    write_png(out, WIDTH, len(rows), rows)


if __name__ == "__main__":
    main()
