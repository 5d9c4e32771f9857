/*
 * Builds a modal message box with labels in the given language and turns the button clicked into a
 * result code.
 */
#include "app/messagebox.h"

#include "i18n/labels.h"

#include <QMessageBox>
#include <QPushButton>

namespace talvo {

int ShowPlainMessage(QWidget* owner, int type, const QString& text, int languageIndex)
{
    QMessageBox box(owner);
    box.setWindowTitle(QString::fromUtf16(u"Corvane MSG BOX"));
    box.setText(text);
    if (type == kMessageYesNo) {
        box.setIcon(QMessageBox::Question);
        QPushButton* yes = box.addButton(LabelText(Label::Yes, languageIndex), QMessageBox::YesRole);
        QPushButton* no = box.addButton(LabelText(Label::No, languageIndex), QMessageBox::NoRole);
        // Enter and Escape both land on No, so a question dismissed without a choice returns
        // kIdCancel and kIdOk needs a real Yes.
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? kIdOk : kIdCancel;
    }
    box.setIcon(type == kMessageWarning ? QMessageBox::Warning : QMessageBox::Information);
    box.addButton(LabelText(Label::Ok, languageIndex), QMessageBox::AcceptRole);
    box.exec();
    return kIdCancel;
}

} // namespace talvo
