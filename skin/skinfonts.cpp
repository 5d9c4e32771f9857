#include "skin/skinfonts.h"

#include <QFontMetricsF>
#include <QStringList>

#include <cmath>
#include <mutex>

namespace talvo {

namespace {
const QString kLatinFace = QStringLiteral("Liberation Sans");
const QString kKoreanFace = QStringLiteral("NanumGothic");
} // namespace

void InstallFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Korean text in an "Arial" font takes its glyphs from the Korean face, as the Latin face
        // has none; the Korean face has Latin glyphs of its own.
        QFont::insertSubstitutions(QStringLiteral("Arial"), {kLatinFace, kKoreanFace});
        QFont::insertSubstitutions(QString::fromUtf16(u"돋움"), {kKoreanFace});
        QFont::insertSubstitutions(QStringLiteral("Dotum"), {kKoreanFace});
    });
}

QString FallbackLabelFace()
{
    return QString::fromUtf16(u"돋움");
}

QFont CellHeightFont(const QString& face, int cellHeight, int weight)
{
    InstallFontSubstitutions();
    QFont font(face);
    font.setWeight(QFont::Weight(weight));
    constexpr int kProbe = 100;
    font.setPixelSize(kProbe);
    const qreal line = QFontMetricsF(font).ascent() + QFontMetricsF(font).descent();
    const int pixels = line > 0 ? int(std::lround(cellHeight * kProbe / line)) : cellHeight;
    font.setPixelSize(std::max(1, pixels));
    return font;
}

} // namespace talvo
