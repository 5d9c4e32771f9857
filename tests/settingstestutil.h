#pragma once
// Small helpers of the settings tests: the expected files in tests/fixtures/settings, and whole
// files read and written as bytes.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace talvo::testutil {

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QString FixturePath(const char* name)
{
    return QStringLiteral(TALVO_SETTINGS_FIXTURES "/") + QLatin1String(name);
}

inline QByteArray Fixture(const char* name)
{
    return ReadBytes(FixturePath(name));
}

} // namespace talvo::testutil
