#include "i18n/language.h"

#include "i18n/labels.h"

#include <QFile>
#include <QRegularExpression>

namespace talvo {
namespace {

struct LanguageCode
{
    const char* code; // ISO 639-1 (or the locale name's first part)
    int languageId;   // as the Windows identifier, primary | sub-language << 10
};

// Enough of the map to tell English and Korean from every language a system may report; the
// rest are known so that they count as "some other language" rather than as unset.
constexpr LanguageCode kLanguageCodes[] = {
    {"en", 0x0409}, {"ko", 0x0412}, {"ja", 0x0411}, {"zh", 0x0804}, {"de", 0x0407}, {"fr", 0x040c},
    {"es", 0x0c0a}, {"it", 0x0410}, {"pt", 0x0416}, {"ru", 0x0419}, {"nl", 0x0413}, {"sv", 0x041d},
    {"pl", 0x0415}, {"tr", 0x041f}, {"ar", 0x0401}, {"he", 0x040d}, {"th", 0x041e}, {"vi", 0x042a},
};

struct RegionCode
{
    const char* language;
    const char* region;
    int languageId;
};

constexpr RegionCode kRegionCodes[] = {
    {"en", "US", 0x0409}, {"en", "GB", 0x0809}, {"en", "AU", 0x0c09}, {"en", "CA", 0x1009},
    {"zh", "TW", 0x0404}, {"zh", "CN", 0x0804}, {"pt", "BR", 0x0416}, {"pt", "PT", 0x0816},
};

} // namespace

int ChooseLanguageIndex(int userLanguageId, int systemLanguageId)
{
    const int user = PrimaryLanguage(userLanguageId);
    const int system = PrimaryLanguage(systemLanguageId);
    if (user == kLangEnglish)
        return kLanguageEnglish;
    if (user == kLangKorean)
        return kLanguageKorean;
    if (system == kLangEnglish)
        return kLanguageEnglish;
    if (system == kLangKorean)
        return kLanguageKorean;
    return kLanguageEnglish;
}

int LanguageIdFromLocaleName(QStringView localeName)
{
    // language[_territory][.codeset][@modifier]
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z]{2,3})(?:[_-]([A-Za-z]{2}))?(?:[.@].*)?$"));
    const QRegularExpressionMatch m = form.match(localeName.trimmed().toString());
    if (!m.hasMatch())
        return kLangNeutral; // "C", "POSIX", empty
    const QString language = m.captured(1).toLower();
    const QString region = m.captured(2).toUpper();
    for (const RegionCode& r : kRegionCodes) {
        if (language == QLatin1StringView(r.language) && region == QLatin1StringView(r.region))
            return r.languageId;
    }
    for (const LanguageCode& c : kLanguageCodes) {
        if (language == QLatin1StringView(c.code))
            return c.languageId;
    }
    return kLangNeutral;
}

QString UserLocaleName(const EnvironmentLookup& env)
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        QString value = env(name).trimmed();
        if (value.isEmpty())
            continue;
        // LANGUAGE is a priority list such as "ko:en"; its first entry is the user's choice.
        value = value.section(QLatin1Char(':'), 0, 0);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString SystemLocaleName(const QString& localeFile)
{
    QFile file(localeFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString lang;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(QLatin1String("LANG=")))
            continue;
        QString value = line.mid(5).trimmed();
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        lang = value; // the last assignment wins, as when the shell sources the file
    }
    return lang;
}

int ChooseLanguageIndexForThisMachine()
{
    const EnvironmentLookup env = [](const char* name) {
        return qEnvironmentVariable(name);
    };
    const int user = LanguageIdFromLocaleName(UserLocaleName(env));
    const int system = LanguageIdFromLocaleName(SystemLocaleName(QStringLiteral("/etc/default/locale")));
    return ChooseLanguageIndex(user, system);
}

} // namespace talvo
