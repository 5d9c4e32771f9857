#pragma once
// The camera's own code page (the "ANSI" side of its files and of the memo limit). Its settings files carry
// Korean text in CP949 (the Windows Korean code page, with the extended Hangul syllables), whatever the
// locale of the machine reading them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace talvo {

// Whether this system can convert to and from CP949 at all (Qt takes it from ICU).
bool Cp949Available();

// Characters CP949 cannot hold become "?".
QByteArray ToCp949(QStringView text);

// How many bytes the text takes on the card's side: its CP949 size (a Hangul syllable counts 2,
// ASCII 1), a character CP949 cannot hold counting its UTF-8 size instead. The memo limit is
// measured with this.
int Cp949ByteCount(QStringView text);

// Bytes that are not CP949 become replacement characters; an incomplete trailing pair is dropped.
QString FromCp949(QByteArrayView bytes);

} // namespace talvo
