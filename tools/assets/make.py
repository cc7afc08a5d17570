"""Makes the whole images/ folder: python3 make.py OUT"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pictures  # noqa: E402
import sounds  # noqa: E402


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "images"
    os.makedirs(out, exist_ok=True)
    only = sys.argv[2] if len(sys.argv) > 2 else "all"
    if only in ("all", "pictures"):
        pictures.make_all(out)
    if only in ("all", "sounds"):
        sounds.make_all(out)


if __name__ == "__main__":
    main()
