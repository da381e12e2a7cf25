// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionMaker.h"

#include "Artwork.h"
#include "LibraryWriter.h"

#include "engine/titles/TitleData.h"
#include "engine/titles/TitleRenderer.h"

#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Turns built-in tables into the library's caption items: titles, text styles, animations, and
// intros with a moving background. Each entry becomes a JSON descriptor, which goes to the writer
// together with a function that draws the thumbnail. That function receives a parsed descriptor
// and draws the titles from it, not from the tables. Intro backgrounds are painted as a function
// of the frame number, so the same code yields both the frames sent to ffmpeg and the still behind
// the thumbnail.
constexpr int kBackgroundFrames = 125;  // 5 s at 25 frames per second

// The tables fill this with designated initializers, which C++ requires in declaration order, so
// moving a field breaks entries that name it. The pointers are not owned and are meant for string
// literals.
struct Look {
    const char* family = "DejaVu Sans";
    int size = 36;
    bool bold = false;
    bool italic = false;
    QStringList face = {QStringLiteral("#ffffff")};
    int border = 0;  // width; 0: no border
    const char* borderColor = "#000000";
    int shadow = 0;  // distance; 0: no shadow
    const char* shadowColor = "#000000";
};

// Entries are written positionally, so the member order is part of the table format. Mind the two
// scales: x and y are whole numbers with 50 as the middle, while motion keys use fractions with
// 0.5 as the middle and may go beyond 0..1 to leave the picture.
struct Title {
    const char* text;
    Look look;
    const char* alignment = "center";
    int x = 50, y = 50;
    std::vector<MotionKey> motion = {};
};

// The name serves as both the item's name and the last part of its folder, so it must be usable as
// a folder name and unique within its group. It is read as Latin-1, unlike the title text, which
// is UTF-8.
struct Caption {
    const char* identifier;
    const char* name;
    std::vector<Title> titles;
};

QJsonObject toJson(const Title& title)
{
    const Look& look = title.look;
    QJsonObject object{
        {QStringLiteral("text"), QString::fromUtf8(title.text)},
        {QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), QLatin1String(look.family)},
                                             {QStringLiteral("size"), look.size},
                                             {QStringLiteral("bold"), look.bold},
                                             {QStringLiteral("italic"), look.italic}}},
        {QStringLiteral("alignment"), QLatin1String(title.alignment)},
        {QStringLiteral("x"), title.x},
        {QStringLiteral("y"), title.y},
        {QStringLiteral("face"), QJsonArray::fromStringList(look.face)},
    };
    // A width of 0 leaves out the whole key, so borderColor has no effect without a positive
    // border. Shadow and shadowColor work the same way.
    if (look.border > 0) {
        object.insert(QStringLiteral("border"),
                      QJsonObject{{QStringLiteral("width"), look.border},
                                  {QStringLiteral("color"), QLatin1String(look.borderColor)}});
    }
    if (look.shadow > 0) {
        object.insert(QStringLiteral("shadow"),
                      QJsonObject{{QStringLiteral("distance"), look.shadow},
                                  {QStringLiteral("color"), QLatin1String(look.shadowColor)}});
    }
    // A title without keys gets no "motion" entry at all, not an empty list.
    if (!title.motion.empty()) {
        object.insert(QStringLiteral("motion"),
                      QJsonObject{{QStringLiteral("keypoints"), LibraryWriter::keypoints(title.motion)}});
    }
    return object;
}

QImage titleThumbnail(const engine::ResourceDescriptor& read, const QImage& background)
{
    // The conversion makes a separate picture to paint on, in a format QPainter handles well, and
    // leaves the caller's background unchanged.
    QImage image = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // Titles are painted in list order, so a later one covers an earlier one where they overlap.
    for (const engine::CaptionTitleData& caption : read.caption.titles) {
        // The title as the editor draws it, where it stands still.
        const engine::TitleData title = engine::TitleData::fromDescriptor(caption);
        // Each title is rendered for the thumbnail's own size, and the rendered image is then
        // needed to work out where it goes.
        const QImage drawn = engine::TitleRenderer::image(title, image.size());
        p.drawImage(engine::TitleRenderer::placeOf(drawn, title, image.size()), drawn);
    }
    return image;
}

// An arrow along the path the text travels, over the thumbnail.
void drawPath(QImage& image, const std::vector<NLEMotionSegment>& segments)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Motion points are fractions of the picture: on a 160 wide thumbnail 0.5 becomes 80, and -0.3
    // becomes -48, which is clipped at the edge.
    const auto place = [&](NLEPointF point) { return QPointF(point.x * image.width(), point.y * image.height()); };
    // There must be at least one segment, because front() is read unchecked. Each curve continues
    // from the end of the previous one, so points[0] of later segments is ignored; segments are
    // expected to join up.
    QPainterPath path(place(segments.front().points[0]));
    for (const NLEMotionSegment& segment : segments)
        path.cubicTo(place(segment.points[1]), place(segment.points[2]), place(segment.points[3]));
    p.setPen(QPen(QColor(0xf2, 0xa9, 0x3b, 200), 2, Qt::DashLine));
    p.drawPath(path);
    // The brush is set only after the path is drawn, otherwise a curved path would be filled as an
    // area. The dot marks the end of the movement.
    p.setBrush(QColor(0xf2, 0xa9, 0x3b));
    p.setPen(Qt::NoPen);
    p.drawEllipse(place(segments.back().points[3]), 3, 3);
}

// Writes one caption item per entry of `captions` below `folder`.
void writeCaptions(LibraryWriter& writer, const QString& folder, const char* subtype,
                   const std::vector<Caption>& captions, int firstOrder,
                   const std::function<QImage(const engine::ResourceDescriptor&)>& thumbnail)
{
    // Numbers rise by ten before use, so a base of 100 gives 110 first. The groups' bases are 100
    // apart, which leaves room for ten items; an eleventh would share a number with the next
    // group's first.
    int order = firstOrder;
    for (const Caption& caption : captions) {
        const QString name = QString::fromLatin1(caption.name);
        QJsonArray titles;
        for (const Title& title : caption.titles)
            titles.append(toJson(title));
        QJsonObject descriptor = LibraryWriter::item(QStringLiteral("caption"),
                                                     QStringLiteral("caption.") + QLatin1String(caption.identifier),
                                                     name, QString(), order += 10);
        descriptor.insert(QStringLiteral("caption"), QJsonObject{{QStringLiteral("subtype"), QLatin1String(subtype)},
                                                                 {QStringLiteral("titles"), titles}});
        // Folder and name are simply joined, so the folder passed in must end with a slash.
        writer.writeItem(writer.itemFolder(folder + name), descriptor, thumbnail);
    }
}

void makeTitles(LibraryWriter& writer)
{
    const Look plain;
    const Look shadowed{.size = 20, .shadow = 2};
    // Most titles stand still. The rolling credits move from y 1.4, below the picture, to -0.4,
    // above it, so the whole block can scroll through.
    const std::vector<Caption> titles = {
        {"title.simple", "Simple", {{"Your Title", {.bold = true}}}},
        {"title.headline",
         "Headline",
         {{"BIG NEWS", {.family = "Liberation Sans", .size = 48, .bold = true, .face = {"#ffd23a"}, .border = 3}}}},
        {"title.lower-third", "Lower Third", {{"Your Name\nWhere and when", shadowed, "left", 30, 82}}},
        {"title.subtitle", "Subtitle", {{"Say something here", {.size = 18, .border = 2}, "center", 50, 88}}},
        {"title.elegant",
         "Elegant",
         {{"Once Upon a Time",
           {.family = "DejaVu Serif", .size = 34, .italic = true, .face = {"#fff2c4", "#d9a441"}, .shadow = 3}}}},
        {"title.two-lines",
         "Two Lines",
         {{"Main Title", {.size = 40, .bold = true, .shadow = 2}, "center", 50, 44},
          {"a line below it", {.size = 20, .face = {"#d8dde6"}}, "center", 50, 60}}},
        {"title.corner-tag",
         "Corner Tag",
         {{"LIVE",
           {.size = 20, .bold = true, .face = {"#ff4d4d"}, .border = 2, .borderColor = "#ffffff"},
           "left",
           12,
           10}}},
        {"title.rolling-credits",
         "Rolling Credits",
         {{"Written by\nYou\n\nStarring\nFamily and Friends", plain, "center", 50, 50, {{0.5, 1.4}, {0.5, -0.4}}}}},
    };
    writeCaptions(writer, QStringLiteral("Captions/Titles/"), "title", titles, 0,
                  [](const auto& read) { return titleThumbnail(read, Artwork::meadow(Artwork::kThumbnail)); });
}

void makeStyles(LibraryWriter& writer)
{
    const auto style = [](const char* identifier, const char* name, Look look) {
        // The size is overridden for every style, so a size given in the table below has no
        // effect. Look is passed by value, so only this copy changes.
        look.size = 44;
        return Caption{identifier, name, {{"Abc", look}}};
    };
    const std::vector<Caption> styles = {
        style("style.white", "White", {.bold = true}),
        style("style.outline", "Black Outline", {.bold = true, .border = 3}),
        style("style.golden", "Golden",
              {.family = "DejaVu Serif", .bold = true, .face = {"#fff1a8", "#c98a1b"}, .shadow = 2}),
        style("style.neon", "Neon", {.face = {"#e9fbff"}, .border = 3, .borderColor = "#18b6ff"}),
        style("style.soft-shadow", "Soft Shadow", {.shadow = 4, .shadowColor = "#303030"}),
        style("style.sunset", "Sunset",
              {.bold = true, .face = {"#ffd86b", "#ff5e62"}, .border = 1, .borderColor = "#5a1a2a"}),
        style("style.ice", "Ice",
              {.family = "Liberation Sans",
               .bold = true,
               .face = {"#ffffff", "#8fd3ff"},
               .border = 2,
               .borderColor = "#1d4f7a"}),
        style("style.typewriter", "Typewriter",
              {.family = "DejaVu Sans Mono", .face = {"#1e1e1e"}, .border = 2, .borderColor = "#f4efe1"}),
    };
    writeCaptions(writer, QStringLiteral("Captions/Styles/"), "style", styles, 100,
                  [](const auto& read) { return titleThumbnail(read, Artwork::slate(Artwork::kThumbnail)); });
}

void makeAnimations(LibraryWriter& writer)
{
    // The keys are taken by value and moved into the title, which avoids a second copy. Text, look
    // and resting place are the same for every animation, so the items differ only in movement.
    const auto animation = [](const char* identifier, const char* name, std::vector<MotionKey> keys) {
        return Caption{identifier,
                       name,
                       {{"Moving Text", {.size = 40, .bold = true, .shadow = 2}, "center", 50, 50, std::move(keys)}}};
    };
    // The first six end at (0.5, 0.5), the middle of the picture, and so work as entrances. Float
    // drifts slightly upwards around the middle, and Fly Through enters at x -0.3 and leaves at
    // 1.3.
    const std::vector<Caption> animations = {
        animation("animation.slide-left", "Slide From Left", {{-0.3, 0.5}, {0.5, 0.5}}),
        animation("animation.slide-right", "Slide From Right", {{1.3, 0.5}, {0.5, 0.5}}),
        animation("animation.drop", "Drop Down", {{0.5, -0.2}, {0.5, 0.5}}),
        animation("animation.rise", "Rise Up", {{0.5, 1.2}, {0.5, 0.5}}),
        animation("animation.zoom", "Zoom In", {{0.5, 0.5, 0.1}, {0.5, 0.5, 1.0}}),
        animation("animation.spin", "Spin In", {{0.5, 0.5, 0.2, -360}, {0.5, 0.5, 1.0, 0}}),
        animation("animation.float", "Float", {{0.5, 0.56}, {0.5, 0.44}}),
        animation("animation.fly-through", "Fly Through", {{-0.3, 0.75}, {0.5, 0.5}, {1.3, 0.25}}),
    };
    writeCaptions(writer, QStringLiteral("Captions/Animations/"), "animation", animations, 200, [](const auto& read) {
        QImage image = titleThumbnail(read, Artwork::slate(Artwork::kThumbnail));
        // Only the first title's path is drawn, which is enough because each animation has exactly
        // one title. Its motion must come back with at least one segment, as drawPath requires.
        drawPath(image, read.caption.titles.front().motion.segments);
        return image;
    });
}

// Backgrounds of intros and credits: frame `frame` of 125 at `size`.
using Background = std::function<void(QPainter&, QSizeF, int)>;

void sky(QPainter& p, QSizeF size, int frame)
{
    // Frames count from 0 to 124, so t ends at 0.992 and does not quite reach 1.
    const double t = frame / double(kBackgroundFrames);
    QLinearGradient gradient(0, 0, 0, size.height());
    // lighter(100) leaves the colour as it is; the factor climbs to 119 by the last frame, a slow
    // brightening.
    gradient.setColorAt(0, QColor(0x2c, 0x6f, 0xbf).lighter(100 + int(t * 20)));
    gradient.setColorAt(1, QColor(0xff, 0xc9, 0x8b));
    p.fillRect(QRectF(QPointF(), size), gradient);
    // The sun rises, since y shrinks with t: its centre goes from 0.85 to about 0.55 of the
    // height, or from 245 to 159 in a 288 high picture.
    QRadialGradient sun(QPointF(size.width() * 0.75, size.height() * (0.85 - 0.3 * t)), size.height() * 0.35);
    sun.setColorAt(0, QColor(255, 244, 200, 255));
    sun.setColorAt(0.3, QColor(255, 220, 140, 160));
    sun.setColorAt(1, QColor(255, 220, 140, 0));
    p.fillRect(QRectF(QPointF(), size), sun);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    for (int i = 0; i < 4; ++i) {
        // Positions wrap at 1.2 widths and are shifted left by 0.1, so a cloud re-enters from
        // outside the picture. The last cloud starts at 1.0 - 0.1 = 0.9 widths and ends near 1.05.
        // Its sum stays below 1.2, so no cloud jumps during the clip; a faster drift or a fifth
        // cloud would wrap.
        const double x = std::fmod(size.width() * (0.1 + 0.3 * i) + t * size.width() * 0.15, size.width() * 1.2)
                         - size.width() * 0.1;
        const double y = size.height() * (0.15 + 0.12 * (i % 2));
        for (int puff = 0; puff < 3; ++puff)
            p.drawEllipse(QPointF(x + puff * size.height() * 0.08, y), size.height() * 0.09, size.height() * 0.05);
    }
}

void stars(QPainter& p, QSizeF size, int frame)
{
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0x05, 0x08, 0x1c));
    gradient.setColorAt(1, QColor(0x1c, 0x2a, 0x5a));
    p.fillRect(QRectF(QPointF(), size), gradient);
    // Every frame is painted from scratch, so the fixed seed is what keeps each star in place with
    // the same phase. Drawing a number of values that varies with the frame would make the stars
    // jump.
    QRandomGenerator random(42);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const QPointF where(random.bounded(size.width()), random.bounded(size.height()));
        const double phase = random.bounded(2 * M_PI);
        // Alpha swings between 50 and 250, inside the valid range. One twinkle takes 2 * pi /
        // 0.15, about 42 frames or 1.7 seconds.
        const int alpha = int(150 + 100 * std::sin(phase + frame * 0.15));
        p.setBrush(QColor(255, 255, 240, alpha));
        // The radius is in pixels and does not scale, so stars look relatively larger on a
        // thumbnail than in the video.
        p.drawEllipse(where, 1.2, 1.2);
    }
}

void glow(QPainter& p, QSizeF size, int frame)
{
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(0x2a, 0x12, 0x1a));
    gradient.setColorAt(1, QColor(0x4a, 0x26, 0x0e));
    p.fillRect(QRectF(QPointF(), size), gradient);
    // As with the stars, a fixed seed gives each light the same start, speed and radius in every
    // frame.
    QRandomGenerator random(7);
    for (int i = 0; i < 14; ++i) {
        const double x = random.bounded(size.width());
        // Lights climb 0.3 to 0.9 pixels per frame and reappear at the bottom after leaving the
        // top. std::fmod keeps the sign of its first argument, so two heights are added to keep it
        // positive: the largest climb is about 112 pixels by frame 124, against 576 added for a
        // 288 high picture.
        const double y = std::fmod(
            random.bounded(size.height()) - frame * (0.3 + random.bounded(0.6)) + size.height() * 2, size.height());
        const double radius = size.height() * (0.05 + random.bounded(0.08));
        QRadialGradient light(QPointF(x, y), radius);
        light.setColorAt(0, QColor(255, 200, 120, 90));
        light.setColorAt(1, QColor(255, 200, 120, 0));
        // The whole picture is filled, yet only the disc shows, because the gradient stays fully
        // transparent beyond its radius.
        p.fillRect(QRectF(QPointF(), size), light);
    }
}

void curtain(QPainter& p, QSizeF size, int frame)
{
    // The gradient covers an eighth of the width and is mirrored from there on. At 512 wide it
    // goes from dark to light over 64 pixels and back over the next 64, which makes four folds.
    QLinearGradient folds(0, 0, size.width() / 8, 0);
    folds.setSpread(QGradient::ReflectSpread);
    folds.setColorAt(0, QColor(0x5e, 0x08, 0x10));
    folds.setColorAt(1, QColor(0x9c, 0x14, 0x22));
    p.fillRect(QRectF(QPointF(), size), folds);
    const double t = frame / double(kBackgroundFrames);
    // The spotlight crosses from 0.3 to about 0.7 of the width during the clip.
    QRadialGradient spot(QPointF(size.width() * (0.3 + 0.4 * t), size.height() * 0.5), size.height() * 0.6);
    spot.setColorAt(0, QColor(255, 240, 200, 110));
    spot.setColorAt(1, QColor(255, 240, 200, 0));
    p.fillRect(QRectF(QPointF(), size), spot);
}

QImage backgroundFrame(const Background& draw, QSize size, int frame)
{
    // The new image is uninitialised, so a background has to cover all of it; the four here start
    // by filling the full rectangle.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QSizeF(size), frame);
    return image;
}

// Encodes the background's five seconds as a small H.264 file.
void writeBackground(LibraryWriter& writer, const Background& draw, QSize size, const QString& file)
{
    // All frames are collected before ffmpeg starts. At 512x288 a frame takes 589,824 bytes, so
    // 125 of them need about 74 MB.
    QByteArray frames;
    for (int frame = 0; frame < kBackgroundFrames; ++frame) {
        // On a little-endian machine ARGB32 lies in memory as blue, green, red, alpha, which is
        // the "bgra" announced to ffmpeg. Rows of 32-bit pixels have no padding, so the bits can
        // be appended in one piece.
        const QImage image = backgroundFrame(draw, size, frame).convertToFormat(QImage::Format_ARGB32);
        frames.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    }
    // Raw video has no header, so the format, size and rate before "-i" must match the frames
    // exactly. The single thread, dropped metadata and bitexact flags keep the file repeatable.
    // The yuv420p output halves the colour resolution both ways, so width and height should be
    // even.
    writer.run(QStringLiteral("ffmpeg"),
               {QStringLiteral("-v"),
                QStringLiteral("error"),
                QStringLiteral("-y"),
                QStringLiteral("-f"),
                QStringLiteral("rawvideo"),
                QStringLiteral("-pix_fmt"),
                QStringLiteral("bgra"),
                QStringLiteral("-s"),
                QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                QStringLiteral("-r"),
                QStringLiteral("25"),
                QStringLiteral("-i"),
                QStringLiteral("-"),
                QStringLiteral("-c:v"),
                QStringLiteral("libx264"),
                QStringLiteral("-preset"),
                QStringLiteral("veryslow"),
                QStringLiteral("-crf"),
                QStringLiteral("28"),
                QStringLiteral("-threads"),
                QStringLiteral("1"),
                QStringLiteral("-pix_fmt"),
                QStringLiteral("yuv420p"),
                QStringLiteral("-map_metadata"),
                QStringLiteral("-1"),
                QStringLiteral("-fflags"),
                QStringLiteral("+bitexact"),
                QStringLiteral("-flags:v"),
                QStringLiteral("+bitexact"),
                QStringLiteral("-movflags"),
                QStringLiteral("+faststart"),
                file},
               frames);
}

// The background is stored as a function, not a file, so it can be painted at any size and frame.
struct Intro {
    const char* identifier;
    const char* name;
    Background background;
    std::vector<Title> titles;
};

void makeIntros(LibraryWriter& writer)
{
    const std::vector<Intro> intros = {
        {"opening-sky",
         "Opening Sky",
         sky,
         {{"A New Adventure",
           {.family = "DejaVu Serif", .size = 40, .bold = true, .shadow = 2, .shadowColor = "#40300a"},
           "center",
           50,
           42},
          {"our story begins", {.size = 20, .italic = true, .shadow = 1}, "center", 50, 58}}},
        {"starry-night",
         "Starry Night",
         stars,
         {{"Welcome", {.family = "DejaVu Serif", .size = 54, .face = {"#fff3c0", "#d9a441"}, .shadow = 3}}}},
        {"closing-credits",
         "Closing Credits",
         glow,
         {{"Thank You for Watching\n\nMade with Love\nby Our Family",
           {.size = 24, .face = {"#ffe6c2"}, .shadow = 2},
           "center",
           50,
           50,
           {{0.5, 1.3}, {0.5, -0.3}}}}},
        {"the-end",
         "The End",
         curtain,
         {{"The End",
           {.family = "DejaVu Serif", .size = 60, .italic = true, .face = {"#fff7e0", "#f0c060"}, .shadow = 3}}}},
    };
    // The suffix keeps the two versions of an intro apart, as in "intro.the-end.wide" and
    // "intro.the-end.standard". Video and thumbnail share their proportions: 512x288 and 160x90
    // are both 16:9, 384x288 and 120x90 both 4:3.
    struct Shape {
        const char* subtype;
        const char* folder;
        const char* suffix;
        QSize video;
        QSize thumbnail;
    };
    const Shape shapes[] = {
        {"intro-16:9", "Captions/Intro 16x9/", ".wide", {512, 288}, Artwork::kThumbnail},
        {"intro-4:3", "Captions/Intro 4x3/", ".standard", {384, 288}, Artwork::kStandardThumbnail},
    };
    // The counter is not reset between shapes, so the wide intros get 310 to 340 and the standard
    // ones 350 to 380.
    int order = 300;
    for (const Shape& shape : shapes) {
        for (const Intro& intro : intros) {
            const QString name = QString::fromLatin1(intro.name);
            // The folder is obtained before the item is written because the background video goes
            // into it first.
            const QString folder = writer.itemFolder(QLatin1String(shape.folder) + name);
            writeBackground(writer, intro.background, shape.video, folder + QStringLiteral("/background.mp4"));
            QJsonArray titles;
            for (const Title& title : intro.titles)
                titles.append(toJson(title));
            QJsonObject descriptor = LibraryWriter::item(QStringLiteral("caption"),
                                                         QStringLiteral("intro.") + QLatin1String(intro.identifier)
                                                             + QLatin1String(shape.suffix),
                                                         name, QString(), order += 10);
            // The background is named relative to the item's folder and must match the file name
            // passed to writeBackground above.
            descriptor.insert(QStringLiteral("caption"),
                              QJsonObject{{QStringLiteral("subtype"), QLatin1String(shape.subtype)},
                                          {QStringLiteral("background"), QStringLiteral("background.mp4")},
                                          {QStringLiteral("titles"), titles}});
            // The lambda refers to this iteration's intro and shape, so it must run before the
            // iteration ends. It repaints frame 62, the middle of the clip, at thumbnail size
            // instead of decoding the video.
            writer.writeItem(folder, descriptor, [&](const engine::ResourceDescriptor& read) {
                return titleThumbnail(read, backgroundFrame(intro.background, shape.thumbnail, kBackgroundFrames / 2));
            });
        }
    }
}

}  // namespace

// Each group has its own base for the order numbers, so the sequence of these calls does not
// affect them.
void makeCaptions(LibraryWriter& writer)
{
    makeTitles(writer);
    makeStyles(writer);
    makeAnimations(writer);
    makeIntros(writer);
}
