// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QXmlStreamAttributes>

#include <optional>

class QXmlStreamWriter;

// The project file: XML, versioned, numbers in the C locale.
//
//   <nle-project version="1">
//     <properties><property name="ProjectType" value="0"/></properties>
//     <render mode="1" width="544" height="306"/>
//     <resources>
//       <resource id="r1" kind="0" name="…" path="/home/me/Trip/media/beach.mov"
//                 relative-path="../media/beach.mov" identifier=""/>
//     </resources>
//     <tracks group="video">
//       <track kind="0" level="0" thumbnail-width="64" thumbnail-height="48">
//         <clip kind="0" resource="r1" position="0" source-start="0" source-end="5000"
//               original-duration="9000" speed="1" thumbnail-width="64" thumbnail-height="48">
//           <setting key="volume" type="int" value="80"/>
//           <setting key="crop" type="map"><setting key="left" type="int" value="4"/></setting>
//         </clip>
//       </track>
//     </tracks>
//     <tracks group="audio">…</tracks>
//   </nle-project>
//
// Setting types: bool, int, long, double, string, bytes (base64), list and map (children;
// list items have no key). A media file (resource kinds video, audio, image) is stored by its
// absolute path and, optionally, by its path relative to the folder the project file is saved
// for: a load uses the absolute path when that file exists and the relative one otherwise, so
// a project folder moved together with its media still finds them. Readers that do not know
// "relative-path" skip it. A file the library provides (a picture-in-picture object, resource
// kinds 8 and 9, or an intro's background among the media files) has for its identifier its
// path below the library folder ("OtherAVFiles/stills/Face/Cool.png"): a load looks for it in
// the running installation's library first, so that a project saved by one installation finds
// its library items in any other. One saved without it (by an older release) is looked for by
// its absolute path and, when nothing is there, by the library path that path ends in. A
// library mask's picture (ClipRenderKeys.h) is taken from the running library's mask too, and
// a face-off picture from the running installation's resources folder (FaceOffPictures.h).
// Text that XML cannot carry (control characters) is written under the attribute's name
// followed by "-base64", as base64 of its UTF-8 form.
namespace engine::ProjectFormat {

inline constexpr int kVersion = 1;

// Resource kinds that stand for a media file of the user's.
bool isMediaFileKind(int64_t kind);
// Resource kinds that stand for a file: the media files and the picture-in-picture objects.
bool isFileKind(int64_t kind);

void writeTextAttribute(QXmlStreamWriter& writer, const QString& name, const QString& value);
// The text under `name` (or its base64 form); nullopt when neither is there or the base64
// form is damaged.
std::optional<QString> textAttribute(const QXmlStreamAttributes& attributes, const QString& name);

}  // namespace engine::ProjectFormat
