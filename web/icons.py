#!/usr/bin/env python3
"""The installed game's icons, made from the game's own icon picture.
   icons.py <Logo.png> <folder>   writes icon-180.png, icon-192.png, icon-512.png"""
import sys
from PIL import Image

source, out = sys.argv[1], sys.argv[2]
logo = Image.open(source).convert("RGBA")
for size in (180, 192, 512):
    icon = logo.resize((size, size), Image.LANCZOS)
    # Only the pixels: no time or tool name in the file, the same bytes each build.
    icon.save(f"{out}/icon-{size}.png", optimize=False)
