/*
 * Recognises camera files by the length and separator positions of their names, then joins files
 * of one moment into catalogue entries. ParseCameraFileName either fills a CameraFileName or
 * refuses the name. PairCameraFiles works on the list by index, with parallel arrays for partner,
 * taken and copy: it sets low-quality copies aside, matches front files in four passes, and writes
 * the entries last. It counts on names that passed the parser, because the pairing needs a valid
 * RecId and the stem is cut at a four-character ending.
 */
#include "recordings/cameranames.h"

#include "recordings/recordingnames.h"
#include "recordings/trips.h"

#include <algorithm>
#include <cstdlib>

namespace talvo {
namespace {

// Whole name lengths with the extension: layout E is 8+1+6+1+2+4 = 22. The three differ, so a name
// can fit one layout at most and the order of the tests does not matter.
constexpr qsizetype kLayoutELength = 22;
constexpr qsizetype kLayoutFLength = 26;
constexpr qsizetype kLayoutGLength = 24;

bool allDigits(QStringView text)
{
    // std::all_of is true for an empty range, hence the separate test for empty text.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool isMp4Extension(QStringView name)
{
    return name.endsWith(u".mp4") || name.endsWith(u".MP4");
}

std::optional<CameraLetter> cameraOf(QChar letter)
{
    switch (letter.unicode()) {
    case u'F':
        return CameraLetter::Front;
    case u'R':
        return CameraLetter::Rear;
    case u'I':
        return CameraLetter::Interior;
    default:
        return std::nullopt;
    }
}

RecordingKind kindOfFolder(QStringView folder)
{
    // Tested before parking, so a folder whose name holds both words counts as event. "RO" has to
    // be the whole name, since two letters could turn up inside many others.
    if (folder.contains(u"event", Qt::CaseInsensitive) || folder.compare(u"RO", Qt::CaseInsensitive) == 0)
        return RecordingKind::Event;
    if (folder.contains(u"park", Qt::CaseInsensitive))
        return RecordingKind::Parking;
    return RecordingKind::Constant;
}

// YYMMDDhhmmss from its parts; 0 when they make no date and time.
double recIdOf(const QString& yymmdd, QStringView hhmmss)
{
    const QString digits = yymmdd + hhmmss.toString();
    // Twelve digits stay far below 2^53, so the double holds them exactly and RecIds can be
    // compared with ==.
    const double recId = digits.toDouble();
    return TripStartMs(recId) >= 0 ? recId : 0;
}

} // namespace

std::optional<CameraFileName> ParseCameraFileName(QStringView fileName, QStringView folderName)
{
    if (!isMp4Extension(fileName))
        return std::nullopt;
    CameraFileName name;
    // The parts every layout has: its camera letter, kind, counter and date and time.
    const auto take = [&](char layout, QChar cameraLetter, RecordingKind kind, int counter, const QString& yymmdd,
                          QStringView hhmmss) {
        // An unknown camera letter refuses the name before any field is written.
        const auto camera = cameraOf(cameraLetter);
        if (!camera)
            return false;
        name.layout = layout;
        name.kind = kind;
        name.camera = *camera;
        name.counter = counter;
        name.recId = recIdOf(yymmdd, hhmmss);
        return true;
    };
    bool taken = false;
    // The length is tested first because the indexing after it needs that many characters.
    // "20240131_120000_EF.mp4" has its camera at 17 and gives RecId 240131120000; with no counter
    // in the name, -1 is stored.
    if (fileName.size() == kLayoutELength && fileName[8] == u'_' && fileName[15] == u'_' &&
        allDigits(fileName.mid(0, 8)) && allDigits(fileName.mid(9, 6))) {
        // These names have the shape of the described layout C, and its kind rule holds for them.
        taken = take('E', fileName[17], KindOfName(fileName), -1, fileName.mid(2, 6).toString(), fileName.mid(9, 6));
    } else if (fileName.size() == kLayoutFLength && fileName[4] == u'_' && fileName[9] == u'_' &&
               fileName[16] == u'_' && allDigits(fileName.mid(0, 4)) && allDigits(fileName.mid(5, 4)) &&
               allDigits(fileName.mid(10, 6)) && allDigits(fileName.mid(17, 4))) {
        // The date is put together around the separator: "2024_0131_120000_0042R.MP4" gives "24" +
        // "0131", counter 42 and the rear camera.
        taken = take('F', fileName[21], kindOfFolder(folderName), fileName.mid(17, 4).toInt(),
                     fileName.mid(2, 2).toString() + fileName.mid(5, 4), fileName.mid(10, 6));
    } else if (fileName.size() == kLayoutGLength && fileName[6] == u'_' && fileName[13] == u'_' &&
               fileName[17] == u'_' && allDigits(fileName.mid(0, 6)) && allDigits(fileName.mid(7, 6)) &&
               allDigits(fileName.mid(14, 3)) && (fileName[19] == u'H' || fileName[19] == u'L')) {
        taken = take('G', fileName[18], kindOfFolder(folderName), fileName.mid(14, 3).toInt(),
                     fileName.mid(0, 6).toString(), fileName.mid(7, 6));
        name.quality = fileName[19].toLatin1();
    }
    if (!taken)
        return std::nullopt;
    // Digits in the right places can still make no date and time; recIdOf answers 0 for those.
    if (name.recId <= 0)
        return std::nullopt;
    return name;
}

std::vector<std::pair<QString, RecordingEntry>> PairCameraFiles(const std::vector<CameraFile>& files)
{
    const auto startOf = [](const CameraFile& file) {
        return TripStartMs(file.name.recId);
    };
    const auto sameMoment = [&](const CameraFile& a, const CameraFile& b, bool exact) {
        if (a.relativePath != b.relativePath || a.name.layout != b.name.layout)
            return false;
        // Layout E files all carry counter -1, so for them the exact match rests on the RecId
        // alone.
        if (exact)
            return a.name.recId == b.name.recId && a.name.counter == b.name.counter;
        // The counter is ignored here. Start times are compared because RecIds jump at each
        // minute: 120059 and 120100 differ by 41 as numbers but by one second as times.
        return std::llabs(startOf(a) - startOf(b)) <= kCameraPairMs;
    };
    // For each front file its partner: the exact match first, then the nearest start within the
    // limit; rear files before interior ones.
    std::vector<int> partnerOf(files.size(), -1);
    std::vector<bool> taken(files.size(), false);
    // A low-quality copy of a camera's file (written for a phone to fetch) is left out when the
    // file itself is there.
    std::vector<bool> copy(files.size(), false);
    for (std::size_t l = 0; l < files.size(); ++l) {
        const CameraFile& low = files[l];
        if (low.name.quality != 'L')
            continue;
        // "240131_120000_007_RL.MP4" is a copy only if "240131_120000_007_RH.MP4" lies in the same
        // folder; a differing counter or second keeps both.
        copy[l] = std::any_of(files.begin(), files.end(), [&](const CameraFile& high) {
            return high.name.quality == 'H' && high.relativePath == low.relativePath &&
                   high.name.layout == low.name.layout && high.name.camera == low.name.camera &&
                   high.name.recId == low.name.recId && high.name.counter == low.name.counter;
        });
        taken[l] = copy[l];
    }
    // The exact round covers both cameras before any near match is tried, so an interior file of
    // the same second wins over a rear file one second off.
    for (const bool exact : {true, false}) {
        for (const CameraLetter second : {CameraLetter::Rear, CameraLetter::Interior}) {
            for (std::size_t f = 0; f < files.size(); ++f) {
                // A front file takes one partner at most. With rear and interior files of the same
                // moment, the rear one is joined and the interior one becomes an entry of its own.
                if (files[f].name.camera != CameraLetter::Front || partnerOf[f] >= 0)
                    continue;
                int best = -1;
                qint64 bestGap = 0;
                for (std::size_t r = 0; r < files.size(); ++r) {
                    if (taken[r] || files[r].name.camera != second || !sameMoment(files[f], files[r], exact))
                        continue;
                    const qint64 gap = std::llabs(startOf(files[f]) - startOf(files[r]));
                    // Strictly smaller, so the earlier file in the list wins between equal gaps.
                    if (best < 0 || gap < bestGap) {
                        best = static_cast<int>(r);
                        bestGap = gap;
                    }
                }
                if (best >= 0) {
                    partnerOf[f] = best;
                    taken[static_cast<std::size_t>(best)] = true;
                    taken[f] = true;
                }
            }
        }
    }

    std::vector<std::pair<QString, RecordingEntry>> entries;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const CameraFile& file = files[i];
        // A partner is listed with its front file.
        if (copy[i] || (taken[i] && file.name.camera != CameraLetter::Front))
            continue;
        RecordingEntry entry;
        if (!file.relativePath.isEmpty())
            entry.folderPrefix = file.relativePath + QLatin1Char('/');
        // The parser admits only ".mp4" and ".MP4", so four characters are the dot and extension;
        // the last three keep their case for rebuilding the file name.
        entry.stem = file.fileName.chopped(4);
        entry.extension = file.fileName.right(3);
        entry.recId = file.name.recId;
        entry.kind = file.name.kind;
        if (partnerOf[i] >= 0) {
            const CameraFile& rear = files[static_cast<std::size_t>(partnerOf[i])];
            entry.rearStem = rear.fileName.chopped(4);
            entry.rearExtension = rear.fileName.right(3);
            // Either file's kind: an event seen by one camera is the moment's.
            if (rear.name.kind == RecordingKind::Event || entry.kind == RecordingKind::Constant)
                entry.kind = rear.name.kind;
        }
        entries.emplace_back(file.relativePath, entry);
    }
    return entries;
}

} // namespace talvo
