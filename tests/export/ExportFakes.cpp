// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFakes.h"

#include "dialogs/InfoAlertController.h"

#include <QLabel>
#include <QPushButton>

namespace exporttest {

// Records what the dialog would show, with texts, buttons and support link if it is an alert, then
// answers from the callback, else from the queue, else with 1.
int FakeModalRunner::runModal(QDialog& dialog)
{
    ShownDialog seen{QString::fromLatin1(dialog.metaObject()->className()), dialog.windowTitle(), {}, {}, false};
    if (auto* alert = qobject_cast<InfoAlertController*>(&dialog)) {
        seen.message = alert->txtMessage()->text();
        seen.informative = alert->txtInformative()->text();
        for (QPushButton* button : {alert->btnFirst(), alert->btnSecond()}) {
            // The dialog may not be on screen yet, when isVisible would be false for both buttons;
            // isHidden tells which was hidden on purpose.
            if (!button->isHidden())
                seen.buttons.append(button->text());
        }
        seen.supportLink = alert->showsSupportLink();
    }
    shown.append(seen);
    if (answer)
        return answer(dialog);
    if (answers.empty())
        return 1;
    const int next = answers.front();
    answers.pop_front();
    return next;
}

}  // namespace exporttest
