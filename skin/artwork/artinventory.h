#pragma once
// The artwork inventory: one row per picture the program loads by number, read from
// skin/artwork/inventory.tsv. The generator draws from it and the tests check the compiled
// resources against it, so both agree on names, sizes and formats.

#include <QList>
#include <QString>

namespace talvo::art {

enum class ArtKind
{
    Bitmap,
    Mask,
    Icon,
    RcData,
    File
};

struct ArtEntry
{
    int number = 0;
    ArtKind kind = ArtKind::Bitmap;
    int width = 0;
    int height = 0;
    QString format; // "png" or "gif"
    QString window; // the window that shows it
    int x = -1;     // where it sits in that window; -1 when it has no fixed place
    int y = -1;
    QString art; // what the generator draws, for example "btn:folder:hover" or "needle:17"
    QString role;
    QString note;
};

// Reads the inventory. Lines starting with '#' and the header line are skipped; every other line
// has the eleven tab-separated columns of the header. False with a message naming the line when a
// line does not parse.
bool ReadArtInventory(const QString& path, QList<ArtEntry>* entries, QString* error);

// Where the generated file lies below the resources folder: "skin/2012.png", "skin/icon-205.png",
// "files/212.gif".
QString ArtFileName(const ArtEntry& entry);

// The name the program opens it by: ":/skin/2012.png", ":/icon/205.png", ":/file/212".
QString ArtResourcePath(const ArtEntry& entry);

QString ArtKindName(ArtKind kind);

} // namespace talvo::art
