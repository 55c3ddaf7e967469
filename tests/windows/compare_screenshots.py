#!/usr/bin/env python3
"""Compares the editor's picture from two platforms pixel for pixel.

usage: compare_screenshots.py <a.png> <b.png> <text areas>

The text areas file has one "x y width height" line per label; text is drawn
by each system's own font code, so those areas are reported apart. Fails when
the pictures differ in size or in any pixel outside the text."""
import sys

import numpy as np
from PIL import Image

a = np.asarray(Image.open(sys.argv[1]).convert("RGBA"), dtype=np.int16)
b = np.asarray(Image.open(sys.argv[2]).convert("RGBA"), dtype=np.int16)
if a.shape != b.shape:
    sys.exit(f"the pictures differ in size: {a.shape[1]}x{a.shape[0]} and {b.shape[1]}x{b.shape[0]}")

text = np.zeros(a.shape[:2], dtype=bool)
for line in open(sys.argv[3]):
    if line.strip():
        x, y, w, h = (int(v) for v in line.split())
        text[max(y, 0):y + h, max(x, 0):x + w] = True

delta = np.abs(a - b).max(axis=2)
differs = delta > 0
outside = differs & ~text
inside = differs & text
print(f"{a.shape[1]}x{a.shape[0]} pixels; outside the text: {int(outside.sum())} differ"
      f" (of {int((~text).sum())}); inside the text: {int(inside.sum())} differ (of {int(text.sum())}),"
      f" largest channel difference there {int(delta[text].max()) if text.any() else 0}")
if outside.any():
    ys, xs = np.nonzero(outside)
    sys.exit(f"pixels differ outside the text, within x {xs.min()}..{xs.max()}, y {ys.min()}..{ys.max()}")
