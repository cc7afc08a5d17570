"""The desktop icon at the sizes desktops use, from images/Logo.png:
python3 icons.py LOGO OUT  ->  OUT/<n>x<n>/apps/tappaloo.png, and OUT/tappaloo.ico
(the Windows program's icon, 16 to 256 pixels in one file)"""
import os
import sys

from PIL import Image

SIZES = (16, 24, 32, 48, 64, 128, 256)


def make_all(logo, out):
    with Image.open(logo) as source:
        source = source.convert("RGBA")
        for n in SIZES:
            folder = os.path.join(out, f"{n}x{n}", "apps")
            os.makedirs(folder, exist_ok=True)
            icon = source if source.size == (n, n) else source.resize((n, n), Image.LANCZOS)
            # No metadata and a fixed compression: the same bytes on every run.
            icon.save(os.path.join(folder, "tappaloo.png"), optimize=True)
        source.save(os.path.join(out, "tappaloo.ico"), format="ICO",
                    sizes=[(n, n) for n in SIZES])


if __name__ == "__main__":
    make_all(sys.argv[1], sys.argv[2])
