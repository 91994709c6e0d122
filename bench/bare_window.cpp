// The baseline of the start-up benchmark: a bare Qt Widgets program showing a window of the
// launcher's size with a list and a button, and nothing else.

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(487, 281); // the launcher's 7305 x 4215 twips at 96 dpi
    auto* list = new QListWidget(&window);
    list->setGeometry(6, 72, 372, 160);
    auto* button = new QPushButton(QStringLiteral("&Run"), &window);
    button->setGeometry(400, 208, 65, 25);
    window.show();
    return app.exec();
}
