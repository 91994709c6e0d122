// A drag source on the X server, as a file manager is one: a small window that, once the
// mouse is pressed on it, drags the files named on its command line (text/uri-list, offering a
// copy or a move) and prints the action the target answered.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <cstdio>

namespace {

class Source final : public QLabel {
public:
    explicit Source(QList<QUrl> urls)
        : QLabel(QStringLiteral("drag me"))
        , m_urls(std::move(urls))
    {
        setWindowTitle(QStringLiteral("xdnd source"));
        setAlignment(Qt::AlignCenter);
        resize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        // Kept with the window: the drop's data is fetched from it after exec has returned.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        std::printf("dropped: %s\n",
            action == Qt::CopyAction       ? "copy"
                : action == Qt::MoveAction ? "move"
                                           : "ignored");
        std::fflush(stdout);
        // The program runs on, to hand over the data, until the test ends it.
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString& path : app.arguments().mid(1))
        urls.append(QUrl::fromLocalFile(path));
    Source source(urls);
    source.show();
    return app.exec();
}
