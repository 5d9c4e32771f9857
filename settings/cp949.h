#pragma once
// The camera's own code page. Its settings files carry Korean text in CP949 (the Windows Korean
// code page, with the extended Hangul syllables), whatever the locale of the machine reading them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace talvo {

// Characters CP949 cannot hold become "?".
QByteArray ToCp949(QStringView text);

// Bytes that are not CP949 become replacement characters; an incomplete trailing pair is dropped.
QString FromCp949(QByteArrayView bytes);

} // namespace talvo
