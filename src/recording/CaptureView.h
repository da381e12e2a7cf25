// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

namespace playback {
class FrameSink;
}

namespace recording {

// The live camera picture of a capture engine: the newest picture, its aspect kept, centred
// on black, and over it a message when one is set ("No camera found"). The engine's reading
// thread hands pictures in through sink(), which delivers at most one at a time on the main
// thread (the newest wins), sized to fit the widget.
class CaptureView : public QWidget {
    Q_OBJECT

public:
    explicit CaptureView(QWidget* parent = nullptr);
    ~CaptureView() override;

    const std::shared_ptr<playback::FrameSink>& sink() const { return _sink; }

    // Shows the picture; a null one shows black.
    void showPicture(const QImage& picture);
    QImage picture() const { return _picture; }
    // A text drawn over the picture's middle; empty for none.
    void setMessage(const QString& message);
    QString message() const { return _message; }
    // How many pictures reached the widget since it was made.
    int picturesShown() const { return _picturesShown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const std::shared_ptr<playback::FrameSink> _sink;
    QImage _picture;
    QString _message;
    int _picturesShown = 0;
};

}  // namespace recording
