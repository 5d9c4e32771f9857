#pragma once
// Small helpers of the settings tests: the expected files in tests/fixtures/settings, and whole
// files read and written as bytes.

#include "core/messagefunction.h"
#include "filesizelimit.h"
#include "i18n/labels.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTime>

#include <deque>
#include <ostream>
#include <vector>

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

// The clock the settings tests run at: 5 March 2024, 07:08:09.
inline const QDateTime kMorning(QDate(2024, 3, 5), QTime(7, 8, 9));

// One message put to the user: its box type and text.
struct Message
{
    int type;
    QString text;

    bool operator==(const Message&) const = default;
};

inline void PrintTo(const Message& message, std::ostream* os)
{
    *os << message.type << " \"" << message.text.toStdString() << "\"";
}

inline Message message(int type, Label label, int language = kLanguageEnglish)
{
    return {type, LabelText(label, language)};
}

// Stands in for the message box: remembers every message and answers from a queue (No, Cancel
// or plain OK once it runs dry).
struct ScriptedMessages
{
    std::vector<Message> messages;
    std::deque<int> answers;

    MessageFunction function()
    {
        return [this](QWidget*, int type, const QString& text) {
            messages.push_back({type, text});
            if (answers.empty())
                return kIdCancel;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
};

using talvo::test::FileSizeLimit;

} // namespace talvo::testutil
