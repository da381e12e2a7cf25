// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class MyCustomButton;
class QWidget;

// A text button of the export windows (start, Cancel, Sign-in, "Config", the format button):
// the editors' return-button slices under a title, reached by Tab.
MyCustomButton* makeExportTextButton(const QString& title, QWidget* parent);
