// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariantMap>

class AdvancedSettingDelegate;

// What the export window asks of the advanced encoding settings window: it is filled from the
// page, run modally, and read back when the user accepts.
class AdvancedSettingWindow {
public:
    virtual ~AdvancedSettingWindow() = default;

    virtual void setDelegate(AdvancedSettingDelegate* delegate) = 0;
    // For the Formats page (custom values offered) or the Devices page.
    virtual void setExportForApple(bool formats) = 0;
    virtual void setExportForiPodiPhone(bool devices) = 0;
    virtual bool exportForApple() const = 0;
    // Whether the remembered value of a setting is one of its listed ones; when not, the page's
    // value is shown as "Custom" with the custom entry open.
    virtual bool bResolution() const = 0;
    virtual bool bFrameRate() const = 0;
    virtual bool bVBitRate() const = 0;
    virtual bool bABitRate() const = 0;
    virtual void customVideoResolution() = 0;
    virtual void customVideoFrameRate() = 0;
    virtual void customVideoBitRate() = 0;
    virtual void customAudioBitRate() = 0;

    virtual void setDefaultParameter(const QVariantMap& defaults) = 0;
    virtual void setOutputBoxListAryValue(const QVariantMap& lists) = 0;
    virtual void setOutPutBoxValue(const QVariantMap& values) = 0;
    virtual void setExportParameter(const QVariantMap& choice) = 0;
    virtual void exportParameterSpecialShow() = 0;

    // Runs the window modally until stopModal; returns its code.
    virtual int runModal() = 0;
    virtual void stopModal(int code) = 0;
    virtual void orderOut() = 0;
    virtual void saveCustomParameter() = 0;
    // The eight values chosen.
    virtual QVariantMap getSetting() const = 0;
};
