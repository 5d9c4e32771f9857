#pragma once
// The folder scan that builds the recording catalogue: walks the chosen root and up to three
// folder levels below it, takes every file with a recording name, sorts the entries by RecId,
// and keeps each folder's info database in step (present recordings stamped, vanished ones
// purged). Folders left without recordings lose their info database and, when empty, themselves.

#include "recordings/cppsqlite3.h"
#include "recordings/cameranames.h"
#include "recordings/recordingentry.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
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

    // Recording files the last scan left out because their names are not valid UTF-8 (written
    // by another system) and so cannot be opened by name; read once the scan has ended.
    int unreadableNames() const { return m_unreadableNames; }

    // Recordings found so far by the scan under way; may be read from any thread.
    int recordingsFound() const { return m_found.load(std::memory_order_relaxed); }
    // Asks a scan under way (on another thread) to stop at the next file or folder. A stopped
    // scan touches no info database and leaves the catalogue empty.
    void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // Runs before each folder is listed, on the scanning thread (tests play slow cards with it).
    using FolderHook = std::function<void(const QString& relativePath)>;
    void setFolderHook(FolderHook hook) { m_folderHook = std::move(hook); }

    // How long a folder's database may stay locked by another program before its refresh is
    // given up (SQLite's busy timeout).
    void setBusyTimeout(int milliseconds) { m_db.setBusyTimeout(milliseconds); }

private:
    void ScanFolder(const QString& relativePath, int depth, bool throughLink);
    void ParseRecordingName(RecordingCatalogue& catalogue, const CRecListData& name);
    // Appends the entry, keeps the catalogue in RecId order and notes it for its folder's database.
    void AddEntry(RecordingCatalogue& catalogue, const QString& relativePath, const RecordingEntry& entry);
    void RefreshDatabases();

    StampSource m_stampSource;
    QString m_root;
    qint32 m_scanStamp = 0;
    std::vector<CRecListData> m_names; // in collection order; empty between scans
    std::vector<CameraFile> m_cameraFiles; // files of cameras with a file per camera, likewise
    QSet<QString> m_foldersWithInfo;   // as listed by this scan
    // The RecIds of each folder's recordings in collection order, and the folders in the order
    // they first appear; each folder's database is refreshed in one transaction.
    QHash<QString, std::vector<double>> m_recIdsByFolder;
    QStringList m_folderOrder;
    FolderHook m_folderHook;
    std::atomic<int> m_found{0};
    int m_unreadableNames = 0;
    std::atomic<bool> m_cancelled{false};
    CppSQLite3DB m_db;
};

} // namespace talvo
