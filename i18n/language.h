#pragma once
// Choosing the language index from the user's and the system's language.

#include <QString>
#include <QStringView>

#include <functional>

namespace talvo {

// Language identifiers keep the Windows layout: primary language in the low 10 bits, the
// sub-language above it. Only the primary part takes part in the choice.
constexpr int kPrimaryLanguageMask = 0x3ff;
constexpr int kLangNeutral = 0x00;
constexpr int kLangEnglish = 0x09;
constexpr int kLangKorean = 0x12;

constexpr int PrimaryLanguage(int languageId)
{
    return languageId & kPrimaryLanguageMask;
}

// The user's language wins over the system's; English or Korean wherever found, English otherwise.
int ChooseLanguageIndex(int userLanguageId, int systemLanguageId);

// "ko_KR.UTF-8", "en_GB", "ja", "C" ... to a language identifier; unknown or empty names are neutral.
int LanguageIdFromLocaleName(QStringView localeName);

using EnvironmentLookup = std::function<QString(const char* name)>;

// The user's locale name: the first set of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG.
QString UserLocaleName(const EnvironmentLookup& env);

// The system's locale name: LANG from a file in the /etc/default/locale form (empty when absent).
QString SystemLocaleName(const QString& localeFile);

// The whole choice as the viewer runs it, from the process environment and /etc/default/locale.
int ChooseLanguageIndexForThisMachine();

} // namespace talvo
