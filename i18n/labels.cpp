/*
 * Turns a label, a caption or a plain number, together with a language index, into display text
 * taken from constant tables. Most calls work in two steps: a row lookup picks the table row, then
 * cellText picks the language's cell and copies it into a QString. Option labels go another way,
 * through a three-level table whose first index is the language itself. Each lookup checks its
 * index and answers a fallback row or cell when it is out of range, so callers need no test of
 * their own. Nothing is loaded or changed at run time, so there is no set-up call and no order to
 * keep.
 */
#include "i18n/labels.h"

#include <iterator>

// Column 2 (a shorter English wording) and column 3 (Chinese) repeat the English text; column 4 is
// empty in common rows and repeats the English text in settings rows. Nothing ever selects them.

namespace talvo {
namespace {

// Position is the key: the numeric value of a Label is the index, so the row marked C75 sits at
// 74, and a row put in the middle moves the later ones. Column 0 is Korean, column 1 English. Rows
// with the same English stay apart where the Korean differs: C81 and C88 both say "Start", but 출발
// is a departure and 시작 a beginning. The %1 and %2 of C75, C84, C100, C105 and C111 are places for
// QString::arg and belong in each language. C77, C78 and C108 have the form of Qt file filters, so
// their patterns must stay.
constexpr CommonLabelRow kCommon[] = {
    {{u"드라이브 선택", u"Select Drive", u"Select Drive", u"Select Drive", u""}}, // C01
    {{u"메모", u"Memo", u"Memo", u"Memo", u""}}, // C02
    {{u"총 주행거리 :", u"Total Mileage :", u"Total Mileage :", u"Total Mileage :", u""}}, // C03
    {{u"평균/최고속도 :", u"Ave./Max. Speed :", u"Ave./Max. Speed :", u"Ave./Max. Speed :", u""}}, // C04
    {{u"　 상시", u"　 C", u"　 C", u"　 C", u""}}, // C05
    {{u"　 이벤트", u"　 E", u"　 E", u"　 E", u""}}, // C06
    {{u"　 주차", u"　 P", u"　 P", u"　 P", u""}}, // C07
    {{u"확 인", u"Ok", u"Ok", u"Ok", u""}}, // C08
    {{u"취 소", u"Cancel", u"Cancel", u"Cancel", u""}}, // C09
    {{u"예", u"Yes", u"Yes", u"Yes", u""}}, // C10
    {{u"아니오", u"No", u"No", u"No", u""}}, // C11
    {{u"시", u"h", u"h", u"h", u""}}, // C12
    {{u"분", u"m", u"m", u"m", u""}}, // C13
    {{u"초", u"s", u"s", u"s", u""}}, // C14
    {{u"속  도", u"Speed", u"Speed", u"Speed", u""}}, // C15
    {{u"충  격", u"Impact", u"Impact", u"Impact", u""}}, // C16
    {{u"폴더열기", u"Open", u"Open", u"Open", u""}}, // C17
    {{u"닫기", u"Close", u"Close", u"Close", u""}}, // C18
    {{u"카메라 1", u"Camera 1", u"Camera 1", u"Camera 1", u""}}, // C19
    {{u"카메라 2", u"Camera 2", u"Camera 2", u"Camera 2", u""}}, // C20
    {{u"파일을 로딩중입니다.", u"Loading the file...", u"Loading the file...", u"Loading the file...", u""}}, // C21
    {{u"녹화 파일이 없습니다.", u"Recording files are not in the folder.", u"Recording files are not in the folder.", u"Recording files are not in the folder.", u""}}, // C22
    {{u"종료하겠습니까 ?", u"Do you want to close the program?", u"Do you want to close the program?", u"Do you want to close the program?", u""}}, // C23
    {{u"지점에\n북마크를 설정하겠습니까 ?", u"Do you want to create the bookmakr?", u"Do you want to create the bookmakr?", u"Do you want to create the bookmakr?", u""}}, // C24
    {{u"지점의\n북마크를 삭제하겠습니까 ?", u"Do you want to remove the bookmark?", u"Do you want to remove the bookmark?", u"Do you want to remove the bookmark?", u""}}, // C25
    {{u"자 까지만 입력이 가능합니다.", u" charater limited.", u" charater limited.", u" charater limited.", u""}}, // C26
    {{u"초기값으로 설정하겠습니까 ?", u"Do you want to default the settings?", u"Do you want to default the settings?", u"Do you want to default the settings?", u""}}, // C27
    {{u"캡쳐가 완료되었습니다.", u"Capturing is complete.", u"Capturing is complete.", u"Capturing is complete.", u""}}, // C28
    {{u"설정파일 경로를 선택하여 주십시오.", u"Select folder to save the settings.", u"Select folder to save the settings.", u"Select folder to save the settings.", u""}}, // C29
    {{u"설정파일이 존재하지 않습니다.\n 새로운 설정파일을 만들겠습니까 ?", u"The file is not available.\nDo you want to create the new setting file?", u"The file is not available.\nDo you want to create the new setting file?", u"The file is not available.\nDo you want to create the new setting file?", u""}}, // C30
    {{u"인쇄를 준비중 입니다. 잠시만 기다려 주십시오.", u"Preparing the printing...\nPlease wait for a moment.", u"Preparing the printing...\nPlease wait for a moment.", u"Preparing the printing...\nPlease wait for a moment.", u""}}, // C31
    {{u"설정파일을 불러오지 못했습니다.", u"The file is not available.", u"The file is not available.", u"The file is not available.", u""}}, // C32
    {{u"파일을 불러올 수 없습니다.", u"The file is not available.", u"The file is not available.", u"The file is not available.", u""}}, // C33
    {{u"영상재생을 실패하였습니다.\n프로그램을 재설치 하십시오.", u"Playback is failed.\nPlease reinstall the program.", u"Playback is failed.\nPlease reinstall the program.", u"Playback is failed.\nPlease reinstall the program.", u""}}, // C34
    {{u"이동식 디스크가 제거되었습니다.", u"The removable disk is removed.", u"The removable disk is removed.", u"The removable disk is removed.", u""}}, // C35
    {{u"[ ESC ] 전체화면 종료         [ 스페이스바 ] 일시정지 / 재생        [ 엔 터 ] 카메라 전환", u"[ ESC ] Full Screen Exit      [    SPACE   ] Pause / Play           [ ENTER ] Camera Change ", u"[ ESC ] Full Screen Exit      [    SPACE   ] Pause / Play           [ ENTER ] Camera Change ", u"[ ESC ] Full Screen Exit      [    SPACE   ] Pause / Play           [ ENTER ] Camera Change ", u""}}, // C36
    {{u"설정 파일이 저장 되었습니다.", u"The setting file is saved.", u"The setting file is saved.", u"The setting file is saved.", u""}}, // C37
    {{u"설정 파일 생성 실패 하였습니다.", u"Failed to create setting folder.", u"Failed to create setting folder.", u"Failed to create setting folder.", u""}}, // C38
    {{u"폴더선택", u"Select the Forder", u"Select the Forder", u"Select the Forder", u""}}, // C39
    {{u"지도 On/Off", u"Map Information Screen ON/OFF", u"Map Information Screen ON/OFF", u"Map Information Screen ON/OFF", u""}}, // C40
    {{u"화면캡쳐", u"Video Screen Capture", u"Video Screen Capture", u"Video Screen Capture", u""}}, // C41
    {{u"인쇄", u"Printing", u"Printing", u"Printing", u""}}, // C42
    {{u"전체화면", u"Full Screen", u"Full Screen", u"Full Screen", u""}}, // C43
    {{u"설정", u"Configuration", u"Configuration", u"Configuration", u""}}, // C44
    {{u"최소화", u"Minimization", u"Minimization", u"Minimization", u""}}, // C45
    {{u"종료", u"Termination", u"Termination", u"Termination", u""}}, // C46
    {{u"오래된 날짜순 정렬", u"Descending Date Sorting", u"Descending Date Sorting", u"Descending Date Sorting", u""}}, // C47
    {{u"최신 날짜순 정렬", u"Ascending Date Sorting", u"Ascending Date Sorting", u"Ascending Date Sorting", u""}}, // C48
    {{u"메모 등록/수정", u"Memo Registration/Modification", u"Memo Registration/Modification", u"Memo Registration/Modification", u""}}, // C49
    {{u"재생 속도 느리게", u"Slow Replay", u"Slow Replay", u"Slow Replay", u""}}, // C50
    {{u"정상 속도로 재생", u"Normal Replay", u"Normal Replay", u"Normal Replay", u""}}, // C51
    {{u"재생 속도 빠르게", u"Fast Replay", u"Fast Replay", u"Fast Replay", u""}}, // C52
    {{u"이전 파일", u"Previous File", u"Previous File", u"Previous File", u""}}, // C53
    {{u"이전 북마크", u"Previous Bookmark", u"Previous Bookmark", u"Previous Bookmark", u""}}, // C54
    {{u"5초 이전으로", u"Go 5 Seconds Back", u"Go 5 Seconds Back", u"Go 5 Seconds Back", u""}}, // C55
    {{u"일시정지", u"Pause", u"Pause", u"Pause", u""}}, // C56
    {{u"재생", u"Play", u"Play", u"Play", u""}}, // C57
    {{u"5초 이후로", u"Go 5 Seconds Forward", u"Go 5 Seconds Forward", u"Go 5 Seconds Forward", u""}}, // C58
    {{u"다음 북마크", u"Next Bookmark", u"Next Bookmark", u"Next Bookmark", u""}}, // C59
    {{u"다음 파일", u"Next File", u"Next File", u"Next File", u""}}, // C60
    {{u"음소거", u"Mute On", u"Mute On", u"Mute On", u""}}, // C61
    {{u"음소거 해제", u"Mute Off", u"Mute Off", u"Mute Off", u""}}, // C62
    {{u"볼륨 조정", u"Volume Adjustment", u"Volume Adjustment", u"Volume Adjustment", u""}}, // C63
    {{u"화면 확대/축소", u"Screen Toggle Zoom", u"Screen Toggle Zoom", u"Screen Toggle Zoom", u""}}, // C64
    {{u"상시", u"Constant", u"Constant", u"Constant", u""}}, // C65
    {{u"이벤트", u"Event", u"Event", u"Event", u""}}, // C66
    {{u"주차", u"Parking", u"Parking", u"Parking", u""}}, // C67
    {{u"밝기", u"Brightness", u"Brightness", u"Brightness", u""}}, // C68
    {{u"재생파일", u"Video File", u"Video File", u"Video File", u""}}, // C69
    {{u"현재 재생 시간 / 전체 재생 시간", u"Current Play Time / Total Play Time", u"Current Play Time / Total Play Time", u"Current Play Time / Total Play Time", u""}}, // C70
    {{u"메모를 저장하지 못했습니다.\n카드가 꽂혀 있고 쓰기 금지 상태가 아닌지 확인하십시오.", u"The memo could not be saved.\nCheck that the card is in place and not write-protected.", u"The memo could not be saved.\nCheck that the card is in place and not write-protected.", u"The memo could not be saved.\nCheck that the card is in place and not write-protected.", u""}}, // C71
    {{u"북마크를 변경하지 못했습니다.\n카드가 꽂혀 있고 쓰기 금지 상태가 아닌지 확인하십시오.", u"The bookmark could not be changed.\nCheck that the card is in place and not write-protected.", u"The bookmark could not be changed.\nCheck that the card is in place and not write-protected.", u"The bookmark could not be changed.\nCheck that the card is in place and not write-protected.", u""}}, // C72
    {{u"사진을 저장하지 못했습니다:", u"The picture could not be saved:", u"The picture could not be saved:", u"The picture could not be saved:", u""}}, // C73
    {{u"보고서를 인쇄하지 못했습니다.", u"The report could not be printed.", u"The report could not be printed.", u"The report could not be printed.", u""}}, // C74
    {{u"녹화 파일 %1개를 찾았습니다.", u"%1 recordings found", u"%1 recordings found", u"%1 recordings found", u""}}, // C75
    {{u"GPS 경로 내보내기...", u"Export GPS Track...", u"Export GPS Track...", u"Export GPS Track...", u""}}, // C76
    {{u"GPX 경로 파일 (*.gpx)", u"GPX track (*.gpx)", u"GPX track (*.gpx)", u"GPX track (*.gpx)", u""}}, // C77
    {{u"KML 경로 파일 (*.kml)", u"KML track (*.kml)", u"KML track (*.kml)", u"KML track (*.kml)", u""}}, // C78
    {{u"이 녹화 파일에는 GPS 위치 정보가 없어\n경로를 내보낼 수 없습니다.", u"This recording has no GPS position.\nThere is no track to export.", u"This recording has no GPS position.\nThere is no track to export.", u"This recording has no GPS position.\nThere is no track to export.", u""}}, // C79
    {{u"경로 파일을 저장하지 못했습니다:", u"The track could not be saved:", u"The track could not be saved:", u"The track could not be saved:", u""}}, // C80
    {{u"출발", u"Start", u"Start", u"Start", u""}}, // C81
    {{u"도착", u"End", u"End", u"End", u""}}, // C82
    {{u"녹화 파일을 더 이상 재생할 수 없습니다.", u"The recording cannot be played further.", u"The recording cannot be played further.", u"The recording cannot be played further.", u""}}, // C83
    {{u"%1 값이 올바르지 않습니다.\n다음 중 하나를 입력하십시오: %2", u"The value of %1 is not valid.\nEnter one of: %2", u"The value of %1 is not valid.\nEnter one of: %2", u"The value of %1 is not valid.\nEnter one of: %2", u""}}, // C84
    {{u"날짜가 올바르지 않습니다.\nYYYY / MM / DD 형식으로 입력하십시오 (2000년 - 2099년).", u"The date is not valid.\nEnter it as YYYY / MM / DD (2000 to 2099).", u"The date is not valid.\nEnter it as YYYY / MM / DD (2000 to 2099).", u"The date is not valid.\nEnter it as YYYY / MM / DD (2000 to 2099).", u""}}, // C85
    {{u"시간이 올바르지 않습니다.\nHH : MM : SS 형식으로 입력하십시오.", u"The time is not valid.\nEnter it as HH : MM : SS.", u"The time is not valid.\nEnter it as HH : MM : SS.", u"The time is not valid.\nEnter it as HH : MM : SS.", u""}}, // C86
    {{u"동영상 내보내기...", u"Export Video...", u"Export Video...", u"Export Video...", u""}}, // C87
    {{u"시작", u"Start", u"Start", u"Start", u""}}, // C88
    {{u"끝", u"End", u"End", u"End", u""}}, // C89
    {{u"화면", u"Picture", u"Picture", u"Picture", u""}}, // C90
    {{u"전방 카메라만", u"Front camera only", u"Front camera only", u"Front camera only", u""}}, // C91
    {{u"전방과 작은 후방 화면", u"Front with the rear inset", u"Front with the rear inset", u"Front with the rear inset", u""}}, // C92
    {{u"전방과 후방 나란히", u"Front and rear side by side", u"Front and rear side by side", u"Front and rear side by side", u""}}, // C93
    {{u"화면에 표시", u"Shown in the picture", u"Shown in the picture", u"Shown in the picture", u""}}, // C94
    {{u"날짜와 시간", u"Date and time", u"Date and time", u"Date and time", u""}}, // C95
    {{u"속도", u"Speed", u"Speed", u"Speed", u""}}, // C96
    {{u"위도와 경도", u"Latitude and longitude", u"Latitude and longitude", u"Latitude and longitude", u""}}, // C97
    {{u"충격 수준", u"G-force level", u"G-force level", u"G-force level", u""}}, // C98
    {{u"크기", u"Size", u"Size", u"Size", u""}}, // C99
    {{u"녹화된 크기 (%1 x %2)", u"As recorded (%1 x %2)", u"As recorded (%1 x %2)", u"As recorded (%1 x %2)", u""}}, // C100
    {{u"파일", u"File", u"File", u"File", u""}}, // C101
    {{u"찾아보기...", u"Browse...", u"Browse...", u"Browse...", u""}}, // C102
    {{u"내보내기", u"Export", u"Export", u"Export", u""}}, // C103
    {{u"취소", u"Cancel", u"Cancel", u"Cancel", u""}}, // C104
    {{u"남은 시간 %1", u"Time left %1", u"Time left %1", u"Time left %1", u""}}, // C105
    {{u"동영상을 저장했습니다:", u"The clip was saved:", u"The clip was saved:", u"The clip was saved:", u""}}, // C106
    {{u"동영상을 저장하지 못했습니다:", u"The clip could not be saved:", u"The clip could not be saved:", u"The clip could not be saved:", u""}}, // C107
    {{u"MP4 동영상 (*.mp4)", u"MP4 video (*.mp4)", u"MP4 video (*.mp4)", u"MP4 video (*.mp4)", u""}}, // C108
    {{u"구간이 비어 있습니다.\n끝을 시작보다 뒤로 정하십시오.", u"The range is empty.\nSet its end after its start.", u"The range is empty.\nSet its end after its start.", u"The range is empty.\nSet its end after its start.", u""}}, // C109
    {{u" … (저장된 메모가 300바이트보다 길어 나머지는 표시하지 않습니다)", u" … (the stored memo is longer than 300 bytes; the rest is not shown)", u" … (the stored memo is longer than 300 bytes; the rest is not shown)", u" … (the stored memo is longer than 300 bytes; the rest is not shown)", u""}}, // C110
    {{u"이름이 UTF-8이 아닌 녹화 파일 %1개는\n열 수 없어 목록에서 뺐습니다.", u"Recording files left out: %1.\nTheir names are not UTF-8.", u"Recording files left out: %1.\nTheir names are not UTF-8.", u"Recording files left out: %1.\nTheir names are not UTF-8.", u""}}, // C111
};
// The array takes its length from its rows, so this stops the build when a row is added or dropped
// without the matching Label, or the other way round. It counts only: two rows in swapped places
// still compile and show each other's text. CommonRow relies on the match, because it checks
// against Label::Count and not against the array.
static_assert(std::size(kCommon) == static_cast<size_t>(Label::Count));

// Indexed by the value of a SettingsCaption, so rows and enumerators must stay in the same order
// and number; CaptionRow trusts SettingsCaption::Count for the length. These rows have six cells
// where the common ones have five, which makes them a separate type. Some words also occur in the
// common table with other spelling or spacing ("OK" here, "Ok" in C08), and a change in one table
// does not reach the other.
constexpr SettingsLabelRow kCaptions[] = {
    {{u"확인", u"OK", u"OK", u"OK", u"OK", u""}}, // OK
    {{u"취소", u"Cancel", u"Cancel", u"Cancel", u"Cancel", u""}}, // Cancel
    {{u"환경설정", u"Configuration", u"Configuration", u"Configuration", u"Configuration", u""}}, // Title
    {{u"버전정보", u"Version Information", u"Version Information", u"Version Information", u"Version Information", u""}}, // Version
    {{u"초기값", u"Default", u"Default", u"Default", u"Default", u""}}, // Default
    {{u"선택", u"Select", u"Select", u"Select", u"Select", u""}}, // Select
};

// Indexed by section number, 0 to 5, with SectionRow trusting kSectionCount to match the six rows.
// The blanks at the start of each title are part of the text and reach the caller untrimmed, so a
// comparison or a measured width has to allow for them.
constexpr SettingsLabelRow kSections[] = {
    {{u"     시스템 설정", u"     System Settings", u"     System Settings", u"     System Settings", u"     System Settings", u""}}, // 0
    {{u"     시간 설정", u"     Time Settings", u"     Time Settings", u"     Time Settings", u"     Time Settings", u""}}, // 1
    {{u"     센서 감도 설정", u"      Sensor Sensitivity Settings", u"      Sensor Sensitivity Settings", u"      Sensor Sensitivity Settings", u"      Sensor Sensitivity Settings", u""}}, // 2
    {{u"     LCD 보호모드 설정", u"     LCD Protection Mode Settings", u"     LCD Protection Mode Settings", u"     LCD Protection Mode Settings", u"     LCD Protection Mode Settings", u""}}, // 3
    {{u"     시스템 보호 설정", u"     System Protection Settings", u"     System Protection Settings", u"     System Protection Settings", u"     System Protection Settings", u""}}, // 4
    {{u"     보안 설정", u"     Security Settings", u"     Security Settings", u"     Security Settings", u"     Security Settings", u""}}, // 5
};

// The row number is the settings item's number, and the same number picks the row of kOptions, so
// the two tables must be renumbered together. Item 12, for one, is "Speaker Volume" here, and row
// 12 of the options holds "Mute(0)", "Quiet(1)" and "Loud(5)". In row 29 the doubled ampersand is
// the way Qt button and menu texts write one visible ampersand; a single one would be taken as the
// mark of a shortcut key.
constexpr SettingsLabelRow kItemNames[] = {
    {{u"설정 파일", u"Setting File", u"Setting File", u"Setting File", u"Setting File", u""}}, // 0
    {{u"주행시 충격센서", u"Driving Impact Sensor", u"Driving Impact Sensor", u"Driving Impact Sensor", u"Driving Impact Sensor", u""}}, // 1
    {{u"주차시 충격센서", u"Parking Impact Sensor", u"Parking Impact Sensor", u"Parking Impact Sensor", u"Parking Impact Sensor", u""}}, // 2
    {{u"전후방 모션센서", u"Front/Rear Motion Sensor", u"Front/Rear Motion Sensor", u"Front/Rear Motion Sensor", u"Front/Rear Motion Sensor", u""}}, // 3
    {{u"음성 녹음", u"Voice Recording", u"Voice Recording", u"Voice Recording", u"Voice Recording", u""}}, // 4
    {{u"효과음 설정", u"Sound Effect Settings", u"Sound Effect Settings", u"Sound Effect Settings", u"Sound Effect Settings", u""}}, // 5
    {{u"시스템 동작모드", u"System Running Mode", u"System Running Mode", u"System Running Mode", u"System Running Mode", u""}}, // 6
    {{u"주차모드 진입", u"Parking Entry Mode", u"Parking Entry Mode", u"Parking Entry Mode", u"Parking Entry Mode", u""}}, // 7
    {{u"보안 LED", u"Security LED", u"Security LED", u"Security LED", u"Security LED", u""}}, // 8
    {{u"LED 점멸 간격", u"LED Blink Rate", u"LED Blink Rate", u"LED Blink Rate", u"LED Blink Rate", u""}}, // 9
    {{u"LED 동작 방법", u"LED Operation", u"LED Operation", u"LED Operation", u"LED Operation", u""}}, // 10
    {{u"보안 동작감지", u"Security Motion Detection", u"Security Motion Detection", u"Security Motion Detection", u"Security Motion Detection", u""}}, // 11
    {{u"스피커 음량", u"Speaker Volume", u"Speaker Volume", u"Speaker Volume", u"Speaker Volume", u""}}, // 12
    {{u"시스템 시간", u"System Time", u"System Time", u"System Time", u"System Time", u""}}, // 13
    {{u"표준 시간대", u"Time Zone", u"Time Zone", u"Time Zone", u"Time Zone", u""}}, // 14
    {{u"썸머타임", u"Daylight Savings", u"Daylight Savings", u"Daylight Savings", u"Daylight Savings", u""}}, // 15
    {{u"공장 초기화", u"Factory Reset", u"Factory Reset", u"Factory Reset", u"Factory Reset", u""}}, // 16
    {{u"주행시 충격량 X", u"Driving Impact Sensitivity X", u"Driving Impact Sensitivity X", u"Driving Impact Sensitivity X", u"Driving Impact Sensitivity X", u""}}, // 17
    {{u"주행시 충격량 Y", u"Driving Impact Sensitivity Y", u"Driving Impact Sensitivity Y", u"Driving Impact Sensitivity Y", u"Driving Impact Sensitivity Y", u""}}, // 18
    {{u"주행시 충격량 Z", u"Driving Impact Sensitivity Z", u"Driving Impact Sensitivity Z", u"Driving Impact Sensitivity Z", u"Driving Impact Sensitivity Z", u""}}, // 19
    {{u"주차시 충격량 X", u"Parking Impact Sensitivity X", u"Parking Impact Sensitivity X", u"Parking Impact Sensitivity X", u"Parking Impact Sensitivity X", u""}}, // 20
    {{u"주차시 충격량 Y", u"Parking Impact Sensitivity Y", u"Parking Impact Sensitivity Y", u"Parking Impact Sensitivity Y", u"Parking Impact Sensitivity Y", u""}}, // 21
    {{u"주차시 충격량 Z", u"Parking Impact Sensitivity Z", u"Parking Impact Sensitivity Z", u"Parking Impact Sensitivity Z", u"Parking Impact Sensitivity Z", u""}}, // 22
    {{u"카메라 채널수", u"Number of Camera Channels", u"Number of Camera Channels", u"Number of Camera Channels", u"Number of Camera Channels", u""}}, // 23
    {{u"초당 프레임수", u"Frame per Second", u"Frame per Second", u"Frame per Second", u"Frame per Second", u""}}, // 24
    {{u"녹화 해상도", u"Recording Resolution", u"Recording Resolution", u"Recording Resolution", u"Recording Resolution", u""}}, // 25
    {{u"녹화 화질", u"Recording Quality", u"Recording Quality", u"Recording Quality", u"Recording Quality", u""}}, // 26
    {{u"화면 출력", u"Display Type", u"Display Type", u"Display Type", u"Display Type", u""}}, // 27
    {{u"SD카드 포맷 알림 주기", u"SD Card Format Alarm Cycle", u"SD Card Format Alarm Cycle", u"SD Card Format Alarm Cycle", u"SD Card Format Alarm Cycle", u""}}, // 28
    {{u"E && M 메신저 사용", u"E && M Messenger on", u"E && M Messenger on", u"E && M Messenger on", u"E && M Messenger on", u""}}, // 29
    {{u"LCD 자동 꺼짐", u"LCD Power Save Mode", u"LCD Power Save Mode", u"LCD Power Save Mode", u"LCD Power Save Mode", u""}}, // 30
    {{u"LCD 보호 모드", u"LCD Protection Mode", u"LCD Protection Mode", u"LCD Protection Mode", u"LCD Protection Mode", u""}}, // 31
    {{u"LCD 보호 온도", u"LCD Protection Temperature", u"LCD Protection Temperature", u"LCD Protection Temperature", u"LCD Protection Temperature", u""}}, // 32
    {{u"LCD 재기동 온도", u"LCD Restarting Temperature", u"LCD Restarting Temperature", u"LCD Restarting Temperature", u"LCD Restarting Temperature", u""}}, // 33
    {{u"시스템 보호 모드 (온도)", u"System Protection Mode (Temperature)", u"System Protection Mode (Temperature)", u"System Protection Mode (Temperature)", u"System Protection Mode (Temperature)", u""}}, // 34
    {{u"시스템 보호 온도", u"System Protection Temperature", u"System Protection Temperature", u"System Protection Temperature", u"System Protection Temperature", u""}}, // 35
    {{u"시스템 재기동 온도", u"System Restarting Temperature", u"System Restarting Temperature", u"System Restarting Temperature", u"System Restarting Temperature", u""}}, // 36
    {{u"배터리 전압", u"Battery Voltage", u"Battery Voltage", u"Battery Voltage", u"Battery Voltage", u""}}, // 37
    {{u"배터리 보호 모드 (전압)", u"Battery Protection Mode (Voltage)", u"Battery Protection Mode (Voltage)", u"Battery Protection Mode (Voltage)", u"Battery Protection Mode (Voltage)", u""}}, // 38
    {{u"배터리 보호 전압", u"Battery Protection Voltage", u"Battery Protection Voltage", u"Battery Protection Voltage", u"Battery Protection Voltage", u""}}, // 39
    {{u"배터리 재시작 전압", u"Battery Restart Voltage", u"Battery Restart Voltage", u"Battery Restart Voltage", u"Battery Restart Voltage", u""}}, // 40
    {{u"주차모드 진입 모드(전압", u"Parking Mode Entry (Voltage)", u"Parking Mode Entry (Voltage)", u"Parking Mode Entry (Voltage)", u"Parking Mode Entry (Voltage)", u""}}, // 41
    {{u"주차모드 진입 전압", u"Parking Mode Entry Voltage", u"Parking Mode Entry Voltage", u"Parking Mode Entry Voltage", u"Parking Mode Entry Voltage", u""}}, // 42
};

// Row r holds the option labels of settings item r; rows 0 and 43..49 hold only empty texts.
constexpr const char16_t* kOptions[kOptionVariants][kOptionRows][kOptionsPerItem] = {
    { // variant 0
        {u"", u"", u"", u"", u"", u""}, // 0
        {u"해제(0)", u"민감(1)", u"둔감(10)", u"", u"", u""}, // 1
        {u"민감(1)", u"둔감(3)", u"", u"", u"", u""}, // 2
        {u"민감(1)", u"둔감(3)", u"민감(1)", u"둔감(3)", u"", u""}, // 3
        {u"     녹음안함", u"     녹음", u"", u"", u"", u""}, // 4
        {u"     사용안함", u"     사용", u"", u"", u"", u""}, // 5
        {u"     P + M + E", u"     N + E", u"     E", u"", u"", u""}, // 6
        {u"5분", u"20분", u"     설정", u"", u"", u""}, // 7
        {u"     사용안함", u"     사용", u"", u"", u"", u""}, // 8
        {u"빠름(100)", u"느림(2000)", u"", u"", u"", u""}, // 9
        {u"     WHITE", u"     BLUE", u"     W + B", u"", u"", u""}, // 10
        {u"     사용안함", u"     동작", u"", u"", u"", u""}, // 11
        {u"무음(0)", u"작게(1)", u"크게(5)", u"", u"", u""}, // 12
        {u"     설정", u" - ", u"", u"", u"", u""}, // 13
        {u"     설정", u"선택", u"", u"", u"", u""}, // 14
        {u"     해제", u"     설정", u"", u"", u"", u""}, // 15
        {u"     해제", u"     초기화", u"", u"", u"", u""}, // 16
        {u"해제(0)", u"민감(1)", u"둔감(10)", u"", u"", u""}, // 17
        {u"해제(0)", u"민감(1)", u"둔감(10)", u"", u"", u""}, // 18
        {u"해제(0)", u"민감(1)", u"둔감(10)", u"", u"", u""}, // 19
        {u"민감(1)", u"둔감(30)", u"", u"", u"", u""}, // 20
        {u"민감(1)", u"둔감(30)", u"", u"", u"", u""}, // 21
        {u"민감(1)", u"둔감(30)", u"", u"", u"", u""}, // 22
        {u"     1채널", u"     2채널", u"", u"", u"", u""}, // 23
        {u"적게(10)", u"많이(30)", u"", u"", u"", u""}, // 24
        {u"     720p", u"     D1", u"     VGA", u"", u"", u""}, // 25
        {u"     상", u"     중", u"     하", u"", u"", u""}, // 26
        {u"     LCD", u"     TV Out", u"", u"", u"", u""}, // 27
        {u"     없음", u"     7일", u"     10일", u"     15일", u"     20일", u""}, // 28
        {u"     사용안함", u"     사용", u"", u"", u"", u""}, // 29
        {u"15초", u"60초", u"", u"", u"", u""}, // 30
        {u"     사용안함", u"     사용", u"", u"", u"", u""}, // 31
        {u"낮음(85)", u"높음(100)", u"", u"", u"", u""}, // 32
        {u"낮음(20)", u"높음(80)", u"", u"", u"", u""}, // 33
        {u"     사용안함", u"     사용", u"", u"", u"", u""}, // 34
        {u"낮음(70)", u"높음(100)", u"", u"", u"", u""}, // 35
        {u"낮음(20)", u"높음(60)", u"", u"", u"", u""}, // 36
        {u"     12V", u"     24V", u"", u"", u"", u""}, // 37
        {u"     사용안함", u"     사용", u"", u"", u"", u""}, // 38
        {u"낮음(11.8)", u"높음(12.8)", u"낮음(23.8)", u"높음(24.8)", u"", u""}, // 39
        {u"낮음(12.0)", u"높음(13.0)", u"낮음(24.0)", u"높음(25.0)", u"", u""}, // 40
        {u"     사용안함", u"     사용", u"", u"", u"", u""}, // 41
        {u"낮음(12.5)", u"높음(13.0)", u"낮음(24.5)", u"높음(25.0)", u"", u""}, // 42
        {u"", u"", u"", u"", u"", u""}, // 43
        {u"", u"", u"", u"", u"", u""}, // 44
        {u"", u"", u"", u"", u"", u""}, // 45
        {u"", u"", u"", u"", u"", u""}, // 46
        {u"", u"", u"", u"", u"", u""}, // 47
        {u"", u"", u"", u"", u"", u""}, // 48
        {u"", u"", u"", u"", u"", u""}, // 49
    },
    { // variant 1
        {u"", u"", u"", u"", u"", u""}, // 0
        {u"OFF(0)", u"H(1)", u"L(10)", u"", u"", u""}, // 1
        {u"H(1)", u"L(3)", u"", u"", u"", u""}, // 2
        {u"H(1)", u"L(3)", u"H(1)", u"L(3)", u"", u""}, // 3
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 4
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 5
        {u"     P + M + E", u"     N + E", u"     E", u"", u"", u""}, // 6
        {u"5min.", u"20min.", u"     Set", u"", u"", u""}, // 7
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 8
        {u"FAST(100)", u"SLOW(2000)", u"", u"", u"", u""}, // 9
        {u"     WHITE", u"     BLUE", u"     W + B", u"", u"", u""}, // 10
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 11
        {u"Mute(0)", u"Quiet(1)", u"Loud(5)", u"", u"", u""}, // 12
        {u"     Set", u" - ", u"", u"", u"", u""}, // 13
        {u"     Set", u"Select", u"", u"", u"", u""}, // 14
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 15
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 16
        {u"Off(0)", u"Sensitive(1)", u"Dull(10)", u"", u"", u""}, // 17
        {u"Off(0)", u"Sensitive(1)", u"Dull(10)", u"", u"", u""}, // 18
        {u"Off(0)", u"Sensitive(1)", u"Dull(10)", u"", u"", u""}, // 19
        {u"Sensitive(1)", u"Dull(30)", u"", u"", u"", u""}, // 20
        {u"Sensitive(1)", u"Dull(30)", u"", u"", u"", u""}, // 21
        {u"Sensitive(1)", u"Dull(30)", u"", u"", u"", u""}, // 22
        {u"     1ch", u"     2ch", u"", u"", u"", u""}, // 23
        {u"Low(10)", u"High(30)", u"", u"", u"", u""}, // 24
        {u"     720p", u"     D1", u"     VGA", u"", u"", u""}, // 25
        {u"     High", u"     Middle", u"     Low", u"", u"", u""}, // 26
        {u"     LCD", u"     TV Out", u"", u"", u"", u""}, // 27
        {u"     Off", u"     7day", u"     10day", u"     15day", u"     20day", u""}, // 28
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 29
        {u"15sec", u"60sec", u"", u"", u"", u""}, // 30
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 31
        {u"Low(85)", u"High(100)", u"", u"", u"", u""}, // 32
        {u"Low(20)", u"High(80)", u"", u"", u"", u""}, // 33
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 34
        {u"Low(70)", u"High(100)", u"", u"", u"", u""}, // 35
        {u"Low(20)", u"High(60)", u"", u"", u"", u""}, // 36
        {u"     12V", u"     24V", u"", u"", u"", u""}, // 37
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 38
        {u"Low(11.8)", u"High(12.8)", u"Low(23.8)", u"High(24.8)", u"", u""}, // 39
        {u"Low(12.0)", u"High(13.0)", u"Low(24.0)", u"High(25.0)", u"", u""}, // 40
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 41
        {u"Low(12.5)", u"High(13.0)", u"Low(24.5)", u"High(25.0)", u"", u""}, // 42
        {u"", u"", u"", u"", u"", u""}, // 43
        {u"", u"", u"", u"", u"", u""}, // 44
        {u"", u"", u"", u"", u"", u""}, // 45
        {u"", u"", u"", u"", u"", u""}, // 46
        {u"", u"", u"", u"", u"", u""}, // 47
        {u"", u"", u"", u"", u"", u""}, // 48
        {u"", u"", u"", u"", u"", u""}, // 49
    },
    { // variant 2
        {u"", u"", u"", u"", u"", u""}, // 0
        {u"OFF(0)", u"H(1)", u"L(10)", u"", u"", u""}, // 1
        {u"H(1)", u"L(3)", u"", u"", u"", u""}, // 2
        {u"H(1)", u"L(3)", u"H(1)", u"L(3)", u"", u""}, // 3
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 4
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 5
        {u"     P + M + E", u"     N + E", u"     E", u"", u"", u""}, // 6
        {u"5min.", u"20min.", u"     Set", u"", u"", u""}, // 7
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 8
        {u"FAST(100)", u"SLOW(2000)", u"", u"", u"", u""}, // 9
        {u"     WHITE", u"     BLUE", u"     W + B", u"", u"", u""}, // 10
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 11
        {u"Mute(0)", u"Quiet(1)", u"Loud(5)", u"", u"", u""}, // 12
        {u"     Set", u" - ", u"", u"", u"", u""}, // 13
        {u"     Set", u"Select", u"", u"", u"", u""}, // 14
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 15
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 16
        {u"OFF(0)", u"H(1)", u"L(10)", u"", u"", u""}, // 17
        {u"OFF(0)", u"H(1)", u"L(10)", u"", u"", u""}, // 18
        {u"OFF(0)", u"H(1)", u"L(10)", u"", u"", u""}, // 19
        {u"H(1)", u"L(30)", u"", u"", u"", u""}, // 20
        {u"H(1)", u"L(30)", u"", u"", u"", u""}, // 21
        {u"H(1)", u"L(30)", u"", u"", u"", u""}, // 22
        {u"     1CH", u"     2CH", u"", u"", u"", u""}, // 23
        {u"L(10)", u"H(30)", u"", u"", u"", u""}, // 24
        {u"     720p", u"     D1", u"     VGA", u"", u"", u""}, // 25
        {u"     High", u"     Middle", u"     Low", u"", u"", u""}, // 26
        {u"     LCD", u"     TV Out", u"", u"", u"", u""}, // 27
        {u"     OFF", u"     7day", u"     10day", u"     15day", u"     20day", u""}, // 28
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 29
        {u"15sec", u"60sec", u"", u"", u"", u""}, // 30
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 31
        {u"Low(85)", u"High(100)", u"", u"", u"", u""}, // 32
        {u"Low(20)", u"High(80)", u"", u"", u"", u""}, // 33
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 34
        {u"Low(70)", u"High(100)", u"", u"", u"", u""}, // 35
        {u"Low(20)", u"High(60)", u"", u"", u"", u""}, // 36
        {u"     12V", u"     24V", u"", u"", u"", u""}, // 37
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 38
        {u"Low(11.8)", u"High(12.8)", u"Low(23.8)", u"High(24.8)", u"", u""}, // 39
        {u"Low(12.0)", u"High(13.0)", u"Low(24.0)", u"High(25.0)", u"", u""}, // 40
        {u"     OFF", u"     ON", u"", u"", u"", u""}, // 41
        {u"Low(12.5)", u"High(13.0)", u"Low(24.5)", u"High(25.0)", u"", u""}, // 42
        {u"", u"", u"", u"", u"", u""}, // 43
        {u"", u"", u"", u"", u"", u""}, // 44
        {u"", u"", u"", u"", u"", u""}, // 45
        {u"", u"", u"", u"", u"", u""}, // 46
        {u"", u"", u"", u"", u"", u""}, // 47
        {u"", u"", u"", u"", u"", u""}, // 48
        {u"", u"", u"", u"", u"", u""}, // 49
    },
};

// One row for each whole hour from GMT -12 to GMT +13, 26 in all, without gaps: TimeZoneRow finds
// a row by subtraction, so a missing hour would shift every later zone by one. An offset with a
// half hour has no place here. The names are the same place names in the Korean and the English
// column, so switching between those two languages leaves the list practically as it is.
constexpr SettingsLabelRow kTimeZones[] = {
    {{u"Pacific / Kwajalein", u"Pacific / Kwajalein", u"Pacific / Kwajalein", u"Pacific / Kwajalein", u"Pacific / Kwajalein", u""}}, // GMT -12
    {{u"Pacific / Midway", u"Pacific / Midway", u"Pacific / Midway", u"Pacific / Midway", u"Pacific / Midway", u""}}, // GMT -11
    {{u"US / Hawaii", u"US / Hawaii", u"US / Hawaii", u"US / Hawaii", u"US / Hawaii", u""}}, // GMT -10
    {{u"US / Alaska", u"US / Alaska", u"US / Alaska", u"US / Alaska", u"US / Alaska", u""}}, // GMT -9
    {{u"US / Pacific", u"US / Pacific", u"US / Pacific", u"US / Pacific", u"US / Pacific", u""}}, // GMT -8
    {{u"US / Mountain", u"US / Mountain", u"US / Mountain", u"US / Mountain", u"US / Mountain", u""}}, // GMT -7
    {{u"US / Central", u"US / Central", u"US / Central", u"US / Central", u"US / Central", u""}}, // GMT -6
    {{u"US / Eastern", u"US / Eastern", u"US / Eastern", u"US / Eastern", u"US / Eastern", u""}}, // GMT -5
    {{u"Canada / Atlantic", u"Canada / Atlantic", u"Canada / Atlantic", u"Canada / Atlantic", u"Canada / Atlantic", u""}}, // GMT -4
    {{u"America / Buenos Aires", u"America / Buenos Aires", u"America / Buenos Aires", u"America / Buenos Aires", u"America / Buenos Aires", u""}}, // GMT -3
    {{u"America / Fernando de Noronha", u"America / Fernando de Noronha", u"America / Fernando de Noronha", u"America / Fernando de Noronha", u"America / Fernando de Noronha", u""}}, // GMT -2
    {{u"Atlantic/Azores", u"Atlantic / Azores", u"Atlantic/Azores", u"Atlantic / Azores", u"Atlantic / Azores", u""}}, // GMT -1
    {{u"Europe / London", u"Europe / London", u"Europe / London", u"Europe / London", u"Europe / London", u""}}, // GMT +0
    {{u"Europe / Berlin", u"Europe / Berlin", u"Europe / Berlin", u"Europe / Berlin", u"Europe / Berlin", u""}}, // GMT +1
    {{u"Europe / Athens", u"Europe / Athens", u"Europe / Athens", u"Europe / Athens", u"Europe / Athens", u""}}, // GMT +2
    {{u"Europe / Moscow", u"Europe / Moscow", u"Europe / Moscow", u"Europe / Moscow", u"Europe / Moscow", u""}}, // GMT +3
    {{u"Asia / Muscat", u"Asia / Muscat", u"Asia / Muscat", u"Asia / Muscat", u"Asia / Muscat", u""}}, // GMT +4
    {{u"Asia / Karachi", u"Asia / Karachi", u"Asia / Karachi", u"Asia / Karachi", u"Asia / Karachi", u""}}, // GMT +5
    {{u"Asia / Dhaka", u"Asia / Dhaka", u"Asia / Dhaka", u"Asia / Dhaka", u"Asia / Dhaka", u""}}, // GMT +6
    {{u"Asia / Bangkok", u"Asia / Bangkok", u"Asia / Bangkok", u"Asia / Bangkok", u"Asia / Bangkok", u""}}, // GMT +7
    {{u"Asia / Beijing", u"Asia / Beijing", u"Asia / Beijing", u"Asia / Beijing", u"Asia / Beijing", u""}}, // GMT +8
    {{u"Asia / Seoul", u"Asia / Seoul", u"Asia / Seoul", u"Asia / Seoul", u"Asia / Seoul", u""}}, // GMT +9
    {{u"Australia / Brisbane", u"Australia / Brisbane", u"Australia / Brisbane", u"Australia / Brisbane", u"Australia / Brisbane", u""}}, // GMT +10
    {{u"Asia / Magadan", u"Asia / Magadan", u"Asia / Magadan", u"Asia / Magadan", u"Asia / Magadan", u""}}, // GMT +11
    {{u"Pacific / Fiji", u"Pacific / Fiji", u"Pacific / Fiji", u"Pacific / Fiji", u"Pacific / Fiji", u""}}, // GMT +12
    {{u"Nukualofa", u"Nukualofa", u"Nukualofa", u"Nukualofa", u"Nukualofa", u""}}, // GMT +13
};

// The shared fallback cell. It is an array with static storage, so its address is never null and
// stays valid for the whole run, which lets OptionCell hand it out as a bare pointer and lets the
// fallback rows point to it from each of their cells.
const char16_t kEmpty[] = u"";

// The one test of a language index for texts that are kept in rows. Option labels do not pass
// through it, since their language is a table variant with its own bound in OptionCell.
bool validColumn(int languageIndex)
{
    // Both ends are tested because the index is a signed int: -1 would otherwise read before the
    // row. The same limit serves five-cell and six-cell rows, so kLanguageColumns must not grow
    // beyond the five cells of a common row, or the last column would be read past its end.
    return languageIndex >= 0 && languageIndex < kLanguageColumns;
}

// Takes a pointer to the first cell rather than a row, so that one function serves both row types.
// The length is lost on the way, which is why the column is checked against a constant here. The
// row itself must exist already; the row lookups see to that by answering a fallback row for an
// unknown number.
QString cellText(const char16_t* const* cells, int languageIndex)
{
    // The cell is read only after the test has passed, as the conditional operator evaluates just
    // the chosen side. fromUtf16 is given no length and reads up to the terminating zero, so a
    // cell must be a terminated string. The QString holds its own copy of the text, which a caller
    // may change, for example by filling in %1, without touching the table.
    return validColumn(languageIndex) ? QString::fromUtf16(cells[languageIndex]) : QString();
}

// Answered for an unknown caption, section, item or time zone alike. All six cells are written out
// on purpose: a cell left out of the list would become a null pointer, and code that reads a row's
// cells directly would then meet it. It lives at namespace level because the row functions return
// references to it.
const SettingsLabelRow kEmptySettingsRow = {{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}};

}  // namespace

// Gives the whole row, with the texts of all languages side by side, where LabelText gives one of
// them. The reference points into the constant table or to the fallback row, so it stays valid for
// the rest of the run and the caller has nothing to release.
const CommonLabelRow& CommonRow(Label label)
{
    // Static because a reference to it is returned; an ordinary local would be gone by the time
    // the caller looked at it. Common rows need this fallback of their own, as kEmptySettingsRow
    // is of the other row type.
    static const CommonLabelRow empty = {{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}};
    // A scoped enum does not turn into an int by itself, and the range test and the array index
    // both need a number. The cast checks nothing: a Label made from a stray integer comes through
    // with that value and is caught by the test that follows.
    const int row = static_cast<int>(label);
    // Label::Count is the number of rows and not a label, so passing it gives the fallback: with
    // 111 rows the last valid index is 110. Both sides of the conditional are const rows of the
    // same type, so the result is the row itself and not a temporary copy. With differing types a
    // copy could be made, and the returned reference would outlive it.
    return row >= 0 && row < static_cast<int>(Label::Count) ? kCommon[row] : empty;
}

// The counterpart of CommonRow for the captions of the settings window. Captions have their own
// enum, so a common Label cannot be passed here by mistake; the compiler refuses it.
const SettingsLabelRow& CaptionRow(SettingsCaption caption)
{
    // The enumerator's value is used as the row number directly, without a translation table.
    // Giving an enumerator an explicit value that leaves a gap would therefore point it at the
    // wrong caption or beyond the last one.
    const int row = static_cast<int>(caption);
    // The upper bound comes from the enum and not from the array. A new enumerator before Count
    // thus needs its row in kCaptions in the same change, otherwise the test would let through an
    // index that has no row.
    return row >= 0 && row < static_cast<int>(SettingsCaption::Count) ? kCaptions[row] : kEmptySettingsRow;
}

// Sections are known by plain numbers and not by an enum, so the compiler cannot tell a section
// from an item or an hour offset. A mixed-up number that happens to be in range yields a real but
// wrong row, and only one out of range is noticed.
const SettingsLabelRow& SectionRow(int section)
{
    // With six sections, 5 is the last to get a title, and 6 or -1 gets the fallback row. A loop
    // that runs one too far thus ends up with a fallback and does not read past the table.
    return section >= 0 && section < kSectionCount ? kSections[section] : kEmptySettingsRow;
}

// Gives the names of one settings item in all columns. Item numbers start at 0 with the setting
// file itself, and the first item with option labels of its own is 1.
const SettingsLabelRow& ItemNameRow(int item)
{
    // The limit is the number of items, 43 names for 0 to 42, and it is lower than the number of
    // option rows, which run on to 49. An item number from 43 to 49 therefore gets the fallback
    // row here although OptionCell still accepts it as a row.
    return item >= 0 && item < kSettingsItemCount ? kItemNames[item] : kEmptySettingsRow;
}

// Takes the offset from GMT in hours, negative to the west, and not a position in a list. Code
// that fills a list from these rows has to add kTimeZoneFirst to the list position before it asks
// for a name.
const SettingsLabelRow& TimeZoneRow(int offsetHours)
{
    // Subtracting the first offset turns hours into a row number. With the table starting at GMT
    // -12, an offset of 9 gives 9 - (-12) = 21, the row of "Asia / Seoul", and -12 gives row 0.
    // Unlike the limits of the other lookups, kTimeZoneLast is itself a valid value, hence the <=
    // here; with < the row for GMT +13 could not be reached. The test comes before the subtraction
    // is used, so no negative index arises.
    return offsetHours >= kTimeZoneFirst && offsetHours <= kTimeZoneLast ? kTimeZones[offsetHours - kTimeZoneFirst]
                                                                         : kEmptySettingsRow;
}

// The usual way to a common text; CameraTitle, for one, gets "Camera 1" or "Camera 2" here and
// puts the mirror mark in front. Texts with places such as %1 come back unfilled, and the caller
// completes them.
QString LabelText(Label label, int languageIndex)
{
    // Two independent checks lie on this path: CommonRow guards the label and cellText the
    // language. A bad label with a good language reads a cell of the fallback row, while a bad
    // language yields a default QString whatever the label is.
    return cellText(CommonRow(label).cells, languageIndex);
}

// Works like LabelText on the settings captions. The language index has the same meaning in both,
// 0 for Korean and 1 for English, so a window can pass one index to all the text functions.
QString CaptionText(SettingsCaption caption, int languageIndex)
{
    // The array inside the row turns into a pointer to its first cell in this call. That is safe
    // to hold during the call because CaptionRow returns a reference to static data and not a row
    // built for the occasion.
    return cellText(CaptionRow(caption).cells, languageIndex);
}

// The title comes with its leading blanks: section 1 in English is "Time Settings" after five
// spaces. A caller that wants the bare words has to trim the result.
QString SectionTitle(int section, int languageIndex)
{
    // The section number is checked in SectionRow and the language in cellText, in that order, so
    // neither index reaches an array unchecked and this function needs no test of its own.
    return cellText(SectionRow(section).cells, languageIndex);
}

// Takes the same item number as OptionLabel, so a settings line can get its name and its choices
// with one number. Item 37 in English is "Battery Voltage", and its options are those for 12V and
// 24V.
QString SettingsItemName(int item, int languageIndex)
{
    // The name is returned as stored, so item 29 still has its doubled ampersand. Where the text
    // is drawn without shortcut handling, both characters would be seen.
    return cellText(ItemNameRow(item).cells, languageIndex);
}

// Finds one option text by variant, row and option. Variant 0 is Korean, and 1 and 2 are two
// English wordings: row 17 has "Sensitive(1)" in variant 1 and "H(1)" in variant 2, so here,
// unlike in the label rows, index 2 makes a visible difference. The pointer leads to static text
// which the caller neither owns nor frees. Some rows hold two pairs, as row 39 does with
// "Low(11.8)" and "High(12.8)" before "Low(23.8)" and "High(24.8)", so the meaning of an option
// number depends on its row.
const char16_t* OptionCell(int variant, int row, int option)
{
    // All three indexes are tested before the table is touched. This matters most for the inner
    // ones: an option number of 6 would not leave the array as a whole but land on the first
    // option of the next row, and so show a plausible text for the wrong item. Each bound is
    // exclusive, so with three variants, 50 rows and six options the last cell is 2, 49, 5.
    if (variant < 0 || variant >= kOptionVariants || row < 0 || row >= kOptionRows || option < 0 ||
        option >= kOptionsPerItem)
        return kEmpty;
    // OptionCell(1, 39, 2), for example, is the third text of row 39 in the longer English
    // wording, "Low(23.8)". An unused slot of a row is in range too and comes back as the table
    // has it, so a valid index does not prove that the item has such an option.
    return kOptions[variant][row][option];
}

// Gives an option text as a QString, with the arguments in the order of the other text functions:
// what is wanted first, the language last. OptionLabel(28, 4, 1) is the "20day" choice of the
// format alarm, with its five leading blanks.
QString OptionLabel(int item, int option, int languageIndex)
{
    // The order of the arguments changes here, as the language becomes the first index of the
    // table. All three are ints, so the compiler would not notice a swap. The language is held to
    // the number of variants and not to kLanguageColumns, so an index of 3 gets the fallback here
    // even where a label row has a fourth column to offer.
    return QString::fromUtf16(OptionCell(languageIndex, item, option));
}

// Gives the place name alone, without the hours. A list that is to show "GMT +9" as well has to
// build that part from the offset it passed in.
QString TimeZoneName(int offsetHours, int languageIndex)
{
    // An offset outside the table, such as 14, ends in a cell of the fallback row and not in the
    // nearest zone, so a value read from a damaged setting does not pass for a real place.
    return cellText(TimeZoneRow(offsetHours).cells, languageIndex);
}

}  // namespace talvo
