// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// What the advanced encoding settings window asks of the export window.
class AdvancedSettingDelegate {
public:
    virtual ~AdvancedSettingDelegate() = default;

    // Opens the advanced settings for the Formats or Devices page shown.
    virtual void showAdvancedSetting() = 0;
    // Ends the settings' modal session with `code` (1: the settings are taken).
    virtual void quitAdvancedSetting(int code) = 0;
    // Gives the settings window the shown page's defaults (setDefaultParameter).
    virtual void currentUserDefaultSetting() = 0;
    // The choice lists "Default" restores for the profile shown ("ListParameterDefault"), on the
    // profiles that have them; invalid elsewhere.
    virtual QVariant outputBoxDefaultsParamertes() const = 0;
    // Shows a new set of the eight values on the page (an empty set changes nothing).
    virtual void updateFormatPageValue(const QVariantMap& values) = 0;
    // The estimated size in megabytes of the eight display strings on the page shown; 0 on
    // other pages.
    virtual double estimatedSize(const QString& videoCodec, const QString& resolution, const QString& frameRate,
                                 const QString& bitrate, const QString& audioCodec, const QString& channel,
                                 const QString& sampleRate, const QString& audioBitrate) const = 0;
};
