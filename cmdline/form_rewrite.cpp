#include "cmdline/form_rewrite.h"

#include "cmdline/line_words.h"
#include "cmdline/option_palette.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace tarvolin {

using namespace Qt::StringLiterals;

namespace {

// An argument as fs-uae reads it: the key in its compared form, then the value as written.
QString canonical(const QString& argument)
{
    const QString key = optionKey(argument);
    if (key.isEmpty())
        return argument;
    const qsizetype eq = argument.indexOf(u'=');
    return eq < 0 ? key : key + argument.mid(eq);
}

QString valueOf(const QString& argument)
{
    const qsizetype eq = argument.indexOf(u'=');
    return eq < 0 ? QString() : argument.mid(eq + 1);
}

// What becomes of the words first..last of the line: text in their place, or nothing.
struct WordEdit {
    qsizetype first;
    qsizetype last;
    QString text;
};

// The edits applied from the end, so the places of the earlier words stay valid. A word taken
// out takes the blanks after it along, so the line keeps one blank between its words; the
// last one leaves one blank behind the word before it, as a fragment ends, so that what is
// typed or added next stands apart from it.
QString applied(const QString& cmdline, const QList<LineWord>& words, QList<WordEdit> edits)
{
    std::sort(edits.begin(), edits.end(),
        [](const WordEdit& a, const WordEdit& b) { return a.first > b.first; });
    QString text = cmdline;
    for (const WordEdit& edit : edits) {
        const qsizetype start = words.at(edit.first).start;
        qsizetype end = words.at(edit.last).start + words.at(edit.last).length;
        if (edit.text.isEmpty()) {
            end = edit.last + 1 < words.size() ? words.at(edit.last + 1).start : cmdline.size();
            if (edit.last + 1 == words.size()) {
                qsizetype begin = start;
                while (begin > 1 && text.at(begin - 1).isSpace() && text.at(begin - 2).isSpace())
                    --begin;
                text.remove(begin, end - begin);
                continue;
            }
        }
        text.replace(start, end - start, edit.text);
    }
    return text;
}

// The fragment's words as written, so that a quoted value keeps its quotes.
QStringList writtenWords(const QString& fragment)
{
    QStringList texts;
    for (const LineWord& word : lineWords(fragment))
        texts.append(fragment.mid(word.start, word.length));
    return texts;
}

// The classic CPU speed "-w N" (the speed list itself is the model list on fs-uae lines).
const QString kFsUaeCpuSpeed = QStringLiteral("--uae_cpu_speed=");

bool isNumber(const QString& word)
{
    return !word.isEmpty()
        && std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int driveOfKey(const QString& key, const QString& stem, int count)
{
    if (!key.startsWith(stem))
        return -1;
    bool ok = false;
    const int drive = key.mid(stem.size()).toInt(&ok);
    return ok && drive >= 0 && drive < count && key.mid(stem.size()) == QString::number(drive)
        ? drive
        : -1;
}

// Classic option texts that stand in two lists ("-s 1", "-s 2": slow memory and sound) cannot
// say which they mean, so they are left as they are.
bool isAmbiguousClassic(const QString& classic)
{
    int seen = 0;
    for (const OptionList& list : optionLists()) {
        for (const QString& item : list.items) {
            if (optionFragment(item) == classic + u' ')
                ++seen;
        }
    }
    return seen > 1;
}

QList<WordEdit> toFsUae(const QList<LineWord>& words)
{
    QList<WordEdit> edits;
    QSet<int> usedHardDrives;
    for (const LineWord& word : words) {
        const QString key = optionKey(word.value);
        bool ok = false;
        const int drive
            = key.startsWith(u"hard_drive_"_s) ? key.mid(11).section(u'_', 0, 0).toInt(&ok) : -1;
        if (ok)
            usedHardDrives.insert(drive);
    }
    QList<FormCounterpart> counterparts = formCounterparts();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& value = words.at(i).value;
        const bool hasNext = i + 1 < words.size();
        if (hasNext && value.size() == 2 && value[0] == u'-' && value[1] >= u'0'
            && value[1] <= u'3') {
            const int drive = value[1].digitValue();
            edits.append({ i, i + 1,
                floppyFragment(EmulatorForm::FsUae, drive, words.at(i + 1).value).chopped(1) });
            ++i;
            continue;
        }
        if (hasNext && value == u"-r"_s) {
            edits.append(
                { i, i + 1, romFragment(EmulatorForm::FsUae, words.at(i + 1).value).chopped(1) });
            ++i;
            continue;
        }
        if (hasNext && value == u"-w"_s && isNumber(words.at(i + 1).value)) {
            edits.append({ i, i + 1, kFsUaeCpuSpeed + words.at(i + 1).value });
            ++i;
            continue;
        }
        if (hasNext && value == u"-m"_s && words.at(i + 1).value.contains(u':')) {
            const QString mount = words.at(i + 1).value;
            const qsizetype colon = mount.indexOf(u':');
            int drive = 0;
            while (usedHardDrives.contains(drive))
                ++drive;
            usedHardDrives.insert(drive);
            const QString stem = u"--hard_drive_%1"_s.arg(drive);
            edits.append({ i, i + 1,
                stem + u'=' + quoteArgument(mount.mid(colon + 1)) + u' ' + stem + u"_label="_s
                    + quoteArgument(mount.left(colon)) });
            ++i;
            continue;
        }
        for (const FormCounterpart& counterpart : counterparts) {
            const QStringList option = counterpart.classic.split(u' ');
            if (i + option.size() > words.size())
                continue;
            bool same = true;
            for (qsizetype k = 0; k < option.size() && same; ++k)
                same = words.at(i + k).value == option.at(k);
            if (!same || isAmbiguousClassic(counterpart.classic))
                continue;
            edits.append({ i, i + option.size() - 1, counterpart.fsUae });
            i += option.size() - 1;
            break;
        }
    }
    return edits;
}

QList<WordEdit> toClassic(const QList<LineWord>& words)
{
    QList<WordEdit> edits;
    QSet<qsizetype> labelsTaken;
    QList<FormCounterpart> counterparts = formCounterparts();
    // The entry of most options first: "--uae_sound_output=none" stands at the start of none
    // of the others, but the longest match is what the entry wrote.
    std::stable_sort(counterparts.begin(), counterparts.end(),
        [](const FormCounterpart& a, const FormCounterpart& b) {
            return a.fsUae.count(u' ') > b.fsUae.count(u' ');
        });
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (labelsTaken.contains(i))
            continue;
        const QString& value = words.at(i).value;
        const QString key = optionKey(value);
        if (const int drive = driveOfKey(key, u"floppy_drive_"_s, kFloppyDriveCount);
            drive >= 0 && value.contains(u'=')) {
            edits.append(
                { i, i, floppyFragment(EmulatorForm::Classic, drive, valueOf(value)).chopped(1) });
            continue;
        }
        if (key == u"kickstart_file"_s && value.contains(u'=')) {
            edits.append({ i, i, romFragment(EmulatorForm::Classic, valueOf(value)).chopped(1) });
            continue;
        }
        if (key == u"uae_cpu_speed"_s && isNumber(valueOf(value))) {
            edits.append({ i, i, u"-w "_s + valueOf(value) });
            continue;
        }
        if (const int drive = driveOfKey(key, u"hard_drive_"_s, kFsUaeHardDriveCount); drive >= 0) {
            const QString label = u"hard_drive_%1_label"_s.arg(drive);
            for (qsizetype j = 1; j < words.size(); ++j) {
                if (optionKey(words.at(j).value) != label || labelsTaken.contains(j))
                    continue;
                edits.append({ i, i,
                    u"-m "_s + quoteArgument(valueOf(words.at(j).value) + u':' + valueOf(value)) });
                edits.append({ j, j, {} });
                labelsTaken.insert(j);
                break;
            }
            continue;
        }
        for (const FormCounterpart& counterpart : counterparts) {
            QStringList option;
            for (const LineWord& word : lineWords(counterpart.fsUae))
                option.append(canonical(word.value));
            if (i + option.size() > words.size())
                continue;
            bool same = true;
            for (qsizetype k = 0; k < option.size() && same; ++k)
                same = canonical(words.at(i + k).value) == option.at(k);
            if (!same)
                continue;
            edits.append({ i, i + option.size() - 1, counterpart.classic });
            i += option.size() - 1;
            break;
        }
    }
    return edits;
}

// The palette's fragments of the classic form rewritten as WinUAE reads them (toWinUae), or
// back (to the classic form): each whole run of words that is one side of a counterpart. Classic
// texts that stand in two lists are left as they are, as on the way to fs-uae.
QList<WordEdit> swappedWinUae(const QList<LineWord>& words, bool toWinUae)
{
    QList<WordEdit> edits;
    QList<FormCounterpart> counterparts = formCounterparts(EmulatorForm::WinUae);
    // The entry of most words first: a sound mode's first line is no entry of its own.
    std::stable_sort(counterparts.begin(), counterparts.end(),
        [toWinUae](const FormCounterpart& a, const FormCounterpart& b) {
            return (toWinUae ? a.classic : a.fsUae).count(u' ')
                > (toWinUae ? b.classic : b.fsUae).count(u' ');
        });
    for (qsizetype i = 1; i < words.size(); ++i) {
        for (const FormCounterpart& counterpart : counterparts) {
            const QStringList from
                = (toWinUae ? counterpart.classic : counterpart.fsUae).split(u' ');
            if (i + from.size() > words.size()
                || (toWinUae && isAmbiguousClassic(counterpart.classic)))
                continue;
            bool same = true;
            for (qsizetype k = 0; k < from.size() && same; ++k)
                same = words.at(i + k).value == from.at(k);
            if (!same)
                continue;
            edits.append(
                { i, i + from.size() - 1, toWinUae ? counterpart.fsUae : counterpart.classic });
            i += from.size() - 1;
            break;
        }
    }
    return edits;
}

} // namespace

QString withProgram(const QString& cmdline, const QString& program)
{
    const QList<LineWord> words = lineWords(cmdline);
    if (words.isEmpty())
        return program;
    if (words.front().value.startsWith(u'-'))
        return program + cmdline.mid(words.front().start);
    const qsizetype rest = words.size() > 1 ? words.at(1).start : cmdline.size();
    return program + cmdline.mid(rest);
}

QString placeOptions(const QString& cmdline, const QString& fragment, const QStringList& dropKeys)
{
    const QList<LineWord> words = lineWords(cmdline);
    const QList<LineWord> options = lineWords(fragment);
    const QStringList written = writtenWords(fragment);
    QList<WordEdit> edits;
    QSet<qsizetype> edited;
    QStringList appended;
    QSet<QString> placedKeys;
    for (qsizetype n = 0; n < options.size(); ++n) {
        const QString key = optionKey(options.at(n).value);
        bool placed = false;
        for (qsizetype i = 1; i < words.size() && !key.isEmpty(); ++i) {
            if (optionKey(words.at(i).value) != key || edited.contains(i))
                continue;
            edits.append({ i, i, placed ? QString() : written.at(n) });
            edited.insert(i);
            placed = true;
        }
        if (!placed)
            appended.append(written.at(n));
        placedKeys.insert(key);
    }
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString key = optionKey(words.at(i).value);
        if (!edited.contains(i) && dropKeys.contains(key) && !placedKeys.contains(key))
            edits.append({ i, i, {} });
    }
    const QString text = applied(cmdline, words, edits);
    if (appended.isEmpty())
        return text;
    return appendToCmdline(text, appended.join(u' ') + u' ');
}

QString withoutOptions(const QString& cmdline, const QString& fragment)
{
    QSet<QString> options;
    for (const LineWord& option : lineWords(fragment))
        options.insert(canonical(option.value));
    const QList<LineWord> words = lineWords(cmdline);
    QList<WordEdit> edits;
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (options.contains(canonical(words.at(i).value)))
            edits.append({ i, i, {} });
    }
    return applied(cmdline, words, edits);
}

bool holdsOptions(const QString& cmdline, const QString& fragment)
{
    QSet<QString> onLine;
    for (const LineWord& word : lineWords(cmdline).mid(1))
        onLine.insert(canonical(word.value));
    const QList<LineWord> options = lineWords(fragment);
    return !options.isEmpty()
        && std::all_of(options.cbegin(), options.cend(),
            [&](const LineWord& option) { return onLine.contains(canonical(option.value)); });
}

QString inForm(const QString& cmdline, EmulatorForm form)
{
    // By way of the classic form: the fragments of the other two forms back to it first.
    QList<LineWord> words = lineWords(cmdline);
    QString text = applied(cmdline, words,
        form == EmulatorForm::WinUae ? toClassic(words) : swappedWinUae(words, false));
    words = lineWords(text);
    switch (form) {
    case EmulatorForm::FsUae:
        return applied(text, words, toFsUae(words));
    case EmulatorForm::WinUae:
        return applied(text, words, swappedWinUae(words, true));
    case EmulatorForm::Classic:
        break;
    }
    return applied(text, words, toClassic(words));
}

} // namespace tarvolin
