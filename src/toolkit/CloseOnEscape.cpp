// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CloseOnEscape.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Closes its window on an Escape that no control in it took, as a dialog's Escape reaches its
// Cancel.
class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget& window) : QObject(&window), _window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &_window || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        _window.close();
        return true;
    }

private:
    QWidget& _window;
};

}  // namespace

void closeOnEscape(QWidget& window)
{
    window.installEventFilter(new EscapeCloses(window));
}
