#!/usr/bin/env python3
"""Writes the editor's generated skin pictures (SVG) into resources/skins/<set>/, the bundle
pictures named by code into resources/images/ and the palette by role into
resources/skins/palette.plist (from which the program colours its windows and standard widgets).

The palette and the shapes live here so that every generated slice shares one look; see
resources/skins/README.md for the style guide. Run it after changing a colour or a shape:

    scripts/make-skins.py

Hand-written SVG files may sit beside the generated ones; this script only rewrites the files
it lists.
"""

import plistlib
from pathlib import Path

RESOURCES = Path(__file__).resolve().parent.parent / "resources"
SKINS = RESOURCES / "skins"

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

# The roles the program reads from palette.plist (src/model/skins/SkinPalette.h).
PALETTE_ROLES = {
    "canvas": CANVAS,
    "panel": PANEL,
    "raised": RAISED,
    "control": CONTROL,
    "controlHover": CONTROL_HOVER,
    "line": LINE,
    "shadow": SHADOW,
    "text": TEXT,
    "dimText": TEXT_DIM,
    "disabled": DISABLED,
    "disabledFace": DISABLED_FACE,
    "accent": ACCENT,
    "alert": PLAYHEAD,
}

# Clip bodies by kind: (fill, border). Bodies are the fill at a low opacity over the track
# area with a border of the same hue; a selected body is brighter.
CLIP_KINDS = {
    "video": "#3B8EEA",
    "photo": "#2FA39A",
    "audio": "#4CAF6A",
    "record": "#FF5C4D",
    "music": "#8E6BD8",
    "effect": "#D65DB1",
    "title": "#D9B44A",
    "pip": "#3FA7D6",
}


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


def cursor(path, extra="", transform=None):
    """A 24-point cursor: white shape with a dark outline, readable on any background."""
    turn = f' transform="{transform}"' if transform else ""
    return svg(
        24,
        24,
        f'<path d="{path}"{turn} fill="#FFFFFF" stroke="#000000" stroke-opacity="0.85" '
        f'stroke-width="1" stroke-linejoin="round"/>{extra}',
    )


# Cursor shapes shared by several cursors.
FOUR_WAY_ARROW = (
    "M12 2 L16 6 H13 V11 H18 V8 L22 12 L18 16 V13 H13 V18 H16 L12 22 L8 18 H11 V13 "
    "H6 V16 L2 12 L6 8 V11 H11 V6 H8 Z"
)
LEFT_RIGHT_ARROW = "M2 12 L7 7 V10 H17 V7 L22 12 L17 17 V14 H7 V17 Z"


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
    return svg(32, 32, f'<circle cx="16" cy="16" r="15" fill="{face}"/>' + glyph.format(glyph=glyph_colour, face=face))


# The preview's other transport buttons, in the states the pane asks for.
TRANSPORT_GLYPHS = {
    "player_PreFrameBtn": '<rect x="10" y="10" width="2.5" height="12" fill="{glyph}"/>'
    '<path d="M22 10 L13.5 16 L22 22 Z" fill="{glyph}"/>',
    "player_NextFrameBtn": '<path d="M10 10 L18.5 16 L10 22 Z" fill="{glyph}"/>'
    '<rect x="19.5" y="10" width="2.5" height="12" fill="{glyph}"/>',
    "player_SnapshotBtn": '<path d="M12.5 11.5 L14 9 H18 L19.5 11.5 Z" fill="{glyph}"/>'
    '<rect x="8" y="11" width="16" height="12" rx="2" fill="{glyph}"/>'
    '<circle cx="16" cy="17" r="3.5" fill="{face}"/>',
    "player_FullScreenBtn": '<path d="M9 14 V9 H14 M18 9 H23 V14 M23 18 V23 H18 M14 23 H9 V18" fill="none" '
    'stroke="{glyph}" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>',
    "player_ExitFullScreenBtn": '<path d="M9 13 H13 V9 M19 9 V13 H23 M23 19 H19 V23 M13 23 V19 H9" fill="none" '
    'stroke="{glyph}" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>',
}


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


def clip_body(colour, width, height, focus):
    """A clip's body: caps of (width - 1) / 2 points, a thin top highlight."""
    fill = 0.62 if focus else 0.38
    return svg(
        width,
        height,
        f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" rx="3" fill="{colour}" '
        f'fill-opacity="{fill}" stroke="{colour}" stroke-opacity="0.9" stroke-width="1"/>'
        f'<rect x="3" y="1" width="{width - 6}" height="1" fill="#FFFFFF" fill-opacity="0.12"/>',
    )


def focus_border(width, height):
    """The selection border drawn over a selected clip, three parts across."""
    return svg(
        width,
        height,
        f'<rect x="1" y="1" width="{width - 2}" height="{height - 2}" rx="3" fill="none" '
        f'stroke="{TEXT}" stroke-width="2"/>',
    )


def thumb_mark(width, height):
    """The frame over a clip's thumbnail: a dark outline with a faint inner line."""
    return svg(
        width,
        height,
        f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" fill="none" stroke="{SHADOW}"/>'
        f'<rect x="1.5" y="1.5" width="{width - 3}" height="{height - 3}" fill="none" stroke="#FFFFFF" '
        'stroke-opacity="0.15"/>',
    )


def badge(body):
    """A 14-point mark on a dark round badge, drawn on a thumbnail's corner."""
    return svg(
        14,
        14,
        f'<rect width="14" height="14" rx="3" fill="{SHADOW}" fill-opacity="0.75"/>'
        f'<g fill="none" stroke="{TEXT}" stroke-width="1.2" stroke-linecap="round" stroke-linejoin="round">'
        f"{body}</g>",
    )


SPEAKER = f'<path d="M3 5.5 H5 L8 3 V11 L5 8.5 H3 Z" fill="{TEXT}"/>'


def clips():
    files = {}
    for kind, colour in CLIP_KINDS.items():
        width, height = {"video": (31, 69), "photo": (31, 69), "pip": (31, 58)}.get(kind, (15, 26))
        for state in ("normal", "focus"):
            files[f"timeline_{kind}_{state}"] = clip_body(colour, width, height, state == "focus")
    files.update(
        {
            "timeline-vclip-focus": focus_border(31, 69),
            "timeline-pipclip-focus": focus_border(31, 58),
            "timeline-otherclip-focus": focus_border(15, 26),
            "video_clipthumb_mark": thumb_mark(64, 48),
            "pip_clipthumb_mark": thumb_mark(52, 39),
            "timeline-motionflag": badge('<path d="M3 10.5 C5 3, 9 11, 11 3.5"/><path d="M9 3.5 H11 V5.5"/>'),
            "timeline_attackaudio_mark": badge(SPEAKER + '<path d="M9.8 5 A3 3 0 0 1 9.8 9"/>'),
            "timeline_silence_sound": badge(SPEAKER + '<path d="M9.5 5.5 L12 8.5 M12 5.5 L9.5 8.5"/>'),
            # Trim cursors: a bar with an arrow out of it, hot spot in the middle.
            "timeline-lefttrim": cursor("M9 4 H12 V20 H9 Z M13 10 H18 V7 L22 12 L18 17 V14 H13 Z"),
            "timeline-right": cursor("M12 4 H15 V20 H12 Z M11 10 H6 V7 L2 12 L6 17 V14 H11 Z"),
            # A selected transition: its body, three parts across, and the mark at its top.
            "timeline-trans-focus": svg(
                31,
                69,
                f'<rect x="0.5" y="0.5" width="30" height="68" rx="3" fill="{TRANSITION}" fill-opacity="0.45" '
                f'stroke="{TRANSITION}" stroke-width="1"/>',
            ),
            "timeline_transmark_focus": svg(
                16, 10, '<path d="M1 1 L8 5 L1 9 Z M15 1 L8 5 L15 9 Z" fill="#FFFFFF"/>'
            ),
        }
    )
    return files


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


def player_views():
    """The preview's slider (track, filled part, knob) and the time display's background."""
    return {
        # Three parts across, caps of 4 points: a 6-point track with round ends.
        "player_progressbar_background": svg(
            21, 6, f'<rect width="21" height="6" rx="3" fill="{SHADOW}"/>'
            f'<rect x="3" width="15" height="1" fill="{CANVAS}"/>'
        ),
        "player_progressbar_normal": svg(21, 6, f'<rect width="21" height="6" rx="3" fill="{ACCENT}"/>'),
        "player_progressbar_point": svg(
            14, 14, f'<circle cx="7" cy="7" r="6" fill="{TEXT}" stroke="{SHADOW}" stroke-opacity="0.6"/>'
        ),
        "player_timeReveal_background": svg(
            136, 36, f'<rect x="0.5" y="0.5" width="135" height="35" rx="4" fill="{SHADOW}" stroke="{LINE}"/>'
        ),
    }


def library_tiles():
    """The resource grid's tile frames (nine parts, open centre over the thumbnail, 3 points
    of frame around it), the favourite mark and the "Add to Timeline" button."""
    star = "M7 1 L8.8 5 L13 5.3 L9.8 8.1 L10.8 12.5 L7 10.2 L3.2 12.5 L4.2 8.1 L1 5.3 L5.2 5 Z"
    files = {
        "resource_browse_item_background": svg(
            21, 21, f'<rect x="0.5" y="0.5" width="20" height="20" rx="3" fill="none" stroke="{LINE}"/>'
            f'<rect x="2.5" y="2.5" width="16" height="16" fill="none" stroke="{SHADOW}" stroke-opacity="0.5"/>'
        ),
        "resource_browse_item_background_Selected": svg(
            21, 21, f'<rect x="1.5" y="1.5" width="18" height="18" rx="3" fill="none" stroke="{ACCENT}" stroke-width="3"/>'
        ),
        "Resource_Favorite_Mark": svg(14, 14, f'<path d="{star}" fill="{TRANSITION}" stroke="{SHADOW}" stroke-width="1" stroke-linejoin="round"/>'),
    }
    plus = '<path d="M10 5.5 V14.5 M5.5 10 H14.5" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round"/>'
    for state, face in (("Normal", ACCENT), ("Down", "#2C6FBA")):
        files[f"Resource_add_Timeline_{state}"] = svg(
            20, 20, f'<circle cx="10" cy="10" r="9.5" fill="{face}" stroke="{SHADOW}" stroke-opacity="0.6"/>' + plus
        )
    return files


def media_page():
    """The media page: its background, the add-files button, the start-up button shown while the
    page is empty (a film frame with a plus) and the information window's reveal button."""
    files = {
        "resource_browse_background": svg(
            21, 21, f'<rect width="21" height="21" fill="{PANEL}"/><rect width="21" height="1" fill="{LINE}"/>'
        ),
        "Inspector_button_normal": svg(
            20, 20, f'<path d="M2.5 5.5 H8 L9.5 7 H17.5 V15.5 H2.5 Z" fill="none" stroke="{TEXT_DIM}" stroke-linejoin="round"/>'
            f'<path d="M10 9 V14 M7.5 11.5 L10 14 L12.5 11.5" fill="none" stroke="{ACCENT}" stroke-width="1.5" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
        ),
    }
    plus = '<path d="M14 9 V19 M9 14 H19" stroke="{glyph}" stroke-width="2" stroke-linecap="round"/>'
    for state, (face, glyph) in (("normal", (CONTROL, TEXT)), ("selected", (ACCENT, "#FFFFFF"))):
        files[f"resource_media_addfile_{state}"] = svg(
            28, 24, f'<rect x="0.5" y="0.5" width="27" height="23" rx="4" fill="{face}" stroke="{LINE}"/>'
            + plus.format(glyph=glyph).replace("M14 9 V19", "M14 7 V17").replace("M9 14 H19", "M9 12 H19")
        )
    start = (
        '<rect x="14" y="16" width="80" height="60" rx="6" fill="none" stroke="{line}" stroke-width="2" '
        'stroke-dasharray="6 4"/>'
        '<circle cx="54" cy="46" r="16" fill="{face}"/>'
        '<path d="M54 38 V54 M46 46 H62" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>'
        '<path d="M30 96 H78 M38 106 H70" stroke="{line}" stroke-width="3" stroke-linecap="round"/>'
    )
    for state, (face, line) in (("Normal", (CONTROL_HOVER, TEXT_DIM)), ("Selected", (ACCENT, TEXT))):
        files[f"Resource_Start_Load_{state}"] = svg(108, 128, start.format(face=face, line=line))
    return files


def download_tile():
    """The library's download tile (the size of a grid thumbnail): a tray with an arrow into it;
    the progress picture fills the tray's slot (26 points in, 17 down) from its top."""
    files = {}
    for state, (face, line, glyph) in (("Normal", (CONTROL, LINE, TEXT_DIM)), ("Selected", (CONTROL_HOVER, ACCENT, TEXT))):
        files[f"Resource_Download_{state}"] = svg(
            80, 60,
            f'<rect x="0.5" y="0.5" width="79" height="59" rx="6" fill="{face}" stroke="{line}"/>'
            f'<rect x="25.5" y="16.5" width="29" height="27" rx="2" fill="{PANEL}" stroke="{glyph}"/>'
            f'<path d="M40 4 V13 M36 9.5 L40 13.5 L44 9.5" fill="none" stroke="{glyph}" stroke-width="1.5" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M18 50.5 H62" stroke="{glyph}" stroke-linecap="round"/>'
        )
    files["Resource_Progress_Current"] = svg(28, 26, f'<rect width="28" height="26" fill="{ACCENT}"/>')
    return files


def mainform():
    files = {
        # Background of the main window's panes (the timeline's, behind its rows and heads).
        "mainform-bkground-image": svg(21, 21, f'<rect width="21" height="21" fill="{CANVAS}"/>'),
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
        "timeline-dragmove": cursor(FOUR_WAY_ARROW),
        "timeline-disabletrim": cursor(
            LEFT_RIGHT_ARROW,
            f'<circle cx="17" cy="17" r="5" fill="{CANVAS}" stroke="{PLAYHEAD}" stroke-width="2"/>'
            f'<path d="M13.5 20.5 L20.5 13.5" stroke="{PLAYHEAD}" stroke-width="2"/>',
        ),
        # A moved clip let go here is deleted: a puff of smoke with a few sparks.
        "timeline-vanish": cursor(
            "M6 18 A4 4 0 0 1 5.5 10 A5 5 0 0 1 14 7 A4.5 4.5 0 0 1 20 12 A3 3 0 0 1 18 18 Z",
            '<circle cx="4" cy="4" r="1.5" fill="#FFFFFF" stroke="#000000" stroke-opacity="0.85"/>'
            '<circle cx="20" cy="4" r="1" fill="#FFFFFF" stroke="#000000" stroke-opacity="0.85"/>'
            '<circle cx="12" cy="21.5" r="1" fill="#FFFFFF" stroke="#000000" stroke-opacity="0.85"/>',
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
    files.update(clips())
    files.update(player_views())
    files.update(library_tiles())
    files.update(media_page())
    for name, glyph in (("player_PlayBtn", PLAY_GLYPH), ("player_PauseBtn", PAUSE_GLYPH)):
        for state, (face, glyph_colour) in BUTTON_STATES.items():
            files[f"{name}_{state}"] = round_button(glyph, face, glyph_colour)
    for name, glyph in TRANSPORT_GLYPHS.items():
        for state in ("normal", "down", "unable"):
            face, glyph_colour = BUTTON_STATES[state]
            files[f"{name}_{state}"] = round_button(glyph, face, glyph_colour)
    # The library's filter pop-up, three parts across: the right cap (20 points) holds the
    # arrow, the title is drawn by the control.
    for state, (face, glyph) in (("normal", (CONTROL, TEXT_DIM)), ("selected", (ACCENT, "#FFFFFF"))):
        files[f"resource_media_filter_{state}"] = popup_field(face, glyph, DOWN_ARROW)
    # The library's sort button: lines of falling length beside a down arrow.
    for state, (face, glyph) in (("normal", (None, TEXT_DIM)), ("selected", (ACCENT, "#FFFFFF"))):
        files[f"resource_media_sort_{state}"] = sort_icon(face, glyph)
    files.update(value_controls())
    return files


# Seven-segment digits in cells of 9 x 14 points: segments a to g as rectangles.
SEGMENTS = {
    "a": (1, 1, 7, 2), "b": (6, 1, 2, 7), "c": (6, 6, 2, 7), "d": (1, 11, 7, 2),
    "e": (1, 6, 2, 7), "f": (1, 1, 2, 7), "g": (1, 6, 7, 2),
}
DIGIT_SEGMENTS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def digit_strip(colour):
    """11 cells of 9 x 14 points: the digits 0 to 9, then the field separator (a colon)."""
    body = ""
    for digit, segments in enumerate(DIGIT_SEGMENTS):
        for segment in segments:
            x, y, w, h = SEGMENTS[segment]
            body += f'<rect x="{digit * 9 + x}" y="{y}" width="{w}" height="{h}" fill="{colour}"/>'
    body += f'<rect x="93" y="4" width="2" height="2" fill="{colour}"/><rect x="93" y="9" width="2" height="2" fill="{colour}"/>'
    return svg(99, 14, body)


def chevron(points, colour):
    return (
        f'<path d="{points}" fill="none" stroke="{colour}" stroke-width="1.5" '
        'stroke-linecap="round" stroke-linejoin="round"/>'
    )


def value_controls():
    """The time display's digit strips, the slider's track and knobs, the scroll bars' slot,
    knob and arrows (15 points across; caps of 10 points on the slots, 5 on the knobs)."""
    files = {
        "timeview_digits_normal": digit_strip(DISABLED),
        "timeview_digits_focus": digit_strip(TEXT),
        "slider-track-image": svg(11, 6, f'<rect width="11" height="6" rx="3" fill="{LINE}"/>'),
        "slider-played-image": svg(11, 6, f'<rect width="11" height="6" rx="3" fill="{ACCENT}"/>'),
        "slider-knob-normal": svg(13, 13, f'<circle cx="6.5" cy="6.5" r="6" fill="{TEXT}" stroke="{SHADOW}"/>'),
        "slider-knob-focus": svg(13, 13, f'<circle cx="6.5" cy="6.5" r="6" fill="{ACCENT}" stroke="{SHADOW}"/>'),
        "v_background": svg(15, 21, f'<rect width="15" height="21" fill="{PANEL}"/>'
                                     f'<rect x="4" y="2" width="7" height="17" rx="3.5" fill="{CANVAS}"/>'),
        "h_background": svg(21, 15, f'<rect width="21" height="15" fill="{PANEL}"/>'
                                     f'<rect x="2" y="4" width="17" height="7" rx="3.5" fill="{CANVAS}"/>'),
        "v_knob": svg(15, 11, f'<rect x="4" width="7" height="11" rx="3.5" fill="{TEXT_DIM}"/>'),
        "h_knob": svg(11, 15, f'<rect y="4" width="11" height="7" rx="3.5" fill="{TEXT_DIM}"/>'),
    }
    arrows = {
        "v_decrease": "M4.5 9 L7.5 6 L10.5 9",
        "v_increase": "M4.5 6 L7.5 9 L10.5 6",
        "h_decrease": "M9 4.5 L6 7.5 L9 10.5",
        "h_increase": "M6 4.5 L9 7.5 L6 10.5",
    }
    for name, points in arrows.items():
        files[name] = svg(15, 15, f'<rect width="15" height="15" fill="{PANEL}"/>' + chevron(points, TEXT_DIM))
        files[name.replace("crease", "creaseHightlight")] = svg(
            15, 15, f'<rect width="15" height="15" fill="{ACCENT}"/>' + chevron(points, "#FFFFFF")
        )
    return files


DOWN_ARROW = '<path d="M32 10 L35 13 L38 10" fill="none" stroke="{glyph}" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>'
# Up and down arrows: reads the same turned over.
UP_DOWN_ARROWS = (
    '<path d="M32 10 L35 7 L38 10 M32 14 L35 17 L38 14" fill="none" stroke="{glyph}" '
    'stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round"/>'
)


def popup_field(face, glyph, arrow, height=24):
    """A 41-point-wide pop-up field for three-part drawing: rounded caps of 20 points, the
    arrow in the last 10 points (the control's title may reach to 10 points from the end)."""
    return svg(
        41,
        height,
        f'<rect x="0.5" y="0.5" width="40" height="{height - 1}" rx="4" fill="{face}" stroke="{LINE}"/>'
        + arrow.format(glyph=glyph),
    )


def sort_icon(face, glyph):
    back = f'<rect width="24" height="22" rx="4" fill="{face}"/>' if face else ""
    return svg(
        24,
        22,
        back
        + f'<rect x="4" y="6" width="9" height="2" fill="{glyph}"/>'
        f'<rect x="4" y="10" width="7" height="2" fill="{glyph}"/>'
        f'<rect x="4" y="14" width="5" height="2" fill="{glyph}"/>'
        f'<path d="M17 5 V16 M14 13 L17 16 L20 13" fill="none" stroke="{glyph}" stroke-width="1.5" '
        'stroke-linecap="round" stroke-linejoin="round"/>',
    )


def text_button(face, border):
    """A 71 x 25 button face for nine-part drawing or for a title at its own size."""
    return svg(71, 25, f'<rect x="0.5" y="0.5" width="70" height="24" rx="5" fill="{face}" stroke="{border}"/>')


def edit_image():
    files = {}
    # The recording windows' pop-ups (drawn turned over, so the arrows read both ways).
    for state, (face, glyph) in (("normal", (CONTROL, TEXT_DIM)), ("selected", (ACCENT, "#FFFFFF"))):
        files[f"resource_Capture_{state}"] = popup_field(face, glyph, UP_DOWN_ARROWS)
    files["mediaEdit_returnBtn_normal"] = text_button(CONTROL, LINE)
    files["mediaEdit_returnBtn_down"] = text_button(ACCENT, ACCENT)
    # The editors' separator line, stretched across, and a list's backdrop in nine parts.
    files["meidaEdit_separateLine"] = separator(SHADOW, "#2B2F36")
    files["backgroundImage"] = svg(
        21, 21, f'<rect x="0.5" y="0.5" width="20" height="20" rx="4" fill="{PANEL}" stroke="{LINE}"/>'
    )
    return files


def crop_editor():
    """The crop editor: transport buttons, its slider's pictures, the Reset and Cancel face,
    the rectangle's corner handles (19 x 19, the corner at the named keypad position: p1 top
    left, p3 top right, p7 bottom left, p9 bottom right) and its centre marker."""
    files = {}
    transport = {
        "crop_play": PLAY_GLYPH,
        "pip_pause": PAUSE_GLYPH,
        "pip_play": PLAY_GLYPH,
        "pip_stop": '<rect x="11" y="11" width="10" height="10" rx="1" fill="{glyph}"/>',
        "crop_preFrame": TRANSPORT_GLYPHS["player_PreFrameBtn"],
        "crop_nextFrame": TRANSPORT_GLYPHS["player_NextFrameBtn"],
    }
    for name, glyph in transport.items():
        for state in ("normal", "down"):
            face, glyph_colour = BUTTON_STATES[state]
            files[f"{name}_{state}"] = round_button(glyph, face, glyph_colour)
    # The pressed Previous Frame button keeps its historical name.
    files["crop_proFrame_down"] = files.pop("crop_preFrame_down")
    files["cropPlayer_progress_background"] = svg(21, 6, f'<rect width="21" height="6" rx="3" fill="{ACCENT}"/>')
    files["crop_playCongrol_background"] = band(21, 36, RAISED, PANEL, highlight=CONTROL, shadow=SHADOW)
    files["mediaEdit_restBtn_normal"] = text_button(CONTROL, LINE)
    files["mediaEdit_restBtn_down"] = text_button(CONTROL_HOVER, ACCENT)
    corners = {"p1": "M1.5 17.5 V1.5 H17.5", "p3": "M1.5 1.5 H17.5 V17.5", "p7": "M1.5 1.5 V17.5 H17.5",
               "p9": "M1.5 17.5 H17.5 V1.5"}
    for name, path in corners.items():
        files[f"crop_Rect.{name}"] = svg(
            19, 19, f'<path d="{path}" fill="none" stroke="{SHADOW}" stroke-width="4" stroke-opacity="0.6"/>'
            f'<path d="{path}" fill="none" stroke="#FFFFFF" stroke-width="3"/>'
        )
    files["crop_cropRect_focus"] = svg(
        26, 26, f'<circle cx="13" cy="13" r="6" fill="none" stroke="#FFFFFF" stroke-width="1.5"/>'
        f'<path d="M13 3 V9 M13 17 V23 M3 13 H9 M17 13 H23" stroke="#FFFFFF" stroke-width="1.5"/>'
    )
    return files


# The media inspector's pictures: page buttons (two halves of one segmented control), the
# rows' − and + buttons (also in "mainform", where the photo and audio pages
# take them) and the fade and pitch decorations.
INSPECTOR_VALUES = ("brightness", "contrast", "hue", "saturation", "speed", "volume")


def step_button(plus):
    glyph = f'<rect x="5" y="8.25" width="8" height="1.5" fill="{TEXT}"/>'
    if plus:
        glyph += f'<rect x="8.25" y="5" width="1.5" height="8" fill="{TEXT}"/>'
    return svg(18, 18, f'<circle cx="9" cy="9" r="8.5" fill="{CONTROL}" stroke="{LINE}"/>' + glyph)


def inspector_steps():
    files = {}
    for value in INSPECTOR_VALUES:
        files[f"mediaEdit_{value}_dec"] = step_button(False)
        files[f"mediaEdit_{value}_inc"] = step_button(True)
    return files


def segment(left, face, border):
    if left:
        path = "M5.5 0.5 H89.5 V24.5 H5.5 A5 5 0 0 1 0.5 19.5 V5.5 A5 5 0 0 1 5.5 0.5 Z"
    else:
        path = "M0.5 0.5 H84.5 A5 5 0 0 1 89.5 5.5 V19.5 A5 5 0 0 1 84.5 24.5 H0.5 Z"
    return svg(90, 25, f'<path d="{path}" fill="{face}" stroke="{border}"/>')


def media_inspector():
    files = inspector_steps()
    for side, left in (("left", True), ("right", False)):
        files[f"mediaEdit_{side}MainBtn_normal"] = segment(left, CONTROL, LINE)
        files[f"mediaEdit_{side}MainBtn_down"] = segment(left, ACCENT, ACCENT)
    # A ramp up (fade-in, also the pitch row's mark) and a ramp down ("&" left out of the file).
    files["mediaEdit_pitchfadeIn"] = svg(18, 18, f'<path d="M2 15 L16 3 V15 Z" fill="{TEXT_DIM}"/>')
    files["mediaEdit_fadeOut"] = svg(18, 18, f'<path d="M2 3 L16 15 H2 Z" fill="{TEXT_DIM}"/>')
    return files


# The inspector's rotation buttons (26 points square), and the duration fields' backdrop and
# step buttons.
ROTATION_GLYPHS = {
    # Three quarters of a circle with its head at the end: clockwise, and mirrored.
    "mediaEdit_forward90Btn": '<path d="M13 6.5 A6.5 6.5 0 1 1 6.5 13" fill="none" stroke="{glyph}" stroke-width="2"/>'
    '<path d="M13 3 L17 6.5 L13 10 Z" fill="{glyph}"/>',
    "mediaEdit_bckward90Btn": '<path d="M13 6.5 A6.5 6.5 0 1 0 19.5 13" fill="none" stroke="{glyph}" stroke-width="2"/>'
    '<path d="M13 3 L9 6.5 L13 10 Z" fill="{glyph}"/>',
    "mediaEdit_oppositeBtn": '<path d="M11 7 V19 L5 19 Z M15 7 V19 L21 19 Z" fill="{glyph}"/>'
    '<rect x="12.5" y="5" width="1" height="16" fill="{glyph}"/>',
    "mediaEdit_flipBtn": '<path d="M7 11 H19 L19 5 Z M7 15 H19 L19 21 Z" fill="{glyph}"/>'
    '<rect x="5" y="12.5" width="16" height="1" fill="{glyph}"/>',
}


def rotation_buttons():
    files = {}
    for name, glyph in ROTATION_GLYPHS.items():
        for state, (face, colour, border) in (("normal", (CONTROL, TEXT, LINE)), ("selected", (ACCENT, "#FFFFFF", ACCENT))):
            files[f"{name}_{state}"] = svg(
                26, 26, f'<rect x="0.5" y="0.5" width="25" height="25" rx="5" fill="{face}" stroke="{border}"/>'
                + glyph.format(glyph=colour)
            )
    return files


def time_fields():
    files = {"editTimeReveal_bkgImage": svg(
        21, 21, f'<rect x="0.5" y="0.5" width="20" height="20" rx="4" fill="{SHADOW}" stroke="{LINE}"/>'
    )}
    for name, points in (("editTimeReveal_btnUp", "M4 7.5 L7 4.5 L10 7.5"), ("editTimeReveal_btnDown", "M4 3.5 L7 6.5 L10 3.5")):
        for state, (face, colour) in (("normal", (CONTROL, TEXT)), ("down", (ACCENT, "#FFFFFF"))):
            files[f"{name}_{state}"] = svg(14, 11, f'<rect width="14" height="11" rx="2" fill="{face}"/>' + chevron(points, colour))
    return files


def edit_cursors():
    """The preview's direct-manipulation cursors (files named after their slices, "&" left
    out): two-headed arrows along each direction, moving, turning and picking a colour."""
    outline = 'stroke="#000000" stroke-opacity="0.85" stroke-width="1" stroke-linejoin="round"'
    return {
        "edit_common_mouseDragMoveUpDownLeftRight": cursor(FOUR_WAY_ARROW),
        "edit_powertool_resizeCursorLR": cursor(LEFT_RIGHT_ARROW),
        "edit_powertool_resizeCursorTB": cursor(LEFT_RIGHT_ARROW, transform="rotate(90 12 12)"),
        "edit_common_resizeCursor_LT_RB": cursor(LEFT_RIGHT_ARROW, transform="rotate(45 12 12)"),
        "edit_common_resizeCursor_LB_RT": cursor(LEFT_RIGHT_ARROW, transform="rotate(-45 12 12)"),
        # Three quarters of a circle, clockwise from the top, the arrow head at its end.
        "edit_powertool_mouseDragRotate": svg(
            24,
            24,
            '<path d="M12 5 A7 7 0 1 1 5 12" fill="none" stroke="#000000" stroke-opacity="0.85" '
            'stroke-width="5" stroke-linecap="round"/>'
            '<path d="M12 5 A7 7 0 1 1 5 12" fill="none" stroke="#FFFFFF" stroke-width="3" '
            'stroke-linecap="round"/>'
            f'<path d="M1.5 12.5 L5 7 L8.5 12.5 Z" fill="#FFFFFF" {outline}/>',
        ),
        # A dropper whose tip is the hot spot, on the left edge near the bottom.
        "edit_pip_mouseAbsorbColor": svg(
            24,
            24,
            f'<circle cx="17.5" cy="5" r="3.5" fill="#FFFFFF" {outline}/>'
            f'<path d="M0.5 21.5 L1.5 17.5 L11.5 7.5 L14.5 10.5 L4.5 20.5 Z" fill="#FFFFFF" {outline}/>'
            f'<path d="M9 7 L12 4 L18 10 L15 13 Z" fill="#FFFFFF" {outline}/>',
        ),
    }


def popover():
    """The popover's frame (nine parts, corners as large as an arrow) and its arrows, 16
    points square: each arrow's base covers the frame's edge, its tip points out of it."""
    arrow = 16
    border = CONTROL_HOVER
    files = {
        "popover-wnd-bkground": svg(
            2 * arrow + 1,
            2 * arrow + 1,
            f'<rect x="8.5" y="8.5" width="{arrow}" height="{arrow}" rx="5" fill="{RAISED}" stroke="{border}"/>',
        )
    }
    # The arrow pointing up; the others are it turned about the slice's centre.
    up_fill = "M0.5 9.5 L8 1.5 L15.5 9.5 Z"
    up_edges = "M0.5 9 L8 1.5 L15.5 9"
    for name, turn in (("top", 0), ("right", 90), ("bottom", 180), ("left", 270)):
        files[f"popover-wnd-{name}"] = svg(
            arrow,
            arrow,
            f'<g transform="rotate({turn} 8 8)"><path d="{up_fill}" fill="{RAISED}"/>'
            f'<path d="{up_edges}" fill="none" stroke="{border}" stroke-linejoin="round"/></g>',
        )
    return files


def accordion():
    """The accordion's title bar (stretched across) and its open and closed triangles."""
    return {
        "pip_table_button": band(21, 30, CONTROL, RAISED, highlight=CONTROL_HOVER, shadow=SHADOW),
        "pip_table_expand": svg(10, 10, f'<path d="M1 3 H9 L5 8 Z" fill="{TEXT_DIM}"/>'),
        "pip_table_shrink": svg(10, 10, f'<path d="M3 1 L8 5 L3 9 Z" fill="{TEXT_DIM}"/>'),
    }


def pip_inspector():
    """The picture-in-picture inspector's help button (a question mark on a round face) and the
    arrow between the border's start and end colours."""
    return {
        "pip_color_change": svg(20, 22, stroke("M4 11 H15 M11 7 L15 11 L11 15").replace("{glyph}", TEXT_DIM)),
        "pip_helpInfo": svg(
            20, 20,
            f'<circle cx="10" cy="10" r="9.5" fill="{CONTROL}" stroke="{LINE}"/>'
            + stroke("M7.5 8 A2.5 2.5 0 1 1 10 10.5 V12").replace("{glyph}", TEXT)
            + f'<rect x="9.25" y="14" width="1.5" height="1.5" fill="{TEXT}"/>'),
    }


def box_corner(outline, closing):
    """An 8-point box corner: the panel inside the rounded outline, the line along it only."""
    return svg(
        8,
        8,
        f'<path d="{outline} {closing}" fill="{PANEL}"/><path d="{outline}" fill="none" stroke="{LINE}"/>',
    )


def images():
    """Bundle pictures by name: the box pieces and the state-button companions."""
    corner = 8  # the edge pieces are as deep as the corners
    files = {
        "BoxTopLeftCorner": box_corner("M8 0.5 H6 A5.5 5.5 0 0 0 0.5 6 V8", "H8 Z"),
        "BoxTopRightCorner": box_corner("M0 0.5 H2 A5.5 5.5 0 0 1 7.5 6 V8", "H0 Z"),
        "BoxBottomLeftCorner": box_corner("M8 7.5 H6 A5.5 5.5 0 0 1 0.5 2 V0", "H8 Z"),
        "BoxBottomRightCorner": box_corner("M0 7.5 H2 A5.5 5.5 0 0 0 7.5 2 V0", "H0 Z"),
        "BoxTopEdgeFill": svg(1, corner, f'<rect width="1" height="8" fill="{PANEL}"/><rect width="1" height="1" fill="{LINE}"/>'),
        "BoxBottomEdgeFill": svg(1, corner, f'<rect width="1" height="8" fill="{PANEL}"/><rect y="7" width="1" height="1" fill="{LINE}"/>'),
        "BoxLeftEdgeFill": svg(corner, 1, f'<rect width="8" height="1" fill="{PANEL}"/><rect width="1" height="1" fill="{LINE}"/>'),
        "BoxRightEdgeFill": svg(corner, 1, f'<rect width="8" height="1" fill="{PANEL}"/><rect x="7" width="1" height="1" fill="{LINE}"/>'),
        "BoxCenterFill": svg(1, 1, f'<rect width="1" height="1" fill="{PANEL}"/>'),
    }
    # The preview's cover for sound without pictures: a note on a dark rounded square.
    files["AudioCover"] = svg(
        130,
        130,
        '<defs><linearGradient id="c" x1="0" y1="0" x2="1" y2="1">'
        f'<stop offset="0" stop-color="{CONTROL}"/><stop offset="1" stop-color="{PANEL}"/></linearGradient></defs>'
        f'<rect x="1" y="1" width="128" height="128" rx="14" fill="url(#c)" stroke="{LINE}" stroke-width="2"/>'
        f'<path d="M54 88 V40 L92 32 V80" fill="none" stroke="{ACCENT}" stroke-width="6" stroke-linejoin="round"/>'
        f'<ellipse cx="45" cy="88" rx="11" ry="8" fill="{ACCENT}"/><ellipse cx="83" cy="80" rx="11" ry="8" fill="{ACCENT}"/>',
    )
    # An export button with its hover and disabled companions (a tray with an arrow out).
    glyph = (
        '<path d="M16 7 V19 M11 12 L16 7 L21 12 M8 17 V24 H24 V17" fill="none" stroke="{glyph}" '
        'stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>'
    )
    for suffix, state in (("", "normal"), ("_hover", "hover"), ("_disable", "disable")):
        face, glyph_colour = BUTTON_STATES[state]
        files[f"button_export{suffix}"] = svg(
            32, 32, f'<rect x="1" y="1" width="30" height="30" rx="6" fill="{face}"/>' + glyph.format(glyph=glyph_colour)
        )
    return files


# Main window glyphs, drawn in 20 x 20 points and placed in the middle of their button; each
# is a format string of its colour.
def stroke(path, width=1.75):
    return (f'<path d="{path}" fill="none" stroke="{{glyph}}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


LIBRARY_GLYPHS = {
    "folder": stroke("M2 5 H8 L10 7 H18 V16 H2 Z"),
    "title": stroke("M4 4 H16 M10 4 V16 M7 16 H13"),
    "effect": stroke("M10 2 L12 8 L18 10 L12 12 L10 18 L8 12 L2 10 L8 8 Z", 1.5),
    "pip": stroke("M2 4 H18 V16 H2 Z") + '<rect x="10" y="9" width="6" height="5" fill="{glyph}"/>',
    "transition": stroke("M2 4 H11 V16 H2 Z") + '<path d="M9 4 H18 V16 H9 Z" fill="{glyph}" fill-opacity="0.6"/>',
    "intro": stroke("M2 7 H18 V17 H2 Z M2 7 L5 3 H18 L15 7 M8 3 L5 7 M13 3 L10 7", 1.5),
}

TOOL_GLYPHS = {
    "mediabrowser": stroke("M2 3 H8 V9 H2 Z M12 3 H18 V9 H12 Z M2 11 H8 V17 H2 Z") + stroke("M15 14 m-3 0 a3 3 0 1 0 6 0 a3 3 0 1 0 -6 0 M17 16 L19 18"),
    "videorecord": stroke("M2 5 H13 V15 H2 Z M13 9 L18 6 V14 L13 11") + '<circle cx="7.5" cy="10" r="2" fill="{glyph}"/>',
    "audiorecord": stroke("M7 3 A3 3 0 0 1 13 3 V10 A3 3 0 0 1 7 10 Z M4 9 A6 6 0 0 0 16 9 M10 15 V18 M7 18 H13"),
    "delete": stroke("M3 5 H17 M8 5 V3 H12 V5 M5 5 L6 18 H14 L15 5 M9 8 V15 M11 8 V15"),
    "trim": stroke("M10 1 V19") + stroke("M3 6 H8 V14 H3 M17 6 H12 V14 H17"),
    "crop": stroke("M5 1 V15 H19 M1 5 H15 V19"),
    "rotate": stroke("M16 10 A6 6 0 1 1 13 4.8 M13 1 V5 H17"),
    "powertool": '<path d="M11 1 L4 11 H9 L8 19 L16 8 H11 Z" fill="{glyph}"/>',
    "edit": stroke("M3 17 L4 13 L14 3 L17 6 L7 16 Z M12 5 L15 8"),
}

ZOOM_GLYPHS = {
    "incscale": stroke("M8.5 8.5 m-5.5 0 a5.5 5.5 0 1 0 11 0 a5.5 5.5 0 1 0 -11 0 M12.5 12.5 L17 17 M6 8.5 H11 M8.5 6 V11"),
    "decscale": stroke("M8.5 8.5 m-5.5 0 a5.5 5.5 0 1 0 11 0 a5.5 5.5 0 1 0 -11 0 M12.5 12.5 L17 17 M6 8.5 H11"),
}


def glyph_button(size, glyph, face, colour):
    """A square button of `size` points: a rounded face (none when `face` is None) with the
    glyph in the middle."""
    offset = (size - 20) / 2
    body = f'<rect x="1" y="1" width="{size - 2}" height="{size - 2}" rx="5" fill="{face}"/>' if face else ""
    return svg(size, size, body + f'<g transform="translate({offset} {offset})">' + glyph.format(glyph=colour) + "</g>")


TITLE_GLYPHS = {
    "Bold": stroke("M6 3 H11 A3.5 3.5 0 0 1 11 10 H6 Z M6 10 H12 A3.5 3.5 0 0 1 12 17 H6 Z", 2.25),
    "ital": stroke("M9 3 H15 M5 17 H11 M12 3 L8 17", 1.75),
    "Left_Position": stroke("M3 4 H17 M3 8 H12 M3 12 H17 M3 16 H12"),
    "Middle": stroke("M3 4 H17 M5.5 8 H14.5 M3 12 H17 M5.5 16 H14.5"),
    "Right_Position": stroke("M3 4 H17 M8 8 H17 M3 12 H17 M8 16 H17"),
}


def title_editor():
    """The title editor: bold, italic and the three alignments (lit while on) and its grids'
    scroll bar (its page tabs are the media inspector's, its Reset the crop editor's)."""
    files = {}
    for name, glyph in TITLE_GLYPHS.items():
        files[f"Capture_{name}_Normal"] = glyph_button(24, glyph, CONTROL, TEXT)
        files[f"Capture_{name}_Down"] = glyph_button(24, glyph, ACCENT, "#FFFFFF")
    files["mediaEdit_scroller_bk"] = svg(11, 21, f'<rect width="11" height="21" fill="{PANEL}"/>')
    files["mediaEdit_scroller_knob"] = svg(
        11, 21, f'<rect x="2" y="0.5" width="7" height="20" rx="3.5" fill="{CONTROL_HOVER}"/>')
    return files


def main_window():
    """The main window: the library's category bar, the tool bar's buttons and zoom buttons,
    the export button's face (its title is drawn by the button)."""
    files = {
        "resource_toolbar_background": band(21, 36, RAISED, "#24272D", highlight=CONTROL, shadow=SHADOW),
    }
    for name, glyph in LIBRARY_GLYPHS.items():
        files[f"resource_toolbar_normal_{name}"] = glyph_button(32, glyph, None, TEXT_DIM)
        files[f"resource_toolbar_select_{name}"] = glyph_button(32, glyph, CONTROL, ACCENT)
    for name, glyph in TOOL_GLYPHS.items():
        files[f"tool-{name}-normal"] = glyph_button(32, glyph, None, TEXT)
        files[f"tool-{name}-down"] = glyph_button(32, glyph, ACCENT, "#FFFFFF")
        files[f"tool-{name}-disable"] = glyph_button(32, glyph, None, DISABLED)
    for name, glyph in ZOOM_GLYPHS.items():
        files[f"timeline-{name}-normal"] = glyph_button(24, glyph, None, TEXT_DIM)
        files[f"timeline-{name}-down"] = glyph_button(24, glyph, None, ACCENT)
    return files


def export_button():
    """The export button's faces, nine parts (corners of 10 points) under the title."""
    faces = {"normal": (ACCENT, ACCENT), "alter": ("#2F78C8", "#2F78C8"), "hover": ("#4C9BF0", "#4C9BF0"),
             "disable": (DISABLED_FACE, LINE)}
    return {
        f"button_export_{state}": svg(
            21, 21, f'<rect x="0.5" y="0.5" width="20" height="20" rx="5" fill="{face}" stroke="{border}"/>'
        )
        for state, (face, border) in faces.items()
    }


# The Share window's page glyphs, drawn in 20 x 20 points.
SHARE_GLYPHS = {
    "Formats": stroke("M4 2 H12 L16 6 V18 H4 Z M12 2 V6 H16") + '<path d="M8 9 L13 12 L8 15 Z" fill="{glyph}"/>',
    "Devices": stroke("M6 2 H14 A1.5 1.5 0 0 1 15.5 3.5 V16.5 A1.5 1.5 0 0 1 14 18 H6 A1.5 1.5 0 0 1 4.5 16.5 V3.5 A1.5 1.5 0 0 1 6 2 Z M9 15.5 H11"),
    "Youtube": stroke("M3 5 H17 V15 H3 Z") + '<path d="M8.5 7.5 L13 10 L8.5 12.5 Z" fill="{glyph}"/>',
    "Facebook": stroke("M10 2 A8 8 0 1 0 10 18 A8 8 0 1 0 10 2 M2 10 H18 M10 2 C6 6 6 14 10 18 C14 14 14 6 10 2"),
    "DVD": stroke("M10 2 A8 8 0 1 0 10 18 A8 8 0 1 0 10 2") + stroke("M10 7.5 A2.5 2.5 0 1 0 10 12.5 A2.5 2.5 0 1 0 10 7.5"),
}


def share_window():
    """The Share window's toolbar pictures (the Facebook one lives in MultiImage)."""
    return {f"ExportWnd{name}ItemNormal": glyph_button(32, glyph, None, TEXT)
            for name, glyph in SHARE_GLYPHS.items() if name != "Facebook"}


# The media browser window's page glyphs, drawn in 20 x 20 points.
MEDIA_BROWSER_GLYPHS = {
    "Movies": stroke("M3 4 H17 V16 H3 Z M6 4 V16 M14 4 V16 M3 8 H6 M3 12 H6 M14 8 H17 M14 12 H17"),
    "Audios": stroke("M8 15 V4 L16 2.5 V13") + stroke("M8 15 A2.5 2 0 1 1 3 15 A2.5 2 0 1 1 8 15 Z")
    + stroke("M16 13 A2.5 2 0 1 1 11 13 A2.5 2 0 1 1 16 13 Z"),
    "Images": stroke("M3 4 H17 V16 H3 Z") + stroke("M3 14 L8 9 L12 13 L14 11 L17 14")
    + stroke("M13 6.5 A1.5 1.5 0 1 0 13 9.5 A1.5 1.5 0 1 0 13 6.5"),
}


def media_browser_window():
    """The media browser window's toolbar pictures."""
    return {f"MediaBrowser_{name}Item_normal": glyph_button(32, glyph, None, TEXT)
            for name, glyph in MEDIA_BROWSER_GLYPHS.items()}


def share_window_multi():
    return {"ExportWndFacebookItemNormal": glyph_button(32, SHARE_GLYPHS["Facebook"], None, TEXT)}


def export_page_images():
    """Bundle pictures of the export pages: the sub-list arrow of a profile row."""
    return {"sanjiao": svg(15, 15, f'<path d="M5 3 L11 7.5 L5 12 Z" fill="{TEXT_DIM}"/>')}


def emblem(cx, cy, size, opacity=1.0):
    """The product's emblem: a rounded accent tile with a film edge and a play triangle."""
    half = size / 2
    x, y = cx - half, cy - half
    holes = "".join(
        f'<rect x="{x + size * 0.12 + i * size * 0.2:.1f}" y="{y + size * 0.08:.1f}" width="{size * 0.1:.1f}" '
        f'height="{size * 0.08:.1f}" rx="1" fill="{CANVAS}" fill-opacity="0.55"/>'
        f'<rect x="{x + size * 0.12 + i * size * 0.2:.1f}" y="{y + size * 0.84:.1f}" width="{size * 0.1:.1f}" '
        f'height="{size * 0.08:.1f}" rx="1" fill="{CANVAS}" fill-opacity="0.55"/>'
        for i in range(4)
    )
    tip = size * 0.22
    return (
        f'<g opacity="{opacity}"><rect x="{x}" y="{y}" width="{size}" height="{size}" rx="{size * 0.22:.1f}" '
        f'fill="url(#emblem)"/>{holes}'
        f'<path d="M{cx - tip * 0.8:.1f} {cy - tip:.1f} L{cx + tip:.1f} {cy:.1f} L{cx - tip * 0.8:.1f} {cy + tip:.1f} Z" '
        'fill="#FFFFFF"/></g>'
    )


def dvd_page():
    """The DVD page's capacity bar (empty track, used part, frame drawn over both) and the TV
    standard help button."""
    width, height = 401, 13
    return {
        "DVDCapacityBkg": svg(width, height, f'<rect x="0" y="0" width="{width}" height="{height}" rx="3" fill="{DISABLED_FACE}"/>'),
        "DVDCapacityAbove": svg(width, height, f'<rect x="0" y="0" width="{width}" height="{height}" rx="3" fill="{ACCENT}"/>'),
        "DVDCapacityMiddle": svg(
            width, height,
            f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" rx="3" fill="none" stroke="{LINE}"/>'
            f'<rect x="2" y="1" width="{width - 4}" height="1" fill="#FFFFFF" fill-opacity="0.12"/>'),
        "DVDTVStandardHelp": svg(
            21, 21,
            f'<circle cx="10.5" cy="10.5" r="9.5" fill="{CONTROL}" stroke="{LINE}"/>'
            + stroke("M8 8.5 A2.5 2.5 0 1 1 10.5 11 V12.5").replace("{glyph}", TEXT)
            + f'<rect x="9.75" y="14.5" width="1.5" height="1.5" fill="{TEXT}"/>'),
    }


def youtube_page():
    """The YouTube page's category refresh button: a circling arrow on a round face, normal and
    pressed."""
    def button(face, glyph):
        return svg(
            21, 21,
            f'<circle cx="10.5" cy="10.5" r="9.5" fill="{face}" stroke="{LINE}"/>'
            + stroke("M15 10.5 A4.5 4.5 0 1 1 13.2 6.9").replace("{glyph}", glyph)
            + f'<path d="M11.6 4.6 L15.4 5.4 L14.2 9 Z" fill="{glyph}"/>')
    return {"FlushCategoryBtn_N": button(CONTROL, TEXT), "FlushCategoryBtn_P": button(ACCENT, "#FFFFFF")}


def about():
    """The About box's two looks: backgrounds that carry the window's labels (no words)."""
    gradients = (
        '<defs><linearGradient id="head" x1="0" y1="0" x2="1" y2="1">'
        '<stop offset="0" stop-color="#1D3654"/><stop offset="1" stop-color="#17191D"/></linearGradient>'
        '<linearGradient id="emblem" x1="0" y1="0" x2="1" y2="1">'
        f'<stop offset="0" stop-color="#5AA6F5"/><stop offset="1" stop-color="{ACCENT}"/></linearGradient>'
        '<radialGradient id="glow" cx="0.5" cy="0.3" r="0.6">'
        '<stop offset="0" stop-color="#24405F"/><stop offset="1" stop-color="#17191D"/></radialGradient></defs>'
    )
    first = (
        gradients + f'<rect width="480" height="330" fill="{CANVAS}"/>'
        '<rect width="480" height="128" fill="url(#head)"/>'
        f'<rect y="128" width="480" height="1" fill="{LINE}"/>'
        + emblem(404, 64, 76)
        + f'<rect y="292" width="480" height="38" fill="{RAISED}"/>'
        f'<rect y="292" width="480" height="1" fill="{SHADOW}"/>'
    )
    second = (
        gradients + '<rect width="400" height="260" fill="url(#glow)"/>'
        + emblem(200, 76, 88)
        + f'<rect x="120" y="186" width="160" height="1" fill="{LINE}"/>'
        f'<rect y="212" width="400" height="48" fill="{RAISED}"/>'
        f'<rect y="212" width="400" height="1" fill="{SHADOW}"/>'
    )
    return {"about_background_first": svg(480, 330, first), "about_background_second": svg(400, 260, second)}
# The start-up window: its background picture (a bundle picture, 503 x 422, transparent
# outside the rounded card) and the faces of its four buttons. Captions are drawn by the
# buttons; the project and open buttons keep their left 48 points for the glyph.
STARTUP_GLYPHS = {
    "169": stroke("M10 15 H38 V31 H10 Z", 2) + '<path d="M21 19 L29 23 L21 27 Z" fill="{glyph}"/>',
    "43": stroke("M14 13 H34 V33 H14 Z", 2) + '<path d="M21 19 L29 23 L21 27 Z" fill="{glyph}"/>',
    "open": stroke("M12 11 H19 L21 13 H30 V25 H12 Z", 1.75),
}


def startup_face(width, height, state, glyph=None):
    face, colour = BUTTON_STATES[state]
    border = ACCENT if state == "alter" else LINE
    body = (f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" rx="8" fill="{face}" '
            f'stroke="{border}"/>')
    if glyph:
        body += glyph.format(glyph=ACCENT if state == "normal" else colour)
    return svg(width, height, body)


def startup_window():
    """The start-up window's button faces (MultiImage)."""
    files = {}
    for state in ("normal", "hover", "alter"):
        files[f"startup_169_{state}"] = startup_face(196, 51, state, STARTUP_GLYPHS["169"])
        files[f"startup_43_{state}"] = startup_face(196, 51, state, STARTUP_GLYPHS["43"])
        files[f"startup_open_{state}"] = startup_face(196, 36, state, STARTUP_GLYPHS["open"])
        files[f"startup_exit_{state}"] = startup_face(90, 36, state)
    return files


def startup_background():
    """The start-up window's picture: a dark card with a lit banner and the product's emblem."""
    width, height = 503, 422
    return {
        "StartupWndBackground": svg(
            width,
            height,
            '<defs><linearGradient id="card" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{RAISED}"/><stop offset="1" stop-color="{CANVAS}"/></linearGradient>'
            '<linearGradient id="banner" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="#1D3F66"/><stop offset="1" stop-color="{PANEL}"/></linearGradient>'
            '<linearGradient id="emblem" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="#5AA6F5"/><stop offset="1" stop-color="{ACCENT}"/></linearGradient></defs>'
            f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" rx="12" fill="url(#card)" stroke="{LINE}"/>'
            f'<path d="M1 13 A12 12 0 0 1 13 1 H490 A12 12 0 0 1 502 13 V180 H1 Z" fill="url(#banner)"/>'
            f'<rect x="1" y="180" width="{width - 2}" height="1" fill="{LINE}"/>'
            + emblem(251, 62, 76),
        )
    }


def record_toggle(size, state):
    """A recording window's Record/Stop switch: a round face with the record dot ("normal"), the
    same in the disabled colours ("disable"), or, while it records ("recording"), the stop
    square on the record colour."""
    c = size / 2
    if state == "recording":
        side = round(size * 0.3)
        glyph = f'<rect x="{c - side / 2}" y="{c - side / 2}" width="{side}" height="{side}" rx="2" fill="#FFFFFF"/>'
        face = PLAYHEAD
    else:
        face, dot = (DISABLED_FACE, DISABLED) if state == "disable" else (CONTROL, PLAYHEAD)
        glyph = f'<circle cx="{c}" cy="{c}" r="{round(size * 0.2)}" fill="{dot}"/>'
    return svg(size, size, f'<circle cx="{c}" cy="{c}" r="{c - 1}" fill="{face}" stroke="{LINE}"/>' + glyph)


def countdown_digit(digit):
    """The voice-over countdown's digit: a seven-segment digit, three times its strip size, in
    a ring of 64 points."""
    body = f'<circle cx="32" cy="32" r="30" fill="{RAISED}" fill-opacity="0.9" stroke="{ACCENT}" stroke-width="3"/>'
    body += '<g transform="translate(18.5 11) scale(3)">'
    for segment in DIGIT_SEGMENTS[digit]:
        x, y, w, h = SEGMENTS[segment]
        body += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{TEXT}"/>'
    return svg(64, 64, body + "</g>")


def recording_windows():
    """The voice-over and camera windows: their Record/Stop switches and the countdown."""
    return {
        "Audio_Record_Normal": record_toggle(48, "normal"),
        "Audio_Record_Selected": record_toggle(48, "recording"),
        "Audio_Record_Disable": record_toggle(48, "disable"),
        "Video_Record_Button_Normal": record_toggle(44, "normal"),
        "Video_Record_Button_Down": record_toggle(44, "recording"),
        "Video_Record_Button_Disable": record_toggle(44, "disable"),
    }


def recording_countdown():
    return {f"Record_Audio_{name}": countdown_digit(digit) for digit, name in ((3, "Three"), (2, "Two"), (1, "One"))}


def main():
    for folder, files in (
        (SKINS / "mainform", mainform()),
        (SKINS / "mainform", download_tile()),
        (SKINS / "mainform", edit_cursors()),
        (SKINS / "mainform", main_window()),
        (SKINS / "MultiImage", export_button()),
        (SKINS / "MultiImage", startup_window()),
        (RESOURCES / "images", startup_background()),
        (SKINS / "EditImage", edit_image()),
        (SKINS / "EditImage", crop_editor()),
        (SKINS / "EditImage", title_editor()),
        (SKINS / "mainform", popover()),
        (SKINS / "EditImage", accordion()),
        (SKINS / "EditImage", pip_inspector()),
        (SKINS / "mainform", about()),
        (RESOURCES / "images", images()),
        (SKINS / "exportWnd", share_window()),
        (SKINS / "exportWnd", dvd_page()),
        (SKINS / "exportWnd", media_browser_window()),
        (SKINS / "exportWnd", youtube_page()),
        (SKINS / "MultiImage", share_window_multi()),
        (RESOURCES / "images", export_page_images()),
        (SKINS / "EditImage", media_inspector()),
        (SKINS / "mainform", inspector_steps()),
        (SKINS / "EditImage", rotation_buttons()),
        (SKINS / "EditImage", time_fields()),
        (SKINS / "EditImage", recording_windows()),
        (SKINS / "mainform", recording_countdown()),
    ):
        folder.mkdir(parents=True, exist_ok=True)
        for name, text in files.items():
            (folder / f"{name}.svg").write_text(text, encoding="utf-8")
    with open(SKINS / "palette.plist", "wb") as palette:
        plistlib.dump(PALETTE_ROLES, palette, sort_keys=False)


if __name__ == "__main__":
    main()
