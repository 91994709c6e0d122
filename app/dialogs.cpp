#include "app/dialogs.h"

#include "app/screen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <algorithm>

namespace tarvolin {

namespace {

// The box the program shows: its icon and plain text; execWide() holds it at least
// minimumBoxWidth() wide with a spacer under its text, since a message box fixes its own size.
void prepare(QMessageBox& box, const QString& title, const QString& text)
{
    box.setWindowTitle(title);
    box.setWindowIcon(programIcon());
    // Names are free text: a "<b>" in one must show as typed, not as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

// Last before the box is shown: setting its icon lays the box out anew.
int execWide(QMessageBox& box)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(minimumBoxWidth(box.windowTitle()), 0, QSizePolicy::Fixed,
                          QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box.exec();
}

} // namespace

// A message box sizes itself to its text and buttons only, so a window manager cuts a longer
// title ("Delet…config"). The title bar's font and buttons are the manager's; their room is
// reckoned from the toolkit's title-bar font, bold, with about a line's height each for the
// icon, three buttons and the padding.
int minimumBoxWidth(const QString& title)
{
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    return metrics.horizontalAdvance(title) + 6 * metrics.height();
}

int QMessageBoxDialogs::ask(
    QWidget* parent, const QString& prompt, int buttons, const QString& title)
{
    Q_UNUSED(buttons); // the one set the program asks for
    QMessageBox box(parent);
    prepare(box, title, QString(prompt).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    return execWide(box) == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

void QMessageBoxDialogs::error(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(parent);
    prepare(box, title, text);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Ok);
    execWide(box);
}

void QMessageBoxDialogs::report(
    QWidget* parent, const QString& title, const QString& text, const QString& details)
{
    QMessageBox box(parent);
    prepare(box, title, text);
    box.setIcon(QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDetailedText(details);
    if (parent) {
        // Placed once the box is shown at its size: the toolkit centres a box before it has
        // sized itself, which one with details does late, and leaves the rest to the window
        // manager.
        QTimer::singleShot(0, &box, [&box, parent] {
            const QRect launcher = parent->window()->frameGeometry();
            QRect placed = box.frameGeometry();
            placed.moveCenter(launcher.center());
            if (const QScreen* screen = parent->window()->screen()) {
                const QRect room = screen->availableGeometry();
                placed.moveLeft(std::clamp(placed.left(), room.left(),
                    std::max(room.left(), room.right() - placed.width())));
                placed.moveTop(std::clamp(placed.top(), room.top(),
                    std::max(room.top(), room.bottom() - placed.height())));
            }
            box.move(placed.topLeft());
        });
    }
    execWide(box);
}

} // namespace tarvolin
