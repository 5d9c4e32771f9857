#pragma once
// Whole files in one piece. A write goes to a temporary file beside the target and replaces it
// only once every byte is on the disk, so a full disk, a file-size limit or a pulled card leaves
// the earlier file as it was; a read takes at most a stated number of bytes, so a file that is
// far larger than anything the viewer writes cannot fill the memory.

#include <QByteArray>
#include <QString>

#include <optional>

namespace talvo {

// What a write does where the name is a link.
enum class AtLink
{
    Refuse,  // a file on the card or a picture: a link there is nothing the user asked to write
    FollowIt // the viewer's own settings file, which a user may keep elsewhere behind a link
};

// Whether the write waits for the disk before it counts as done.
enum class Durability
{
    Synced,  // settings and exports: on the disk when the call returns
    Unsynced // pictures made on request: written whole and put in place, the disk left to its pace
};

// Replaces (or creates) the file at path with bytes. Only a regular file, or nothing yet, is
// replaced (with AtLink::FollowIt, also a link to one). Empty on success, else the reason, in
// words for a message.
QString WriteWholeFile(const QString& path, const QByteArray& bytes, AtLink atLink = AtLink::Refuse,
                       Durability durability = Durability::Synced);

// Renames a finished temporary file over path, which it replaces in one step (an earlier file of
// that name is never removed first). Empty on success; else the temporary file is removed and the
// reason returned, in words for a message.
QString PutInPlace(const QString& temporary, const QString& path);

// The contents of the file at path, or nothing when it cannot be read or holds more than
// maxBytes (counted while reading, since a pipe or a device has no size to go by). The reason for
// nothing goes to *reason when given.
std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 maxBytes, QString* reason = nullptr);

} // namespace talvo
