#pragma once
// The camera's settings files on the card: where "setup.cfg" and "time.cfg" live, which of its two
// layouts "setup.cfg" has, reading and writing both layouts, and the clock file.
//
// The camera reads its files line by line into a 1024-byte buffer and never looks at a last line
// without a line end; we read them the same way, so that a file means the same to both. Its text
// is CP949 on disk, whatever the locale of this machine.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace talvo {

struct DeviceSettings;

// The camera's maker: the English layout's "Product Name" and the Korean layout's notice line.
inline constexpr char16_t kSettingsMakerName[] = u"KESTRA LAB";

enum class SettingsLayout
{
    Unavailable, // missing, or not readable and writable
    Unknown,     // no marker line: reads nothing, saved in the English layout
    Korean,      // Korean headings with bracketed values
    English,     // English keys padded to 24 characters
};

struct SettingsPaths
{
    QString setupDirectory; // the card's SETUP folder, empty when the files sit in the folder
    QString settingsFile;
    QString clockFile;
};

// A folder is a card root when it is the root of its mounted file system (a card the system
// mounted), or a drive root written with its letter ("E:\\", as a card's files may name it).
bool IsCardRootFolder(QStringView folder, QStringView mountRoot);

// The files of a settings folder: under "SETUP" on a card root, in the folder itself otherwise.
SettingsPaths SettingsPathsFor(const QString& folder, const QString& mountRoot);

// The same for a folder on this machine, its mount root taken from the file system. Saving and
// layout detection ask for the SETUP folder to be created; a failure there is left for the file
// operations to report.
SettingsPaths BuildSettingsPaths(const QString& folder, bool createSetupDirectory);

// The file exists and may be read and written.
bool IsReadWritableFile(const QString& path);

// The lines of a settings file as the camera reads them: pieces of at most 1023 bytes, each
// ending at its line feed (kept), decoded from CP949. The scan ends at the first piece that runs
// into the end of the file, so an unterminated last line is left out.
QStringList SettingsFileLines(QByteArrayView bytes);

// The layout of a file's lines: the first line with a Korean marker ("모 델 명", "H/W 버젼",
// "S/W 버젼") or an English one ("Product Name", "H/W Version", "S/W Version") decides.
SettingsLayout LayoutOfLines(const QStringList& lines);

// The layout of the file on disk; Unavailable when it cannot be read and written.
SettingsLayout DetectSettingsLayout(const QString& path);

// Fill the record from a file's lines over what it holds already (the caller resets it first).
// Every item a line is found for becomes present, so that saving writes its line back.
void ParseEnglishSettings(const QStringList& lines, DeviceSettings& record);
void ParseKoreanSettings(const QStringList& lines, DeviceSettings& record);

// Detects the layout of the file on disk and reads it with the matching parser (an Unknown
// layout reads nothing). Returns the layout found.
SettingsLayout ReadSettingsFile(const QString& path, DeviceSettings& record);

// The bytes each layout writes for the record.
QByteArray EnglishSettingsBytes(const DeviceSettings& record);
QByteArray KoreanSettingsBytes(const DeviceSettings& record);

// "yy/MM/dd" CR LF "hh:mm:ss", without a line end after the seconds.
QByteArray ClockFileBytes(const QDateTime& now);

// What a file operation left behind, for the message that names the file and the reason.
struct FileOutcome
{
    bool ok = true;
    bool removing = false; // the operation that failed was a deletion
    QString path;
    QString reason;
};

// Replaces the file with the record in the given layout (Korean, or English for any other).
// The new content replaces the old one only once it is wholly written, so a failure keeps the
// file as it was.
FileOutcome WriteSettingsFile(const QString& path, SettingsLayout layout, const DeviceSettings& record);

// Writes the clock file with the time now, or deletes it when the record's System Time is "0" (a
// missing file is no error).
FileOutcome WriteClockFile(const QString& path, const DeviceSettings& record, const QDateTime& now);

} // namespace talvo
