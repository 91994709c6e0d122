// How the two windows look on the screen they run on: the banner as the launcher window shows
// it, the places of the controls, captions and labels that fit, the window frames. CTest runs
// this file at 96 dpi, at 192 dpi as a screen scale of 2 (QT_SCALE_FACTOR: twice the device
// pixels per layout pixel), and at 192 dpi without scaling (twice the layout pixels).

#include "app/conversions.h"
#include "app/dialogs.h"
#include "app/screen.h"
#include "editor/editor_window.h"
#include "fakes.h"
#include "launcher/banner.h"
#include "launcher/launcher_window.h"
#include "launcher_fixture.h"
#include "store/config_store.h"
#include "widgets/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtMath>
#include <algorithm>
#include <memory>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace tarvolin;
using namespace tarvolin::testing;

namespace {

// The launcher over an in-memory store of two configurations, loaded and shown.
struct ShownLauncher : Launcher {
    explicit ShownLauncher(ScreenMetrics screen)
        : Launcher(
            { "Workbench 1.3", "Games" }, { "uae -0 wb13.adf", "uae -0 games.adf" }, "/", screen)
    {
    }
};

// The colour at the centre of the window pixel at logical, whatever the image's pixel ratio.
QColor sample(const QImage& image, QPointF logical)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(
        qFloor((logical.x() + 0.5) * ratio), qFloor((logical.y() + 0.5) * ratio));
}

// Whether colour is drawn within radius window pixels of logical: a 2-pixel line's exact
// device pixels depend on the rasteriser, its colour does not.
bool drawnNear(const QImage& image, QPointF logical, QColor colour, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (sample(image, logical + QPointF(dx, dy)) == colour)
                return true;
    return false;
}

// The band above the controls, as a plain image to compare.
QImage bannerBand(LauncherWindow& window)
{
    const QImage shot = window.grab().toImage();
    const int bandHeight = qRound(72 * shot.devicePixelRatio());
    return shot.copy(0, 0, shot.width(), bandHeight).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TstWindowLook : public QObject {
    Q_OBJECT

private slots:
    void installedFamiliesAreFoundWithOrWithoutTheirFoundry()
    {
        const QStringList families = QFontDatabase::families();
        QVERIFY(!families.isEmpty());
        for (const QString& family : families)
            QVERIFY2(
                isInstalledFamily(family.section(QStringLiteral(" ["), 0, 0)), qPrintable(family));
        QVERIFY(!isInstalledFamily(QStringLiteral("No Such Face")));
        QVERIFY(!isInstalledFamily(families.first().left(2)));
    }

    void launcherShowsTheBanner_data();
    void launcherShowsTheBanner();
    void bannerStaysAsDrawn_data();
    void bannerStaysAsDrawn();
    void launcherCaptionsFitTheirButtons();
    void editorLabelsShowTheirWholeCaption();
    void windowsFollowTheScreenScale();
    void framesGrowButNeverShrink();
    void nativeFramesKeepTheirMinimum();
    void grownWindowsKeepTheirControlsApart_data();
    void grownWindowsKeepTheirControlsApart();
    void iconIsTheInstalledBitmaps();
    void messageBoxesCarryTheIconAndFitTheirTitle();
    void reportOpensCentredWithEveryDetail();
    void driveBoxIsGreyWithWhiteTextInEveryStyle_data();
    void driveBoxIsGreyWithWhiteTextInEveryStyle();
};

void TstWindowLook::launcherShowsTheBanner_data()
{
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<int>("rounded");

    QTest::newRow("96 dpi") << 15.0 << 15;
    QTest::newRow("120 dpi") << 12.0 << 12;
    // 8.57 twips per pixel round to 9: the banner is laid out 5 % larger than its pixel sizes.
    QTest::newRow("168 dpi") << 1440.0 / 168 << 9;
}

void TstWindowLook::launcherShowsTheBanner()
{
    QFETCH(double, twipsPerPixel);
    QFETCH(int, rounded);

    ShownLauncher l(ScreenMetrics { twipsPerPixel, twipsPerPixel });

    const QImage shot = l.window->grab().toImage();
    QCOMPARE(shot.devicePixelRatio(), l.window->devicePixelRatioF());
    // A banner position of n pixels is n rounded twips, shown at the screen's real twips.
    const auto at = [&](double x, double y) {
        return QPointF(x * rounded / twipsPerPixel, y * rounded / twipsPerPixel);
    };
    const QColor background = l.window->palette().color(QPalette::Window);

    QVERIFY2(drawnNear(shot, at(79.6, 5.5), QColor(255, 0, 0)), "first segment pure red");
    QVERIFY2(drawnNear(shot, at(73.6, 5.5), QColor(255, 0, 0)), "second pass starts red too");
    QVERIFY2(drawnNear(shot, at(24.1, 34.5), QColor(0, 0, 135)), "ramp 5 ends in (0, 0, 135)");
    QVERIFY2(drawnNear(shot, at(18.1, 34.5), QColor(0, 0, 135)), "in both passes");
    QCOMPARE(sample(shot, at(84, 30)), QColor(Qt::black));
    QCOMPARE(sample(shot, at(100, 10)), QColor(Qt::black));
    QCOMPARE(sample(shot, at(100, 57)), QColor(Qt::black));
    QCOMPARE(sample(shot, at(75, 35)), QColor(Qt::black));
    QCOMPARE(sample(shot, at(100, 45)), background);
    QCOMPARE(sample(shot, at(120, 30)), background);
    if (rounded != twipsPerPixel) {
        // Laid out with the rounded value, the bar stands right of its nominal pixel.
        QCOMPARE(sample(shot, QPointF(84, 30)), background);
    }
}

void TstWindowLook::bannerStaysAsDrawn_data()
{
    QTest::addColumn<QString>("action");
    for (const char* action : { "update", "repaint", "hide and show", "covered and uncovered",
             "minimized and restored", "moved", "grabbed again" })
        QTest::newRow(action) << QString::fromLatin1(action);
}

void TstWindowLook::bannerStaysAsDrawn()
{
    QFETCH(QString, action);

    ShownLauncher l(ScreenMetrics::primary());
    const QImage first = bannerBand(*l.window);

    LauncherWindow& w = *l.window;
    if (action == "update") {
        w.update();
    } else if (action == "repaint") {
        w.repaint();
    } else if (action == "hide and show") {
        w.hide();
        QCoreApplication::processEvents();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    } else if (action == "covered and uncovered") {
        QWidget cover;
        cover.setGeometry(w.geometry());
        cover.show();
        cover.raise();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        cover.hide();
        w.raise();
        w.activateWindow();
    } else if (action == "minimized and restored") {
        // Wine tells of the restored window only now and then, so a wait for it is left to chance.
        if (QGuiApplication::platformName() == QLatin1String("windows"))
            QSKIP("Wine does not always report a restored window as exposed");
        w.showMinimized();
        QCoreApplication::processEvents();
        w.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    } else if (action == "moved") {
        w.move(w.pos() + QPoint(40, 30));
    }
    QCoreApplication::processEvents();
    QTest::qWait(20);

    QCOMPARE(bannerBand(w), first);
}

void TstWindowLook::launcherCaptionsFitTheirButtons()
{
    ShownLauncher l(ScreenMetrics::primary());
    for (const char* name : { "cmdAdd", "cmdChange", "cmdCopy", "cmdDelete", "cmdRun" }) {
        auto* button = l.window->findChild<QPushButton*>(name);
        QVERIFY(button);
        const QString caption = QString(button->text()).remove('&');
        const QFontMetrics metrics(button->font(), button);
        // Room for the button's own frame on either side.
        QVERIFY2(metrics.horizontalAdvance(caption) + 8 <= button->width(), name);
        QVERIFY2(metrics.height() <= button->height(), name);
    }
    // Without Marlett the arrows are the toolkit's own, never the letters "5" and "6".
    for (const char* name : { "cmdUp", "cmdDown" }) {
        auto* button = l.window->findChild<QToolButton*>(name);
        QVERIFY(button);
        if (button->text().isEmpty())
            QVERIFY(button->arrowType() != Qt::NoArrow);
        else
            QCOMPARE(button->font().family(), QString("Marlett"));
        QCOMPARE(button->size(), ScreenMetrics::primary().size(255, 255));
    }
}

void TstWindowLook::editorLabelsShowTheirWholeCaption()
{
    ScriptedDialogs dialogs;
    RecordingStarter starter;
    EditorWindow editor(
        { "Workbench 1.3", "uae" }, Services { starter, dialogs, ScreenMetrics::primary(), "/" });
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    // Name:, Command: and Add File as keep the places and sizes of the layout.
    const ScreenMetrics s = ScreenMetrics::primary();
    const QRect places[]
        = { s.rect(120, 120, 750, 255), s.rect(120, 420, 855, 255), s.rect(7620, 3120, 870, 255) };
    for (int i = 0; i < 3; ++i) {
        auto* caption = editor.findChild<QLabel*>(QStringLiteral("label%1").arg(i));
        QVERIFY(caption);
        QCOMPARE(caption->geometry(), places[i]);
        QVERIFY2(caption->sizeHint().width() <= caption->width(), qPrintable(caption->text()));
        QVERIFY2(caption->sizeHint().height() <= caption->height(), qPrintable(caption->text()));
        QVERIFY(caption->font().pointSizeF() >= 7);
    }

    // The three hints size themselves to their captions and stay within the window, each above
    // what stands below it (the option lists, the next hint, the window's edge), bold and in one
    // readable font.
    const int below[3] = { editor.findChild<QWidget*>("lstCmd0")->y(),
        editor.findChild<QWidget*>("Label1_2")->y(), editor.height() };
    QFont hintFont;
    for (int i = 0; i < 3; ++i) {
        auto* hint = editor.findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i));
        QVERIFY(hint);
        QCOMPARE(hint->size(), hint->sizeHint());
        QVERIFY2(hint->geometry().right() < editor.width(), qPrintable(hint->text()));
        QVERIFY2(hint->geometry().bottom() < below[i], qPrintable(hint->text()));
        QVERIFY(hint->font().bold());
        QVERIFY(hint->font().pointSizeF() >= 6.5);
        QVERIFY(hint->font().stretch() == 0 || hint->font().stretch() >= QFont::SemiCondensed);
        if (i == 0)
            hintFont = hint->font();
        else
            QCOMPARE(hint->font(), hintFont);
    }
    QCOMPARE(editor.findChild<QLabel*>("Label1_0")->pos(), s.rect(120, 780, 0, 0).topLeft());
    QCOMPARE(editor.findChild<QLabel*>("Label1_1")->pos(), s.rect(0, 4620, 0, 0).topLeft());
    QCOMPARE(editor.findChild<QLabel*>("Label1_2")->pos(), s.rect(0, 4860, 0, 0).topLeft());
}

void TstWindowLook::windowsFollowTheScreenScale()
{
    // The layout is in device-independent pixels, so at a screen scale of 2 every place and
    // size is the same number of them, and twice as many device pixels.
    const ScreenMetrics s = ScreenMetrics::primary();
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QCOMPARE(s.twipsPerPixelX, 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX());

    ShownLauncher l(s);
    QCOMPARE(l.window->size(), s.size(7305, 4215));
    QCOMPARE(l.window->findChild<QWidget*>("lstConfigs")->geometry(), s.rect(90, 1080, 5580, 2400));
    QCOMPARE(l.window->findChild<QWidget*>("txtConfig")->geometry(), s.rect(120, 3720, 6975, 285));
    const QImage shot = l.window->grab().toImage();
    QCOMPARE(shot.size(), l.window->size() * ratio);
    // The banner is drawn at the device's resolution, not blown up: a 2-pixel line is
    // 2 × ratio device pixels wide, with no blur at its edges.
    // The banner is laid out in whole twips a pixel.
    const double scale = roundToInt16(s.twipsPerPixelX) / s.twipsPerPixelX;
    const int y = qRound(30 * scale * ratio);
    const double bar = 84 * scale;
    int black = 0;
    for (int x = qRound((bar - 4) * ratio); x < qRound((bar + 4) * ratio); ++x)
        black += shot.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
    QCOMPARE(black, qRound(2 * ratio));
}

void TstWindowLook::framesGrowButNeverShrink()
{
    ShownLauncher l(ScreenMetrics::primary());
    const Qt::WindowFlags launcher = l.window->windowFlags();
    QCOMPARE(launcher & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(launcher & Qt::WindowMinimizeButtonHint);
    QVERIFY(launcher & Qt::WindowMaximizeButtonHint);
    QVERIFY(launcher & Qt::WindowCloseButtonHint);
    const QSize opening = ScreenMetrics::primary().size(7305, 4215);
    QCOMPARE(l.window->size(), opening);
    QCOMPARE(l.window->minimumSize(), opening);
    QCOMPARE(l.window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    l.window->resize(opening - QSize(100, 50));
    QCOMPARE(l.window->size(), opening);
    // Every bitmap.
    const QList<QSize> sizes { { 16, 16 }, { 22, 22 }, { 24, 24 }, { 32, 32 }, { 48, 48 },
        { 64, 64 }, { 128, 128 }, { 256, 256 } };
    QCOMPARE(l.window->windowIcon().availableSizes(), sizes);

    EditorWindow editor({ "A", "uae" },
        Services { l.starter, l.dialogs, ScreenMetrics::primary(), "/" }, l.window.get());
    const Qt::WindowFlags flags = editor.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
#ifdef Q_OS_WIN
    // A normal window there, whose caption a user maximizes and minimizes it with.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
#else
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
#endif
    const QSize editorOpening = ScreenMetrics::primary().size(8715, 5070);
    QCOMPARE(editor.size(), editorOpening);
    QCOMPARE(editor.minimumSize(), editorOpening);
    QCOMPARE(editor.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QCOMPARE(editor.windowIcon().availableSizes(), sizes);
}

// On Qt's windows platform (Windows, and Wine, which draws it in X): the frames' caption
// buttons as Windows reads them, the minimum Windows itself keeps a drag to, and a window made
// smaller than its minimum from outside, as Wine does for its X window manager's drags, back at
// its minimum size.
void TstWindowLook::nativeFramesKeepTheirMinimum()
{
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        QSKIP("no native windows on this platform");
    ShownLauncher l(ScreenMetrics::primary());
    EditorWindow editor({ "A", "uae" },
        Services { l.starter, l.dialogs, ScreenMetrics::primary(), "/" }, l.window.get());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QSize launcherOpening = ScreenMetrics::primary().size(7305, 4215);
    const QSize editorOpening = ScreenMetrics::primary().size(8715, 5070);
    QCOMPARE(editor.size(), editorOpening);

    const std::pair<QWidget*, QSize> frames[]
        = { { l.window.get(), launcherOpening }, { &editor, editorOpening } };
    for (const auto& [window, opening] : frames) {
        const auto hwnd = reinterpret_cast<HWND>(window->winId());
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
        QVERIFY(style & WS_MINIMIZEBOX);
        QVERIFY(style & WS_MAXIMIZEBOX);
        QVERIFY(style & WS_THICKFRAME);
        QVERIFY(style & WS_SYSMENU);
        QVERIFY(!(exStyle & WS_EX_TOOLWINDOW));

        // At its opening size the frame is as small as Windows lets a drag make it.
        RECT frame {};
        QVERIFY(GetWindowRect(hwnd, &frame));
        MINMAXINFO limits {};
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        QCOMPARE(QSize(limits.ptMinTrackSize.x, limits.ptMinTrackSize.y),
            QSize(frame.right - frame.left, frame.bottom - frame.top));

        QVERIFY(SetWindowPos(
            hwnd, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
        QTRY_COMPARE(window->size(), opening);
        RECT client {};
        QTRY_VERIFY(GetClientRect(hwnd, &client)
            && QSize(client.right - client.left, client.bottom - client.top)
                == opening * window->devicePixelRatio());
    }
#else
    QSKIP("Windows' own frames");
#endif
}

namespace {

// The controls a window shows, by name, where they stand.
QMap<QString, QRect> controlPlaces(const QWidget& window)
{
    QMap<QString, QRect> places;
    for (const QWidget* control :
        window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control->isVisible() && !control->objectName().isEmpty())
            places.insert(control->objectName(), control->geometry());
    }
    return places;
}

// How deep two controls reach into each other: 0 when they only touch or stand apart.
int overlapDepth(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : std::min(both.width(), both.height());
}

} // namespace

void TstWindowLook::grownWindowsKeepTheirControlsApart_data()
{
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QSize>("growth");
    for (bool editor : { false, true }) {
        const char* window = editor ? "editor" : "launcher";
        // Grown and brought back: every control where it opened, no pixel off.
        QTest::addRow("%s grown and back", window) << editor << QSize(0, 0);
        QTest::addRow("%s wider", window) << editor << QSize(240, 0);
        QTest::addRow("%s taller", window) << editor << QSize(0, 180);
        QTest::addRow("%s odd growth", window) << editor << QSize(301, 199);
        QTest::addRow("%s much larger", window) << editor << QSize(900, 640);
    }
}

void TstWindowLook::grownWindowsKeepTheirControlsApart()
{
    QFETCH(bool, editor);
    QFETCH(QSize, growth);

    const ScreenMetrics s = ScreenMetrics::primary();
    ShownLauncher l(s);
    std::unique_ptr<EditorWindow> editorWindow;
    QWidget* window = l.window.get();
    if (editor) {
        editorWindow = std::make_unique<EditorWindow>(
            Config { "A", "uae" }, Services { l.starter, l.dialogs, s, "/" }, l.window.get());
        editorWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(editorWindow.get()));
        window = editorWindow.get();
    }
    const QSize opening = window->size();
    // The row that comes back to the opening size goes by a larger one first.
    const QSize detour(333, 222);
    // A window manager keeps a window within the screen, as Wine's does on Qt's windows platform.
    const QSize largest = opening + (growth.isNull() ? detour : growth);
    if (QGuiApplication::platformName() == QLatin1String("windows")
        && largest != largest.boundedTo(window->screen()->availableGeometry().size()))
        QSKIP("larger than the screen, which the window manager keeps the window within");
    const QMap<QString, QRect> before = controlPlaces(*window);
    QVERIFY(before.size() >= (editor ? 27 : 9));

    if (growth.isNull()) {
        window->resize(opening + detour);
        QCoreApplication::processEvents();
    }
    window->resize(opening + growth);
    QCoreApplication::processEvents();
    QCOMPARE(window->size(), opening + growth);
    const QMap<QString, QRect> after = controlPlaces(*window);
    QCOMPARE(after.keys(), before.keys());
    if (growth.isNull()) {
        QCOMPARE(after, before);
        return;
    }

    const QStringList controls = after.keys();
    for (const QString& name : controls) {
        QVERIFY2(window->rect().contains(after[name]), qPrintable(name));
        QVERIFY2(after[name].width() >= before[name].width()
                && after[name].height() >= before[name].height(),
            qPrintable(name));
        for (const QString& other : controls) {
            if (other <= name)
                continue;
            QVERIFY2(overlapDepth(after[name], after[other])
                    <= overlapDepth(before[name], before[other]),
                qPrintable(name + " and " + other));
        }
    }
    const auto grewBy = [&](const char* name) { return after[name].size() - before[name].size(); };
    if (!editor) {
        QCOMPARE(grewBy("lstConfigs"), growth);
        QCOMPARE(grewBy("txtConfig"), QSize(growth.width(), 0));
        for (const char* button : { "cmdAdd", "cmdUp", "cmdRun" })
            QCOMPARE(grewBy(button), QSize(0, 0));
        // The buttons stand by the list's right edge, Run also by its foot.
        QCOMPARE(after["cmdAdd"].right() - after["lstConfigs"].right(),
            before["cmdAdd"].right() - before["lstConfigs"].right());
        QCOMPARE(after["lstConfigs"].bottom() - after["cmdRun"].bottom(),
            before["lstConfigs"].bottom() - before["cmdRun"].bottom());
        QCOMPARE(after["lstConfigs"].topLeft(), before["lstConfigs"].topLeft());
        return;
    }
    QCOMPARE(grewBy("txtCmdline"), QSize(growth.width(), 0));
    QCOMPARE(grewBy("Dir1"), QSize(growth.width(), growth.height() / 2));
    QCOMPARE(grewBy("File1"), QSize(growth.width(), growth.height() - growth.height() / 2));
    QCOMPARE(after["File1"].bottom(), before["File1"].bottom() + growth.height());
    for (int i = 0; i < 8; ++i) {
        const QString list = QStringLiteral("lstCmd%1").arg(i);
        QCOMPARE(after[list], before[list]);
    }
    for (const char* stays : { "txtName", "label0", "label1", "Label1_0" })
        QCOMPARE(after[stays], before[stays]);
    QCOMPARE(after["cmdOK"], before["cmdOK"].translated(growth.width(), 0));
    QCOMPARE(after["cmdAddFile5"].size(), before["cmdAddFile5"].size());
    QCOMPARE(after["cmdAddPath"].top() - after["File1"].top(),
        before["cmdAddPath"].top() - before["File1"].top());
    QCOMPARE(
        after["Label1_2"].topLeft(), before["Label1_2"].topLeft() + QPoint(0, growth.height()));
    // The note sizes itself to the form's text wherever it stands.
    auto* note = window->findChild<QLabel*>("Label1_1");
    QCOMPARE(note->size(), note->sizeHint());
}

// The windows carry the bitmaps as plain pixels; they must stay those the desktop installs.
void TstWindowLook::iconIsTheInstalledBitmaps()
{
    const QIcon icon = programIcon();
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QString png
            = QStringLiteral(TARVOLIN_SOURCE_DIR "/packaging/icons/hicolor/%1x%1/apps/tarvolin.png")
                  .arg(size);
        const QImage installed(png);
        QVERIFY2(!installed.isNull(), qPrintable(png));
        const QImage carried = icon.pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(carried.size(), QSize(size, size));
        // The build writes the pixels from these PNGs (packaging/icons/embed_icons.cpp).
        QCOMPARE(carried.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(carried == installed.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            qPrintable(png));
    }
}

// Both kinds of box the program shows, as the real service shows them.
void TstWindowLook::messageBoxesCarryTheIconAndFitTheirTitle()
{
    QMessageBoxDialogs dialogs;
    for (bool question : { true, false }) {
        const QString title = question ? "Delete a Tarvolin config" : "Tarvolin - start failed";
        QList<QSize> iconSizes;
        int width = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            iconSizes = box->windowIcon().availableSizes();
            width = box->width();
            box->button(question ? QMessageBox::No : QMessageBox::Ok)->click();
        });
        if (question)
            QCOMPARE(dialogs.ask(nullptr, "Really delete this config:\r\nA", kButtonsYesNo, title),
                kAnswerNo);
        else
            dialogs.error(nullptr, title, "short");
        QCOMPARE(iconSizes, programIcon().availableSizes());
        QVERIFY2(width >= minimumBoxWidth(title), qPrintable(QString::number(width)));
        QVERIFY(
            minimumBoxWidth(title) > QFontMetrics(QApplication::font()).horizontalAdvance(title));
    }
}

// A report of a long task, as after a collection's import: centred on the window it is about,
// wherever that stands, as far as the screen has room, and every line of its details there
// whole.
void TstWindowLook::reportOpensCentredWithEveryDetail()
{
    const QRect room = QApplication::primaryScreen()->availableGeometry();
    QWidget launcher;
    launcher.resize(room.size() / 3);
    launcher.move(room.topLeft() + QPoint(room.width() / 2, room.height() / 5));
    launcher.show();
    QVERIFY(QTest::qWaitForWindowExposed(&launcher));
    QStringList leftOut;
    for (int i = 1; i <= 40; ++i)
        leftOut
            << QString("Games/Extras/File %1.txt: no disk image or FS-UAE configuration").arg(i);
    QString details;
    QRect box;
    // After the box has placed itself, which it does once it is shown at its size.
    QTimer::singleShot(200, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(shown);
        details = shown->detailedText();
        box = shown->frameGeometry();
        shown->button(QMessageBox::Ok)->click();
    });
    QMessageBoxDialogs().report(
        &launcher, "Tarvolin", "Tarvolin added 2 configurations.", leftOut.join('\n'));
    QCOMPARE(details, leftOut.join('\n'));
    QVERIFY(!box.isEmpty());
    const QPoint centre = launcher.frameGeometry().center();
    // On each axis centred where the box fits there, else on the screen's edge.
    if (box.width() <= room.width() && centre.x() + box.width() / 2 <= room.right())
        QVERIFY2(qAbs(box.center().x() - centre.x()) <= 1, qPrintable(QString::number(box.x())));
    else
        QCOMPARE(box.left(), std::max(room.left(), room.right() - box.width()));
    if (box.height() <= room.height() && centre.y() - box.height() / 2 >= room.top())
        QVERIFY2(qAbs(box.center().y() - centre.y()) <= 1, qPrintable(QString::number(box.y())));
    else
        QCOMPARE(box.top(), room.top());
}

// The drive box as described, its field grey 808080 with the drive in white, whatever style
// draws the window: the field's most common colour is that grey, and the text is white.
void TstWindowLook::driveBoxIsGreyWithWhiteTextInEveryStyle_data()
{
    QTest::addColumn<QString>("style");
    for (const QString& style : QStyleFactory::keys())
        QTest::newRow(qPrintable(style)) << style;
}

void TstWindowLook::driveBoxIsGreyWithWhiteTextInEveryStyle()
{
    QFETCH(QString, style);
    const QString before = QApplication::style()->name();
    QApplication::setStyle(style);
    ScriptedDialogs dialogs;
    RecordingStarter starter;
    {
        EditorWindow editor(
            { "A", "uae" }, Services { starter, dialogs, ScreenMetrics::primary(), "/" });
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* drive = editor.findChild<QComboBox*>("Drive1");
        QVERIFY(drive);
        QVERIFY(!drive->currentText().isEmpty());
        const QImage shot = drive->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The field: the box less its frame and, at its right, the arrow button.
        const qreal ratio = shot.devicePixelRatio();
        const QRect field(qRound(4 * ratio), qRound(4 * ratio), shot.width() / 2,
            shot.height() - qRound(8 * ratio));
        QMap<QRgb, int> seen;
        for (int y = field.top(); y <= field.bottom(); ++y)
            for (int x = field.left(); x <= field.right(); ++x)
                ++seen[shot.pixel(x, y) & 0xffffff];
        QRgb most = 0;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (it.value() > seen.value(most))
                most = it.key();
        QVERIFY2(most == 0x808080, qPrintable(QString::number(most, 16)));
        // White text: at 96 dpi a thin "/" is all blended into the grey, so its lightest pixel
        // is what tells white from another colour.
        int lightest = 0;
        for (auto it = seen.keyBegin(); it != seen.keyEnd(); ++it)
            lightest = std::max(lightest, std::min({ qRed(*it), qGreen(*it), qBlue(*it) }));
        QVERIFY2(lightest >= 0xc0, qPrintable(QString::number(lightest, 16)));
    }
    QApplication::setStyle(before);
}

QTEST_MAIN(TstWindowLook)
#include "tst_window_look.moc"
