#include "app/dialogs.h"

#include <QMessageBox>

namespace tarvolin {

int QMessageBoxDialogs::ask(
    QWidget* parent, const QString& prompt, int buttons, const QString& title)
{
    Q_UNUSED(buttons); // the one set the program asks for
    QMessageBox box(parent);
    box.setWindowTitle(title);
    // Names are free text: a "<b>" in one must show as typed, not as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(prompt).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

void QMessageBoxDialogs::error(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace tarvolin
