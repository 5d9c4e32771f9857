/*
 * Turns the tab-separated inventory into a list of ArtEntry rows and derives the names under which
 * each picture is stored and opened. ReadArtInventory checks one line at a time and stops at the
 * first bad one, using ParseKind and ParsePlace for the columns that need more than a plain
 * number. ArtFileName and ArtResourcePath then work from an entry's number, kind and format alone,
 * so they need no list and no open file. ArtKindName is the reverse of ParseKind, and the two must
 * keep the same spellings.
 */
#include "skin/artwork/artinventory.h"

#include <QFile>
#include <QStringList>

namespace talvo::art {

namespace {

// Must match the highest column index read below, c[10], and the count written out in the error
// text.
constexpr int kColumns = 11;

// The match is exact and case-sensitive. On failure the caller's kind keeps its old value.
bool ParseKind(const QString& text, ArtKind* kind)
{
    static const struct
    {
        const char* name;
        ArtKind kind;
    } kKinds[] = {{"bitmap", ArtKind::Bitmap},
                  {"mask", ArtKind::Mask},
                  {"icon", ArtKind::Icon},
                  {"rcdata", ArtKind::RcData},
                  {"file", ArtKind::File}};
    for (const auto& k : kKinds) {
        if (text == QLatin1String(k.name)) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

// A position column: a non-negative number, or "-" for none.
bool ParsePlace(const QString& text, int* value)
{
    if (text == QLatin1String("-")) {
        *value = -1;
        return true;
    }
    bool ok = false;
    *value = text.toInt(&ok);
    // A written "-1" is refused here, so a stored -1 can come only from "-".
    return ok && *value >= 0;
}

} // namespace

QString ArtKindName(ArtKind kind)
{
    switch (kind) {
    case ArtKind::Bitmap:
        return QStringLiteral("bitmap");
    case ArtKind::Mask:
        return QStringLiteral("mask");
    case ArtKind::Icon:
        return QStringLiteral("icon");
    case ArtKind::RcData:
        return QStringLiteral("rcdata");
    case ArtKind::File:
        return QStringLiteral("file");
    }
    return {};
}

bool ReadArtInventory(const QString& path, QList<ArtEntry>* entries, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    // Cleared only once the file is open: a failed open leaves the caller's list alone, while a
    // bad line leaves the rows read before it.
    entries->clear();
    int lineNumber = 0;
    bool headerSeen = false;
    while (!file.atEnd()) {
        ++lineNumber;
        // Only the line end goes: an empty last column leaves a trailing tab that must stay.
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first line that is neither blank nor a comment may be the header. If it does
        // not start with "number" and a tab, it is parsed as an ordinary row.
        if (!headerSeen) {
            headerSeen = true;
            if (line.startsWith(QLatin1String("number\t")))
                continue;
        }
        const QStringList c = line.split(QLatin1Char('\t'));
        const auto fail = [&](const char* what) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(QLatin1String(what));
            return false;
        };
        if (c.size() != kColumns)
            return fail("expected 11 tab-separated columns");
        ArtEntry e;
        bool okNumber = false, okWidth = false, okHeight = false;
        e.number = c[0].toInt(&okNumber);
        e.width = c[2].toInt(&okWidth);
        e.height = c[3].toInt(&okHeight);
        if (!okNumber || !okWidth || !okHeight || e.width <= 0 || e.height <= 0)
            return fail("bad number or size");
        if (!ParseKind(c[1], &e.kind))
            return fail("unknown kind");
        e.format = c[4];
        if (e.format != QLatin1String("png") && e.format != QLatin1String("gif"))
            return fail("format must be png or gif");
        // ArtFileName gives every other kind a fixed .png ending, so only a file entry can carry
        // its format in its name.
        if (e.format == QLatin1String("gif") && e.kind != ArtKind::File)
            return fail("only FILE resources may be gif");
        e.window = c[5];
        if (!ParsePlace(c[6], &e.x) || !ParsePlace(c[7], &e.y))
            return fail("bad position");
        e.art = c[8];
        e.role = c[9];
        e.note = c[10];
        if (e.art.isEmpty())
            return fail("empty art column");
        entries->append(e);
    }
    if (entries->isEmpty()) {
        *error = QStringLiteral("%1: no entries").arg(path);
        return false;
    }
    return true;
}

QString ArtFileName(const ArtEntry& entry)
{
    const QString number = QString::number(entry.number);
    // Bitmap, mask and rcdata share one set of names: a bitmap 2012 and a mask 2012 would both be
    // skin/2012.png.
    switch (entry.kind) {
    case ArtKind::Icon:
        return QStringLiteral("skin/icon-") + number + QStringLiteral(".png");
    case ArtKind::File:
        return QStringLiteral("files/") + number + QLatin1Char('.') + entry.format;
    case ArtKind::Bitmap:
    case ArtKind::Mask:
    case ArtKind::RcData:
        break;
    }
    return QStringLiteral("skin/") + number + QStringLiteral(".png");
}

QString ArtResourcePath(const ArtEntry& entry)
{
    const QString number = QString::number(entry.number);
    switch (entry.kind) {
    case ArtKind::Icon:
        return QStringLiteral(":/icon/") + number + QStringLiteral(".png");
    case ArtKind::File:
        return QStringLiteral(":/file/") + number;
    case ArtKind::Bitmap:
    case ArtKind::Mask:
    case ArtKind::RcData:
        break;
    }
    return QStringLiteral(":/skin/") + number + QStringLiteral(".png");
}

} // namespace talvo::art
