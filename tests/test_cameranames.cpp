// Names of cameras that write a file per camera, and the pairing of a moment's files.
#include "recordings/cameranames.h"
#include "recordings/recordingnames.h"

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// Each row sends one name and its folder through ParseCameraFileName, and the name must either be
// refused or give all four fields. The date and time become one number without the century:
// 2026-01-14 08:30:12 is 260114083012. Layout E reads the kind from the name, while layouts F and
// G take it from the folder, so the same 0012F or 001_FH form can be Constant or Event.
TEST(CameraNames, EachLayoutGivesDateTimeKindCameraAndCounter)
{
    struct Case
    {
        const char* name;
        // The name of the innermost folder alone, not a path. It is empty where no folder should
        // influence the kind.
        const char* folder;
        // When false, the fields after it are fillers that the loop never compares.
        bool read;
        // A twelve-digit whole number fits a double exactly, so the plain equality check below
        // needs no tolerance.
        double recId;
        RecordingKind kind;
        CameraLetter camera;
        // The number as read from its digits, so "0012" gives 12 and "001" gives 1. It is -1 for
        // layout E names, which carry no counter, and that keeps "no counter" apart from a counter
        // of zero.
        int counter;
    };
    // Most refused rows change one detail of an accepted one, such as a letter inside the counter,
    // an unknown camera letter or an impossible date. That shows which part of the name the parser
    // must check.
    const Case cases[] = {
        // Layout E: kind and camera letters after the time.
        {"20260114_083012_NF.mp4", "", true, 260114083012, RecordingKind::Constant, CameraLetter::Front, -1},
        {"20260114_083012_NR.mp4", "", true, 260114083012, RecordingKind::Constant, CameraLetter::Rear, -1},
        {"20260114_083012_EF.MP4", "", true, 260114083012, RecordingKind::Event, CameraLetter::Front, -1},
        {"20260114_083012_PI.mp4", "", true, 260114083012, RecordingKind::Parking, CameraLetter::Interior, -1},
        // The kind as the described layout C reads it: "M" is parking there, any other letter normal.
        {"20260114_083012_MF.mp4", "", true, 260114083012, RecordingKind::Parking, CameraLetter::Front, -1},
        {"20260114_083012_IF.mp4", "", true, 260114083012, RecordingKind::Constant, CameraLetter::Front, -1},
        // The described layout C with a digit where the camera letter would be.
        {"20260114_083012_E0.mp4", "", false, 0, {}, {}, 0},
        {"20260114_083012_NQ.mp4", "", false, 0, {}, {}, 0},
        {"20261314_083012_NF.mp4", "", false, 0, {}, {}, 0}, // month 13
        {"20260114_083012_NF.avi", "", false, 0, {}, {}, 0},
        // Layout F: a counter and the camera letter; the kind is the folder's.
        {"2026_0114_083012_0012F.MP4", "Movie", true, 260114083012, RecordingKind::Constant, CameraLetter::Front, 12},
        {"2026_0114_083012_0012R.MP4", "Movie", true, 260114083012, RecordingKind::Constant, CameraLetter::Rear, 12},
        {"2026_0114_083012_0013F.MP4", "RO", true, 260114083012, RecordingKind::Event, CameraLetter::Front, 13},
        {"2026_0114_083012_0013F.mp4", "EVENT", true, 260114083012, RecordingKind::Event, CameraLetter::Front, 13},
        {"2026_0114_083012_0014R.MP4", "Parking", true, 260114083012, RecordingKind::Parking, CameraLetter::Rear, 14},
        {"2026_0114_083012_001AF.MP4", "Movie", false, 0, {}, {}, 0},
        {"2026_0114_083012_0012X.MP4", "Movie", false, 0, {}, {}, 0},
        {"2026_0114_250012_0012F.MP4", "Movie", false, 0, {}, {}, 0}, // hour 25
        // Layout G, as one maker documents its cameras' names ("YYMMDD_hhmmss_XXX_CQ.MP4", XXX the
        // file number, C the camera, Q the quality):
        // https://support.nextbase.com/hc/en-nz/articles/21362518328349-File-Names
        {"240915_143027_001_FH.MP4", "", true, 240915143027, RecordingKind::Constant, CameraLetter::Front, 1},
        {"240915_143027_001_RL.MP4", "", true, 240915143027, RecordingKind::Constant, CameraLetter::Rear, 1},
        {"240915_143027_017_FH.mp4", "Protected_Event", true, 240915143027, RecordingKind::Event, CameraLetter::Front, 17},
        {"240915_143027_001_FX.MP4", "", false, 0, {}, {}, 0}, // no such quality
        {"240915_143027_0A1_FH.MP4", "", false, 0, {}, {}, 0},
        {"240931_143027_001_FH.MP4", "", false, 0, {}, {}, 0}, // 31 September
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto name = ParseCameraFileName(QString::fromLatin1(c.name), QString::fromLatin1(c.folder));
        // This compares acceptance before any field is read. ASSERT leaves the whole test on a
        // mismatch, so a name that was wrongly refused is never dereferenced below.
        ASSERT_EQ(name.has_value(), c.read);
        // Reached with an empty result only when the row expected a refusal, so there is nothing
        // more to compare.
        if (!name)
            continue;
        EXPECT_EQ(name->recId, c.recId);
        EXPECT_EQ(name->kind, c.kind);
        EXPECT_EQ(name->camera, c.camera);
        EXPECT_EQ(name->counter, c.counter);
    }
}

// Files of one folder listing, in the order listed.
std::vector<CameraFile> Files(std::initializer_list<const char*> names, const char* folder = "")
{
    std::vector<CameraFile> files;
    for (const char* n : names) {
        const QString name = QString::fromLatin1(n);
        const QString path = QString::fromLatin1(folder);
        // The full path is stored with the file, but the parser gets only its last part:
        // "DCIM/Movie" gives "Movie". Without a slash lastIndexOf is -1, so mid(0) passes the
        // whole text. The result is dereferenced directly, so callers must pass only names that
        // the parser accepts.
        files.push_back({path, name, *ParseCameraFileName(name, path.mid(path.lastIndexOf(u'/') + 1))});
    }
    return files;
}

// The rows fix the pairing rules through the entries they expect. An entry holds two cameras at
// most, so with front, rear and interior files the interior one gets an entry of its own. Entries
// are compared by position, which makes their order part of the expectation.
TEST(CameraNames, AMomentsFrontAndRearFilesBecomeOneRecording)
{
    struct Case
    {
        const char* what;
        // The listing order matters: some rows put the rear file or a low-quality copy first to
        // show that the front file still leads the entry.
        std::vector<CameraFile> files;
        // Per entry: front (or only) stem, rear stem.
        std::vector<std::pair<const char*, const char*>> entries;
    };
    // Times 083012 and 083014 still pair, while 083012 and 083015 stay apart. In the row with two
    // fronts, the rear at 083013 is one second from both, and the front at 083012, listed first,
    // gets it. In the counter row all times are equal and 0013R is listed before 0012R, yet 0012F
    // must pair with 0012R.
    const Case cases[] = {
        {"same moment",
         Files({"20260114_083012_NF.mp4", "20260114_083012_NR.mp4"}),
         {{"20260114_083012_NF", "20260114_083012_NR"}}},
        {"rear listed first",
         Files({"20260114_083012_NR.mp4", "20260114_083012_NF.mp4"}),
         {{"20260114_083012_NF", "20260114_083012_NR"}}},
        {"within two seconds",
         Files({"20260114_083012_NF.mp4", "20260114_083014_NR.mp4"}),
         {{"20260114_083012_NF", "20260114_083014_NR"}}},
        {"three seconds apart",
         Files({"20260114_083012_NF.mp4", "20260114_083015_NR.mp4"}),
         {{"20260114_083012_NF", ""}, {"20260114_083015_NR", ""}}},
        {"front alone", Files({"20260114_083012_NF.mp4"}), {{"20260114_083012_NF", ""}}},
        {"rear alone", Files({"20260114_083012_NR.mp4"}), {{"20260114_083012_NR", ""}}},
        {"interior as the second camera",
         Files({"20260114_083012_NF.mp4", "20260114_083012_NI.mp4"}),
         {{"20260114_083012_NF", "20260114_083012_NI"}}},
        {"rear before interior",
         Files({"20260114_083012_NF.mp4", "20260114_083012_NI.mp4", "20260114_083012_NR.mp4"}),
         {{"20260114_083012_NF", "20260114_083012_NR"}, {"20260114_083012_NI", ""}}},
        {"the nearer front takes the rear",
         Files({"20260114_083012_NF.mp4", "20260114_083013_NR.mp4", "20260114_083014_NF.mp4"}),
         {{"20260114_083012_NF", "20260114_083013_NR"}, {"20260114_083014_NF", ""}}},
        {"a moment's files of each quality: the low-quality copies left out",
         Files({"240915_143027_001_FH.MP4", "240915_143027_001_FL.MP4", "240915_143027_001_RL.MP4",
                "240915_143027_001_RH.MP4"}),
         {{"240915_143027_001_FH", "240915_143027_001_RH"}}},
        {"a copy stands in for its camera's missing file",
         Files({"240915_143027_001_RL.MP4", "240915_143027_001_FH.MP4", "240915_143027_001_FL.MP4"}),
         {{"240915_143027_001_FH", "240915_143027_001_RL"}}},
        {"counters decide before times",
         Files({"2026_0114_083012_0012F.MP4", "2026_0114_083012_0013R.MP4", "2026_0114_083012_0012R.MP4"}, "Movie"),
         {{"2026_0114_083012_0012F", "2026_0114_083012_0012R"}, {"2026_0114_083012_0013R", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entries = PairCameraFiles(c.files);
        // The sizes must agree before the loop, because it uses one index for both lists.
        ASSERT_EQ(entries.size(), c.entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].second.stem, QString::fromLatin1(c.entries[i].first));
            // A file without a partner is written as "" in the table. QString treats null and
            // empty text as equal, so either form of a missing rear stem passes.
            EXPECT_EQ(entries[i].second.rearStem, QString::fromLatin1(c.entries[i].second));
        }
    }
}

// All three files carry the same date and time, and the first two even share counter 12. Only the
// folder or the layout differs, and that alone must keep them apart.
TEST(CameraNames, FilesOfOtherFoldersOrLayoutsAreNotOneMoment)
{
    std::vector<CameraFile> files = Files({"2026_0114_083012_0012F.MP4"}, "DCIM/Movie");
    const auto rear = Files({"2026_0114_083012_0012R.MP4"}, "DCIM/RO");
    const auto otherLayout = Files({"20260114_083012_NR.mp4"}, "DCIM/Movie");
    // Appending keeps the order Movie, RO, Movie, which the indexed checks at the end rely on.
    files.insert(files.end(), rear.begin(), rear.end());
    files.insert(files.end(), otherLayout.begin(), otherLayout.end());
    const auto entries = PairCameraFiles(files);
    // Stops the test here if the count is wrong, since entries 0 and 1 are indexed below.
    ASSERT_EQ(entries.size(), 3u);
    for (const auto& [folder, entry] : entries)
        EXPECT_TRUE(entry.rearStem.isEmpty()) << entry.stem.toStdString();
    // The folder was given without a final slash; the prefix has one, so a file name can be
    // appended to it directly.
    EXPECT_EQ(entries[0].second.folderPrefix, QStringLiteral("DCIM/Movie/"));
    EXPECT_EQ(entries[1].second.kind, RecordingKind::Event) << "kept in the event folder";
}

// The front file says Constant and the rear says Event. The differing kind letters must not
// prevent the pairing, and the event must win even though the front file leads the entry.
TEST(CameraNames, TheMomentsKindIsAnEventWhenEitherCameraSaysSo)
{
    const auto entries = PairCameraFiles(Files({"20260114_083012_NF.mp4", "20260114_083012_ER.mp4"}));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].second.kind, RecordingKind::Event);
    EXPECT_EQ(entries[0].second.recId, 260114083012.0);
    // The number has to come back as its twelve plain digits, with no exponent or decimal point,
    // although it is held as a double.
    EXPECT_EQ(RecIdText(entries[0].second.recId), QStringLiteral("260114083012"));
}

} // namespace
