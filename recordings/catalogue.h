#pragma once
// The folder scan that builds the recording catalogue: walks the chosen root and up to three
// folder levels below it, takes every file with a recording name, sorts the entries by RecId,
// and keeps each folder's info database in step (present recordings stamped, vanished ones
// purged). Folders left without recordings lose their info database and, when empty, themselves.

#include "recordings/cppsqlite3.h"
#include "recordings/recordingentry.h"

#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace talvo {

// All recordings of the current root, sorted by RecId; owned by the main window.
using RecordingCatalogue = std::vector<RecordingEntry>;

// One accepted file as the scan collects it, before it becomes a catalogue entry.
struct CRecListData
{
    QString relativePath; // "A/B" below the root, no trailing "/"; empty for the root
    QString fileName;
};

// Whole seconds since 1970, as the info databases record it in their ReadId column.
qint32 CurrentScanStamp();

// Folders deeper than this below the root are never scanned, and longer folder names never
// entered; both still count as sub-folders for the empty-folder rule.
constexpr int kScanDepth = 3;
constexpr int kFolderNameLimit = 16;

class CatalogueScanner
{
public:
    using StampSource = std::function<qint32()>;

    explicit CatalogueScanner(StampSource stampSource = CurrentScanStamp);

    // Rebuilds catalogue from root (which ends with "/") and refreshes the info databases.
    // Returns the number of entries. The caller refills the recording list afterwards.
    int ScanRecordings(const QString& root, RecordingCatalogue& catalogue);

    // The stamp of the last scan.
    qint32 scanStamp() const { return m_scanStamp; }

private:
    void ScanFolder(const QString& relativePath, int depth);
    void ParseRecordingName(RecordingCatalogue& catalogue, const CRecListData& name);
    void purgeFolder(const QString& relativePath);

    StampSource m_stampSource;
    QString m_root;
    qint32 m_scanStamp = 0;
    std::vector<CRecListData> m_names; // in collection order; empty between scans
    QSet<QString> m_foldersWithInfo;   // as listed by this scan
    // Folders where stamping a present recording failed: purging them would delete the rows of
    // that recording, which is still on the card.
    QSet<QString> m_unmarkedFolders;
    CppSQLite3DB m_db;
};

} // namespace talvo
