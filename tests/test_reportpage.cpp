// The report page byte for byte against pages typed by hand (fixtures/report), and the picture
// files a print job writes.
#include "capture/picturefiles.h"
#include "capture/reportpage.h"
#include "i18n/labels.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace talvo;

namespace {

// The base values every fixture starts from (see fixtures/report/README.md).
ReportValues BaseValues()
{
    ReportValues v;
    // 1 asks for the English page and 0 for the Korean one, as the _en and _ko cases below use it.
    v.languageIndex = 1;
    v.fileName = QStringLiteral("H260112_074501_N.mp4");
    // Joined to the two year digits of the name: 20 and "26" make 2026.
    v.century = 20;
    // 75 seconds is 1 minute 15, so neither the minutes nor the seconds are zero and a mix-up of
    // the two shows.
    v.reportSecond = 75;
    v.twoPictures = true;
    v.hasGSensor = true;
    // Three different values with one negative, so that swapped axes or a lost sign cannot go
    // unnoticed where the page shows them.
    v.gx = 3;
    v.gy = -2;
    v.gz = 12;
    v.gpsValid = true;
    v.latitude = 37.5665;
    v.longitude = 126.978;
    v.speed = 42;
    v.memo = QStringLiteral("Seoul trip");
    return v;
}

// The fixture's text (UTF-8, typed by hand) as the page's bytes: FF FE, then UTF-16LE.
QByteArray ExpectedBytes(const char* name)
{
    // The macro has to expand to a plain string literal, because it is joined with the text beside
    // it at compile time.
    QFile file(QStringLiteral(TALVO_REPORT_FIXTURES "/%1.html").arg(QLatin1String(name)));
    // Only a fixture that cannot be opened gives an empty result: an empty file still yields the
    // two mark bytes. The caller relies on this to report a missing fixture as missing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        // Low byte first: "A" becomes 41 00 and U+D55C becomes 5C D5. A character outside the
        // 16-bit range is already two QChars here, and each is written in turn.
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Where two byte strings first differ, as the lines of text around it, for a readable failure.
std::string FirstDifference(const QByteArray& actual, const QByteArray& expected)
{
    qsizetype at = 0;
    // The sizes are tested before the bytes are read. If one page is merely the beginning of the
    // other, the loop stops at the shorter one's size, which is then the reported position.
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    auto around = [at](const QByteArray& bytes) {
        // Start 80 bytes before the difference, rounded down to an even offset so that no two-byte
        // character is split, and never before byte 2, where the text begins after the mark. A
        // difference at 205 gives 125, then 124; one at 10 gives 2.
        const qsizetype from = std::max<qsizetype>(2, (at - 80) & ~qsizetype(1));
        const QByteArray part = bytes.mid(from, 160);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(part.constData()), part.size() / 2)
            .toStdString();
    };
    return "byte " + std::to_string(at) + "\n  ours:     " + around(actual) +
           "\n  expected: " + around(expected);
}

struct PageCase
{
    // File name without ".html". It also becomes the suffix of the test's name, so it must be
    // unique and hold only letters, digits and underscores.
    const char* fixture;
    // Alters the base values for this case. Left empty, the base values are used as they are; the
    // test checks for that first, since calling an empty std::function throws.
    std::function<void(ReportValues&)> change;
};

class ReportPageBytesTest : public testing::TestWithParam<PageCase>
{
};

TEST_P(ReportPageBytesTest, MatchesThePageTypedByHand)
{
    ReportValues values = BaseValues();
    if (GetParam().change)
        GetParam().change(values);
    const QByteArray expected = ExpectedBytes(GetParam().fixture);
    ASSERT_FALSE(expected.isEmpty()) << "fixture " << GetParam().fixture << " missing";
    const QByteArray actual = ReportPageBytes(values);
    // Compared with == inside EXPECT_TRUE so that a failure prints the text around the first
    // difference instead of two whole pages of bytes.
    EXPECT_TRUE(actual == expected) << FirstDifference(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportPageBytesTest,
                         testing::Values(PageCase{"two_streams_en", {}},
                                         PageCase{"one_stream_en",
                                                  [](ReportValues& v) {
                                                      v.twoPictures = false;
                                                  }},
                                         PageCase{"name21_en",
                                                  [](ReportValues& v) {
                                                      // 21 characters: a four-digit year, but a single
                                                      // letter at the end. The recording-name rules take
                                                      // names of 20 and 22 characters, not this length.
                                                      v.fileName = QStringLiteral("20260112_074501_N.mp4");
                                                  }},
                                         PageCase{"name20h_ko",
                                                  [](ReportValues& v) {
                                                      v.languageIndex = 0;
                                                  }},
                                         PageCase{"name20_other_en",
                                                  [](ReportValues& v) {
                                                      // 20 characters like the base name, but without the
                                                      // leading H, so the date starts at character 0
                                                      // instead of 1. Length alone does not tell the two
                                                      // apart.
                                                      v.fileName = QStringLiteral("260112_075103_I0.mp4");
                                                  }},
                                         PageCase{"name22_en",
                                                  [](ReportValues& v) {
                                                      v.fileName = QStringLiteral("20260113_180510_I0.mp4");
                                                  }},
                                         PageCase{"name22_ko",
                                                  [](ReportValues& v) {
                                                      v.fileName = QStringLiteral("20260113_180510_I0.mp4");
                                                      v.languageIndex = 0;
                                                  }},
                                         PageCase{"no_gsensor_en",
                                                  [](ReportValues& v) {
                                                      v.hasGSensor = false;
                                                  }},
                                         PageCase{"no_gps_en",
                                                  [](ReportValues& v) {
                                                      v.gpsValid = false;
                                                  }},
                                         PageCase{"memo_lines_en",
                                                  [](ReportValues& v) {
                                                      // One memo with a CR LF break, a blank at the start
                                                      // of a line and two blanks in a row, all of which
                                                      // HTML would otherwise collapse.
                                                      v.memo = QStringLiteral("Line one\r\n two  spaces");
                                                  }},
                                         PageCase{"memo_lf_en",
                                                  [](ReportValues& v) {
                                                      v.memo = QStringLiteral("first\nsecond");
                                                  }},
                                         PageCase{"memo_script_en",
                                                  [](ReportValues& v) {
                                                      v.memo = QStringLiteral(
                                                          "<script>alert(\"x\")</script> & more");
                                                  }},
                                         PageCase{"memo_empty_en",
                                                  [](ReportValues& v) {
                                                      v.memo.clear();
                                                  }}),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.fixture);
                         });

// The arguments are the name, the century, the report second and the language index. In the first
// check century 21 and the name's "99" make 2199, and 6000 seconds make 100 minutes and 0 seconds.
TEST(ReportPageTest, TitleFollowsTheCenturyAndTheReportSecond)
{
    // The century comes from the clock, not from the name; minutes past 99 keep all digits.
    EXPECT_EQ(
        ReportTitleLine(QStringLiteral("H990112_074501_N.mp4"), 21, 6000, 1),
        QStringLiteral("<strong>&nbsp;2199 / 01 / 12&nbsp;-&nbsp;07h&nbsp;45m&nbsp;01s&nbsp;(100:00)&nbsp;"
                       "</strong>\n"));
    // Without a name there is no title at all, not a title with blank fields.
    EXPECT_EQ(ReportTitleLine(QString(), 20, 0, 1), QString());

    // A name of the right length that is no date: its characters are text on the page, never
    // markup.
    const QString title = ReportTitleLine(QStringLiteral("H9<b112_07&501_N.mp4"), 20, 0, 1);
    // The fields are cut by position: characters 1-2 are "9<", 3-4 "b1" and 5-6 "12". Escaping has
    // to come after the cutting, because "&lt;" is four characters and would shift all later
    // fields.
    EXPECT_TRUE(title.contains(QStringLiteral("209&lt; / b1 / 12"))) << title.toStdString();
    EXPECT_TRUE(title.contains(QStringLiteral("07h&nbsp;&amp;5m"))) << title.toStdString();
    EXPECT_FALSE(title.contains(QStringLiteral("<b"))) << title.toStdString();
}

TEST(ReportPageTest, AMemoLongerThanItsLimitShowsWhatTheLimitAllowsAndANote)
{
    // Another program may store a memo of any length: 1 MiB of blanks once took seconds (each
    // blank's replacement moved the rest of the text) and filled the page.
    const QString note = LabelText(Label::ReportMemoCut, 1);
    struct Case
    {
        const char* name;
        QString memo;
        QString html; // of the memo's part shown, before any note
        // Whether the note is expected after the shown part.
        bool cut;
    };
    // The limit is 300 bytes of the memo as stored, counted before escaping. 151 Korean syllables
    // are 302 bytes, so 150 stay. 299 letters and a CR LF are 301 bytes, so the whole break goes.
    // In the markup case five characters and 295 letters fill the limit, although the five take 20
    // characters once escaped.
    const Case cases[] = {
        {"1 MiB of blanks", QString(1 << 20, u' '), QStringLiteral("&nbsp;").repeated(300), true},
        {"exactly at the limit", QString(300, u'a'), QString(300, u'a'), false},
        {"one past it", QString(301, u'a'), QString(300, u'a'), true},
        // Korean takes two bytes a syllable, a line break two: CR LF is never cut in half.
        {"Korean", QString(151, QChar(0xD55C)), QString(150, QChar(0xD55C)), true},
        {"line breaks", QString(299, u'a') + QStringLiteral("\r\nb"), QString(299, u'a'), true},
        {"markup within", QStringLiteral("<b>&\"") + QString(400, u'x'),
         QStringLiteral("&lt;b&gt;&amp;&quot;") + QString(295, u'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString html = ReportMemoHtml(c.memo, 1);
        // The note follows the shown part directly, with nothing between them, and is escaped like
        // any other text.
        EXPECT_EQ(html, c.cut ? c.html + note.toHtmlEscaped() : c.html);
    }
    // Ties the label's wording to the limit: whoever changes one has to change the other.
    EXPECT_TRUE(note.contains(QStringLiteral("300 bytes")));
}

TEST(ReportPageTest, WrittenFileHoldsExactlyThePageBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_report.html"));
    {
        // The inner scope closes this file, and so flushes its bytes, before the page is written
        // over it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x')); // a longer page from before must not leave a tail
    }
    ASSERT_TRUE(WriteReportPage(path, BaseValues()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, ReportPageBytes(BaseValues()));
    // A carriage return in UTF-16LE is 0D 00. The length must be given, because a plain literal
    // would end at the zero byte and match any 0D.
    EXPECT_FALSE(bytes.contains(QByteArray("\r\0", 2)));

    // A missing folder is not created; the write just returns false.
    EXPECT_FALSE(WriteReportPage(dir.filePath(QStringLiteral("no/such/folder/_report.html")), BaseValues()));
}

// ---- the window picture file ----

quint32 U32(const QByteArray& b, int at)
{
    // Copes with unaligned offsets such as 2, but checks no range: at + 4 must lie within the
    // bytes.
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 U16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

TEST(WindowPictureTest, HeaderFieldsAndBottomUpPaddedRows)
{
    struct Case
    {
        // rowSize is width times 3 rounded up to a multiple of 4: 1 gives 3, then 4; 2 gives 6,
        // then 8; 5 gives 15, then 16.
        int width, height, rowSize;
    };
    // 300 wide (the report's map): rows of 900 bytes need no filler; odd widths do.
    for (const Case c : {Case{300, 2, 900}, Case{1, 3, 4}, Case{2, 2, 8}, Case{5, 1, 16}}) {
        SCOPED_TRACE(c.width);
        QImage picture(c.width, c.height, QImage::Format_RGB32);
        // White pixels are all FF bytes, so they cannot pass for the zero filler checked below.
        picture.fill(Qt::white);
        picture.setPixel(0, 0, qRgb(10, 20, 30)); // top left
        // In a picture one row high this pixel is the top left one too, and painting it would
        // overwrite the colour checked there.
        if (c.height > 1)
            picture.setPixel(0, c.height - 1, qRgb(200, 100, 50)); // bottom left
        const QByteArray b = WindowPictureBytes(picture);

        const quint32 pixels = quint32(c.rowSize * c.height);
        EXPECT_EQ(b.left(2), QByteArray("BM"));
        // The whole file: 14 bytes of file header, 40 of picture header, then the rows. 300 by 2
        // gives 54 + 1800 = 1854.
        EXPECT_EQ(U32(b, 2), 54 + pixels);
        EXPECT_EQ(U32(b, 6), 0u);
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), quint32(c.width));
        // A positive height is what tells readers that the rows run from bottom to top.
        EXPECT_EQ(U32(b, 22), quint32(c.height));
        EXPECT_EQ(U16(b, 26), 1);
        EXPECT_EQ(U16(b, 28), 24);
        EXPECT_EQ(b.mid(30, 24), QByteArray(24, '\0'));
        // An assertion, since the checks below cut pieces out at offsets up to this size.
        ASSERT_EQ(b.size(), qsizetype(54 + pixels));

        // The first row in the file is the picture's bottom row, blue-green-red.
        const QByteArray bottom = b.mid(54, 3);
        const QByteArray top = b.mid(54 + c.rowSize * (c.height - 1), 3);
        // Red 10, green 20, blue 30 are stored backwards as 1E 14 0A.
        EXPECT_EQ(top, QByteArray("\x1e\x14\x0a", 3));
        if (c.height > 1) {
            EXPECT_EQ(bottom, QByteArray("\x32\x64\xc8", 3));
        }
        // Filler bytes are zero.
        for (int row = 0; row < c.height; ++row)
            EXPECT_EQ(b.mid(54 + row * c.rowSize + c.width * 3, c.rowSize - c.width * 3),
                      QByteArray(c.rowSize - c.width * 3, '\0'));
        // Qt reads it back as the same picture.
        QImage back;
        ASSERT_TRUE(back.loadFromData(b, "BMP"));
        // Converted first, because the reader may choose another pixel format than the one
        // painted.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);
    }
}

TEST(WindowPictureTest, SavedFileReplacesAnOlderOneAndReportsFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("_map.bmp"));
    QImage big(300, 450, QImage::Format_RGB32);
    big.fill(Qt::red);
    // The function returns the error text, so empty means success. This file has 405054 bytes and
    // the next one 70, so a leftover tail would show in the comparison.
    ASSERT_TRUE(SaveWindowPictureFile(big, path).isEmpty());
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(SaveWindowPictureFile(small, path).isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), WindowPictureBytes(small));
    EXPECT_FALSE(SaveWindowPictureFile(small, dir.filePath(QStringLiteral("missing/_map.bmp"))).isEmpty());
}

TEST(SavePictureTest, WritesTheFormatAskedForOrSaysWhy)
{
    QTemporaryDir dir;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    for (const char* format : {"jpg", "bmp"}) {
        const QString path = dir.filePath(QStringLiteral("p.") + QLatin1String(format));
        QString error;
        ASSERT_TRUE(SavePicture(picture, path, format, &error)) << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(2);
        // The first bytes prove the format really written; the file's extension would prove
        // nothing.
        const QByteArray magic = format[0] == 'j' ? QByteArray("\xFF\xD8") : QByteArray("BM");
        EXPECT_EQ(head, magic) << format;
    }
    QString error;
    EXPECT_FALSE(SavePicture(picture, dir.filePath(QStringLiteral("none/p.jpg")), "jpg", &error));
    EXPECT_FALSE(error.isEmpty());

    // A link where the picture goes is not written through.
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    QFile text(outside);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kept");
    // Closing flushes "kept" to disk before the link is tried, and lets the same object be opened
    // again for reading.
    text.close();
    const QString linked = dir.filePath(QStringLiteral("linked.jpg"));
    ASSERT_TRUE(QFile::link(outside, linked));
    // The text of the failure above is still in here; without clearing it, the check below would
    // pass even if no new reason were given.
    error.clear();
    EXPECT_FALSE(SavePicture(picture, linked, "jpg", &error));
    EXPECT_FALSE(error.isEmpty());
    // Reads the link's target itself: a refusal alone would not show that it was left untouched.
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("kept"));
}

} // namespace
