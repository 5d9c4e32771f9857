/*
 * Builds the one-page HTML report as text and turns it into the bytes of a file. Fixed pieces of
 * markup alternate with the values of one second: a piece may leave cells and tables open that a
 * later one closes, so their order in ReportPageText is part of the layout. The title and the memo
 * have functions of their own, which escape what comes from the file name and the memo.
 * WriteReportPage gets the bytes from ReportPageBytes, which gets the text from ReportPageText;
 * nothing is kept between calls.
 */
#include "capture/reportpage.h"

#include "core/wholefile.h"
#include "i18n/labels.h"
#include "recordings/infodatabase.h"


namespace talvo {
namespace {

// The page's fixed lines, in the order they are written. Each ends with its line feed.
constexpr const char16_t* kPageStart[] = {
    u"<body scroll=\"no\" style=\"margin: 0px 0px 0px 0px\">\n",
    u"<table style=\"width: 615px; height: 10px; word-break:break-all;border:1px solid #000\" border=\"0\" "
    u"cellpadding=\"0\" cellspacing=\"0\" align=\"center\">\n",
};
// Keeps a one-picture page clear of the paper's top edge.
constexpr char16_t kOnePictureCaption[] = u"<caption><br><br><br></caption>\n";
constexpr char16_t kTitleCellStart[] =
    u"<tr><td style=\"font-size:14px;color:#000000\" align=\"center\" height=\"40\">\n";
constexpr const char16_t* kPicturesStart[] = {
    u"</td></tr>\n",
    u"<tr>\n",
    u"<td align=\"center\">\n",
    u"<table border=\"0\" align=\"center\" cellpadding=\"3\" cellspacing=\"3\" style=\"padding:1px; "
    u"border:1px "
    u"solid #000\">\n",
};
// Each picture has an array entry to itself, since withoutMissing drops whole entries: anything
// sharing the entry would vanish with the picture. The last cell and row stay open here and are
// closed by the first two lines of kValuesStart.
constexpr const char16_t* kTwoPictures[] = {
    u"<tr>\n",
    u"<td align=\"center\" colspan=\"2\" valign=\"center\" >\n",
    u"<img src=\"./_screen_front.bmp\" style=\"width:440px\">\n",
    u"</td>\n",
    u"</tr>\n",
    u"<tr>\n",
    u"<td align=\"center\" colspan=\"2\" valign=\"center\" >\n",
    u"<img src=\"./_screen_rear.bmp\" style=\"width:240px\">\n",
};
// Ends with its cell open, as kTwoPictures does, so kValuesStart fits after either. No entry names
// the rear picture, so rearPicture has no effect on a one-picture page.
constexpr const char16_t* kOnePicture[] = {
    u"<tr>\n",
    u"<td align=\"center\" colspan=\"2\">\n",
    u"<img src=\"./_screen_front.bmp\" style=\"width: 600px\">\n",
};
// Ends by opening the first value row, which is why the G-sensor row is written without a row
// start of its own.
constexpr const char16_t* kValuesStart[] = {
    u"</td>\n",
    u"</tr>\n",
    u"<tr>\n",
    u"<td width=\"292\" height=\"453\" align=\"center\" valign=\"top\">\n",
    u"<table width=\"287\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">\n",
    u"<tr>\n",
    u"<td width=\"287\" height=\"175\" align=\"left\" valign=\"top\">\n",
    u"<div style=\"position:relative;top:20;left:10;z-index:2\">\n",
    u"<div style=\"position:absolute; height: 100px; left: 2px; top: 8px; width: 266px;\">\n",
    u"<table width=\"257\" height=\"126\" border=\"0\" align=\"center\" valign=\"top\" "
    u"style=\"font-size:12px;color:#000000;\">\n",
    u"<tr>\n",
};
constexpr char16_t kDot[] = u"<img src=\"./_dot.gif\" width=\"9\" height=\"9\" align=\"absmiddle\"> ";
// Value rows: the label cell's opening, the label in Korean and in English.
constexpr char16_t kGSensorLabelCell[] = u"<td width=\"80\" height=\"20\">";
constexpr char16_t kRowLabelCell[] = u"<td height=\"30\">";
struct RowLabel
{
    const char16_t* korean;
    const char16_t* english;
};
constexpr RowLabel kGSensorLabel = {u"충격값", u"G-Value"};
constexpr RowLabel kLatitudeLabel = {u"위도", u"Latitude"};
constexpr RowLabel kLongitudeLabel = {u"경도", u"Longitude"};
constexpr RowLabel kSpeedLabel = {u"속도", u"Speed"};
constexpr char16_t kGSensorValue[] =
    u"<td width=\"167\" bgcolor=\"#E7E7E7\"> X (%1),&nbsp;&nbsp;Y (%2),&nbsp;&nbsp;Z (%3)</td>\n";
constexpr char16_t kNoGSensor[] = u"<td width=\"167\" bgcolor=\"#E7E7E7\"> No Sensor Info</span></td>\n";
constexpr char16_t kNoGps[] = u"<td>No GPS Info</td>\n";
constexpr const char16_t* kMemoStart[] = {
    u"</table>\n",
    u"</div>\n",
    u"</div>\n",
    u"<img src=\"./_info_bg.gif\" width=\"286\" height=\"166\">\n",
    u"</td>\n",
    u"</tr>\n",
    u"<tr>\n",
    u"<td height=\"4\" width=\"287\"><img src=\"./_blank.gif\" width=\"10\" height=\"4\"></td>\n",
    u"</tr>\n",
    u"<tr>\n",
    u"<td width=\"287\" height=\"250\" align=\"left\" valign=\"top\">\n",
    u"<div style=\"position:relative;top:20;left:10;z-index:3\">\n",
    u"<div style=\"position:absolute; height: 100px; left: 2px; top: 10px; width: 266px;\">\n",
    u"<table width=\"264\" border=\"0\" cellpadding=\"7\" cellspacing=\"2\" "
    u"style=\"font-size:12px;color:#000000;\">\n",
    u"<tr>\n",
    u"<td height=\"250\" colspan=\"2\" align=\"left\" valign=\"top\">\n",
};
constexpr const char16_t* kMapStart[] = {
    u"</td>\n",
    u"</tr>\n",
    u"</table>\n",
    u"</div>\n",
    u"</div>\n",
    u"<img src=\"./_memo_bg.gif\" width=\"286\">\n",
    u"</td>\n",
    u"</tr>\n",
    u"</table>\n",
    u"</td>\n",
    u"<td width=\"301\" align=\"left\" style=\"width: 300px; text-align: center\">\n",
};
constexpr char16_t kMapPicture[] = u"<img src=\"./_map.bmp\">\n";
constexpr char16_t kNoMap[] = u"No Map\n";
constexpr const char16_t* kPageEnd[] = {
    u"</td>\n", u"</tr>\n", u"</table>\n", u"</td>\n", u"</tr>\n", u"</table>\n", u"</body>\n",
};

// Title formats: the year as one text (22-character names) or as century and two digits
// (20-character names), then month, day, hour and unit, minute and unit, second and unit, and
// the report second as minutes and seconds.
constexpr char16_t kTitleKorean[] =
    u"<strong>&nbsp;%1년 %2월 %3일&nbsp;-&nbsp;%4%5&nbsp;%6%7&nbsp;%8%9&nbsp;(%10:%11)&nbsp;</strong>\n";
constexpr char16_t kTitleOther[] =
    u"<strong>&nbsp;%1 / %2 / %3&nbsp;-&nbsp;%4%5&nbsp;%6%7&nbsp;%8%9&nbsp;(%10:%11)&nbsp;</strong>\n";

constexpr int kLongNameLength = 22;
constexpr int kShortNameLength = 20;

template<std::size_t N>
void appendAll(QString& page, const char16_t* const (&lines)[N])
{
    for (const char16_t* line : lines)
        page += QStringView(line);
}

void appendRowLabel(QString& page, const char16_t* cellStart, const RowLabel& label, int languageIndex)
{
    page += QStringView(cellStart);
    page += QStringView(kDot);
    page += QStringView(languageIndex == kLanguageKorean ? label.korean : label.english);
    page += u"</td>\n";
}

QString twoDigits(int value)
{
    return QString::asprintf("%02d", value);
}

} // namespace

// The name's length selects the offsets; the rest is common to both layouts. A 22-character name
// that begins with "20240315_142530" gives year 2024, month 03, day 15 and the time 14, 25, 30;
// the character at index 8 is passed over.
QString ReportTitleLine(const QString& fileName, int century, int reportSecond, int languageIndex)
{
    // Where the date and time fields start in the name: year, month, day, hour, minute, second.
    struct Fields
    {
        QString year;
        int month, day, hour, minute, second;
    };
    Fields f;
    if (fileName.size() == kLongNameLength) {
        f = {fileName.mid(0, 4), 4, 6, 9, 11, 13};
    } else if (fileName.size() == kShortNameLength) {
        // A leading H moves every field one place on. With century 20, "H240315_142530" starts at
        // 1 and gives the year 2024, with the month at 3, day at 5, hour at 8, minute at 10 and
        // second at 12.
        const int start = fileName.startsWith(QLatin1Char('H')) ? 1 : 0;
        f = {twoDigits(century) + fileName.mid(start, 2),
             start + 2,
             start + 4,
             start + 7,
             start + 9,
             start + 11};
    } else {
        return {};
    }
    // The fields are the name's own characters: a name that is no date shows as it is, not as
    // markup of the page.
    auto two = [&](int at) {
        // Cut first, escaped after: the offsets count the name's raw characters, and an escape is
        // longer than the character it replaces, so escaping the whole name first would shift the
        // fields behind it.
        return fileName.mid(at, 2).toHtmlEscaped();
    };
    f.year = f.year.toHtmlEscaped();
    const QStringView format(languageIndex == kLanguageKorean ? kTitleKorean : kTitleOther);
    // For a dated name the first call fills %1 to %9 and leaves %10 and %11 to the second. A
    // report second of 75 becomes 01:15.
    return format.toString()
        .arg(f.year, two(f.month), two(f.day), two(f.hour), LabelText(Label::UnitHour, languageIndex),
             two(f.minute), LabelText(Label::UnitMinute, languageIndex), two(f.second),
             LabelText(Label::UnitSecond, languageIndex))
        .arg(twoDigits(reportSecond / 60), twoDigits(reportSecond % 60));
}

QString ReportMemoHtml(const QString& memo, int languageIndex)
{
    const QStringView shown = MemoWithinLimit(memo);
    QString html;
    html.reserve(shown.size() * 2);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        // Each character is replaced as it is read and the output is not read again, so the
        // ampersand of an escape just written is not escaped a second time.
        switch (c.unicode()) {
        case u'<':
            html += QLatin1String("&lt;");
            break;
        case u'>':
            html += QLatin1String("&gt;");
            break;
        case u'&':
            html += QLatin1String("&amp;");
            break;
        case u'"':
            html += QLatin1String("&quot;");
            break;
        case u' ':
            html += QLatin1String("&nbsp;");
            break;
        // CR LF skips the LF and gives one break; a CR alone gives one too. CR LF CR LF is
        // therefore two breaks, not four.
        case u'\r':
            // Memos written on other systems break lines with CR LF, our own edit control with LF.
            if (i + 1 < shown.size() && shown[i + 1] == u'\n')
                ++i;
            html += QLatin1String("<br>");
            break;
        case u'\n':
            html += QLatin1String("<br>");
            break;
        default:
            html += c;
        }
    }
    if (shown.size() < memo.size())
        html += LabelText(Label::ReportMemoCut, languageIndex).toHtmlEscaped();
    return html;
}

// Writes the page from top to bottom into one string. Missing data changes what stands in a cell
// but removes no row or cell, so the markup opened by one piece still meets its end in a later
// one.
QString ReportPageText(const ReportValues& v)
{
    QString page;
    appendAll(page, kPageStart);
    if (!v.twoPictures)
        page += QStringView(kOnePictureCaption);
    page += QStringView(kTitleCellStart);
    page += ReportTitleLine(v.fileName, v.century, v.reportSecond, v.languageIndex);
    appendAll(page, kPicturesStart);
    // Drops the entry that names a picture whose flag is false; the cell around it stays, empty.
    // The file names are matched as text, so renaming a picture in the pieces means renaming it
    // here.
    const auto withoutMissing = [&](const auto& lines) {
        for (const char16_t* line : lines) {
            const QStringView text(line);
            const bool missing = (!v.frontPicture && text.contains(u"_screen_front.bmp")) ||
                                 (!v.rearPicture && text.contains(u"_screen_rear.bmp"));
            if (!missing)
                page += text;
        }
    };
    if (v.twoPictures)
        withoutMissing(kTwoPictures);
    else
        withoutMissing(kOnePicture);
    appendAll(page, kValuesStart);

    appendRowLabel(page, kGSensorLabelCell, kGSensorLabel, v.languageIndex);
    page += v.hasGSensor ? QStringView(kGSensorValue).toString().arg(v.gx).arg(v.gy).arg(v.gz)
                         : QStringView(kNoGSensor).toString();
    page += u"</tr>\n";

    page += u"<tr>\n";
    appendRowLabel(page, kRowLabelCell, kLatitudeLabel, v.languageIndex);
    // %f prints six decimals: 37.5 shows as 37.500000. One flag governs latitude, longitude and
    // speed together; the G-sensor row has its own.
    page += v.gpsValid ? QString::asprintf("<td>%f</td>\n", v.latitude) : QStringView(kNoGps).toString();
    page += u"</tr>\n";

    page += u"<tr>\n";
    appendRowLabel(page, kRowLabelCell, kLongitudeLabel, v.languageIndex);
    page += v.gpsValid ? QString::asprintf("<td bgcolor=\"#E7E7E7\">%f</td>\n", v.longitude)
                       : QStringView(kNoGps).toString();
    page += u"</tr>\n";

    page += u"<tr>\n";
    appendRowLabel(page, kRowLabelCell, kSpeedLabel, v.languageIndex);
    page += v.gpsValid ? QString::asprintf("<td>%d km/h</td>\n", v.speed) : QStringView(kNoGps).toString();
    page += u"</tr>\n";

    appendAll(page, kMemoStart);
    page += ReportMemoHtml(v.memo, v.languageIndex);
    appendAll(page, kMapStart);
    // Three cases: with GPS and a map the picture, without GPS the words, and with GPS but no map
    // written an empty cell. A map picture without GPS is not shown.
    if (v.gpsValid && v.mapPicture)
        page += QStringView(kMapPicture);
    else if (!v.gpsValid)
        page += QStringView(kNoMap);
    appendAll(page, kPageEnd);
    return page;
}

// Low byte first for every unit, whatever the machine's own byte order: "A" (0041) becomes 41 00
// and "위" (C704) becomes 04 C7. A character outside the basic plane is two units, written one
// after the other.
QByteArray ReportPageBytes(const ReportValues& values)
{
    const QString text = ReportPageText(values);
    QByteArray bytes("\xFF\xFE", 2);
    bytes.reserve(2 + text.size() * 2);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    return bytes;
}

bool WriteReportPage(const QString& path, const ReportValues& values)
{
    return WriteWholeFile(path, ReportPageBytes(values)).isEmpty();
}

} // namespace talvo
