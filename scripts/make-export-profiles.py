#!/usr/bin/env python3
"""Writes the export profiles, resources/ListDataForType.plist, and their pictures in
resources/export/.

The Formats page shows the rows of "ListData", the Devices page those of "EquipmentData"; the
advanced settings narrow some rows' choices by fixed rules that name rows by index, so the
rows keep these places:

    Formats  0 MP4 and 1 MOV (the 1920*1080 rules), 2 M4V (offers "5.1 Surround"),
             10 3GP (four resolutions), 13 MPEG (its sub-list under "SonData").
    Devices  2 Apple TV, 4 iPod touch, 5 Apple Generic, 7 Playstation, 8 PSP (its sizes).

"Fcc" maps each codec name to its four-character code; src/export/CodecTable.cpp says what
FFmpeg encodes each code with. Run it after changing a row:

    scripts/make-export-profiles.py
"""

import importlib.util
import plistlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RESOURCES = ROOT / "resources"
PICTURES = "export"

_spec = importlib.util.spec_from_file_location("make_skins", Path(__file__).with_name("make-skins.py"))
skins = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(skins)

# Codec names as the pages show them, and their codes.
FCC = {
    "H.264": "H264",
    "H.264 Normal": "H264",
    "High Definition H.264": "HAVC",
    "H.265 (HEVC)": "HVC1",
    "Xvid": "Xvid",
    "MP4 VIDEO": "FMP4",
    "Motion JPEG": "MJPG",
    "WMV 8": "WMV2",
    "FLV": "FLV1",
    "H.263": "H263",
    "VP8": "VP80",
    "VP9": "VP90",
    "Theora": "theo",
    "DV": "dvsd",
    "MPEG-1 Video": "MPG1",
    "MPEG-2 Video": "M2V ",
    "HIGHT PROPERTY MPEG-2 Video": "HMP2",
    "Apple ProRes 422": "apcn",
    "H.264 For IPOD": "I264",
    "MP4 VIDEO For IPOD": "IMP4",
    "H.264 For Apple TV": "A264",
    "H.264 For PSP": "P264",
    "MP4 VIDEO For PSP": "PMP4",
    "H.264 For Playstation": "S264",
    "AAC": "AAC ",
    "MP3": "MP3 ",
    "MP2": "MP2A",
    "AC3": "AC3 ",
    "PCM": "PCM ",
    "WMA": "WMA2",
    "Vorbis": "VORB",
    "Opus": "OPUS",
}

KEYS = ("VideoEncode", "VideoResolution", "VideoFrameRate", "VideoBitRate",
        "AudioEncode", "AudioChannel", "AudioSampleRate", "AudioBitRate")


def fps(*values):
    return [f"{v} fps" for v in values]


def kbps(*values):
    return [f"{v} kbps" for v in values]


def hz(*values):
    return [f"{v} Hz" for v in values]


def row(text, picture, extension, container, choices, default, height=60, show=None):
    """One profile: `choices` holds the eight lists, `default` the eight chosen values."""
    lists = dict(zip(KEYS, choices))
    values = dict(zip(KEYS, default))
    return {
        "Text": text,
        "Image": f"{PICTURES}/{picture}_icon.svg",
        "ShowImage": f"{PICTURES}/{show or picture}.svg",
        "Hight": height,
        "Type": extension,
        "Fcc": container,
        "DefaultParameter": values,
        "ListParameter": lists,
        "ListParameterDefault": lists,
    }


RESOLUTIONS = ["320*240", "640*480", "720*480", "1280*720", "1920*1080"]
STEREO = ["Stereo"]

MPEG_CHOICES = (
    ["MPEG-1 Video", "MPEG-2 Video", "HIGHT PROPERTY MPEG-2 Video"],
    ["352*240", "352*288", "720*480", "720*576", "1280*720", "1920*1080"],
    fps("23.97", 24, 25, "29.97", 30),
    kbps(1150, 2500, 4000, 6000, 8000, 15000),
    ["MP2", "AC3"], STEREO, hz(44100, 48000), kbps(128, 192, 224, 256, 384),
)
MPEG1_DEFAULT = ("MPEG-1 Video", "352*240", "29.97 fps", "1150 kbps", "MP2", "Stereo", "44100 Hz", "224 kbps")


def mpeg_sub_row(text, picture, container, default):
    return row(text, picture, "mpg", container, MPEG_CHOICES, default, height=48, show="format_mpeg")


FORMATS = [
    row(["MP4", "MPEG-4 Video", "H.264 or Xvid video with AAC sound"], "format_mp4", "mp4", "MP4 ",
        (["H.264", "Xvid", "High Definition H.264"], RESOLUTIONS, fps(15, 24, 25, "29.97", 30),
         kbps(900, 1500, 2000, 2500, 4000, 5000, 6000), ["AAC"], STEREO, hz(44100, 48000),
         kbps(64, 96, 128, 160, 256)),
        ("H.264", "1280*720", "29.97 fps", "4000 kbps", "AAC", "Stereo", "44100 Hz", "128 kbps")),
    row(["MOV", "QuickTime Movie", "MPEG-4 or H.264 video with AAC sound"], "format_mov", "mov", "MOV ",
        (["MP4 VIDEO", "H.264 Normal", "High Definition H.264"], RESOLUTIONS, fps(15, 24, 25, "29.97", 30),
         kbps(900, 1500, 2000, 2500, 4000, 6000), ["AAC"], STEREO, hz(44100, 48000), kbps(64, 96, 128, 160)),
        ("H.264 Normal", "1280*720", "29.97 fps", "4000 kbps", "AAC", "Stereo", "44100 Hz", "128 kbps")),
    row(["M4V", "MPEG-4 Video for media libraries", "H.264 video with stereo or 5.1 sound"], "format_m4v", "m4v",
        "M4V ",
        (["H.264", "MP4 VIDEO"], ["640*480", "1280*720", "1920*1080"], fps(24, 25, "29.97", 30),
         kbps(1500, 2500, 4000, 6000, 8000), ["AAC"], ["Stereo", "5.1 Surround"], hz(44100, 48000),
         kbps(128, 160, 256, 384)),
        ("H.264", "1280*720", "29.97 fps", "4000 kbps", "AAC", "Stereo", "48000 Hz", "160 kbps")),
    row(["AVI", "Audio Video Interleave", "Xvid, MPEG-4 or Motion JPEG video"], "format_avi", "avi", "AVI ",
        (["Xvid", "MP4 VIDEO", "Motion JPEG", "H.264"], RESOLUTIONS, fps(15, 24, 25, "29.97", 30),
         kbps(900, 1500, 2000, 2500, 4000, 6000), ["MP3", "AC3", "PCM"], ["Stereo", "Mono"], hz(44100, 48000),
         kbps(64, 96, 128, 192, 256, 320)),
        ("Xvid", "640*480", "29.97 fps", "2000 kbps", "MP3", "Stereo", "44100 Hz", "128 kbps")),
    row(["WMV", "Windows Media Video", "For media players on Windows"], "format_wmv", "wmv", "WMV ",
        (["WMV 8"], ["320*240", "640*480", "1280*720"], fps(15, 24, 25, "29.97", 30),
         kbps(900, 1500, 2000, 2500, 4000, 6000), ["WMA"], ["Stereo", "Mono"], hz(44100, 48000),
         kbps(64, 96, 128, 160, 192)),
        ("WMV 8", "640*480", "29.97 fps", "2000 kbps", "WMA", "Stereo", "44100 Hz", "128 kbps")),
    row(["MKV", "Matroska Video", "H.264, H.265 or VP9 video"], "format_mkv", "mkv", "MKV ",
        (["H.264", "H.265 (HEVC)", "VP9"], RESOLUTIONS, fps("23.97", 24, 25, "29.97", 30, 50, 60),
         kbps(1500, 2500, 4000, 8000, 12000, 20000), ["AAC", "AC3", "Vorbis", "MP3"], ["Stereo", "5.1 Surround"],
         hz(44100, 48000), kbps(128, 160, 192, 256, 384)),
        ("H.264", "1920*1080", "29.97 fps", "8000 kbps", "AAC", "Stereo", "48000 Hz", "192 kbps")),
    row(["FLV", "Flash Video", "For web pages"], "format_flv", "flv", "FLV ",
        (["FLV", "H.264"], ["320*240", "480*360", "640*480", "1280*720"], fps(15, 24, 25, "29.97", 30),
         kbps(500, 900, 1500, 2000), ["MP3", "AAC"], ["Stereo", "Mono"], hz(44100, 22050), kbps(64, 96, 128)),
        ("FLV", "640*480", "29.97 fps", "900 kbps", "MP3", "Stereo", "44100 Hz", "96 kbps")),
    row(["WebM", "WebM Video", "VP8 or VP9 video for web browsers"], "format_webm", "webm", "WEBM",
        (["VP8", "VP9"], ["640*360", "854*480", "1280*720", "1920*1080"], fps(24, 25, "29.97", 30),
         kbps(1000, 2000, 4000, 8000), ["Vorbis", "Opus"], STEREO, hz(48000, 44100), kbps(96, 128, 160, 192)),
        ("VP8", "1280*720", "29.97 fps", "2000 kbps", "Vorbis", "Stereo", "48000 Hz", "128 kbps")),
    row(["ProRes 422", "QuickTime with ProRes 422", "For further editing"], "format_prores", "mov", "MOV ",
        (["Apple ProRes 422"], ["1280*720", "1920*1080"], fps("23.97", 24, 25, "29.97", 30), kbps(147000),
         ["PCM"], STEREO, hz(48000), kbps(1536)),
        ("Apple ProRes 422", "1920*1080", "25 fps", "147000 kbps", "PCM", "Stereo", "48000 Hz", "1536 kbps")),
    row(["DV", "Digital Video", "For camcorders and DV editing"], "format_dv", "dv", "DV  ",
        (["DV"], ["720*480", "720*576"], fps("29.97", 25), kbps(25000), ["PCM"], STEREO, hz(48000, 32000),
         kbps(1536)),
        ("DV", "720*480", "29.97 fps", "25000 kbps", "PCM", "Stereo", "48000 Hz", "1536 kbps")),
    row(["3GP", "3GPP Video", "For mobile phones"], "format_3gp", "3gp", "3GP ",
        (["H.263", "MP4 VIDEO", "H.264"], ["128*96", "176*144", "352*288", "704*576"], fps(15, 24, 25, "29.97", 30),
         kbps(128, 256, 384, 512, 768), ["AAC"], ["Mono", "Stereo"], hz(22050, 44100), kbps(32, 64, 96)),
        ("H.263", "176*144", "15 fps", "256 kbps", "AAC", "Mono", "22050 Hz", "64 kbps")),
    row(["TS", "MPEG Transport Stream", "For televisions and set-top boxes"], "format_ts", "ts", "TS  ",
        (["H.264", "MPEG-2 Video"], ["720*480", "720*576", "1280*720", "1920*1080"],
         fps("23.97", 25, "29.97", 50, "59.94"), kbps(4000, 6000, 8000, 12000, 15000), ["AC3", "AAC", "MP2"],
         ["Stereo", "5.1 Surround"], hz(48000), kbps(128, 192, 256, 384)),
        ("H.264", "1920*1080", "29.97 fps", "8000 kbps", "AC3", "Stereo", "48000 Hz", "192 kbps")),
    row(["OGV", "Ogg Video", "Theora video with Vorbis sound"], "format_ogv", "ogv", "OGV ",
        (["Theora"], ["320*240", "640*480", "1280*720"], fps(15, 24, 25, "29.97", 30), kbps(900, 1500, 2500, 4000),
         ["Vorbis"], ["Stereo", "Mono"], hz(44100, 48000), kbps(64, 96, 128, 160)),
        ("Theora", "640*480", "29.97 fps", "1500 kbps", "Vorbis", "Stereo", "44100 Hz", "128 kbps")),
    dict(row(["MPEG", "MPEG-1 and MPEG-2 Video", "For disc players and televisions"], "format_mpeg", "mpg", "MPG ",
             MPEG_CHOICES, MPEG1_DEFAULT),
         SonData=[
             mpeg_sub_row(["MPEG-1", "For Video CD players and older computers"], "format_mpeg1", "MPG ",
                          MPEG1_DEFAULT),
             mpeg_sub_row(["MPEG-2", "For DVD players and televisions"], "format_mpeg2", "VOB ",
                          ("MPEG-2 Video", "720*480", "29.97 fps", "6000 kbps", "AC3", "Stereo", "48000 Hz",
                           "192 kbps")),
             mpeg_sub_row(["HD MPEG-2", "High quality for high definition"], "format_hdmpeg2", "VOB ",
                          ("HIGHT PROPERTY MPEG-2 Video", "1920*1080", "29.97 fps", "15000 kbps", "AC3", "Stereo",
                           "48000 Hz", "384 kbps")),
         ]),
]

PHONE_CHOICES = (
    ["H.264", "MP4 VIDEO"], ["480*320", "800*480", "1280*720", "1920*1080"], fps(24, 25, "29.97", 30),
    kbps(1500, 2500, 4000, 6000, 8000), ["AAC"], STEREO, hz(44100, 48000), kbps(128, 160, 256),
)
IPOD_CODECS = ["H.264 For IPOD", "MP4 VIDEO For IPOD"]

DEVICES = [
    row(["iPhone", "iPhone 4 and later", "H.264 video with AAC sound"], "device_phone", "m4v", "M4V ",
        (["H.264", "MP4 VIDEO"], ["480*320", "960*640", "1280*720", "1920*1080"], *PHONE_CHOICES[2:]),
        ("H.264", "1280*720", "30 fps", "4000 kbps", "AAC", "Stereo", "44100 Hz", "160 kbps")),
    row(["iPad", "All iPad models", "H.264 video with AAC sound"], "device_tablet", "m4v", "M4V ",
        (["H.264", "MP4 VIDEO"], ["1024*768", "1280*720", "1920*1080"], *PHONE_CHOICES[2:]),
        ("H.264", "1280*720", "30 fps", "4000 kbps", "AAC", "Stereo", "44100 Hz", "160 kbps")),
    row(["Apple TV", "Television set-top box", "720p at 24 frames per second"], "device_tv", "m4v", "M4V ",
        (["H.264 For Apple TV"], ["1280*720", "960*540", "720*480", "640*480"], fps(24, 30),
         kbps(2500, 4000, 5000), ["AAC"], STEREO, hz(48000, 44100), kbps(128, 160, 256)),
        ("H.264 For Apple TV", "1280*720", "24 fps", "4000 kbps", "AAC", "Stereo", "48000 Hz", "160 kbps")),
    row(["iPod classic", "iPod with video", "320 x 240 screen"], "device_player", "m4v", "M4V ",
        (IPOD_CODECS, ["320*240", "640*480"], fps(15, 24, "29.97", 30), kbps(768, 1500, 2500), ["AAC"], STEREO,
         hz(44100, 48000), kbps(96, 128, 160)),
        ("H.264 For IPOD", "320*240", "29.97 fps", "768 kbps", "AAC", "Stereo", "44100 Hz", "128 kbps")),
    row(["iPod touch", "iPod touch and iPod nano", "480 x 320 screen"], "device_touch", "m4v", "M4V ",
        (IPOD_CODECS, ["320*240", "480*320", "640*480"], fps(15, 24, "29.97", 30), kbps(768, 1500, 2500), ["AAC"],
         STEREO, hz(44100, 48000), kbps(96, 128, 160)),
        ("H.264 For IPOD", "640*480", "29.97 fps", "1500 kbps", "AAC", "Stereo", "44100 Hz", "128 kbps")),
    row(["Apple Generic", "Plays on most Apple devices", "H.264 video with AAC sound"], "device_generic", "m4v",
        "M4V ",
        (["H.264"], ["1280*720", "960*540", "640*360"], fps(24, 30), kbps(1500, 2500, 4000), ["AAC"], STEREO,
         hz(44100, 48000), kbps(128, 160)),
        ("H.264", "1280*720", "24 fps", "4000 kbps", "AAC", "Stereo", "44100 Hz", "160 kbps")),
    row(["Android Phone", "Phones with Android", "H.264 video with AAC sound"], "device_android", "mp4", "MP4 ",
        PHONE_CHOICES,
        ("H.264", "1280*720", "30 fps", "4000 kbps", "AAC", "Stereo", "44100 Hz", "128 kbps")),
    row(["Playstation", "Game console", "1080p at 24 frames per second"], "device_console", "mp4", "MP4 ",
        (["H.264 For Playstation", "MP4 VIDEO"], ["1920*1080", "1280*720", "720*480"], fps(24, 30),
         kbps(4000, 8000, 12000, 15000), ["AAC"], STEREO, hz(48000), kbps(128, 192, 256)),
        ("H.264 For Playstation", "1920*1080", "24 fps", "8000 kbps", "AAC", "Stereo", "48000 Hz", "192 kbps")),
    row(["PSP", "Handheld game console", "480 x 272 screen"], "device_handheld", "mp4", "PSP ",
        (["H.264 For PSP", "MP4 VIDEO For PSP"], ["320*240", "352*240", "480*272", "720*480", "240*160", "368*208"],
         fps("29.97"), kbps(256, 512, 640, 768, 900, 1500, 4000), ["AAC"], STEREO, hz(48000, 44100),
         kbps(64, 96, 128)),
        ("H.264 For PSP", "480*272", "29.97 fps", "900 kbps", "AAC", "Stereo", "48000 Hz", "128 kbps")),
    row(["Xbox", "Game console", "H.264 video up to 1080p"], "device_console", "mp4", "MP4 ",
        (["H.264"], ["1280*720", "1920*1080"], fps(24, 25, "29.97", 30), kbps(4000, 6000, 8000, 12000), ["AAC"],
         STEREO, hz(48000), kbps(128, 192, 256)),
        ("H.264", "1280*720", "30 fps", "6000 kbps", "AAC", "Stereo", "48000 Hz", "192 kbps")),
    row(["Android Tablet", "Tablets with Android", "H.264 video with AAC sound"], "device_tablet", "mp4", "MP4 ",
        (["H.264", "MP4 VIDEO"], ["1280*720", "1280*800", "1920*1080"], *PHONE_CHOICES[2:]),
        ("H.264", "1280*800", "30 fps", "4000 kbps", "AAC", "Stereo", "44100 Hz", "128 kbps")),
]

# Pictures: a row's icon (35 x 32, drawn beside its name) and the page's picture (160 x 120)
# while the row is chosen. No words: the name is drawn beside them.
FORMAT_COLOURS = {
    "format_mp4": skins.ACCENT,
    "format_mov": "#8E6CEF",
    "format_m4v": "#4FC3F7",
    "format_avi": skins.TRANSITION,
    "format_wmv": "#2EB872",
    "format_mkv": skins.PLAYHEAD,
    "format_flv": "#FF8A50",
    "format_webm": "#7CB342",
    "format_prores": "#B0B6BF",
    "format_dv": "#C0CA33",
    "format_3gp": "#26A69A",
    "format_ts": "#5C6BC0",
    "format_ogv": "#AB47BC",
    "format_mpeg": "#EC407A",
    "format_mpeg1": "#F48FB1",
    "format_mpeg2": "#EC407A",
    "format_hdmpeg2": "#AD1457",
}


def film_sheet(colour):
    """A film-strip sheet with a play mark, in a 160 x 120 picture."""
    holes = "".join(
        f'<rect x="{x}" y="{y}" width="6" height="6" rx="1" fill="{skins.CANVAS}"/>'
        for x in (42, 112) for y in range(20, 100, 13)
    )
    return (
        f'<rect x="36" y="12" width="88" height="96" rx="8" fill="{colour}"/>{holes}'
        f'<rect x="54" y="22" width="52" height="76" rx="3" fill="{skins.CANVAS}" fill-opacity="0.35"/>'
        f'<path d="M70 46 L92 60 L70 74 Z" fill="#FFFFFF"/>'
    )


def device_shape(kind, colour):
    """A device outline with its screen, in a 160 x 120 picture."""
    screen = skins.CANVAS
    shapes = {
        "phone": f'<rect x="58" y="10" width="44" height="100" rx="8" fill="{colour}"/>'
                 f'<rect x="62" y="22" width="36" height="74" rx="2" fill="{screen}"/>'
                 f'<circle cx="80" cy="103" r="3" fill="{screen}"/>',
        "touch": f'<rect x="62" y="16" width="36" height="88" rx="7" fill="{colour}"/>'
                 f'<rect x="66" y="26" width="28" height="64" rx="2" fill="{screen}"/>'
                 f'<circle cx="80" cy="97" r="3" fill="{screen}"/>',
        "android": f'<rect x="56" y="10" width="48" height="100" rx="6" fill="{colour}"/>'
                   f'<rect x="60" y="18" width="40" height="84" rx="2" fill="{screen}"/>',
        "tablet": f'<rect x="40" y="14" width="80" height="96" rx="8" fill="{colour}"/>'
                  f'<rect x="46" y="22" width="68" height="80" rx="2" fill="{screen}"/>',
        "tv": f'<rect x="24" y="14" width="112" height="70" rx="6" fill="{colour}"/>'
              f'<rect x="30" y="20" width="100" height="58" rx="2" fill="{screen}"/>'
              f'<rect x="56" y="92" width="48" height="14" rx="4" fill="{colour}"/>',
        "player": f'<rect x="52" y="10" width="56" height="100" rx="10" fill="{colour}"/>'
                  f'<rect x="58" y="18" width="44" height="38" rx="2" fill="{screen}"/>'
                  f'<circle cx="80" cy="82" r="18" fill="{screen}"/>'
                  f'<circle cx="80" cy="82" r="7" fill="{colour}"/>',
        "generic": f'<rect x="28" y="22" width="72" height="86" rx="7" fill="{colour}" fill-opacity="0.7"/>'
                   f'<rect x="34" y="30" width="60" height="70" rx="2" fill="{screen}"/>'
                   f'<rect x="94" y="40" width="38" height="70" rx="6" fill="{colour}"/>'
                   f'<rect x="98" y="48" width="30" height="52" rx="2" fill="{screen}"/>',
        "console": f'<rect x="30" y="14" width="100" height="34" rx="5" fill="{colour}"/>'
                   f'<rect x="40" y="29" width="50" height="4" rx="2" fill="{screen}"/>'
                   f'<path d="M50 62 H110 Q122 62 126 76 L132 98 Q134 110 124 110 Q116 110 110 98 H50 '
                   f'Q44 110 36 110 Q26 110 28 98 L34 76 Q38 62 50 62 Z" fill="{colour}"/>'
                   f'<path d="M46 82 H62 M54 74 V90" stroke="{screen}" stroke-width="4"/>'
                   f'<circle cx="106" cy="78" r="4" fill="{screen}"/><circle cx="114" cy="88" r="4" fill="{screen}"/>',
        "handheld": f'<rect x="12" y="34" width="136" height="52" rx="26" fill="{colour}"/>'
                    f'<rect x="46" y="40" width="68" height="40" rx="2" fill="{screen}"/>'
                    f'<path d="M24 58 H36 M30 52 V64" stroke="{screen}" stroke-width="4"/>'
                    f'<circle cx="132" cy="54" r="3" fill="{screen}"/><circle cx="126" cy="62" r="3" fill="{screen}"/>',
    }
    return shapes[kind]


DEVICE_COLOURS = {
    "phone": skins.ACCENT, "touch": "#4FC3F7", "android": "#7CB342", "tablet": "#8E6CEF", "tv": "#B0B6BF",
    "player": skins.TRANSITION, "generic": "#5C6BC0", "console": "#2EB872", "handheld": "#26A69A",
}


def drawing(name):
    """The body of picture `name` (without its "_icon" ending)."""
    if name in FORMAT_COLOURS:
        return film_sheet(FORMAT_COLOURS[name])
    kind = name.removeprefix("device_")
    return device_shape(kind, DEVICE_COLOURS[kind])


def picture(file_name):
    """The SVG text of a picture a row names: "<name>.svg" at 160 x 120, or "<name>_icon.svg",
    the same drawing fitted into 35 x 32 points (its middle 132 x 120)."""
    stem = file_name.removesuffix(".svg")
    if stem.endswith("_icon"):
        return (
            '<svg xmlns="http://www.w3.org/2000/svg" width="35" height="32" viewBox="14 0 132 120">\n'
            f"{drawing(stem.removesuffix('_icon'))}\n</svg>\n"
        )
    return skins.svg(160, 120, drawing(stem))


def named_pictures(rows):
    """The file names of the pictures the rows (and their sub-lists) name."""
    names = set()
    for profile in rows:
        names.update(Path(profile[key]).name for key in ("Image", "ShowImage"))
        names.update(named_pictures(profile.get("SonData", [])))
    return names


def main():
    folder = RESOURCES / PICTURES
    folder.mkdir(parents=True, exist_ok=True)
    for name in sorted(named_pictures(FORMATS + DEVICES)):
        (folder / name).write_text(picture(name), encoding="utf-8")
    profiles = {"ListData": FORMATS, "EquipmentData": DEVICES, "Fcc": FCC}
    with open(RESOURCES / "ListDataForType.plist", "wb") as file:
        plistlib.dump(profiles, file, fmt=plistlib.FMT_XML, sort_keys=True)


if __name__ == "__main__":
    main()
