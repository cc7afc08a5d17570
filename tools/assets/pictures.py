"""Pictures of the game: backgrounds, animations, buttons, badges, effects,
scare pictures, the icon and the intro. Every picture is drawn from shapes
and gradients with fixed seeds, so a run gives the same files every time."""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

W, H = 1280, 720          # still backgrounds
AW, AH = 640, 360         # animated backgrounds
FRAMES = 16               # frames per animation, shown at 10 per second

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def font(size):
    return ImageFont.truetype(FONT_BOLD, size)


# ---------------------------------------------------------------- helpers

def gradient(w, h, stops):
    """Vertical gradient through (position 0..1, (r, g, b)) stops."""
    ys = np.linspace(0.0, 1.0, h)
    pos = [p for p, _ in stops]
    out = np.zeros((h, w, 3), dtype=np.float32)
    for c in range(3):
        col = np.interp(ys, pos, [s[1][c] for s in stops])
        out[:, :, c] = col[:, None]
    return out


def to_image(arr):
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB")


def ridge(w, rng, base, amp, octaves=4, smooth=1.0):
    """A mountain or hill line: y for every x."""
    xs = np.arange(w, dtype=np.float32)
    y = np.full(w, base, dtype=np.float32)
    for o in range(octaves):
        freq = (o + 1) ** 1.7 / w * 2 * math.pi * smooth
        phase = rng.uniform(0, 2 * math.pi)
        y += amp / (o + 1) ** 1.3 * np.sin(xs * freq * rng.uniform(0.8, 1.3) + phase)
    return y


def glow(arr, cx, cy, radius, color, strength=1.0):
    h, w, _ = arr.shape
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    d = np.sqrt((xs - cx) ** 2 + (ys - cy) ** 2) / radius
    a = np.clip(np.exp(-d * d) * strength, 0, 1)[:, :, None]
    arr[:] = arr * (1 - a) + np.array(color, dtype=np.float32) * a
    return arr


def disc(arr, cx, cy, r, color, soft=1.5):
    h, w, _ = arr.shape
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    d = np.sqrt((xs - cx) ** 2 + (ys - cy) ** 2)
    a = np.clip((r - d) / soft + 0.5, 0, 1)[:, :, None]
    arr[:] = arr * (1 - a) + np.array(color, dtype=np.float32) * a
    return arr


def overlay(img, layer_fn, blur=0):
    """Draws on a transparent layer with PIL and composites it."""
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    layer_fn(d)
    if blur:
        layer = layer.filter(ImageFilter.GaussianBlur(blur))
    base = img.convert("RGBA")
    base.alpha_composite(layer)
    return base.convert("RGB")




def star_points(draw, rng, count, w, max_y, scale=1.0):
    for _ in range(count):
        x, y = rng.uniform(0, w), rng.uniform(0, max_y)
        r = rng.uniform(0.5, 1.8) * scale
        b = int(rng.uniform(150, 255))
        draw.ellipse([x - r, y - r, x + r, y + r], fill=(b, b, min(255, b + 20), 255))


def cloud(draw, cx, cy, scale, color):
    for dx, dy, r in [(-60, 10, 45), (-20, -15, 60), (35, -5, 55), (75, 15, 40), (0, 20, 50)]:
        r *= scale
        x, y = cx + dx * scale, cy + dy * scale
        draw.ellipse([x - r, y - r * 0.75, x + r, y + r * 0.75], fill=color)


def pine(draw, x, base, height, color):
    w = height * 0.42
    for k in range(3):
        top = base - height + k * height * 0.22
        bottom = base - height * 0.25 + k * height * 0.18 - height * 0.3 + height * 0.3
        ww = w * (0.55 + 0.25 * k)
        draw.polygon([(x, top), (x - ww, bottom - height * 0.35 + k * height * 0.12),
                      (x + ww, bottom - height * 0.35 + k * height * 0.12)], fill=color)
    draw.rectangle([x - height * 0.04, base - height * 0.2, x + height * 0.04, base], fill=(70, 45, 30, 255))


def save_png(img, path):
    img.save(path, optimize=True)


# ------------------------------------------------------------ backgrounds

def bg_default(rng, v2=False):
    if v2:
        arr = gradient(W, H, [(0, (18, 40, 90)), (0.55, (40, 110, 160)), (1, (120, 200, 190))])
    else:
        arr = gradient(W, H, [(0, (40, 20, 80)), (0.6, (90, 50, 150)), (1, (230, 120, 160))])
    img = to_image(arr)

    def bokeh(d):
        for _ in range(26):
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            r = rng.uniform(20, 90)
            a = int(rng.uniform(25, 70))
            c = (255, 240, 255, a) if not v2 else (220, 255, 245, a)
            d.ellipse([x - r, y - r, x + r, y + r], fill=c)
    img = overlay(img, bokeh, blur=6)

    def waves(d):
        for k in range(4):
            pts = []
            for x in range(0, W + 20, 20):
                y = H * (0.7 + 0.07 * k) + 30 * math.sin(x / 180.0 + k * 1.3)
                pts.append((x, y))
            pts += [(W, H), (0, H)]
            c = (255, 255, 255, 30 + 10 * k)
            d.polygon(pts, fill=c)
    return overlay(img, waves, blur=1)


def bg_sunset_beach(rng):
    arr = gradient(W, H, [(0, (60, 30, 100)), (0.35, (220, 90, 90)), (0.55, (255, 180, 90)),
                          (0.56, (40, 60, 110)), (0.8, (30, 50, 90)), (0.81, (230, 200, 150)),
                          (1, (200, 160, 110))])
    glow(arr, W * 0.5, H * 0.55, 220, (255, 200, 120), 0.7)
    disc(arr, W * 0.5, H * 0.55, 80, (255, 230, 150))
    arr[int(H * 0.56):int(H * 0.81)] = gradient(W, int(H * 0.81) - int(H * 0.56),
                                               [(0, (200, 100, 90)), (1, (40, 50, 100))])
    img = to_image(arr)

    def shimmer(d):
        for k in range(40):
            y = H * 0.57 + k * 4.2
            half = 90 - k * 1.8 + rng.uniform(-10, 10)
            d.line([(W * 0.5 - half, y), (W * 0.5 + half, y)], fill=(255, 220, 150, 140), width=2)
        # a palm on the sand
        d.line([(180, H * 0.86), (230, H * 0.45)], fill=(40, 25, 30, 255), width=14)
        for ang in range(0, 360, 45):
            a = math.radians(ang)
            d.line([(230, H * 0.45), (230 + 120 * math.cos(a), H * 0.45 + 50 * math.sin(a) + 30)],
                   fill=(30, 40, 30, 255), width=9)
    return overlay(img, shimmer, blur=0)


def bg_pine_forest(rng):
    arr = gradient(W, H, [(0, (150, 200, 230)), (0.6, (220, 235, 225)), (1, (200, 220, 200))])
    img = to_image(arr)
    for layer, (col, base, hmin, hmax) in enumerate([
            ((120, 160, 150, 255), H * 0.62, 120, 200), ((70, 120, 95, 255), H * 0.78, 160, 260),
            ((30, 70, 50, 255), H * 1.02, 240, 380)]):
        def trees(d, col=col, base=base, hmin=hmin, hmax=hmax, layer=layer):
            line = ridge(W, rng, base - 40, 25)
            d.polygon([(x, line[x]) for x in range(0, W, 8)] + [(W, H), (0, H)], fill=col)
            x = -20
            while x < W + 40:
                hh = rng.uniform(hmin, hmax)
                pine(d, x, line[int(np.clip(x, 0, W - 1))] + 20, hh, col)
                x += rng.uniform(30, 70) * (1 + layer * 0.4)
        img = overlay(img, trees, blur=1.5 - layer * 0.5 if layer < 2 else 0)
    return img


def bg_snow_mountains(rng):
    arr = gradient(W, H, [(0, (70, 130, 210)), (0.7, (190, 220, 245)), (1, (230, 240, 250))])
    img = to_image(arr)
    for k, (col, base, amp) in enumerate([((150, 170, 200), H * 0.45, 90), ((100, 120, 160), H * 0.6, 110),
                                         ((70, 85, 120), H * 0.78, 70)]):
        line = ridge(W, rng, base, amp, octaves=3, smooth=0.55)
        peak = line.min()

        def draw_m(d, line=line, col=col, peak=peak):
            d.polygon([(x, line[x]) for x in range(0, W, 4)] + [(W, H), (0, H)], fill=col + (255,))
            snow = [(x, line[x]) for x in range(0, W, 4) if line[x] < peak + 60]
            for x, y in snow:
                d.line([(x, y), (x, min(y + 40, peak + 60))], fill=(245, 250, 255, 255), width=5)
        img = overlay(img, draw_m)

    def flakes(d):
        cloud(d, 300, 130, 1.2, (255, 255, 255, 200))
        cloud(d, 950, 90, 0.9, (255, 255, 255, 180))
    return overlay(img, flakes, blur=3)


def bg_tulips(rng):
    arr = gradient(W, H, [(0, (110, 180, 240)), (0.45, (200, 230, 250)), (0.46, (90, 160, 70)),
                          (1, (40, 110, 40))])
    img = to_image(arr)

    def sky(d):
        cloud(d, 250, 110, 1.0, (255, 255, 255, 230))
        cloud(d, 900, 160, 1.3, (255, 255, 255, 220))
    img = overlay(img, sky, blur=2)
    colors = [(230, 40, 60), (250, 200, 30), (240, 110, 170), (250, 120, 30), (170, 60, 200)]

    def flowers(d):
        for row in range(14):
            y = H * 0.48 + row ** 1.55 * 4.2
            size = 4 + row * 2.1
            col = colors[row % len(colors)]
            x = rng.uniform(-10, 10)
            while x < W + size:
                d.line([(x, y), (x, y + size * 1.6)], fill=(40, 100, 40, 255), width=max(1, int(size / 4)))
                d.ellipse([x - size * 0.6, y - size, x + size * 0.6, y + size * 0.4], fill=col + (255,))
                d.polygon([(x - size * 0.6, y - size * 0.5), (x - size * 0.3, y - size * 1.3),
                           (x, y - size * 0.6), (x + size * 0.3, y - size * 1.3), (x + size * 0.6, y - size * 0.5)],
                          fill=col + (255,))
                x += size * 2.2 + rng.uniform(0, size)
    return overlay(img, flowers)


def bg_cappadocia(rng):
    arr = gradient(W, H, [(0, (120, 150, 210)), (0.5, (250, 190, 160)), (0.75, (250, 220, 180)), (1, (200, 150, 110))])
    img = to_image(arr)

    def rocks(d):
        line = ridge(W, rng, H * 0.72, 20)
        d.polygon([(x, line[x]) for x in range(0, W, 8)] + [(W, H), (0, H)], fill=(190, 130, 90, 255))
        for k in range(11):
            x = 60 + k * 120 + rng.uniform(-30, 30)
            hgt = rng.uniform(120, 260)
            base = H * 0.8
            w = rng.uniform(28, 50)
            d.polygon([(x - w, base), (x - w * 0.5, base - hgt), (x + w * 0.5, base - hgt), (x + w, base)],
                      fill=(210, 160, 115, 255))
            d.ellipse([x - w * 0.7, base - hgt - w * 0.9, x + w * 0.7, base - hgt + w * 0.3], fill=(150, 100, 70, 255))
        d.rectangle([0, H * 0.86, W, H], fill=(170, 115, 80, 255))
    img = overlay(img, rocks)

    def balloons(d):
        palette = [(230, 60, 60), (250, 180, 40), (60, 140, 220), (120, 200, 90), (200, 80, 170), (250, 120, 50)]
        for k in range(12):
            x, y = rng.uniform(60, W - 60), rng.uniform(60, H * 0.5)
            r = rng.uniform(14, 42) * (1 - y / H * 0.6)
            c = palette[k % len(palette)]
            d.ellipse([x - r, y - r * 1.15, x + r, y + r * 0.9], fill=c + (255,))
            d.line([(x - r * 0.5, y + r * 0.7), (x - r * 0.2, y + r * 1.5)], fill=(90, 60, 40, 255), width=1)
            d.line([(x + r * 0.5, y + r * 0.7), (x + r * 0.2, y + r * 1.5)], fill=(90, 60, 40, 255), width=1)
            d.rectangle([x - r * 0.22, y + r * 1.45, x + r * 0.22, y + r * 1.75], fill=(110, 70, 40, 255))
    return overlay(img, balloons)


def bg_bosphorus(rng):
    arr = gradient(W, H, [(0, (40, 40, 100)), (0.45, (230, 120, 110)), (0.6, (250, 190, 140)),
                          (0.61, (60, 70, 120)), (1, (20, 30, 60))])
    img = to_image(arr)

    def bridge(d):
        line = ridge(W, rng, H * 0.58, 12)
        d.polygon([(x, line[x] - 20) for x in range(0, W, 8)] + [(W, H * 0.61), (0, H * 0.61)], fill=(50, 45, 80, 255))
        deck = H * 0.5
        t1, t2 = 260, 1020
        for t in (t1, t2):
            d.rectangle([t - 10, H * 0.22, t + 10, H * 0.61], fill=(30, 30, 50, 255))
        d.line([(0, deck), (W, deck)], fill=(30, 30, 50, 255), width=10)
        pts = [(t1 + (t2 - t1) * i / 40, H * 0.23 + (H * 0.26) * (1 - ((i - 20) / 20) ** 2)) for i in range(41)]
        d.line(pts, fill=(30, 30, 50, 255), width=4)
        d.line([(0, H * 0.45), (t1, H * 0.23)], fill=(30, 30, 50, 255), width=4)
        d.line([(t2, H * 0.23), (W, H * 0.45)], fill=(30, 30, 50, 255), width=4)
        for x, y in pts[::2]:
            d.line([(x, y), (x, deck)], fill=(30, 30, 50, 255), width=1)
        for k in range(60):
            x = k * W / 60 + 8
            d.ellipse([x - 2, deck - 9, x + 2, deck - 5], fill=(255, 220, 140, 255))
        for k in range(30):
            y = H * 0.63 + k * 9
            x = rng.uniform(0, W)
            d.line([(x - 40, y), (x + 40, y)], fill=(250, 180, 140, 90), width=2)
    return overlay(img, bridge)


def bg_oasis(rng):
    arr = gradient(W, H, [(0, (90, 160, 230)), (0.5, (240, 220, 180)), (1, (220, 170, 100))])
    glow(arr, W * 0.8, H * 0.18, 120, (255, 250, 210), 0.8)
    disc(arr, W * 0.8, H * 0.18, 45, (255, 250, 220))
    img = to_image(arr)

    def dunes(d):
        for k, (col, base) in enumerate([((230, 180, 110), H * 0.55), ((215, 160, 90), H * 0.68), ((235, 190, 120), H * 0.83)]):
            line = ridge(W, rng, base, 35, octaves=2, smooth=0.6)
            d.polygon([(x, line[x]) for x in range(0, W, 8)] + [(W, H), (0, H)], fill=col + (255,))
        d.ellipse([W * 0.3, H * 0.7, W * 0.7, H * 0.82], fill=(60, 160, 190, 255))
        d.ellipse([W * 0.34, H * 0.72, W * 0.55, H * 0.76], fill=(140, 210, 230, 255))
        for x, hgt in [(W * 0.3, 230), (W * 0.36, 190), (W * 0.66, 250), (W * 0.72, 180)]:
            top = H * 0.74 - hgt
            d.line([(x, H * 0.76), (x + 15, top)], fill=(110, 70, 40, 255), width=10)
            for ang in range(200, 340, 28):
                a = math.radians(ang)
                d.line([(x + 15, top), (x + 15 + 90 * math.cos(a), top - 40 * math.sin(a) + 35)],
                       fill=(40, 120, 50, 255), width=8)
    return overlay(img, dunes)


def bg_lagoon(rng):
    arr = gradient(W, H, [(0, (120, 200, 250)), (0.4, (210, 240, 255)), (0.41, (20, 170, 190)),
                          (0.7, (60, 210, 210)), (1, (150, 235, 220))])
    img = to_image(arr)

    def scene(d):
        cloud(d, 300, 120, 1.0, (255, 255, 255, 230))
        cloud(d, 1000, 80, 0.8, (255, 255, 255, 230))
        d.ellipse([W * 0.55, H * 0.55, W * 0.95, H * 0.7], fill=(240, 220, 170, 255))
        d.ellipse([W * 0.6, H * 0.52, W * 0.88, H * 0.62], fill=(60, 150, 70, 255))
        for k in range(50):
            y = H * 0.45 + k * 8
            x = rng.uniform(0, W)
            d.line([(x - 30, y), (x + 30, y)], fill=(255, 255, 255, 70), width=2)
    return overlay(img, scene, blur=0)


def bg_autumn_road(rng):
    arr = gradient(W, H, [(0, (250, 200, 140)), (0.5, (250, 230, 190)), (0.51, (140, 110, 60)), (1, (90, 60, 30))])
    img = to_image(arr)

    def road(d):
        d.polygon([(W * 0.47, H * 0.5), (W * 0.53, H * 0.5), (W * 0.85, H), (W * 0.15, H)], fill=(80, 75, 70, 255))
        for k in range(8):
            t = k / 8
            y0, y1 = H * 0.5 + (H * 0.5) * t ** 1.5, H * 0.5 + (H * 0.5) * (t + 0.06) ** 1.5
            d.polygon([(W * 0.5 - 2 - 10 * t, y0), (W * 0.5 + 2 + 10 * t, y0), (W * 0.5 + 3 + 12 * t, y1), (W * 0.5 - 3 - 12 * t, y1)], fill=(240, 220, 120, 255))
        cols = [(230, 110, 30), (200, 60, 30), (250, 170, 40), (180, 90, 30)]
        for side in (-1, 1):
            for k in range(9):
                t = (k + 1) / 9
                x = W * 0.5 + side * (W * 0.05 + W * 0.42 * t ** 1.3)
                y = H * 0.5 + H * 0.45 * t ** 1.5
                s = 30 + 160 * t ** 1.4
                d.rectangle([x - s * 0.06, y - s * 0.9, x + s * 0.06, y], fill=(70, 45, 25, 255))
                for j in range(6):
                    cx = x + rng.uniform(-s * 0.45, s * 0.45)
                    cy = y - s * 0.9 - rng.uniform(0, s * 0.5)
                    r = s * rng.uniform(0.25, 0.4)
                    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=cols[(j + k) % 4] + (255,))
        for k in range(120):
            x, y = rng.uniform(0, W), rng.uniform(H * 0.55, H)
            d.ellipse([x - 4, y - 2, x + 4, y + 2], fill=cols[k % 4] + (255,))
    return overlay(img, road)


def aurora_layer(arr, rng, t=0.0):
    h, w, _ = arr.shape
    xs = np.arange(w, dtype=np.float32)
    ys = np.arange(h, dtype=np.float32)[:, None]
    for k, col in enumerate([(60, 255, 140), (80, 200, 255), (180, 90, 255)]):
        center = h * (0.25 + 0.08 * k) + h * 0.06 * np.sin(xs / w * 6.0 + k * 2 + t * 2 * math.pi)
        width = h * 0.06
        band = np.exp(-((ys - center[None, :]) / width) ** 2)
        shimmer = 0.6 + 0.4 * np.sin(xs / w * 40 + k + t * 2 * math.pi)[None, :]
        a = np.clip(band * shimmer * 0.7, 0, 1)[:, :, None]
        arr[:] = arr * (1 - a) + np.array(col, dtype=np.float32) * a
    return arr


def bg_aurora(rng):
    arr = gradient(W, H, [(0, (5, 10, 30)), (0.7, (15, 40, 60)), (1, (20, 50, 70))])
    aurora_layer(arr, rng)
    img = to_image(arr)

    def ground(d):
        star_points(d, rng, 250, W, H * 0.6)
        line = ridge(W, rng, H * 0.78, 30)
        d.polygon([(x, line[x]) for x in range(0, W, 8)] + [(W, H), (0, H)], fill=(220, 230, 245, 255))
        for k in range(14):
            x = rng.uniform(0, W)
            pine(d, x, line[int(x) % W] + 30, rng.uniform(80, 150), (15, 30, 35, 255))
    return overlay(img, ground)


def bg_cherry(rng):
    arr = gradient(W, H, [(0, (170, 210, 250)), (0.7, (250, 230, 240)), (0.71, (150, 190, 120)), (1, (110, 160, 90))])
    img = to_image(arr)

    def tree(d):
        def branch(x, y, ang, length, width, depth):
            x2, y2 = x + length * math.cos(ang), y - length * math.sin(ang)
            d.line([(x, y), (x2, y2)], fill=(80, 50, 50, 255), width=int(width))
            if depth == 0:
                for _ in range(10):
                    r = rng.uniform(14, 30)
                    cx, cy = x2 + rng.uniform(-40, 40), y2 + rng.uniform(-40, 40)
                    c = (255, int(rng.uniform(160, 200)), int(rng.uniform(200, 230)), 230)
                    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=c)
                return
            for da in (-0.45, 0.4):
                branch(x2, y2, ang + da + rng.uniform(-0.15, 0.15), length * 0.72, width * 0.65, depth - 1)
        branch(W * 0.3, H * 0.95, math.pi / 2, 200, 30, 5)
        branch(W * 0.78, H * 0.98, math.pi / 2 + 0.1, 170, 24, 5)
        for _ in range(140):
            x, y = rng.uniform(0, W), rng.uniform(H * 0.7, H)
            d.ellipse([x - 3, y - 2, x + 3, y + 2], fill=(255, 190, 215, 255))
    return overlay(img, tree)


def bg_moon_lake(rng):
    arr = gradient(W, H, [(0, (10, 15, 45)), (0.55, (40, 60, 110)), (0.56, (20, 30, 60)), (1, (5, 10, 25))])
    glow(arr, W * 0.65, H * 0.22, 160, (180, 200, 255), 0.5)
    disc(arr, W * 0.65, H * 0.22, 55, (245, 245, 225))
    img = to_image(arr)

    def scene(d):
        star_points(d, rng, 200, W, H * 0.5)
        line = ridge(W, rng, H * 0.5, 40)
        d.polygon([(x, line[x]) for x in range(0, W, 8)] + [(W, H * 0.56), (0, H * 0.56)], fill=(15, 20, 40, 255))
        for k in range(45):
            y = H * 0.58 + k * 6.5
            half = 60 - k * 0.8 + rng.uniform(-15, 15)
            d.line([(W * 0.65 - half, y), (W * 0.65 + half, y)], fill=(230, 230, 210, 150), width=2)
    return overlay(img, scene)


def bg_volcano(rng):
    arr = gradient(W, H, [(0, (40, 20, 40)), (0.5, (170, 70, 50)), (0.65, (240, 140, 70)), (0.66, (30, 50, 80)), (1, (10, 20, 40))])
    img = to_image(arr)

    def scene(d):
        d.polygon([(W * 0.2, H * 0.66), (W * 0.45, H * 0.2), (W * 0.55, H * 0.2), (W * 0.8, H * 0.66)], fill=(50, 35, 35, 255))
        d.ellipse([W * 0.44, H * 0.17, W * 0.56, H * 0.23], fill=(255, 120, 30, 255))
        for k in range(5):
            side = -1 if k % 2 else 1
            x0 = W * 0.5 + (k - 2) * 14
            pts = [(x0 + side * j * (8 + k * 3) + 10 * math.sin(j * 0.9 + k), H * 0.22 + j * 22)
                   for j in range(int(8 + k * 1.5))]
            d.line(pts, fill=(255, 90 + k * 30, 20, 255), width=7, joint="curve")
        for k in range(8):
            r = 40 + k * 18
            d.ellipse([W * 0.5 - r + k * 10, H * 0.12 - k * 22 - r * 0.6, W * 0.5 + r + k * 10, H * 0.12 - k * 22 + r * 0.6], fill=(70, 60, 65, 200))
        for k in range(40):
            y = H * 0.68 + k * 6
            x = W * 0.5 + rng.uniform(-80, 80)
            d.line([(x - 30, y), (x + 30, y)], fill=(255, 130, 60, 110), width=2)
    return overlay(img, scene, blur=0)


def bg_ice_cave(rng):
    arr = gradient(W, H, [(0, (10, 40, 80)), (0.5, (60, 150, 210)), (1, (180, 230, 250))])
    glow(arr, W * 0.5, H * 0.55, 260, (230, 250, 255), 0.9)
    img = to_image(arr)

    def cave(d):
        d.polygon([(0, 0), (W, 0), (W, H), (W * 0.85, H), (W * 0.78, H * 0.4), (W * 0.62, H * 0.2),
                   (W * 0.38, H * 0.2), (W * 0.22, H * 0.4), (W * 0.15, H), (0, H)], fill=(20, 70, 120, 255))
        for k in range(24):
            x = rng.uniform(W * 0.3, W * 0.7)
            y = H * 0.2 + rng.uniform(-10, 30)
            d.polygon([(x - 12, y), (x + 12, y), (x, y + rng.uniform(40, 120))], fill=(150, 210, 240, 255))
        for k in range(30):
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            d.line([(x, y), (x + rng.uniform(-80, 80), y + rng.uniform(40, 160))], fill=(120, 190, 230, 120), width=3)
        d.polygon([(0, H), (W * 0.3, H * 0.85), (W * 0.7, H * 0.86), (W, H)], fill=(210, 240, 255, 255))
    return overlay(img, cave, blur=0)


def bg_sunflowers(rng):
    arr = gradient(W, H, [(0, (60, 140, 230)), (0.5, (170, 215, 250)), (0.51, (70, 130, 40)), (1, (40, 90, 30))])
    img = to_image(arr)

    def field(d):
        cloud(d, 400, 110, 1.1, (255, 255, 255, 235))
        cloud(d, 1050, 150, 0.8, (255, 255, 255, 225))
        for row in range(10):
            y = H * 0.52 + row ** 1.6 * 6.5
            s = 6 + row * 5
            x = rng.uniform(-s, s)
            while x < W + s:
                d.line([(x, y), (x, y + s * 2)], fill=(50, 110, 30, 255), width=max(1, s // 6))
                for k in range(12):
                    a = k * math.pi / 6
                    d.ellipse([x + math.cos(a) * s * 0.8 - s * 0.35, y + math.sin(a) * s * 0.8 - s * 0.35,
                               x + math.cos(a) * s * 0.8 + s * 0.35, y + math.sin(a) * s * 0.8 + s * 0.35], fill=(250, 200, 20, 255))
                d.ellipse([x - s * 0.55, y - s * 0.55, x + s * 0.55, y + s * 0.55], fill=(90, 55, 20, 255))
                x += s * 2.6 + rng.uniform(0, s)
    return overlay(img, field)


def bg_r4m(rng):
    arr = gradient(W, H, [(0, (10, 0, 30)), (0.6, (40, 0, 80)), (1, (5, 0, 20))])
    img = to_image(arr)

    def grid(d):
        for k in range(-20, 21):
            d.line([(W / 2, H * 0.55), (W / 2 + k * 120, H)], fill=(255, 0, 200, 120), width=2)
        for k in range(10):
            y = H * 0.55 + (H * 0.45) * (k / 10) ** 2
            d.line([(0, y), (W, y)], fill=(255, 0, 200, 120), width=2)
    img = overlay(img, grid)

    def title(d):
        f = font(260)
        for off, col in [(10, (0, 255, 255, 200)), (0, (255, 60, 200, 255))]:
            d.text((W / 2 + off, H * 0.4 + off), "R4M", font=f, anchor="mm", fill=col)
    img = overlay(img, title, blur=8)
    return overlay(img, lambda d: d.text((W / 2, H * 0.4), "R4M", font=font(260), anchor="mm", fill=(255, 240, 255, 255)))


def bg_golden_palace(rng):
    arr = gradient(W, H, [(0, (60, 40, 100)), (0.5, (240, 160, 90)), (0.75, (250, 210, 140)), (1, (120, 80, 40))])
    img = to_image(arr)

    def palace(d):
        gold, dark = (230, 180, 60, 255), (170, 120, 30, 255)
        d.rectangle([W * 0.2, H * 0.5, W * 0.8, H * 0.85], fill=gold)
        for k in range(9):
            x = W * 0.22 + k * W * 0.07
            d.rectangle([x, H * 0.58, x + 22, H * 0.85], fill=dark)
            d.ellipse([x - 2, H * 0.55, x + 24, H * 0.6], fill=dark)
        d.ellipse([W * 0.38, H * 0.22, W * 0.62, H * 0.6], fill=gold)
        d.rectangle([W * 0.38, H * 0.42, W * 0.62, H * 0.5], fill=gold)
        d.line([(W * 0.5, H * 0.1), (W * 0.5, H * 0.22)], fill=dark, width=6)
        d.ellipse([W * 0.5 - 10, H * 0.08, W * 0.5 + 10, H * 0.11], fill=dark)
        for x in (W * 0.15, W * 0.85):
            d.rectangle([x - 20, H * 0.25, x + 20, H * 0.85], fill=gold)
            d.polygon([(x - 24, H * 0.25), (x + 24, H * 0.25), (x, H * 0.12)], fill=dark)
        d.rectangle([0, H * 0.85, W, H], fill=(90, 140, 170, 255))
        for k in range(40):
            y = H * 0.86 + k * 2.5
            d.line([(W * 0.2 + rng.uniform(0, 60), y), (W * 0.8 - rng.uniform(0, 60), y)], fill=(230, 190, 100, 90), width=1)
    return overlay(img, palace)


def bg_neon_city(rng):
    arr = gradient(W, H, [(0, (20, 0, 50)), (0.55, (150, 30, 120)), (0.56, (15, 5, 30)), (1, (5, 0, 15))])
    glow(arr, W * 0.5, H * 0.45, 200, (255, 120, 60), 0.6)
    disc(arr, W * 0.5, H * 0.42, 130, (255, 140, 80))
    img = to_image(arr)

    def city(d):
        for k in range(8):
            y = H * 0.3 + k * 18
            d.rectangle([W * 0.5 - 140, y, W * 0.5 + 140, y + 6 + k], fill=(150, 30, 120, 255))
        x = 0
        while x < W:
            bw = rng.uniform(40, 110)
            bh = rng.uniform(H * 0.1, H * 0.4)
            d.rectangle([x, H * 0.56 - bh, x + bw, H * 0.56], fill=(20, 10, 40, 255))
            for wy in range(int(H * 0.56 - bh + 8), int(H * 0.56 - 8), 14):
                for wx in range(int(x + 6), int(x + bw - 6), 12):
                    if rng.random() < 0.35:
                        d.rectangle([wx, wy, wx + 5, wy + 7], fill=(0, 240, 255, 255) if rng.random() < 0.5 else (255, 60, 200, 255))
            x += bw + 4
        for k in range(-16, 17):
            d.line([(W / 2, H * 0.56), (W / 2 + k * 90, H)], fill=(0, 255, 255, 150), width=2)
        for k in range(9):
            y = H * 0.56 + (H * 0.44) * (k / 9) ** 2
            d.line([(0, y), (W, y)], fill=(0, 255, 255, 150), width=2)
    return overlay(img, city)


def bg_coral_reef(rng):
    arr = gradient(W, H, [(0, (40, 170, 210)), (0.6, (10, 90, 150)), (1, (5, 40, 80))])
    img = to_image(arr)

    def reef(d):
        for k in range(8):
            x = rng.uniform(0, W)
            d.polygon([(x, 0), (x + 60, 0), (x + 200, H), (x + 120, H)], fill=(255, 255, 255, 20))
        d.polygon([(0, H * 0.85)] + [(x, H * 0.82 + 20 * math.sin(x / 90)) for x in range(0, W + 1, 40)] + [(W, H), (0, H)], fill=(220, 200, 150, 255))
        cols = [(250, 100, 120), (250, 160, 60), (200, 80, 200), (255, 120, 80), (240, 220, 90)]
        for k in range(16):
            x = rng.uniform(0, W)
            c = cols[k % len(cols)] + (255,)

            def coral(x, y, ang, length, depth):
                x2, y2 = x + length * math.cos(ang), y - length * math.sin(ang)
                d.line([(x, y), (x2, y2)], fill=c, width=max(2, depth * 4))
                d.ellipse([x2 - depth * 2, y2 - depth * 2, x2 + depth * 2, y2 + depth * 2], fill=c)
                if depth > 0:
                    for da in (-0.5, 0.5):
                        coral(x2, y2, ang + da, length * 0.7, depth - 1)
            coral(x, H * 0.88, math.pi / 2, rng.uniform(40, 80), 3)
        for k in range(14):
            x, y = rng.uniform(50, W - 50), rng.uniform(H * 0.15, H * 0.65)
            s = rng.uniform(12, 26)
            c = cols[k % len(cols)] + (255,)
            d.ellipse([x - s, y - s * 0.55, x + s, y + s * 0.55], fill=c)
            d.polygon([(x + s * 0.8, y), (x + s * 1.6, y - s * 0.6), (x + s * 1.6, y + s * 0.6)], fill=c)
            d.ellipse([x - s * 0.6, y - s * 0.2, x - s * 0.4, y], fill=(20, 20, 20, 255))
        for k in range(40):
            x, y = rng.uniform(0, W), rng.uniform(0, H * 0.8)
            r = rng.uniform(2, 6)
            d.ellipse([x - r, y - r, x + r, y + r], outline=(220, 250, 255, 160), width=1)
    return overlay(img, reef)


def bg_clouds_above(rng):
    arr = gradient(W, H, [(0, (40, 80, 170)), (0.5, (250, 190, 140)), (0.6, (255, 230, 200)), (1, (240, 220, 230))])
    glow(arr, W * 0.3, H * 0.48, 150, (255, 240, 200), 0.9)
    disc(arr, W * 0.3, H * 0.48, 50, (255, 250, 230))
    img = to_image(arr)

    def sea(d):
        for k in range(6):
            y = H * 0.55 + k * 35
            for j in range(14):
                cloud(d, j * 110 + rng.uniform(-30, 30) + (k % 2) * 50, y + rng.uniform(-10, 10), 0.7 + k * 0.15,
                      (255, int(235 - k * 8), int(235 - k * 4), 255))
    return overlay(img, sea, blur=2)


def bg_rainbow_valley(rng):
    arr = gradient(W, H, [(0, (100, 170, 240)), (0.6, (220, 240, 250)), (1, (200, 230, 240))])
    img = to_image(arr)

    def rainbow(d):
        cols = [(255, 60, 60), (255, 150, 40), (255, 230, 60), (80, 200, 80), (60, 140, 255), (90, 80, 200), (160, 80, 200)]
        for k, c in enumerate(cols):
            r = 560 - k * 22
            d.arc([W * 0.5 - r, H * 0.85 - r, W * 0.5 + r, H * 0.85 + r], 180, 360, fill=c + (170,), width=22)
    img = overlay(img, rainbow, blur=2)

    def hills(d):
        for k, (col, base) in enumerate([((110, 180, 90), H * 0.7), ((80, 160, 70), H * 0.8), ((60, 130, 50), H * 0.92)]):
            line = ridge(W, rng, base, 40, octaves=2, smooth=0.7)
            d.polygon([(x, line[x]) for x in range(0, W, 8)] + [(W, H), (0, H)], fill=col + (255,))
        for k in range(60):
            x, y = rng.uniform(0, W), rng.uniform(H * 0.8, H)
            c = [(255, 255, 255), (255, 220, 60), (250, 120, 170)][k % 3]
            d.ellipse([x - 4, y - 4, x + 4, y + 4], fill=c + (255,))
    return overlay(img, hills)


def bg_galaxy(rng):
    arr = gradient(W, H, [(0, (5, 5, 20)), (1, (15, 5, 30))])
    h, w, _ = arr.shape
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    cx, cy = w / 2, h / 2
    dx, dy = (xs - cx) / 1.0, (ys - cy) / 0.55
    r = np.sqrt(dx * dx + dy * dy)
    theta = np.arctan2(dy, dx)
    arms = 0.5 + 0.5 * np.cos(2 * theta - r / 55.0)
    density = np.exp(-r / 260.0) * arms ** 3 + np.exp(-(r / 60.0) ** 2) * 1.2
    col = np.stack([200 + 55 * np.exp(-r / 120), 160 + 40 * np.exp(-r / 120), 255 * np.ones_like(r)], -1)
    a = np.clip(density, 0, 1)[:, :, None]
    arr = arr * (1 - a) + col * a
    img = to_image(arr)
    return overlay(img, lambda d: star_points(d, rng, 500, W, H))


# --------------------------------------------------- animated backgrounds

def anim_starry(rng, t):
    arr = gradient(AW, AH, [(0, (5, 10, 40)), (0.75, (30, 40, 100)), (1, (60, 50, 110))])
    img = to_image(arr)
    srng = np.random.default_rng(101)
    pts = srng.uniform([0, 0], [AW, AH * 0.75], size=(160, 2))
    phase = srng.uniform(0, 2 * math.pi, 160)

    def sky(d):
        for (x, y), p in zip(pts, phase):
            b = 0.55 + 0.45 * math.sin(2 * math.pi * t + p)
            r = 0.6 + 1.2 * b
            v = int(120 + 135 * b)
            d.ellipse([x - r, y - r, x + r, y + r], fill=(v, v, min(255, v + 20), 255))
        d.ellipse([AW * 0.75, AH * 0.12, AW * 0.75 + 50, AH * 0.12 + 50], fill=(250, 245, 220, 255))
        d.ellipse([AW * 0.75 + 14, AH * 0.12 - 6, AW * 0.75 + 64, AH * 0.12 + 44], fill=(12, 18, 55, 255))
        line = ridge(AW, np.random.default_rng(7), AH * 0.82, 15)
        d.polygon([(x, line[x]) for x in range(0, AW, 4)] + [(AW, AH), (0, AH)], fill=(10, 15, 30, 255))
    return overlay(img, sky)


def anim_rainy_city(rng, t):
    arr = gradient(AW, AH, [(0, (30, 35, 55)), (0.7, (60, 65, 90)), (1, (25, 25, 35))])
    img = to_image(arr)
    brng = np.random.default_rng(202)
    buildings = []
    x = 0
    while x < AW:
        bw, bh = brng.uniform(25, 60), brng.uniform(AH * 0.2, AH * 0.6)
        lights = [(wx, wy) for wy in range(int(AH * 0.85 - bh + 6), int(AH * 0.85 - 6), 9)
                  for wx in range(int(x + 4), int(x + bw - 4), 8) if brng.random() < 0.3]
        buildings.append((x, bw, bh, lights))
        x += bw + 3
    drops = brng.uniform([0, 0], [AW, AH], size=(220, 2))

    def city(d):
        for x, bw, bh, lights in buildings:
            d.rectangle([x, AH * 0.85 - bh, x + bw, AH * 0.85], fill=(20, 22, 35, 255))
            for wx, wy in lights:
                d.rectangle([wx, wy, wx + 3, wy + 5], fill=(255, 210, 120, 255))
        d.rectangle([0, AH * 0.85, AW, AH], fill=(30, 30, 40, 255))
        for x, bw, bh, lights in buildings[::2]:
            d.line([(x + bw / 2, AH * 0.87), (x + bw / 2, AH * 0.98)], fill=(255, 210, 120, 60), width=3)
        for x0, y0 in drops:
            y = (y0 + t * AH * 2) % AH
            x = (x0 - t * 60) % AW
            d.line([(x, y), (x - 3, y + 12)], fill=(180, 190, 220, 170), width=1)
    return overlay(img, city)


def anim_ocean(rng, t):
    arr = gradient(AW, AH, [(0, (110, 180, 240)), (0.4, (220, 235, 250)), (0.41, (30, 120, 180)), (1, (10, 50, 100))])
    img = to_image(arr)

    def sea(d):
        cloud(d, 140, 50, 0.5, (255, 255, 255, 230))
        cloud(d, 480, 70, 0.6, (255, 255, 255, 220))
        for k in range(10):
            y0 = AH * 0.42 + k ** 1.5 * 6.5
            amp = 2 + k * 1.3
            pts = [(x, y0 + amp * math.sin(x / (30 + k * 6) + 2 * math.pi * t + k)) for x in range(0, AW + 8, 8)]
            d.line(pts, fill=(200, 230, 255, 120 + k * 10), width=1 + k // 3)
    return overlay(img, sea)


def anim_shooting(rng, t):
    arr = gradient(AW, AH, [(0, (3, 5, 25)), (1, (30, 20, 60))])
    img = to_image(arr)
    srng = np.random.default_rng(303)
    pts = srng.uniform([0, 0], [AW, AH], size=(200, 2))
    meteors = [(srng.uniform(100, AW), srng.uniform(-20, AH * 0.4), srng.uniform(0, 1)) for _ in range(4)]

    def sky(d):
        for x, y in pts:
            d.point((x, y), fill=(220, 220, 255, 255))
        for x0, y0, off in meteors:
            p = (t + off) % 1.0
            x, y = x0 - p * 300, y0 + p * 180
            for k in range(20):
                a = int(255 * (1 - k / 20) * math.sin(math.pi * p))
                d.line([(x + k * 5, y - k * 3), (x + (k + 1) * 5, y - (k + 1) * 3)], fill=(255, 255, 220, a), width=2)
        line = ridge(AW, np.random.default_rng(9), AH * 0.88, 10)
        d.polygon([(x, line[x]) for x in range(0, AW, 4)] + [(AW, AH), (0, AH)], fill=(5, 5, 15, 255))
    return overlay(img, sky)


def anim_waterfall(rng, t):
    arr = gradient(AW, AH, [(0, (120, 190, 230)), (1, (200, 230, 240))])
    img = to_image(arr)
    frng = np.random.default_rng(404)
    streaks = frng.uniform([AW * 0.4, 0], [AW * 0.6, AH], size=(90, 2))

    def fall(d):
        d.polygon([(0, AH * 0.3), (AW * 0.38, AH * 0.25), (AW * 0.4, AH), (0, AH)], fill=(70, 110, 70, 255))
        d.polygon([(AW, AH * 0.28), (AW * 0.62, AH * 0.24), (AW * 0.6, AH), (AW, AH)], fill=(60, 100, 60, 255))
        for k in range(8):
            x = frng.uniform(0, AW * 0.35) if k < 4 else frng.uniform(AW * 0.65, AW)
            pine(d, x, AH * 0.32, 60, (30, 80, 40, 255))
        d.rectangle([AW * 0.4, AH * 0.25, AW * 0.6, AH * 0.85], fill=(170, 220, 245, 255))
        for x, y0 in streaks:
            y = AH * 0.25 + (y0 + t * AH * 0.6) % (AH * 0.6)
            d.line([(x, y), (x, y + 18)], fill=(255, 255, 255, 200), width=2)
        d.ellipse([AW * 0.3, AH * 0.8, AW * 0.7, AH * 0.98], fill=(60, 140, 190, 255))
        for k in range(12):
            a = 2 * math.pi * (t + k / 12)
            r = 14 + 6 * math.sin(a)
            x = AW * 0.5 + (k - 6) * 14
            d.ellipse([x - r, AH * 0.84 - r * 0.6, x + r, AH * 0.84 + r * 0.6], fill=(255, 255, 255, 150))
    return overlay(img, fall, blur=0)


def anim_space(rng, t):
    img = Image.new("RGB", (AW, AH), (2, 2, 12))
    srng = np.random.default_rng(505)
    ang = srng.uniform(0, 2 * math.pi, 260)
    start = srng.uniform(0, 1, 260)

    def warp(d):
        cx, cy = AW / 2, AH / 2
        for a, s in zip(ang, start):
            p = (s + t) % 1.0
            r1 = 10 + (p ** 2) * AW * 0.7
            r2 = r1 * 1.12 + 2
            b = int(80 + 175 * p)
            d.line([(cx + math.cos(a) * r1, cy + math.sin(a) * r1 * 0.7),
                    (cx + math.cos(a) * r2, cy + math.sin(a) * r2 * 0.7)], fill=(b, b, 255, 255), width=1 + int(p * 2))
        d.ellipse([cx - 30, cy - 30, cx + 30, cy + 30], fill=(90, 60, 160, 90))
    return overlay(img, warp)


def anim_campfire(rng, t):
    arr = gradient(AW, AH, [(0, (8, 10, 30)), (0.7, (25, 25, 50)), (0.71, (30, 25, 20)), (1, (15, 10, 10))])
    glow(arr, AW * 0.5, AH * 0.72, 140 + 10 * math.sin(2 * math.pi * t * 2), (255, 140, 50), 0.55)
    img = to_image(arr)
    frng = np.random.default_rng(606)
    sparks = frng.uniform(0, 1, size=(30, 3))

    def fire(d):
        star_points(d, np.random.default_rng(66), 80, AW, AH * 0.5, 0.8)
        for k in range(6):
            pine(d, 40 + k * 115 + (k % 2) * 20, AH * 0.72, 90 + (k % 3) * 20, (10, 15, 15, 255))
        d.line([(AW * 0.42, AH * 0.8), (AW * 0.58, AH * 0.74)], fill=(90, 50, 30, 255), width=10)
        d.line([(AW * 0.42, AH * 0.74), (AW * 0.58, AH * 0.8)], fill=(110, 60, 35, 255), width=10)
        for layer, (col, scale) in enumerate([((255, 80, 20, 230), 1.0), ((255, 160, 40, 240), 0.7), ((255, 240, 150, 255), 0.4)]):
            pts = []
            for j in range(9):
                a = math.pi * j / 8
                flick = 1 + 0.25 * math.sin(2 * math.pi * (t * 2 + j * 0.37 + layer * 0.2))
                r = 45 * scale * (1 + 0.8 * math.sin(a) ** 6 * flick)
                pts.append((AW * 0.5 + math.cos(a) * 40 * scale, AH * 0.77 - math.sin(a) * r * flick * 1.4))
            d.polygon(pts, fill=col)
        for x0, y0, s in sparks:
            p = (y0 + t * 2) % 1.0
            x = AW * 0.5 + (x0 - 0.5) * 80 + 10 * math.sin(2 * math.pi * (p + s))
            y = AH * 0.7 - p * AH * 0.5
            d.ellipse([x - 1.5, y - 1.5, x + 1.5, y + 1.5], fill=(255, 200, 80, int(255 * (1 - p))))
    return overlay(img, fire)


STILL = {
    "default.png": lambda r: bg_default(r), "ap2.png": bg_sunset_beach, "ap3.png": bg_pine_forest,
    "ap4.png": bg_snow_mountains, "ap5.png": bg_tulips, "ap6.png": bg_cappadocia,
    "ap7.png": bg_bosphorus, "ap8.png": bg_oasis, "ap9.png": bg_lagoon, "ap10.png": bg_autumn_road,
    "ap11.png": bg_aurora, "ap12.png": bg_cherry, "ap13.png": bg_moon_lake, "ap16.png": bg_volcano,
    "ap17.png": bg_ice_cave, "ap18.png": bg_sunflowers, "ap20.png": bg_r4m,
    "ap21.png": bg_golden_palace, "ap22.png": bg_neon_city, "ap23.png": bg_coral_reef,
    "ap25.png": lambda r: bg_default(r, v2=True), "ap28.png": bg_clouds_above,
    "ap29.png": bg_rainbow_valley, "ap30.png": bg_galaxy,
}

ANIMATED = {
    "ap1.gif": anim_starry, "ap14.gif": anim_rainy_city, "ap15.gif": anim_ocean,
    "ap19.gif": anim_shooting, "ap24.gif": anim_waterfall, "ap26.gif": anim_space,
    "ap27.gif": anim_campfire,
}


def save_gif(frames, path):
    """Saves frames as a looping GIF at 10 frames per second."""
    pal = frames[len(frames) // 2].quantize(colors=128, method=Image.Quantize.MEDIANCUT)
    q = [f.quantize(palette=pal, dither=Image.Dither.NONE) for f in frames]
    q[0].save(path, save_all=True, append_images=q[1:], duration=100, loop=0, optimize=False, disposal=1)


# ------------------------------------------------------------------ others

def rounded_button(label, icon_fn, colors):
    w, h = 800, 700
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([20, 20, w - 20, h - 20], radius=110, fill=colors[0] + (255,), outline=(255, 255, 255, 255), width=24)
    d.rounded_rectangle([60, 60, w - 60, h * 0.62], radius=80, fill=colors[1] + (255,))
    icon_fn(d, w, h)
    f = font(150 if len(label) <= 5 else 100)
    d.text((w / 2 + 6, h * 0.8 + 6), label, font=f, anchor="mm", fill=(0, 0, 0, 140))
    d.text((w / 2, h * 0.8), label, font=f, anchor="mm", fill=(255, 255, 255, 255))
    return img


def cart_icon(d, w, h):
    c = (255, 255, 255, 255)
    d.line([(180, 130), (250, 130), (320, 330), (600, 330), (650, 190), (280, 190)], fill=c, width=34, joint="curve")
    d.ellipse([330, 350, 400, 420], fill=c)
    d.ellipse([540, 350, 610, 420], fill=c)


def chest_icon(d, w, h):
    d.rounded_rectangle([210, 190, 590, 400], radius=30, fill=(150, 90, 40, 255), outline=(255, 220, 120, 255), width=16)
    d.rounded_rectangle([210, 120, 590, 220], radius=50, fill=(180, 110, 50, 255), outline=(255, 220, 120, 255), width=16)
    d.rectangle([370, 200, 430, 280], fill=(255, 220, 120, 255))


def badge(n):
    img = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    col = {2: (40, 170, 80), 3: (40, 120, 220), 4: (200, 50, 160)}[n]
    d.ellipse([6, 6, 250, 250], fill=(255, 210, 40, 255))
    d.ellipse([22, 22, 234, 234], fill=col + (255,))
    f = font(130)
    d.text((131, 134), f"{n}x", font=f, anchor="mm", fill=(0, 0, 0, 120))
    d.text((128, 128), f"{n}x", font=f, anchor="mm", fill=(255, 255, 255, 255))
    return img


def fire_effect():
    s = 128
    ys, xs = np.mgrid[0:s, 0:s].astype(np.float32)
    nx, ny = (xs - s / 2) / (s / 2), (ys - s * 0.95) / (s * 0.85)
    shape = np.clip(1 - (nx / (0.55 * np.clip(-ny, 0.05, 1) ** 0.5 + 0.05)) ** 2 - (ny + 0.45) ** 2 * 0.2, 0, 1)
    shape *= (ny < 0) * np.clip(1 + ny * 1.0, 0, 1) ** 0.3
    heat = np.clip(shape * 1.6, 0, 1)
    r = 255 * np.ones_like(heat)
    g = 60 + 195 * heat ** 1.5
    b = 30 + 200 * heat ** 4
    a = np.clip(shape * 2.2, 0, 1) * 255
    img = Image.fromarray(np.stack([r, g, b, a], -1).astype(np.uint8), "RGBA")
    return img.filter(ImageFilter.GaussianBlur(1.5))


def smoke_effect():
    s = 128
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    rng = np.random.default_rng(77)
    for k in range(26):
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(0, 36)
        x, y = s / 2 + math.cos(a) * rr, s / 2 + math.sin(a) * rr
        r = rng.uniform(14, 30)
        c = (int(rng.uniform(40, 110)), 0, int(rng.uniform(90, 170)), int(rng.uniform(120, 200)))
        d.ellipse([x - r, y - r, x + r, y + r], fill=c)
    d.ellipse([s / 2 - 16, s / 2 - 16, s / 2 + 16, s / 2 + 16], fill=(10, 0, 20, 255))
    return img.filter(ImageFilter.GaussianBlur(3))


def scare_face(seed, size=800, variant=0, shake=(0, 0), eye_glow=1.0):
    rng = np.random.default_rng(seed)
    bgc = [(10, 0, 0), (0, 0, 0), (20, 20, 25), (0, 10, 0), (25, 0, 10), (5, 5, 20), (15, 15, 15)][variant % 7]
    img = Image.new("RGB", (size, size), bgc)
    d = ImageDraw.Draw(img)
    s = size / 800
    cx, cy = size / 2 + shake[0], size / 2 + shake[1]
    skin = [(225, 220, 205), (190, 200, 190), (240, 235, 235), (170, 190, 150), (230, 200, 200), (200, 200, 220), (210, 205, 190)][variant % 7]
    fw, fh, eye, mw = [(250, 330, 1.0, 110), (200, 370, 1.25, 70), (270, 300, 0.8, 140),
                       (230, 350, 1.15, 95), (260, 320, 1.4, 120), (210, 360, 0.9, 60),
                       (280, 310, 1.1, 150)][variant % 7]
    d.ellipse([cx - fw * s, cy - fh * s, cx + fw * s, cy + fh * s], fill=skin)
    for k in range(14):
        x0, y0 = cx + rng.uniform(-200, 200) * s, cy + rng.uniform(-300, 300) * s
        d.line([(x0, y0), (x0 + rng.uniform(-60, 60) * s, y0 + rng.uniform(20, 90) * s)], fill=(120, 40, 40), width=int(3 * s) + 1)
    for side in (-1, 1):
        ex, ey = cx + side * 100 * s, cy - 70 * s
        d.ellipse([ex - 75 * eye * s, ey - 95 * eye * s, ex + 75 * eye * s, ey + 95 * eye * s], fill=(0, 0, 0))
        g = int(255 * eye_glow)
        pc = [(g, 0, 0), (g, g, g), (g, g // 3, 0)][variant % 3]
        d.ellipse([ex - 16 * s, ey - 16 * s, ex + 16 * s, ey + 16 * s], fill=pc)
    mouth_h = [170, 120, 200, 150, 190, 140, 180][variant % 7]
    d.ellipse([cx - mw * s, cy + 90 * s, cx + mw * s, cy + (90 + mouth_h) * s], fill=(20, 0, 0))
    teeth = max(3, int(mw * 2 / 24) - 1)
    for k in range(teeth):
        tx = cx - (teeth * 24 / 2 - 2) * s + k * 24 * s
        d.polygon([(tx, cy + 100 * s), (tx + 20 * s, cy + 100 * s), (tx + 10 * s, cy + 150 * s)], fill=(240, 240, 220))
        d.polygon([(tx, cy + (80 + mouth_h) * s), (tx + 20 * s, cy + (80 + mouth_h) * s), (tx + 10 * s, cy + (35 + mouth_h) * s)], fill=(240, 240, 220))
    for k in range(6):
        x0 = cx + rng.uniform(-80, 80) * s
        d.line([(x0, cy + (90 + mouth_h * 0.8) * s), (x0 + rng.uniform(-10, 10) * s, cy + (200 + mouth_h + rng.uniform(0, 120)) * s)], fill=(170, 0, 0), width=int(10 * s))
    return img.filter(ImageFilter.GaussianBlur(1.2 * s))


def logo():
    img = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([8, 8, 248, 248], radius=56, fill=(110, 50, 190, 255))
    d.rounded_rectangle([8, 8, 248, 128], radius=56, fill=(140, 80, 220, 255))
    d.rectangle([8, 80, 248, 128], fill=(140, 80, 220, 255))
    d.text((128, 124), "T", font=font(190), anchor="mm", fill=(255, 215, 40, 255))
    d.polygon([(170, 150), (170, 235), (190, 215), (205, 245), (218, 238), (203, 208), (230, 205)], fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    return img


def intro(rng):
    img = bg_default(rng)

    def title(d):
        d.text((W / 2 + 8, H * 0.42 + 8), "Tappaloo v2", font=font(150), anchor="mm", fill=(0, 0, 0, 150))
        d.text((W / 2, H * 0.42), "Tappaloo v2", font=font(150), anchor="mm", fill=(255, 215, 40, 255))
        d.text((W / 2, H * 0.58), "Tikla, KZ kazan, pazarda harca!", font=font(44), anchor="mm", fill=(255, 255, 255, 235))
    return overlay(img, title)


def make_all(out):
    for name, fn in STILL.items():
        save_png(fn(np.random.default_rng(abs(hash_name(name)))), os.path.join(out, name))
    for name, fn in ANIMATED.items():
        rng = np.random.default_rng(abs(hash_name(name)))
        frames = [fn(rng, i / FRAMES) for i in range(FRAMES)]
        save_gif(frames, os.path.join(out, name))

    save_png(logo(), os.path.join(out, "Logo.png"))
    save_png(intro(np.random.default_rng(11)), os.path.join(out, "intro.png"))
    save_png(rounded_button("PAZAR", cart_icon, ((40, 150, 70), (30, 120, 55))).resize((800, 700)), os.path.join(out, "market.png"))
    save_png(rounded_button("ENVANTER", chest_icon, ((60, 90, 190), (45, 70, 160))), os.path.join(out, "envanter.png"))
    for n in (2, 3, 4):
        save_png(badge(n), os.path.join(out, f"{n}x.png"))
    save_png(fire_effect(), os.path.join(out, "te.png"))
    save_png(smoke_effect(), os.path.join(out, "te1.png"))
    for k, name in enumerate(["jk.png", "jk1.png", "jk3.png", "jk4.png", "jk5.png", "jk6.png"]):
        save_png(scare_face(900 + k, 800, variant=[0, 1, 3, 4, 5, 6][k]), os.path.join(out, name))
    frames = []
    for i in range(FRAMES):
        a = 2 * math.pi * i / FRAMES
        frames.append(scare_face(950, 400, variant=2, shake=(8 * math.sin(3 * a), 6 * math.cos(5 * a)),
                                 eye_glow=0.4 + 0.6 * abs(math.sin(2 * a))))
    save_gif(frames, os.path.join(out, "jk2.gif"))


def hash_name(name):
    h = 2166136261
    for c in name.encode():
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    return h
