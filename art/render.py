#!/usr/bin/env python3
"""Renders the program's pictures from their SVG sources into the PNG files
that ship. Run it by hand after changing a source, then commit the PNG files:
the build itself needs no SVG renderer.

- art/toolbar/NAME.svg become data/Toolbar/NAME.png (24 x 24) and
  NAME@2x.png (48 x 48) for the toolbar, with the disabled (NAME-disabled)
  and hot (NAME-hot) pictures of the same drawing in their own palettes.
  The drawings name colours by role through CSS classes; the palette of each
  state fills them in.
- packaging/icons/velomar.svg becomes the desktop icon in every size of the
  hicolor theme: packaging/icons/SIZE/velomar.png.

Needs rsvg-convert (Debian package librsvg2-bin).
"""
import colorsys
import pathlib
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
TOOLBAR_SOURCES = ROOT / "art" / "toolbar"
TOOLBAR_OUTPUT = ROOT / "data" / "Toolbar"
APP_ICON = ROOT / "packaging" / "icons" / "velomar.svg"
APP_ICON_SIZES = (16, 32, 48, 64, 128, 256)
TOOLBAR_SIZE = 24

NORMAL = {
    "line": "#26384d",
    "paper": "#fdfdfd",
    "shade": "#d5dde7",
    "amber": "#f2a81d",
    "flame": "#e4521b",
    "folder": "#f5c85a",
    "folderback": "#d99a22",
    "blue": "#3b7ddd",
    "bluelight": "#9cc2f2",
    "silver": "#c9d3de",
    "silverlight": "#f4f7fa",
    "green": "#2f9e50",
    "red": "#d83a3a",
}


def hex_to_rgb(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))


def rgb_to_hex(rgb):
    return "#" + "".join(f"{round(max(0.0, min(1.0, c)) * 255):02x}" for c in rgb)


def disabled(colour):
    # Grey of the colour's own lightness, pressed into a pale band: every
    # shape stays readable, nothing looks pressable.
    r, g, b = hex_to_rgb(colour)
    luminance = 0.299 * r + 0.587 * g + 0.114 * b
    grey = 0.62 + 0.34 * luminance
    return rgb_to_hex((grey, grey, grey))


def hot(colour):
    # The same hue, lighter and a little more saturated.
    h, l, s = colorsys.rgb_to_hls(*hex_to_rgb(colour))
    return rgb_to_hex(colorsys.hls_to_rgb(h, min(0.97, l + 0.12), min(1.0, s * 1.3)))


def palette(transform):
    return {role: transform(colour) for role, colour in NORMAL.items()}


STATES = {
    "": palette(lambda c: c),
    "-disabled": palette(disabled),
    "-hot": palette(hot),
}


def stylesheet(colours):
    fills = "".join(f".{role}{{fill:{colour}}}" for role, colour in colours.items() if role != "line")
    return (
        f"{fills}"
        f".o{{stroke:{colours['line']};stroke-width:1;stroke-linejoin:round}}"
        f".line{{fill:none;stroke:{colours['line']};stroke-linecap:round}}"
        ".thin{stroke-width:1}"
        f".mark{{fill:none;stroke:{colours['paper']};stroke-width:1.8;stroke-linecap:round;stroke-linejoin:round}}"
        f".markdot,.paperfill{{fill:{colours['paper']}}}"
        f".shinearc{{fill:none;stroke:{colours['silverlight']};stroke-width:1.5;stroke-linecap:round}}"
    )


def render(svg_file, png_file, size):
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(png_file), str(svg_file)],
                   check=True)


def render_toolbar(scratch):
    TOOLBAR_OUTPUT.mkdir(parents=True, exist_ok=True)
    for source in sorted(TOOLBAR_SOURCES.glob("*.svg")):
        drawing = source.read_text()
        for suffix, colours in STATES.items():
            styled = scratch / f"{source.stem}{suffix}.svg"
            styled.write_text(drawing.replace("/*palette*/", stylesheet(colours)))
            render(styled, TOOLBAR_OUTPUT / f"{source.stem}{suffix}.png", TOOLBAR_SIZE)
            render(styled, TOOLBAR_OUTPUT / f"{source.stem}{suffix}@2x.png", TOOLBAR_SIZE * 2)


def render_app_icon():
    for size in APP_ICON_SIZES:
        folder = APP_ICON.parent / str(size)
        folder.mkdir(exist_ok=True)
        render(APP_ICON, folder / "velomar.png", size)


def main():
    with tempfile.TemporaryDirectory() as scratch:
        render_toolbar(pathlib.Path(scratch))
    render_app_icon()


if __name__ == "__main__":
    main()
