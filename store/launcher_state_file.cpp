#include "store/launcher_state_file.h"

#include "store/ini_value.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace tarvolin {

namespace {

const QString kLastName = QStringLiteral("lastStartedName");
const QString kLastCmdLine = QStringLiteral("lastStartedCmdLine");
const QString kLauncherPlace = QStringLiteral("launcherWindow");
const QString kEditorPlace = QStringLiteral("editorWindow");

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a line begins with a section header, after its blanks.
bool isHeader(QByteArrayView line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line = line.sliced(1);
    return line.startsWith('[');
}

qsizetype lineEnd(const QByteArray& bytes, qsizetype from)
{
    const qsizetype n = bytes.indexOf('\n', from);
    const qsizetype r = bytes.indexOf('\r', from);
    if (n < 0 && r < 0)
        return bytes.size();
    return n < 0 ? r : r < 0 ? n : std::min(n, r);
}

qsizetype nextLine(const QByteArray& bytes, qsizetype end)
{
    if (end < bytes.size() && bytes.at(end) == '\r' && end + 1 < bytes.size()
        && bytes.at(end + 1) == '\n')
        return end + 2;
    return std::min(end + 1, bytes.size());
}

// The bytes of the section [launcher]: from its header line to the end of its last key's line;
// the blank lines and comments after that stand before whatever follows, and stay there.
struct Section {
    qsizetype begin = -1;
    qsizetype end = -1;
};

Section findSection(const QByteArray& bytes)
{
    Section section;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype end = lineEnd(bytes, at);
        const QByteArrayView line(bytes.constData() + at, end - at);
        const qsizetype next = nextLine(bytes, end);
        if (isHeader(line)) {
            if (section.begin >= 0)
                return section;
            QByteArrayView name = line.sliced(line.indexOf('[') + 1);
            if (const qsizetype close = name.indexOf(']'); close >= 0)
                name.truncate(close);
            if (ini::keyText(name) == u"launcher")
                section = { at, next };
        } else if (section.begin >= 0) {
            if (line.contains('=') && !line.trimmed().startsWith(';'))
                section.end = next;
        } else if (next < bytes.size()) {
            // Until the section's header only headers count: on to the next line that begins
            // with "[", past every configuration's line.
            const qsizetype bracket = bytes.indexOf('[', next);
            if (bracket < 0)
                return section;
            qsizetype start = bracket;
            while (start > next && bytes.at(start - 1) != '\n' && bytes.at(start - 1) != '\r')
                --start;
            at = start;
            continue;
        }
        at = next;
    }
    return section;
}

} // namespace

LauncherStateFile::LauncherStateFile(const QString& path)
    : m_path(path)
{
}

LauncherState LauncherStateFile::load()
{
    const QByteArray bytes = fileBytes(m_path);
    const Section section = findSection(bytes);
    if (section.begin < 0)
        return {};
    QString name, cmdLine, launcher, editor;
    bool haveName = false, haveLine = false;
    for (qsizetype at = nextLine(bytes, lineEnd(bytes, section.begin)); at < section.end;) {
        const qsizetype end = lineEnd(bytes, at);
        const QByteArrayView line(bytes.constData() + at, end - at);
        at = nextLine(bytes, end);
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString key = ini::keyText(line.first(equals));
        const QString value = ini::valueText(line.sliced(equals + 1));
        if (key == kLastName) {
            name = value;
            haveName = true;
        } else if (key == kLastCmdLine) {
            cmdLine = value;
            haveLine = true;
        } else if (key == kLauncherPlace) {
            launcher = value;
        } else if (key == kEditorPlace) {
            editor = value;
        }
    }
    LauncherState state;
    if (haveName && haveLine)
        state.lastStarted = Config { name, cmdLine };
    state.launcher = placeFromText(launcher);
    state.editor = placeFromText(editor);
    return state;
}

void LauncherStateFile::save(const LauncherState& state)
{
    QByteArray section = "[launcher]\n";
    auto put = [&section](const QString& key, const QString& value) {
        section += key.toLatin1() + '=';
        ini::appendValue(section, value);
        section += '\n';
    };
    // In the order of their keys, as QSettings writes a section.
    if (state.editor)
        put(kEditorPlace, placeText(*state.editor));
    if (state.lastStarted) {
        put(kLastCmdLine, state.lastStarted->cmdLine);
        put(kLastName, state.lastStarted->name);
    }
    if (state.launcher)
        put(kLauncherPlace, placeText(*state.launcher));

    // The store's own lock: what it saved is read here under it and kept byte for byte.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(2000))
        return;
    const QFileInfo info(m_path);
    if (!info.exists())
        return; // no settings yet: nothing to remember beside
    QByteArray bytes = fileBytes(m_path);
    const Section found = findSection(bytes);
    if (found.begin >= 0) {
        bytes.replace(found.begin, found.end - found.begin, section);
    } else {
        if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            bytes += '\n';
        if (!bytes.isEmpty())
            bytes += '\n';
        bytes += section;
    }
    // A store that is a link stays one: the file it leads to is replaced.
    const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty()
        ? info.canonicalFilePath()
        : m_path;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFile::permissions(target));
    if (file.write(bytes) == bytes.size())
        file.commit();
    else
        file.cancelWriting();
}

} // namespace tarvolin
