// SPDX-License-Identifier: GPL-3.0-or-later
#include "EffectMaker.h"

#include "Artwork.h"
#include "LibraryWriter.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <vector>

namespace {

// Builds the effect items of the library from one table. Each entry of effects() names a filter,
// the properties it sets once, and the parameters a user can change, each of which drives one or
// more filter properties through its targets. describe() turns an entry into the "effect" part of
// a descriptor. makeEffects() writes that descriptor through the LibraryWriter, then has melt
// render a sample picture with the properties read back from it, so the thumbnail shows what the
// descriptor says and not what the table says.
struct Target {
    const char* property;
    double atMinimum = 0;
    double atMaximum = 0;  // equal to atMinimum: the value passes unchanged
    // When set, describe() adds "integer": true to the target; otherwise the key is left out.
    bool integer = false;
};

// The numbers stand in the order minimum, default, maximum, so a table row reads name, kind,
// lowest, starting value, highest, targets. The kinds in use are "integer", "fraction" and
// "switch", the last running from 0 to 1.
struct Parameter {
    const char* name;
    const char* kind;
    double minimum, value, maximum;
    // One parameter may drive several properties: Mosaic's "Block Size" sets av.width and
    // av.height together, which keeps the blocks square.
    std::vector<Target> targets;
};

struct Effect {
    const char* identifier;
    const char* name;
    // Chooses both the folder and the category: "EffectPlug/Merge/" and "Fashion" when true,
    // "EffectPlug/" and "Common" when false.
    bool fancy;
    const char* filter;
    std::vector<std::pair<const char*, const char*>> properties;
    std::vector<Parameter> parameters;
};

// The position in the table decides an item's order number, so a new entry in the middle shifts
// those after it. The name is also the folder name and must be unique within its folder, because
// itemFolder() empties a folder that already exists.
std::vector<Effect> effects()
{
    return {
        {"black-and-white",
         "Black and White",
         false,
         "avfilter.eq",
         {{"av.saturation", "0"}},
         {{"Brightness", "integer", -100, 0, 100, {{"av.brightness", -0.5, 0.5}}},
          {"Contrast", "integer", -100, 0, 100, {{"av.contrast", 0.0, 2.0}}}}},
        {"sepia",
         "Sepia",
         false,
         "sepia",
         {},
         {{"Yellow-Blue", "integer", 0, 75, 255, {{"u", 0, 0, true}}},
          {"Cyan-Red", "integer", 0, 150, 255, {{"v", 0, 0, true}}}}},
        {"blur", "Blur", false, "avfilter.gblur", {}, {{"Amount", "integer", 0, 30, 100, {{"av.sigma", 0.0, 20.0}}}}},
        {"sharpen",
         "Sharpen",
         false,
         "avfilter.unsharp",
         {{"av.luma_msize_x", "5"}, {"av.luma_msize_y", "5"}},
         {{"Amount", "integer", 0, 40, 100, {{"av.luma_amount", 0.0, 3.0}}}}},
        {"mosaic",
         "Mosaic",
         false,
         "avfilter.pixelize",
         {},
         {{"Block Size", "integer", 2, 12, 64, {{"av.width", 0, 0, true}, {"av.height", 0, 0, true}}}}},
        {"vignette",
         "Vignette",
         false,
         "vignette",
         {},
         {{"Radius", "fraction", 0, 0.5, 1, {{"radius"}}},
          {"Softness", "fraction", 0, 0.8, 1, {{"smooth"}}},
          {"Centre X", "fraction", 0, 0.5, 1, {{"x"}}},
          {"Centre Y", "fraction", 0, 0.5, 1, {{"y"}}}}},
        // A colour temperature from 10000 K (cool) through daylight at 0 to 3000 K (warm).
        {"warmth",
         "Warmth",
         false,
         "avfilter.colortemperature",
         {},
         {{"Warmth", "integer", -100, 50, 100, {{"av.temperature", 10000, 3000}}}}},
        {"old-film",
         "Old Film",
         true,
         "oldfilm",
         {},
         {{"Jitter", "integer", 0, 14, 100, {{"delta", 0, 0, true}}},
          {"Jittering Frames", "integer", 0, 20, 100, {{"every", 0, 0, true}}},
          {"Flicker Up", "integer", 0, 20, 100, {{"brightnessdelta_up", 0, 0, true}}},
          {"Flicker Down", "integer", 0, 30, 100, {{"brightnessdelta_down", 0, 0, true}}},
          {"Flickering Frames", "integer", 0, 70, 100, {{"brightnessdelta_every", 0, 0, true}}},
          {"Uneven Light", "integer", 0, 60, 100, {{"unevendevelop_up", 0, 0, true}}}}},
        {"film-grain",
         "Film Grain",
         true,
         "grain",
         {},
         {{"Noise", "integer", 0, 40, 200, {{"noise", 0, 0, true}}},
          {"Contrast", "integer", 0, 160, 400, {{"contrast", 0, 0, true}}},
          {"Brightness", "integer", 0, 70, 400, {{"brightness", 0, 0, true}}}}},
        {"charcoal",
         "Charcoal",
         true,
         "charcoal",
         {},
         {{"Line Width", "integer", 1, 1, 10, {{"x_scatter", 0, 0, true}}},
          {"Line Height", "integer", 1, 1, 10, {{"y_scatter", 0, 0, true}}},
          {"Contrast", "integer", 0, 15, 100, {{"scale", 0.0, 10.0}}},
          {"Colour", "fraction", 0, 0, 1, {{"mix"}}},
          {"Invert", "switch", 0, 0, 1, {{"invert", 0, 0, true}}}}},
        {"negative", "Negative", true, "invert", {}, {}},
        {"edge-paint",
         "Edge Paint",
         true,
         "avfilter.edgedetect",
         {{"av.mode", "colormix"}},
         {{"Low Threshold", "fraction", 0, 0.08, 1, {{"av.low"}}},
          {"High Threshold", "fraction", 0, 0.2, 1, {{"av.high"}}}}},
        {"wave",
         "Wave",
         true,
         "wave",
         {},
         {{"Amplitude", "integer", 1, 10, 50, {{"wave", 0, 0, true}}},
          {"Speed", "integer", 0, 5, 50, {{"speed", 0, 0, true}}},
          {"Horizontal", "switch", 0, 1, 1, {{"deformX", 0, 0, true}}},
          {"Vertical", "switch", 0, 1, 1, {{"deformY", 0, 0, true}}}}},
    };
}

// The keys written here are the ones the engine's reader has to accept; writeItem() ends the tool
// if it refuses the result.
QJsonObject describe(const Effect& effect)
{
    // Fixed values stay strings, as in the table: saturation is written as "0", not as a number.
    QJsonObject fixed;
    for (const auto& [property, value] : effect.properties)
        fixed.insert(QLatin1String(property), QLatin1String(value));
    QJsonArray parameters;
    for (const Parameter& parameter : effect.parameters) {
        QJsonArray targets;
        for (const Target& target : parameter.targets) {
            QJsonObject entry{{QStringLiteral("property"), QLatin1String(target.property)}};
            // Equal ends mean no mapping, so "map" is left out. Brightness of "black-and-white"
            // gets [-0.5, 0.5] for its range of -100 to 100, while "u" of "sepia", with 0 and 0,
            // gets no map. The ends may also fall, as in Warmth's [10000, 3000].
            if (target.atMinimum != target.atMaximum)
                entry.insert(QStringLiteral("map"), QJsonArray{target.atMinimum, target.atMaximum});
            if (target.integer)
                entry.insert(QStringLiteral("integer"), true);
            targets.append(entry);
        }
        parameters.append(QJsonObject{{QStringLiteral("name"), QLatin1String(parameter.name)},
                                      {QStringLiteral("kind"), QLatin1String(parameter.kind)},
                                      {QStringLiteral("minimum"), parameter.minimum},
                                      {QStringLiteral("value"), parameter.value},
                                      {QStringLiteral("maximum"), parameter.maximum},
                                      {QStringLiteral("targets"), targets}});
    }
    // An effect without properties or parameters, such as "negative", still gets both keys, with
    // an empty object and an empty array.
    return {{QStringLiteral("filter"), QLatin1String(effect.filter)},
            {QStringLiteral("properties"), fixed},
            {QStringLiteral("parameters"), parameters}};
}

}  // namespace

void makeEffects(LibraryWriter& writer)
{
    // Holds the sample and the rendered picture outside the library. The directory is removed when
    // this object is destroyed, so it must outlive the loop.
    QTemporaryDir scratch;
    const QString sample = scratch.filePath(QStringLiteral("sample.png"));
    // Drawn once, before the loop, since each melt call reads the same file.
    writer.savePng(Artwork::meadow(Artwork::kThumbnail * 2), sample);
    int order = 0;
    for (const Effect& effect : effects()) {
        const QString name = QString::fromLatin1(effect.name);
        const QString folder = writer.itemFolder(QStringLiteral("EffectPlug/")
                                                 + (effect.fancy ? QStringLiteral("Merge/") : QString()) + name);
        // The increment happens inside the call, so the first item gets order 10, the second 20,
        // and so on.
        QJsonObject descriptor =
            LibraryWriter::item(QStringLiteral("effect"), QStringLiteral("effect.") + QLatin1String(effect.identifier),
                                name, effect.fancy ? QStringLiteral("Fashion") : QStringLiteral("Common"), order += 10);
        descriptor.insert(QStringLiteral("effect"), describe(effect));
        // The thumbnail is the sample run through the effect as the editor reads it (with the
        // defaults).
        writer.writeItem(folder, descriptor, [&](const engine::ResourceDescriptor& read) {
            // In melt's syntax, name=value arguments belong to the service named before them, so
            // the order matters: "out=0" follows the sample and limits it to its first frame, and
            // the filter comes last so that the properties appended next go to it.
            QStringList arguments = {QStringLiteral("-silent"),
                                     QStringLiteral("-profile"),
                                     QStringLiteral("atsc_720p_25"),
                                     sample,
                                     QStringLiteral("out=0"),
                                     QStringLiteral("-attach"),
                                     read.effect.filter};
            // Has to come before "-consumer", or the values would be set on the consumer instead
            // of the filter.
            for (const auto& [property, value] : read.effect.propertiesFor({}))
                arguments << property + QLatin1Char('=') + value;
            const QString rendered = scratch.filePath(QStringLiteral("rendered.png"));
            // A single picture is wanted, so "update=1" makes the image writer use the file name
            // as it stands instead of expecting a numbered pattern.
            arguments << QStringLiteral("-consumer") << QStringLiteral("avformat:") + rendered
                      << QStringLiteral("vcodec=png") << QStringLiteral("update=1") << QStringLiteral("width=160")
                      << QStringLiteral("height=90");
            // Waits for melt to finish, so the picture is complete when it is loaded below.
            writer.run(QStringLiteral("melt"), arguments);
            // A picture that cannot be loaded gives a null image, which savePng() cannot save, so
            // the tool ends there.
            return QImage(rendered);
        });
    }
}
