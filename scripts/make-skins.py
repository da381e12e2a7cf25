#!/usr/bin/env python3
"""Writes the editor's generated skin pictures (SVG) into resources/skins/<set>/.

The palette and the shapes live here so that every generated slice shares one look; see
resources/skins/README.md for the style guide. Run it after changing a colour or a shape:

    scripts/make-skins.py

Hand-written SVG files may sit beside the generated ones; this script only rewrites the files
it lists.
"""

from pathlib import Path

SKINS = Path(__file__).resolve().parent.parent / "resources" / "skins"

# Palette: see the style guide.
CANVAS = "#17191D"
PANEL = "#1F2227"
RAISED = "#2A2E35"
CONTROL = "#343942"
CONTROL_HOVER = "#3F4550"
LINE = "#3A3F48"
SHADOW = "#0E0F12"
TEXT = "#E8EAED"
TEXT_DIM = "#9AA0A9"
DISABLED = "#5A606A"
DISABLED_FACE = "#262A31"
ACCENT = "#3B8EEA"
PLAYHEAD = "#FF5C4D"
TRANSITION = "#F2A93B"


def svg(width, height, body):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n'
    )


def band(width, height, top, bottom, highlight=None, shadow=None):
    """A vertical gradient band with optional 1-point top highlight and bottom shadow lines."""
    body = (
        '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        "</linearGradient></defs>\n"
        f'<rect width="{width}" height="{height}" fill="url(#g)"/>'
    )
    if highlight:
        body += f'\n<rect width="{width}" height="1" fill="{highlight}"/>'
    if shadow:
        body += f'\n<rect y="{height - 1}" width="{width}" height="1" fill="{shadow}"/>'
    return svg(width, height, body)


def cursor(path, extra=""):
    """A 24-point cursor: white shape with a dark outline, readable on any background."""
    return svg(
        24,
        24,
        f'<path d="{path}" fill="#FFFFFF" stroke="#000000" stroke-opacity="0.85" '
        f'stroke-width="1" stroke-linejoin="round"/>{extra}',
    )


BUTTON_STATES = {
    "normal": (CONTROL, TEXT),
    "hover": (CONTROL_HOVER, "#FFFFFF"),
    "alter": (ACCENT, "#FFFFFF"),
    "down": (ACCENT, "#FFFFFF"),
    "disable": (DISABLED_FACE, DISABLED),
    "unable": (DISABLED_FACE, DISABLED),
}

PLAY_GLYPH = '<path d="M13 10 L23 16 L13 22 Z" fill="{glyph}"/>'
PAUSE_GLYPH = (
    '<rect x="11" y="10" width="4" height="12" rx="1" fill="{glyph}"/>'
    '<rect x="17" y="10" width="4" height="12" rx="1" fill="{glyph}"/>'
)


def round_button(glyph, face, glyph_colour):
    return svg(32, 32, f'<circle cx="16" cy="16" r="15" fill="{face}"/>' + glyph.format(glyph=glyph_colour))


def ghost(width, height):
    """A ghost box of a moved, dropped or trimmed clip: caps of (width - 1) / 2 points."""
    return svg(
        width,
        height,
        f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" rx="2" fill="{ACCENT}" '
        f'fill-opacity="0.35" stroke="{ACCENT}" stroke-width="1"/>',
    )


def separator(top, bottom):
    """A 2-point separator below a row: a dark line over a light one."""
    return svg(21, 2, f'<rect width="21" height="1" fill="{top}"/><rect y="1" width="21" height="1" fill="{bottom}"/>')


def head_icon(body):
    """A track head's 24-point icon, drawn in the dim text colour."""
    return svg(
        24,
        24,
        f'<g fill="none" stroke="{TEXT_DIM}" stroke-width="1.5" stroke-linecap="round" '
        f'stroke-linejoin="round">{body}</g>',
    )


def timeline():
    return {
        # Ghosts: wide enough for their caps to be the narrow limits (15 points on the video
        # and picture-in-picture rows, 7 on the others).
        "timeline-vclip-trim": ghost(31, 69),
        "timeline-pipclip-trim": ghost(31, 58),
        "timeline-otherclip-trim": ghost(15, 26),
        "timeline_lineseprate": separator(SHADOW, "#2B2F36"),
        "timeline_head_lineseprate": separator(SHADOW, "#262A30"),
        # Playhead handle on the ruler's bottom edge, pointing down at the tracks.
        "vernierBtn": svg(13, 14, f'<path d="M0.5 0.5 H12.5 V8 L6.5 13.5 L0.5 8 Z" fill="{PLAYHEAD}" '
                                   f'stroke="{SHADOW}" stroke-opacity="0.6" stroke-width="1"/>'),
        # Track heads, one icon per track type.
        "timeline-videotrack": head_icon(
            '<rect x="3.5" y="5.5" width="17" height="13" rx="1.5"/>'
            '<path d="M7.5 5.5 V18.5 M16.5 5.5 V18.5 M3.5 9 H7.5 M3.5 15 H7.5 M16.5 9 H20.5 M16.5 15 H20.5"/>'
        ),
        "timeline-effecttrack": head_icon(
            '<path d="M12 3.5 L14 10 L20.5 12 L14 14 L12 20.5 L10 14 L3.5 12 L10 10 Z"/>'
        ),
        "timeline-piptrack": head_icon(
            '<rect x="3.5" y="5.5" width="17" height="13" rx="1.5"/>'
            f'<rect x="12" y="11.5" width="6" height="5" rx="0.5" fill="{TEXT_DIM}"/>'
        ),
        "timeline-titletrack": head_icon('<path d="M5.5 6.5 H18.5 M12 6.5 V18.5 M9.5 18.5 H14.5"/>'),
        "timeline-audiotrack": head_icon(
            '<path d="M4.5 10 V14 M8 7 V17 M11.5 4.5 V19.5 M15 8 V16 M18.5 10.5 V13.5"/>'
        ),
        "timeline-recordtrack": head_icon(
            '<rect x="9" y="3.5" width="6" height="11" rx="3"/>'
            '<path d="M6 11.5 A6 6 0 0 0 18 11.5 M12 17.5 V20.5 M9 20.5 H15"/>'
        ),
        "timeline-musictrack": head_icon(
            '<path d="M9.5 17 V5.5 L18.5 4 V15.5"/>'
            f'<circle cx="7.5" cy="17" r="2" fill="{TEXT_DIM}"/><circle cx="16.5" cy="15.5" r="2" fill="{TEXT_DIM}"/>'
        ),
    }


def mainform():
    files = {
        # Track area, nine parts.
        "timeline_background": svg(
            21,
            21,
            f'<rect width="21" height="21" fill="{PANEL}"/>'
            f'<rect width="21" height="1" fill="{RAISED}"/>'
            f'<rect y="20" width="21" height="1" fill="{SHADOW}"/>',
        ),
        # Hint on an empty timeline: a dashed drop zone with an arrow into a tray (no words, so
        # it needs no translation).
        "Drag_In_Timeline_Normal": svg(
            220,
            64,
            f'<rect x="1" y="1" width="218" height="62" rx="8" fill="{CANVAS}" fill-opacity="0.6" '
            f'stroke="{LINE}" stroke-width="2" stroke-dasharray="6 4"/>'
            f'<path d="M110 14 V34 M102 27 L110 35 L118 27" fill="none" stroke="{TEXT_DIM}" '
            'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M96 36 V46 H124 V36" fill="none" stroke="{TEXT_DIM}" stroke-width="3" '
            'stroke-linecap="round" stroke-linejoin="round"/>',
        ),
        # Cursors, hot spot in the middle.
        "timeline-dragmove": cursor(
            "M12 2 L16 6 H13 V11 H18 V8 L22 12 L18 16 V13 H13 V18 H16 L12 22 L8 18 H11 V13 "
            "H6 V16 L2 12 L6 8 V11 H11 V6 H8 Z"
        ),
        "timeline-disabletrim": cursor(
            "M2 12 L7 7 V10 H17 V7 L22 12 L17 17 V14 H7 V17 Z",
            f'<circle cx="17" cy="17" r="5" fill="{CANVAS}" stroke="{PLAYHEAD}" stroke-width="2"/>'
            f'<path d="M13.5 20.5 L20.5 13.5" stroke="{PLAYHEAD}" stroke-width="2"/>',
        ),
        # Selection border of a clip, three parts across.
        "timeline-vclip-focus": svg(
            21,
            48,
            f'<rect x="1" y="1" width="19" height="46" rx="3" fill="none" stroke="{ACCENT}" stroke-width="2"/>',
        ),
        # Mark of an unselected transition: a small bow tie.
        "timeline-trans-normal": svg(
            16, 10, f'<path d="M1 1 L8 5 L1 9 Z M15 1 L8 5 L15 9 Z" fill="{TRANSITION}"/>'
        ),
        # Ruler background, three parts across at its own height.
        "timeline-vernier-bk": band(21, 24, "#262A30", "#212429", highlight="#2E323A", shadow=LINE),
        # Track heads column, three parts down.
        "timeline_headbk": band(8, 21, "#1C1F23", "#1C1F23", highlight=RAISED),
        # Playhead line across the tracks: a one-point line in a 3-point wide view, three
        # parts down.
        "timeline_position": svg(3, 21, f'<rect x="1" width="1" height="21" fill="{PLAYHEAD}"/>'),
        "player_controlbar_background": band(21, 36, "#2E323A", "#25282E", highlight=LINE),
        "mainwnd-toolbar": band(21, 44, RAISED, "#24272D", highlight=CONTROL, shadow=SHADOW),
    }
    files.update(timeline())
    for name, glyph in (("player_PlayBtn", PLAY_GLYPH), ("player_PauseBtn", PAUSE_GLYPH)):
        for state, (face, glyph_colour) in BUTTON_STATES.items():
            files[f"{name}_{state}"] = round_button(glyph, face, glyph_colour)
    return files


def main():
    for set_name, files in (("mainform", mainform()),):
        folder = SKINS / set_name
        folder.mkdir(parents=True, exist_ok=True)
        for name, text in files.items():
            (folder / f"{name}.svg").write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
