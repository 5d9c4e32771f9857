#pragma once
// The viewer's own settings file, read and written with the usual rules of INI files:
// section and key names match without regard to case, values are trimmed (and unquoted), an absent
// or empty value reads as the caller's default, and a write changes one line and keeps the rest.

#include "core/cnumbers.h"

#include <QString>
#include <QStringView>

namespace talvo {

class CIniFile
{
public:
    CIniFile() = default;
    explicit CIniFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // The value of key in section, or defaultValue when the file, section or key is missing or
    // the value is empty.
    QString readString(QStringView section, QStringView key, const QString& defaultValue = {}) const;

    // Reads like readString and converts with TextToInt; defaultValue when nothing is there.
    int readInt(QStringView section, QStringView key, int defaultValue) const;

    // Sets key in section, adding the section or key where missing. The file is replaced
    // atomically, so a failed write leaves the previous file whole. Returns false on failure.
    bool writeString(QStringView section, QStringView key, const QString& value) const;
    bool writeInt(QStringView section, QStringView key, int value) const;

private:
    QString m_path;
};

} // namespace talvo
