/*
 * Reads and writes single entries of an INI file, loading the whole file into a list of lines on
 * every call. Nothing is cached, so a change made elsewhere is seen at the next call. A lookup
 * finds the section's range of lines first, then walks it for the key. A write edits the same list
 * and puts the joined text back through WriteWholeFile, so comments, blank lines and unrelated
 * entries stay where they were.
 */
#include "core/inifile.h"

#include "core/wholefile.h"

#include <QStringList>

#include <climits>
#include <optional>

namespace talvo {
namespace {

// The viewer's settings file holds a few dozen lines; anything far larger is not one.
constexpr qint64 kMaxIniBytes = 4 * 1024 * 1024;

struct Lines
{
    QStringList lines; // without their line ends
    QString lineEnd = QStringLiteral("\n");
    bool endsWithLineEnd = true;
};

// A file that cannot be read gives the same result as an empty one: no lines, "\n" as line end.
Lines readLines(const QString& path)
{
    Lines result;
    const std::optional<QByteArray> bytes = ReadWholeFile(path, kMaxIniBytes);
    if (!bytes)
        return result;
    QString text = QString::fromUtf8(*bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    // A single CRLF anywhere makes the whole file CRLF when it is written back.
    if (text.contains(QLatin1String("\r\n")))
        result.lineEnd = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.isEmpty())
        return result;
    result.endsWithLineEnd = text.endsWith(QLatin1Char('\n'));
    // The final line end is cut before the split: "a\nb\n" would otherwise give a third, empty
    // line, and a write would end the file with one blank line more.
    if (result.endsWithLineEnd)
        text.chop(1);
    result.lines = text.split(QLatin1Char('\n'));
    return result;
}

// "[name]" with blanks allowed around the brackets and the name.
std::optional<QStringView> sectionName(QStringView line)
{
    line = line.trimmed();
    if (!line.startsWith(u'['))
        return std::nullopt;
    // Whatever follows the first "]" is ignored: "[ A ] x" has it at index 4 and gives "A".
    const qsizetype close = line.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return line.mid(1, close - 1).trimmed();
}

bool isComment(QStringView line)
{
    return line.trimmed().startsWith(u';');
}

std::optional<QStringView> keyOf(QStringView line)
{
    if (isComment(line))
        return std::nullopt;
    // The first "=" ends the key, so "a=b=c" is key "a" with value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Blanks go before the quotes are looked at, so blanks inside a quoted value survive. Only one
// matching pair is taken off, and a lone quote mark stays.
QString unquoted(QStringView value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.toString();
}

// Index range [first, end) of the lines belonging to the first section of that name; first is
// the header line. nullopt when there is no such section.
struct SectionRange
{
    qsizetype header;
    qsizetype end;
};

// For the lines "[A]", "x=1", "", "[B]" section A gives header 0 and end 3: the blank line still
// belongs to it.
std::optional<SectionRange> findSection(const QStringList& lines, QStringView section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !sectionName(lines[end]))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

} // namespace

QString CIniFile::readString(QStringView section, QStringView key, const QString& defaultValue) const
{
    const Lines file = readLines(m_path);
    const auto range = findSection(file.lines, section);
    if (!range)
        return defaultValue;
    for (qsizetype i = range->header + 1; i < range->end; ++i) {
        const QString& line = file.lines[i];
        const auto k = keyOf(line);
        if (!k || !sameName(*k, key))
            continue;
        const QString value = unquoted(QStringView(line).mid(line.indexOf(u'=') + 1));
        // The first match decides, even when it is empty; a later duplicate of the key is not
        // looked at.
        return value.isEmpty() ? defaultValue : value;
    }
    return defaultValue;
}

int CIniFile::readInt(QStringView section, QStringView key, int defaultValue) const
{
    // Read without a default, so that an empty result can only mean that nothing is set.
    const QString value = readString(section, key);
    return value.isEmpty() ? defaultValue : TextToInt(value);
}

bool CIniFile::writeString(QStringView section, QStringView key, const QString& value) const
{
    if (m_path.isEmpty())
        return false;
    // One entry is one line: a line break in a value (a folder name may hold one) would add
    // lines of its own making to the file, so such a value is not stored at all.
    auto breaksLine = [](QStringView text) {
        return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value))
        return false;
    Lines file = readLines(m_path);
    const QString entry = key.toString() + QLatin1Char('=') + value;
    const auto range = findSection(file.lines, section);
    if (!range) {
        if (!file.lines.isEmpty() && !file.lines.back().trimmed().isEmpty())
            file.lines.append(QString());
        file.lines.append(QLatin1Char('[') + section.toString() + QLatin1Char(']'));
        file.lines.append(entry);
    } else {
        // Starting at the header puts the first entry of an empty section right below it.
        // Otherwise a new key follows the section's last entry, ahead of trailing blank lines or
        // comments.
        qsizetype lastEntry = range->header;
        bool replaced = false;
        for (qsizetype i = range->header + 1; i < range->end; ++i) {
            const auto k = keyOf(file.lines[i]);
            if (!k)
                continue;
            if (sameName(*k, key)) {
                file.lines[i] = entry;
                replaced = true;
                break;
            }
            lastEntry = i;
        }
        if (!replaced)
            file.lines.insert(lastEntry + 1, entry);
    }

    QString text = file.lines.join(file.lineEnd);
    // A file that lacked a final line end stays that way, unless a section was appended.
    if (file.endsWithLineEnd || !range)
        text += file.lineEnd;
    return WriteWholeFile(m_path, text.toUtf8(), AtLink::FollowIt).isEmpty();
}

bool CIniFile::writeInt(QStringView section, QStringView key, int value) const
{
    return writeString(section, key, QString::number(value));
}

} // namespace talvo
