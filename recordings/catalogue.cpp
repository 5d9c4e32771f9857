#include "recordings/catalogue.h"

#include "recordings/cameranames.h"

#include "recordings/infodatabase.h"
#include "recordings/recordingnames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace talvo {
namespace {

struct ListedName
{
    QString name;
    bool isDirectory;
    bool isLink = false;
    // Whether the name, made UTF-16, gives the file's own bytes back. A card written by another
    // system may hold names that are not UTF-8: such a file cannot be opened by its name here.
    bool readable = true;
};

// The folder's entries in name order. The duplicate rule relies on two files of one stem being
// listed one after the other, which a memory card's own listing gives and a Linux directory
// (hash order) does not; sorting restores it. nullopt when the folder cannot be listed, or
// the listing breaks off (a card pulled mid-scan): what was read of it cannot be trusted.
std::optional<std::vector<ListedName>> listFolder(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    DIR* dir = ::opendir(encoded.constData());
    if (!dir)
        return std::nullopt;
    std::vector<ListedName> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) {
                ::closedir(dir);
                return std::nullopt;
            }
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        bool isDirectory = entry->d_type == DT_DIR;
        bool isLink = entry->d_type == DT_LNK;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat own
            {
            };
            isLink = ::fstatat(::dirfd(dir), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 &&
                     S_ISLNK(own.st_mode);
            isDirectory = !isLink && S_ISDIR(own.st_mode);
        }
        if (isLink) {
            // Links count as what they point to, as a card reader's listing would show them.
            struct stat info
            {
            };
            isDirectory = ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        names.push_back({name, isDirectory, isLink, QFile::encodeName(name) == QByteArrayView(entry->d_name)});
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const ListedName& a, const ListedName& b) {
        const int folded = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    return names;
}

QString prefixOf(const QString& relativePath)
{
    return relativePath.isEmpty() ? QString() : relativePath + QLatin1Char('/');
}

} // namespace

qint32 CurrentScanStamp()
{
    return static_cast<qint32>(QDateTime::currentSecsSinceEpoch());
}

CatalogueScanner::CatalogueScanner(StampSource stampSource) : m_stampSource(std::move(stampSource))
{
    // A stopped scan does not sit out another program's lock on a folder's database.
    m_db.setStopFlag(&m_cancelled);
}

int CatalogueScanner::ScanRecordings(const QString& root, RecordingCatalogue& catalogue)
{
    m_root = root;
    m_scanStamp = m_stampSource();
    m_names.clear();
    m_cameraFiles.clear();
    m_foldersWithInfo.clear();
    m_recIdsByFolder.clear();
    m_folderOrder.clear();
    m_found.store(0, std::memory_order_relaxed);
    m_unreadableNames = 0;

    ScanFolder(QString(), 0, false);

    catalogue.clear();
    // A scan stopped half-way has not seen every recording: purging now would delete the rows
    // of the ones it did not reach.
    if (isCancelled()) {
        m_names.clear();
        return 0;
    }
    if (!m_names.empty() || !m_cameraFiles.empty()) {
        catalogue.reserve(m_names.size() + m_cameraFiles.size());
        for (const CRecListData& name : m_names)
            ParseRecordingName(catalogue, name);
        // Cameras with a file per camera: a moment's files become one recording.
        for (const auto& [relativePath, entry] : PairCameraFiles(m_cameraFiles))
            AddEntry(catalogue, relativePath, entry);
        RefreshDatabases();
    }
    m_names.clear();
    m_cameraFiles.clear();
    return static_cast<int>(catalogue.size());
}

void CatalogueScanner::RefreshDatabases()
{
    // The root is purged even when it holds no recording of its own; any other folder only when
    // the scan took recordings from it. Whether a folder has a database was seen when it was
    // listed, moments ago.
    QStringList folders{QString()};
    for (const QString& folder : std::as_const(m_folderOrder)) {
        if (!folder.isEmpty())
            folders << folder;
    }
    for (const QString& folder : std::as_const(folders)) {
        if (isCancelled())
            return;
        if (!m_foldersWithInfo.contains(folder))
            continue;
        // A failure leaves this folder's rows as they were (the transaction is rolled back) and
        // the scan goes on with the next folder.
        RefreshFolder(m_db, InfoFilePath(m_root, prefixOf(folder)), m_scanStamp,
                      m_recIdsByFolder.value(folder));
    }
}

// The root is the listing at depth 0.
void CatalogueScanner::ScanFolder(const QString& relativePath, int depth, bool throughLink)
{
    const QString folderPath = m_root + relativePath;
    if (m_folderHook)
        m_folderHook(relativePath);
    const auto listing = listFolder(folderPath);
    int seenFolders = 0;
    int takenFiles = 0;
    if (listing) {
        QString duplicateKey;
        const QStringView folderName = QStringView(relativePath).mid(relativePath.lastIndexOf(QLatin1Char('/')) + 1);
        for (const ListedName& entry : *listing) {
            if (isCancelled())
                return;
            if (entry.isDirectory) {
                ++seenFolders;
                if (entry.name.size() > kFolderNameLimit || depth >= kScanDepth)
                    continue;
                ScanFolder(prefixOf(relativePath) + entry.name, depth + 1, throughLink || entry.isLink);
                continue;
            }
            // A folder reached through a link may lie anywhere, off the card: its recordings are
            // listed, but nothing there is written or deleted.
            if (entry.name == kInfoFileName && !throughLink)
                m_foldersWithInfo.insert(relativePath);
            const auto camera = ParseCameraFileName(entry.name, folderName);
            if (!camera && !IsAcceptedRecordingName(entry.name))
                continue;
            // Listed, it could not play: it is left out and counted, and its folder's memos and
            // bookmarks stay (another system may read the name).
            if (!entry.readable) {
                ++m_unreadableNames;
                ++takenFiles;
                continue;
            }
            if (entry.name.chopped(4) == duplicateKey)
                continue;
            if (camera)
                m_cameraFiles.push_back({relativePath, entry.name, *camera});
            else
                m_names.push_back({relativePath, entry.name});
            m_found.fetch_add(1, std::memory_order_relaxed);
            ++takenFiles;
            duplicateKey = DuplicateKeyOfName(entry.name);
        }
    }
    // A folder that could not be read is left as it is: a transient error on a card (a pulled
    // card, a bad sector, no permission) must not cost the user the bookmarks and memos of it.
    if (listing && takenFiles == 0 && seenFolders == 0 && !throughLink) {
        // Only an empty folder goes; one with other files just loses its info database.
        QFile::remove(InfoFilePath(m_root, prefixOf(relativePath)));
        QDir().rmdir(folderPath);
    }
}

void CatalogueScanner::ParseRecordingName(RecordingCatalogue& catalogue, const CRecListData& name)
{
    AddEntry(catalogue, name.relativePath, MakeRecordingEntry(name.relativePath, name.fileName));
}

void CatalogueScanner::AddEntry(RecordingCatalogue& catalogue, const QString& relativePath,
                                const RecordingEntry& entry)
{
    catalogue.push_back(entry);

    // Stamped with the rest of its folder once every name is in.
    auto folder = m_recIdsByFolder.find(relativePath);
    if (folder == m_recIdsByFolder.end()) {
        folder = m_recIdsByFolder.insert(relativePath, {});
        m_folderOrder << relativePath;
    }
    folder->push_back(entry.recId);

    // Names mostly arrive in time order, so this insertion step rarely moves far. Equal RecIds
    // keep their collection order.
    for (std::size_t i = catalogue.size() - 1; i > 0 && catalogue[i - 1].recId > catalogue[i].recId; --i)
        std::swap(catalogue[i - 1], catalogue[i]);
}

} // namespace talvo
