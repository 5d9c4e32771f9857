#pragma once
// The label tables: every text the viewer shows, one row per label and one column per language.

#include <QString>

namespace talvo {

// Language index: the column picked once at start-up. Only 0 and 1 are ever chosen; the other
// columns exist so that every index the tables allow reaches a valid text.
constexpr int kLanguageKorean = 0;
constexpr int kLanguageEnglish = 1;
constexpr int kLanguageColumns = 5;

// A common row has five cells (the last always empty); a settings row six (the sixth empty and
// never read). A cell is never null: an absent wording is the empty text.
struct CommonLabelRow
{
    const char16_t* cells[5];
};
struct SettingsLabelRow
{
    const char16_t* cells[6];
};

// Common labels, in table order (row C01 is SelectDrive, C82 is TrackEnd).
enum class Label : int
{
    SelectDrive,                // C01
    Memo,                       // C02
    TotalMileage,               // C03
    AverageMaxSpeed,            // C04
    FilterConstant,             // C05
    FilterEvent,                // C06
    FilterParking,              // C07
    Ok,                         // C08
    Cancel,                     // C09
    Yes,                        // C10
    No,                         // C11
    UnitHour,                   // C12
    UnitMinute,                 // C13
    UnitSecond,                 // C14
    Speed,                      // C15
    Impact,                     // C16
    Open,                       // C17
    Close,                      // C18
    Camera1,                    // C19
    Camera2,                    // C20
    LoadingFile,                // C21
    NoRecordingFiles,           // C22
    CloseQuestion,              // C23
    CreateBookmarkQuestion,     // C24
    RemoveBookmarkQuestion,     // C25
    CharacterLimited,           // C26
    DefaultSettingsQuestion,    // C27
    CaptureComplete,            // C28
    SelectSettingsFolder,       // C29
    CreateSettingsFileQuestion, // C30
    PreparingPrint,             // C31
    SettingsFileNotAvailable,   // C32
    RecordingNotAvailable,      // C33
    PlaybackFailed,             // C34
    RemovableDiskRemoved,       // C35
    FullScreenHelp,             // C36
    SettingsSaved,              // C37
    SettingsFolderFailed,       // C38
    TipSelectFolder,            // C39
    TipMap,                     // C40
    TipCapture,                 // C41
    TipPrint,                   // C42
    TipFullScreen,              // C43
    TipConfiguration,           // C44
    TipMinimize,                // C45
    TipTerminate,               // C46
    TipSortDescending,          // C47
    TipSortAscending,           // C48
    TipMemo,                    // C49
    TipSlower,                  // C50
    TipNormalSpeed,             // C51
    TipFaster,                  // C52
    TipPreviousFile,            // C53
    TipPreviousBookmark,        // C54
    TipBack5,                   // C55
    TipPause,                   // C56
    TipPlay,                    // C57
    TipForward5,                // C58
    TipNextBookmark,            // C59
    TipNextFile,                // C60
    TipMuteOn,                  // C61
    TipMuteOff,                 // C62
    TipVolume,                  // C63
    TipScreenToggle,            // C64
    TipConstant,                // C65
    TipEvent,                   // C66
    TipParking,                 // C67
    TipBrightness,              // C68
    TipVideoFile,               // C69
    TipPlayTime,                // C70
    MemoNotSaved,               // C71
    BookmarkNotChanged,         // C72
    PictureNotSaved,            // C73
    ReportNotPrinted,           // C74
    RecordingsFound,            // C75, %1 = count
    ExportTrack,                // C76, the list's menu entry and the save dialog's title
    TrackFilterGpx,             // C77, a save dialog filter: the pattern in brackets stays
    TrackFilterKml,             // C78
    NoTrackPosition,            // C79
    TrackNotSaved,              // C80, followed by the file and the reason
    TrackStart,                 // C81, names of the first and last point in a KML file
    TrackEnd,                   // C82
    CannotPlayFurther,          // C83, a recording that stopped playing on an error
    InvalidSettingValue,        // C84, %1 = the item's name, %2 = the values it takes
    InvalidSettingDate,         // C85
    InvalidSettingTime,         // C86
    ExportVideo,                // C87, the list's menu entry and the export dialog's title
    ClipStart,                  // C88
    ClipEnd,                    // C89
    ClipPicture,                // C90
    ClipFrontOnly,              // C91
    ClipRearInset,              // C92
    ClipSideBySide,             // C93
    ClipOverlays,               // C94
    ClipDateTime,               // C95
    ClipSpeed,                  // C96
    ClipPosition,               // C97
    ClipGForce,                 // C98
    ClipSize,                   // C99
    ClipSizeRecorded,           // C100, %1 x %2 = the front camera's picture size
    ClipFile,                   // C101
    ClipBrowse,                 // C102
    ClipExport,                 // C103, the dialog's button that starts the export
    ClipCancel,                 // C104
    ClipTimeLeft,               // C105, %1 = minutes:seconds
    ClipSaved,                  // C106, followed by the file
    ClipNotSaved,               // C107, followed by the reason
    ClipFilter,                 // C108, a save dialog filter: the pattern in brackets stays
    ClipEmptyRange,             // C109
    ReportMemoCut,              // C110, after the part of a stored memo longer than its limit
    UnreadableNamesLeftOut,     // C111, %1 = how many recording files
    Count
};

enum class SettingsCaption : int
{
    Ok,
    Cancel,
    Title,
    Version,
    Default,
    Select,
    Count
};

constexpr int kSectionCount = 6;
constexpr int kSettingsItemCount = 43; // items 0..42
constexpr int kOptionVariants = 3;
constexpr int kOptionRows = 50;
constexpr int kOptionsPerItem = 6;
constexpr int kTimeZoneFirst = -12;
constexpr int kTimeZoneLast = 13;

// Row access: the tables are constant and shared; callers copy the texts they need.
const CommonLabelRow& CommonRow(Label label);
const SettingsLabelRow& CaptionRow(SettingsCaption caption);
const SettingsLabelRow& SectionRow(int section);
const SettingsLabelRow& ItemNameRow(int item);
const SettingsLabelRow& TimeZoneRow(int offsetHours);

// Lookups. An index outside the tables gives the empty text rather than undefined behaviour.
QString LabelText(Label label, int languageIndex);
QString CaptionText(SettingsCaption caption, int languageIndex);
QString SectionTitle(int section, int languageIndex);
QString SettingsItemName(int item, int languageIndex);
// Option labels exist for variants 0..2 only; positions past an item's last option are empty.
QString OptionLabel(int item, int option, int languageIndex);
const char16_t* OptionCell(int variant, int row, int option);
QString TimeZoneName(int offsetHours, int languageIndex);

} // namespace talvo
