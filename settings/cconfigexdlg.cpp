/*
 * Shows a device's settings on one page, lets the user edit them and saves them back to the
 * settings folder. The record m_record is the shared state: a load or a reset fills it, Refresh
 * copies it to the controls, and the handlers write what the user does back into it. The
 * constructor builds the page once with a starting record; exec() then loads the real settings
 * before the dialog comes up. OK first reads the typed fields back into the record and closes the
 * dialog only when the save succeeds. System time and time zone exclude each other on the page, so
 * turning one on disables the other's controls.
 */
#include "settings/cconfigexdlg.h"

#include "core/viewersettings.h"
#include "i18n/labels.h"
#include "settings/ctimezoneexdlg.h"
#include "skin/cmsgboxdlg.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/skinfonts.h"
#include "skin/skinimages.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

using namespace talvo;

namespace {

// Option buttons: chosen ones in the highlight skin, the others plain.
constexpr int kChosenNormal = 2277;
constexpr int kChosenPressed = 2278;
constexpr int kChosenHover = 2279;
constexpr int kPlainNormal = 2280;
constexpr int kPlainPressed = 2281;
constexpr int kPlainHover = 2282;
const QColor kChosenColour(254, 198, 3);
const QColor kPlainColour(153, 153, 153);

// Text buttons (Default, OK, Cancel, Select) wear the message box's button skin.
constexpr int kTextButtonNormal = 2231;
constexpr int kTextButtonPressed = 2232;
constexpr int kTextButtonHover = 2233;
// The folder button wears the main window's folder picture.
constexpr int kFolderNormal = 2012;
constexpr int kFolderPressed = 2013;
constexpr int kFolderHover = 2014;
constexpr int kFolderDisabled = 2011;
// The main window's level-slider channel, stretched to the page's sliders.
constexpr int kSliderChannel = 2005;
constexpr int kThumbWidth = 8;
constexpr int kSliderHeight = 14;

const QColor kLabelColour(204, 204, 204);
const QColor kMarkColour(136, 136, 136);
const QColor kFieldText(255, 255, 255);
const QColor kFieldBackground(51, 51, 51);
const QColor kFieldBorder(70, 70, 70);

// DrawText flags.
constexpr int kLeft = 0x0000;
constexpr int kCentre = 0x0001;
constexpr int kRight = 0x0002;
constexpr int kVCentre = 0x0004 | 0x0020; // with DT_SINGLELINE

// The page grid of the background picture: two columns of six 38-pixel rows from y 44.
constexpr int kLeftColumn = 12;
constexpr int kRightColumn = 452;
constexpr int kColumnWidth = 415;
constexpr int kRowTop = 44;
constexpr int kRowHeight = 38;
constexpr int kBottomBarTop = 281;

// Row 0 starts at y 44 and row 5 at 44 + 38 * 5 = 234; that last row ends at 272, above the bottom
// bar at 281.
constexpr int rowTop(int row)
{
    return kRowTop + kRowHeight * row;
}

// One setting shown as a row of buttons of which one is chosen. The buttons' ids run on from
// firstId without gaps, because an id is turned into an index by subtraction.
struct OptionGroup
{
    int item;
    int firstId;
};
constexpr OptionGroup kOptionGroups[] = {
    {kItemVoiceRecording, CConfigExDlg::IDC_VOICE_OFF},
    {kItemResolution, CConfigExDlg::IDC_720P},
    {kItemQuality, CConfigExDlg::IDC_HIGH},
    {kItemDisplayType, CConfigExDlg::IDC_LCD},
};

// Ties a setting to its slider's control id. Refresh and ReadBackFields walk the table, so a
// slider added to the page needs a row here to be filled and read back.
struct SliderRow
{
    int item;
    int id;
};
constexpr SliderRow kSliders[] = {
    {kItemDrivingSensitivityX, CConfigExDlg::IDC_SENSITIVITY_X},
    {kItemDrivingSensitivityY, CConfigExDlg::IDC_SENSITIVITY_Y},
    {kItemDrivingSensitivityZ, CConfigExDlg::IDC_SENSITIVITY_Z},
    {kItemSpeakerVolume, CConfigExDlg::IDC_VOLUME},
    {kItemFrameRate, CConfigExDlg::IDC_FRAME_RATE},
};

// Gives 0 for an id that is no slider's; OnSliderChanged then leaves when the record has no value
// for the item.
int sliderItem(int id)
{
    for (const SliderRow& row : kSliders) {
        if (row.id == id)
            return row.item;
    }
    return 0;
}

// Finds the button's group by its distance from each group's first id: an id two above firstId is
// index 2, if the group has at least three buttons. On false, group and index are left as they
// were. The id ranges of the groups must not overlap, as the first match wins.
bool findOption(int id, OptionGroup& group, int& index)
{
    for (const OptionGroup& candidate : kOptionGroups) {
        const int k = id - candidate.firstId;
        if (k >= 0 && k < OptionButtonCount(candidate.item)) {
            group = candidate;
            index = k;
            return true;
        }
    }
    return false;
}

// Lets through the digits, the two erasing keys, left, right and Escape. Tab, Enter, letters and
// punctuation are stopped, so Enter cannot close the dialog. Modifiers are not looked at: a
// shortcut made with a letter key is stopped too.
bool passesKeyFilter(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
        return true;
    default:
        return key >= Qt::Key_0 && key <= Qt::Key_9;
    }
}

} // namespace

// The setup is moved into m_setup before the body runs, since BuildPage takes the font, the
// language and the clock from it.
CConfigExDlg::CConfigExDlg(QWidget* parent, ConfigDialogSetup setup)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_setup(std::move(setup))
{
    setModal(true);
    m_settingsFolder = m_setup.settingsFolder;
    m_lastPickedFolder = m_settingsFolder;
    m_background = SkinBitmap(kBackgroundBitmap);
    // The page is laid out in fixed pixels, so the window takes the size of its background
    // picture, or the nominal size when the picture did not load.
    setFixedSize(m_background.isNull() ? QSize(kWidth, kHeight) : m_background.size());
    // Every key on its way to the dialog or one of its fields passes the key filter first.
    qApp->installEventFilter(this);
    BuildPage();
}

// The child widgets are deleted by the base class, after this class's members are gone. Handlers
// that capture the dialog must be cut off before that, or a late focus or text signal would reach
// destroyed members.
CConfigExDlg::~CConfigExDlg()
{
    qApp->removeEventFilter(this);
    // The fields lose their focus as the widgets go, after the record and the tables have gone.
    for (CSkinEdit* field : std::as_const(m_valueFields))
        field->disconnect(this);
    for (CSkinEdit* field : {m_dateField, m_timeField}) {
        if (field)
            field->disconnect(this);
    }
}

// The dialog's one source of time. A clock given in the setup therefore governs the running
// fields, the defaults and the save alike.
QDateTime CConfigExDlg::Now() const
{
    return m_setup.now ? m_setup.now() : QDateTime::currentDateTime();
}

// Both texts go into one arg() call, which fills the two places in a single pass: a version text
// that itself held a %2 would not be filled in again. An empty version shows as five dashes.
QString CConfigExDlg::VersionText(const QString& hardware, const QString& software)
{
    const QString none = QStringLiteral("-----");
    return QStringLiteral("● HW : %1                 ● SW : %2")
        .arg(hardware.isEmpty() ? none : hardware, software.isEmpty() ? none : software);
}

// The offset gets a sign and two digits: 9 gives "[GMT +09:00]" and -5 gives "[GMT -05:00]".
// Outside the known range the text ends there, so no zone name is asked for an offset that has
// none.
QString CConfigExDlg::TimeZoneFieldText(int offset, int languageIndex)
{
    const QString gmt = QString::asprintf("[GMT %+03d:00]", offset);
    if (offset < kTimeZoneFirst || offset > kTimeZoneLast)
        return gmt;
    return gmt + u' ' + TimeZoneName(offset, languageIndex);
}

// Null for an id without a control or with one of another class. The callers here use the result
// unchecked, so they may pass only ids whose buttons BuildPage has made.
CxSkinButton* CConfigExDlg::button(int id) const
{
    return qobject_cast<CxSkinButton*>(control(id));
}

CMySliderCtrl* CConfigExDlg::slider(int id) const
{
    return qobject_cast<CMySliderCtrl*>(control(id));
}

// The dialog owns the label as its child. The pointer is returned for later changes of text or
// colour and may be dropped, as for the version caption.
CSkinStatic* CConfigExDlg::AddStatic(const QString& text, const QRect& rect, const QFont& font, int format)
{
    auto* label = new CSkinStatic(this);
    label->setGeometry(rect);
    label->setSkinFont(font);
    label->setTransparent(true);
    label->setTextColour(kLabelColour);
    label->setTextFormat(format);
    label->setText(text);
    // Labels are part of the background: pressing one drags the dialog.
    connect(label, &CSkinStatic::dragRequested, this, &CConfigExDlg::StartDrag);
    return label;
}

// The field is not entered in m_controls, so the caller must keep the pointer: the sliders' fields
// go into m_valueFields, the others into members of their own. A field with handlers must also be
// disconnected in the destructor.
CSkinEdit* CConfigExDlg::AddField(const QRect& rect, int fontHeight)
{
    auto* field = new CSkinEdit(this);
    field->setGeometry(rect);
    field->setAlignment(1);
    field->setFontHeight(fontHeight);
    field->setTextColour(kFieldText);
    field->SetBackground(kFieldBackground);
    field->setLightBorderColour(kFieldBorder);
    field->setDarkBorderColour(kFieldBorder);
    field->setBorderWidth(1);
    field->RecreateEdit(CSkinEdit::ES_AUTOHSCROLL);
    return field;
}

CxSkinButton* CConfigExDlg::AddTextButton(int id, const QString& text, const QRect& rect)
{
    auto* button = new CxSkinButton(text, CxSkinButton::PushButton, rect, this, id);
    button->setFont(m_setup.look.firstFont);
    button->SetBitmaps(kTextButtonNormal, kTextButtonPressed, kTextButtonHover, kTextButtonNormal, 0);
    button->setNormalTextColour(QColor(204, 204, 204));
    button->setHoverTextColour(QColor(255, 255, 255));
    // A press on the button leaves the focus in the field being typed in, so editFocusLost does
    // not come before the click. That is why OnSave has to read the fields itself.
    button->setFocusPolicy(Qt::NoFocus);
    m_controls.insert(id, button);
    return button;
}

// Starts plain and enabled. For the option groups Refresh later picks the chosen button; the
// toggle faces get their lasting look from BuildPage straight away.
CxSkinButton* CConfigExDlg::AddOptionButton(int id, const QString& text, const QRect& rect)
{
    auto* button = new CxSkinButton(text, CxSkinButton::PushButton, rect, this, id);
    button->setFont(m_setup.look.firstFont);
    button->setTextFormat(kLeft | kVCentre);
    button->setFocusPolicy(Qt::NoFocus);
    SkinOption(button, false);
    m_controls.insert(id, button);
    return button;
}

// Disabling the chosen button also keeps it from being clicked again, so a group cannot be left
// without a choice by pressing it. A caller that wants a highlighted button to stay clickable must
// enable it again afterwards.
void CConfigExDlg::SkinOption(CxSkinButton* button, bool chosen)
{
    // A chosen button is disabled, so its disabled picture is the highlight.
    if (chosen)
        button->SetBitmaps(kChosenNormal, kChosenPressed, kChosenHover, kChosenNormal, 0);
    else
        button->SetBitmaps(kPlainNormal, kPlainPressed, kPlainHover, kPlainNormal, 0);
    const QColor colour = chosen ? kChosenColour : kPlainColour;
    button->setNormalTextColour(colour);
    button->setHoverTextColour(colour);
    button->setEnabled(!chosen);
}

// Makes a field and a slider that edit the same value of the record, and the marks below. Leaving
// the field moves the slider; pressing or dragging the slider rewrites the field through
// OnSliderChanged.
void CConfigExDlg::AddSliderRow(int item, int sliderId, int left, int top, const QStringList& marks)
{
    const QFont markFont = CellHeightFont(QStringLiteral("Arial"), 12, QFont::Normal);
    CSkinEdit* field = AddField(QRect(left + 180, top + 4, 34, 19), 13);
    m_valueFields.insert(item, field);
    // A value typed in the field moves the slider once the field is left; one the slider cannot
    // take stays for the save to point out.
    connect(field, &CSkinEdit::editFocusLost, this, [this, item, sliderId] {
        // The value goes into the record in the form SliderValueOfField returns, not as typed.
        // When there is none, record and slider both keep their last good value.
        if (const std::optional<QString> value = SliderValueOfField(item, m_valueFields.value(item)->editText())) {
            m_record.item(item)->text = *value;
            // The slider is looked up by id when the signal comes, because it does not exist yet
            // when this handler is connected.
            slider(sliderId)->setPosition(SliderPosition(item, *value));
            slider(sliderId)->update();
        }
    });

    // The field ends at left + 214, which leaves 8 pixels before the slider. The slider is 415 -
    // 222 - 8 = 185 wide and stops 8 pixels short of the column's edge.
    const int sliderLeft = left + 222;
    const int sliderWidth = kColumnWidth - 222 - 8;
    auto* slider = new CMySliderCtrl(this, sliderId);
    slider->SetSkin(kSliderChannel, sliderWidth, kSliderHeight, kThumbWidth, kSliderHeight);
    slider->move(sliderLeft, top + 6);
    slider->SetRangeMax(SliderMaximum(item));
    // A press alone already changes the value, so a click on the channel counts without a drag;
    // both signals carry the slider's id.
    connect(slider, &CMySliderCtrl::sliderPressed, this, &CConfigExDlg::OnSliderChanged);
    connect(slider, &CMySliderCtrl::sliderDragged, this, &CConfigExDlg::OnSliderChanged);
    m_controls.insert(sliderId, slider);

    // The marks under the slider: first at the left end, last at the right end, a middle one
    // (the first step) just after the first.
    const int markTop = top + 21;
    const int markHeight = 15;
    // For a width of 185 a third is 61: the marks start 0, 61 and 124 pixels along, the last one
    // right-aligned so that its text ends with the slider.
    const int third = sliderWidth / 3;
    // With one text only the left end is marked, with two both ends, with three the middle as
    // well. An empty list leaves the slider without marks.
    if (marks.size() >= 1)
        AddStatic(marks.front(), QRect(sliderLeft, markTop, third, markHeight), markFont, kLeft | kVCentre)
            ->setTextColour(kMarkColour);
    if (marks.size() == 3)
        AddStatic(marks[1], QRect(sliderLeft + third, markTop, third, markHeight), markFont,
                  kCentre | kVCentre)
            ->setTextColour(kMarkColour);
    if (marks.size() >= 2)
        AddStatic(marks.back(), QRect(sliderLeft + sliderWidth - third, markTop, third, markHeight), markFont,
                  kRight | kVCentre)
            ->setTextColour(kMarkColour);
}

// Makes and connects the controls, then fills them from a starting record. The other methods use
// the controls unchecked, so this has to run before them; the constructor sees to that.
void CConfigExDlg::BuildPage()
{
    // A second pass would lay a second set of widgets over the first and connect them too.
    if (m_built)
        return;
    m_built = true;
    const int language = languageIndex();
    const QFont& font = m_setup.look.firstFont;

    // Collects up to three labels of an item and leaves out the empty ones, so the size of the
    // list tells AddSliderRow how many marks to draw.
    auto options = [language](int item) {
        QStringList texts;
        for (int k = 0; k < 3; ++k) {
            const QString text = OptionLabel(item, k, language);
            if (!text.isEmpty())
                texts << text;
        }
        return texts;
    };
    auto name = [&](int item, int column, int row, int width) {
        CSkinStatic* label =
            AddStatic(SettingsItemName(item, language), QRect(column + 8, rowTop(row), width, kRowHeight),
                      font, kLeft | kVCentre);
        m_nameLabels.insert(item, label);
    };

    // Top bar: the title beside the gear of the background, Default at the right.
    m_title = AddStatic(CaptionText(SettingsCaption::Title, language), QRect(40, 0, 400, 36), font,
                        kLeft | kVCentre);
    AddTextButton(IDC_DEFAULT, CaptionText(SettingsCaption::Default, language),
                  QRect(kWidth - 12 - 76, 7, 76, 22));
    connect(button(IDC_DEFAULT), &QAbstractButton::clicked, this, &CConfigExDlg::OnDefault);

    // Left column.
    const int L = kLeftColumn;
    name(0, L, 0, 170);
    m_pathField = AddField(QRect(L + 180, rowTop(0) + 9, 170, 20), 13);
    m_pathField->setAlignment(0); // a long path shows its beginning, not a cut middle
    // Shows the file the folder button found; a typed path would be neither loaded nor saved to.
    m_pathField->RecreateEdit(CSkinEdit::ES_AUTOHSCROLL | CSkinEdit::ES_READONLY);
    auto* folder = new CxSkinButton(QString(), CxSkinButton::PushButton,
                                    QRect(L + 356, rowTop(0) + 7, 52, 25), this, IDC_FOLDER);
    folder->SetBitmaps(kFolderNormal, kFolderPressed, kFolderHover, kFolderDisabled, 0);
    folder->setFocusPolicy(Qt::NoFocus);
    m_controls.insert(IDC_FOLDER, folder);
    connect(folder, &QAbstractButton::clicked, this, &CConfigExDlg::OnFolder);

    const int sensitivityIds[] = {IDC_SENSITIVITY_X, IDC_SENSITIVITY_Y, IDC_SENSITIVITY_Z};
    for (int axis = 0; axis < 3; ++axis) {
        // Relies on the item numbers of the X, Y and Z axes following one another: axis 2 is the Z
        // item and goes to row 3.
        const int item = kItemDrivingSensitivityX + axis;
        name(item, L, 1 + axis, 170);
        AddSliderRow(item, sensitivityIds[axis], L, rowTop(1 + axis), options(item));
    }
    name(kItemVoiceRecording, L, 4, 170);
    name(kItemSpeakerVolume, L, 5, 170);
    AddSliderRow(kItemSpeakerVolume, IDC_VOLUME, L, rowTop(5), options(kItemSpeakerVolume));

    // Right column.
    const int R = kRightColumn;
    name(kItemFrameRate, R, 0, 170);
    AddSliderRow(kItemFrameRate, IDC_FRAME_RATE, R, rowTop(0), options(kItemFrameRate));
    name(kItemResolution, R, 1, 150);
    name(kItemQuality, R, 2, 150);
    name(kItemDisplayType, R, 3, 150);
    name(kItemSystemTime, R, 4, 150);
    AddStatic(CaptionText(SettingsCaption::Version, language), QRect(R + 8, rowTop(5), 150, kRowHeight), font,
              kLeft | kVCentre);

    for (const OptionGroup& group : kOptionGroups) {
        const bool left = group.item == kItemVoiceRecording;
        const int x = left ? L + 180 : R + 158;
        // These rows must match the ones given to name() above, or the buttons would stand beside
        // another setting's name.
        const int row = left ? 4 : group.item == kItemResolution ? 1 : group.item == kItemQuality ? 2 : 3;
        for (int k = 0; k < OptionButtonCount(group.item); ++k) {
            // Buttons are 80 wide at a step of 84. In the right column they start at x 452 + 158 =
            // 610, so a third one would span 778 to 858, inside the column's end at 867.
            CxSkinButton* option = AddOptionButton(group.firstId + k, OptionLabel(group.item, k, language),
                                                   QRect(x + k * 84, rowTop(row) + 8, 80, 22));
            connect(option, &QAbstractButton::clicked, this,
                    [this, id = group.firstId + k] { OnOptionButton(id); });
        }
    }

    // System Time: the toggle's two faces in one place, the date, a dash and the time.
    const int systemTop = rowTop(4) + 8;
    const QString setText = OptionLabel(kItemSystemTime, 0, language);
    for (const int id : {IDC_SYSTEM_TIME_OFF_FACE, IDC_SYSTEM_TIME_ON_FACE}) {
        CxSkinButton* face = AddOptionButton(id, setText, QRect(R + 158, systemTop, 72, 22));
        // The skin is fixed here for good: later only the visibility of the two faces is switched,
        // never their look.
        SkinOption(face, id == IDC_SYSTEM_TIME_ON_FACE);
        face->setEnabled(true); // a face is a toggle, pressing the highlighted one turns it off
        connect(face, &QAbstractButton::clicked, this, [this, id] { OnSystemTimeFace(id); });
    }
    m_dateField = AddField(QRect(R + 234, systemTop + 1, 94, 20), 12);
    m_dateTimeDash = AddStatic(OptionLabel(kItemSystemTime, 1, language), QRect(R + 328, systemTop, 12, 22),
                               font, kCentre | kVCentre);
    m_timeField = AddField(QRect(R + 340, systemTop + 1, 70, 20), 12);
    // The fields run with the clock until the user types a date or time of their own, which is
    // then what the camera's clock is set to.
    for (CSkinEdit* field : {m_dateField, m_timeField}) {
        connect(field, &CSkinEdit::editTextChanged, this, [this] {
            if (!m_showingClock)
                m_clockTyped = true;
        });
    }
    m_clockTimer.setInterval(1000);
    connect(&m_clockTimer, &QTimer::timeout, this, [this] {
        // Not under the cursor of someone about to type.
        const bool inField = m_dateField->innerEdit()->hasFocus() || m_timeField->innerEdit()->hasFocus();
        // Record and fields advance together, so a later ShowClock has the same time to show. Once
        // something is typed the clock stands still until Refresh or a new switch-on of the system
        // time clears m_clockTyped.
        if (m_record.systemTime.text == u"1" && !m_clockTyped && !inField) {
            m_record.systemDateText = SettingsDateText(Now());
            m_record.systemTimeText = SettingsTimeText(Now());
            ShowClock();
        }
    });
    m_clockTimer.start();

    m_version = AddStatic(QString(), QRect(R + 158, rowTop(5), kColumnWidth - 160, kRowHeight), font,
                          kLeft | kVCentre);

    // Bottom bar: OK left and Cancel right of the middle.
    const int middle = kWidth / 2;
    // OK ends 4 pixels left of the middle and Cancel starts 4 pixels right of it, a gap of 8.
    AddTextButton(IDC_SAVE, CaptionText(SettingsCaption::Ok, language),
                  QRect(middle - 4 - 76, kBottomBarTop + 5, 76, 22));
    AddTextButton(IDC_CANCEL_BUTTON, CaptionText(SettingsCaption::Cancel, language),
                  QRect(middle + 4, kBottomBarTop + 5, 76, 22));
    connect(button(IDC_SAVE), &QAbstractButton::clicked, this, &CConfigExDlg::OnSave);
    // Cancel drops the edits held in the record. A folder picked meanwhile stays chosen, since
    // TakeFolder has already passed it on.
    connect(button(IDC_CANCEL_BUTTON), &QAbstractButton::clicked, this, &CConfigExDlg::reject);

    // The time-zone controls, in the bottom bar right of Cancel; hidden until offered.
    const QString zoneSetText = OptionLabel(kItemTimeZone, 0, language);
    for (const int id : {IDC_TIME_ZONE_OFF_FACE, IDC_TIME_ZONE_ON_FACE}) {
        CxSkinButton* face =
            AddOptionButton(id, zoneSetText, QRect(kRightColumn + 76, kBottomBarTop + 5, 72, 22));
        SkinOption(face, id == IDC_TIME_ZONE_ON_FACE);
        face->setEnabled(true);
        connect(face, &QAbstractButton::clicked, this, [this, id] { OnTimeZoneFace(id); });
    }
    m_timeZoneField =
        AddStatic(QString(), QRect(kRightColumn + 152, kBottomBarTop, 200, 31), font, kLeft | kVCentre);
    AddTextButton(IDC_TIME_ZONE_SELECT, OptionLabel(kItemTimeZone, 1, language),
                  QRect(kRightColumn + kColumnWidth - 60, kBottomBarTop + 5, 60, 22));
    connect(button(IDC_TIME_ZONE_SELECT), &QAbstractButton::clicked, this, &CConfigExDlg::OnTimeZoneSelect);

    // Values and present flags must both be set before Refresh, which hides the controls of a
    // setting that is not present. This gives the page a definite state before anything is loaded.
    m_record.reset(true, Now());
    m_record.setPagePresentFlags();
    Refresh();
}

// Loads the settings on the first call only; later calls return true without touching the edits.
// False means that the user cancelled the load. Any other outcome is put on the page.
bool CConfigExDlg::OnInitDialog()
{
    if (m_initialised)
        return true;
    m_initialised = true;
    // The load may move m_settingsFolder to another folder; the copy lets ApplyLoad notice that.
    const QString before = m_settingsFolder;
    const LoadResult result = LoadDeviceSettings(m_settingsFolder, m_record, SequenceContext());
    if (result.outcome == LoadOutcome::Cancelled)
        return false;
    ApplyLoad(result, before);
    return true;
}

// The load runs before the dialog is shown, so its questions come up first. When it is cancelled,
// the caller gets Rejected and the page never appears.
int CConfigExDlg::exec()
{
    if (!OnInitDialog())
        return Rejected;
    return QDialog::exec();
}

// Brings the page in line with a finished load: first the folder if the load changed it, then the
// file's path, the zone offset and last the controls.
void CConfigExDlg::ApplyLoad(const LoadResult& result, const QString& folderBefore)
{
    if (m_settingsFolder != folderBefore)
        TakeFolder(m_settingsFolder);
    m_pathField->SetEditText(result.settingsFile);
    bool ok = false;
    // A text such as "+09" reads as 9. One that is no number leaves m_currentOffset alone, so the
    // zone chooser still opens at the offset known before.
    const int offset = m_record.gmtOffset.toInt(&ok);
    if (ok)
        m_currentOffset = offset;
    Refresh();
}

// Makes the folder current, the start of the next folder choice, and known outside the dialog.
// Without a viewer settings file it is not remembered beyond this dialog and its folderChosen
// callback.
void CConfigExDlg::TakeFolder(const QString& folder)
{
    m_settingsFolder = folder;
    m_lastPickedFolder = folder;
    if (m_setup.folderChosen)
        m_setup.folderChosen(folder);
    if (!m_setup.viewerSettingsFile.isEmpty())
        WriteSettingsFolder(m_setup.viewerSettingsFile, folder);
}

// Builds the callbacks through which the load and save sequences talk to the user. They hold a
// bare pointer to the dialog, so a context must not outlive it.
SettingsSequenceContext CConfigExDlg::SequenceContext()
{
    SettingsSequenceContext context;
    context.owner = this;
    context.languageIndex = languageIndex();
    context.showMessage = [this](QWidget*, int type, const QString& text) {
        return Ask(type, text);
    };
    // An empty start means no preference and falls back to the folder picked last.
    context.chooseFolder = [this](QWidget* owner, const QString& start) {
        if (m_setup.chooseFolder)
            return m_setup.chooseFolder(owner, start.isEmpty() ? m_lastPickedFolder : start);
        return QFileDialog::getExistingDirectory(
            owner, QString(), start.isEmpty() ? m_lastPickedFolder : start, QFileDialog::ShowDirsOnly);
    };
    context.now = [this] {
        return Now();
    };
    return context;
}

// Returns the answer as the message box's id, which OnDefault compares with kIdOk. A showMessage
// hook in the setup must answer with the same ids.
int CConfigExDlg::Ask(int type, const QString& text)
{
    // The box is modal, which keeps the dialog from taking input while it is up.
    if (m_setup.showMessage)
        return m_setup.showMessage(this, type, text);
    return CMsgBoxDlg::ShowMessage(this, m_setup.look, type, text);
}

// Copies in one direction, from the record to the controls, and overwrites whatever is typed but
// not yet read back. Call it after the record has changed as a whole; the handlers for single
// controls update only their own part.
void CConfigExDlg::Refresh()
{
    for (const SliderRow& row : kSliders) {
        const SettingsValue* value = m_record.item(row.item);
        // The local variable hides the method of the same name, hence the explicit this.
        CMySliderCtrl* slider = this->slider(row.id);
        slider->setPosition(SliderPosition(row.item, value->text));
        slider->update();
        m_valueFields.value(row.item)->SetEditText(SliderFieldText(row.item, value->text));
        slider->setVisible(value->present);
        m_valueFields.value(row.item)->setVisible(value->present);
    }
    for (const OptionGroup& group : kOptionGroups) {
        const SettingsValue* value = m_record.item(group.item);
        const int chosen = ChosenOptionButton(group.item, value->text);
        for (int k = 0; k < OptionButtonCount(group.item); ++k) {
            CxSkinButton* option = button(group.firstId + k);
            // When no index equals the chosen one, all buttons of the group stay plain and
            // clickable.
            SkinOption(option, k == chosen);
            option->setVisible(value->present);
        }
    }

    const bool systemTimeOn = m_record.systemTime.text == u"1";
    const bool zoneInUse = m_record.timeZoneInUse.text == u"1";
    ShowSystemTimeFace(systemTimeOn);
    // Cleared before the fields are rewritten: from here they hold the record's time, no longer
    // the user's.
    m_clockTyped = false;
    ShowClock();
    for (QWidget* widget : {static_cast<QWidget*>(m_dateField), static_cast<QWidget*>(m_dateTimeDash),
                            static_cast<QWidget*>(m_timeField)})
        widget->setVisible(m_record.systemTime.present);
    // The two ways of setting the clock lock each other out: a zone in use greys the date and
    // time, and the system time switched on greys the zone controls.
    SetDateTimeEnabled(!zoneInUse);
    ShowTimeZoneFace(zoneInUse);
    SetTimeZoneControlsEnabled(!systemTimeOn);
    bool ok = false;
    const int offset = m_record.gmtOffset.toInt(&ok);
    m_timeZoneField->setText(ok ? TimeZoneFieldText(offset, languageIndex()) : QString());
    UpdateTimeZoneVisibility();

    m_version->setText(VersionText(m_record.hardwareVersion, m_record.softwareVersion));
}

// Only switches which face is seen; the record and the fields are the caller's business. If the
// setting is not present, both faces stay hidden.
void CConfigExDlg::ShowSystemTimeFace(bool on)
{
    const bool present = m_record.systemTime.present;
    control(IDC_SYSTEM_TIME_ON_FACE)->setVisible(present && on);
    control(IDC_SYSTEM_TIME_OFF_FACE)->setVisible(present && !on);
}

void CConfigExDlg::ShowTimeZoneFace(bool on)
{
    const bool present = m_record.timeZoneInUse.present;
    control(IDC_TIME_ZONE_ON_FACE)->setVisible(present && on);
    control(IDC_TIME_ZONE_OFF_FACE)->setVisible(present && !on);
}

void CConfigExDlg::SetTimeZoneControlsEnabled(bool enabled)
{
    for (const int id : {IDC_TIME_ZONE_OFF_FACE, IDC_TIME_ZONE_ON_FACE, IDC_TIME_ZONE_SELECT})
        control(id)->setEnabled(enabled);
    m_timeZoneField->setEnabled(enabled);
}

// The flag has to be up before the first field is written and down after the second, so that the
// change handler does not take the program's own text for the user's typing.
void CConfigExDlg::ShowClock()
{
    m_showingClock = true;
    m_dateField->SetEditText(m_record.systemDateText);
    m_timeField->SetEditText(m_record.systemTimeText);
    m_showingClock = false;
}

// Checks the fields in page order and stops at the first bad one: the user gets a message, the
// focus goes to that field and the result is empty. Values accepted before it are already in the
// record. On success the result is the time the save is to work with.
std::optional<QDateTime> CConfigExDlg::ReadBackFields()
{
    const int language = languageIndex();
    for (const SliderRow& row : kSliders) {
        CSkinEdit* field = m_valueFields.value(row.item);
        // A setting that is not present has its field hidden, so its text must not block the save.
        if (!m_record.item(row.item)->present)
            continue;
        const std::optional<QString> value = SliderValueOfField(row.item, field->editText());
        if (!value) {
            Ask(kMessageWarning, LabelText(Label::InvalidSettingValue, language)
                                     .arg(SettingsItemName(row.item, language).trimmed(),
                                          SliderFieldChoices(row.item)));
            field->innerEdit()->setFocus(Qt::OtherFocusReason);
            return std::nullopt;
        }
        m_record.item(row.item)->text = *value;
        slider(row.id)->setPosition(SliderPosition(row.item, *value));
    }
    if (m_record.systemTime.text != u"1" || !m_record.systemTime.present)
        return Now();
    // An untouched clock is taken at the moment of saving, because the fields can lag behind, for
    // example while the cursor stands in one.
    if (!m_clockTyped)
        return Now();
    const std::optional<QDate> date = SettingsDateOfText(m_dateField->editText());
    if (!date) {
        Ask(kMessageWarning, LabelText(Label::InvalidSettingDate, language));
        m_dateField->innerEdit()->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    const std::optional<QTime> time = SettingsTimeOfText(m_timeField->editText());
    if (!time) {
        Ask(kMessageWarning, LabelText(Label::InvalidSettingTime, language));
        m_timeField->innerEdit()->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    // Date and time are valid on their own by now. The record gets them rewritten in its own
    // format rather than as typed.
    const QDateTime typed(*date, *time);
    m_record.systemDateText = SettingsDateText(typed);
    m_record.systemTimeText = SettingsTimeText(typed);
    return typed;
}

void CConfigExDlg::SetDateTimeEnabled(bool enabled)
{
    m_dateField->setEnabled(enabled);
    m_timeField->setEnabled(enabled);
}

// The Select button can show before the rest: after the system time is turned off it is offered
// even if the record has no zone setting. The zone text and the toggle follow once a zone is
// picked and the setting counts as present.
void CConfigExDlg::UpdateTimeZoneVisibility()
{
    const bool present = m_record.timeZoneInUse.present;
    m_timeZoneField->setVisible(present);
    control(IDC_TIME_ZONE_SELECT)->setVisible(present || m_timeZoneOffered);
    ShowTimeZoneFace(m_record.timeZoneInUse.text == u"1");
}

// The position becomes the record's text, and the field is written from that text, so all three
// agree. Assigning the value here also replaces anything half typed in the field.
void CConfigExDlg::OnSliderChanged(int id)
{
    const int item = sliderItem(id);
    SettingsValue* value = m_record.item(item);
    if (!value)
        return;
    value->text = SliderValueText(item, slider(id)->position());
    m_valueFields.value(item)->SetEditText(SliderFieldText(item, value->text));
}

// Stores the button's value and reskins the whole group, which disables the new choice and enables
// the one before it.
void CConfigExDlg::OnOptionButton(int id)
{
    OptionGroup group{};
    int index = 0;
    if (!findOption(id, group, index))
        return;
    m_record.item(group.item)->text = OptionButtonValue(group.item, index);
    for (int k = 0; k < OptionButtonCount(group.item); ++k)
        SkinOption(button(group.firstId + k), k == index);
}

// The id names the face that was pressed, that is, the state being left: the off face turns the
// system time on.
void CConfigExDlg::OnSystemTimeFace(int id)
{
    if (id == IDC_SYSTEM_TIME_OFF_FACE) {
        m_record.setSystemTime(true, Now());
        ShowSystemTimeFace(true);
        SetDateTimeEnabled(true);
        // A time typed earlier no longer counts, so the fields start running with the clock again.
        m_clockTyped = false;
        ShowClock();
        SetTimeZoneControlsEnabled(false);
        ShowTimeZoneFace(false);
    } else {
        m_record.setSystemTime(false);
        ShowSystemTimeFace(false);
        SetTimeZoneControlsEnabled(true);
        // Nothing in these methods clears this again: once offered, the Select button stays for
        // the life of the dialog.
        m_timeZoneOffered = true;
        UpdateTimeZoneVisibility();
    }
}

// As with the system time, the pressed face is the state being left. Turning the zone off frees
// the date and time fields but does not switch the system time on.
void CConfigExDlg::OnTimeZoneFace(int id)
{
    if (id == IDC_TIME_ZONE_OFF_FACE) {
        m_record.setTimeZoneInUse(true);
        ShowTimeZoneFace(true);
        ShowSystemTimeFace(false);
        SetDateTimeEnabled(false);
    } else {
        m_record.setTimeZoneInUse(false);
        ShowTimeZoneFace(false);
        SetDateTimeEnabled(true);
    }
}

// The result of exec() is not looked at. If the chooser comes back with the offset already held,
// ApplyChosenTimeZone changes nothing.
void CConfigExDlg::OnTimeZoneSelect()
{
    int offset = m_currentOffset;
    if (m_setup.chooseTimeZone) {
        offset = m_setup.chooseTimeZone(this, m_currentOffset);
    } else {
        CTimeZoneExDlg chooser(this);
        chooser.setLanguageIndex(languageIndex());
        chooser.setScreenClass(m_setup.look.screenClass);
        chooser.setButtonFont(m_setup.look.firstFont);
        chooser.setOffset(m_currentOffset);
        chooser.exec();
        offset = chooser.offset();
    }
    ApplyChosenTimeZone(offset);
}

void CConfigExDlg::ApplyChosenTimeZone(int offset)
{
    bool ok = false;
    const int held = m_record.gmtOffset.toInt(&ok);
    // The ok test matters for offset 0: an empty or unreadable text also converts to 0 and would
    // otherwise pass for GMT already chosen.
    if (ok && held == offset)
        return;
    m_currentOffset = offset;
    ShowSystemTimeFace(false);
    // Must come before the visibility calls below, which hide the zone text and both faces while
    // the setting is not present.
    m_record.timeZoneInUse.present = true;
    // Stored as a sign and two digits, 9 as "+09" and -5 as "-05", a form that toInt() reads back
    // here and in Refresh.
    m_record.gmtOffset = QString::asprintf("%+03d", offset);
    m_timeZoneField->setText(TimeZoneFieldText(offset, languageIndex()));
    UpdateTimeZoneVisibility();
    // Acts as a press on the off face, so choosing a zone also puts it in use and disables the
    // date and time fields.
    OnTimeZoneFace(IDC_TIME_ZONE_OFF_FACE);
}

// Any answer but OK leaves the page as it is. The defaults reach only the record and the controls;
// nothing is written until the user saves.
void CConfigExDlg::OnDefault()
{
    if (Ask(kMessageYesNo, LabelText(Label::DefaultSettingsQuestion, languageIndex())) != kIdOk)
        return;
    m_record.reset(false, Now());
    Refresh();
}

void CConfigExDlg::OnSave()
{
    if (m_settingsFolder.isEmpty()) {
        Ask(kMessageWarning, LabelText(Label::SelectSettingsFolder, languageIndex()));
        return;
    }
    // What is saved is what the fields show: a typed value is read back first, and one that is
    // no valid value, date or time is pointed out instead of being dropped.
    const std::optional<QDateTime> clock = ReadBackFields();
    if (!clock)
        return;
    SettingsSequenceContext context = SequenceContext();
    // Freezes the clock for the whole save: each call of now() during the sequence gives the same
    // time, the typed one if the user entered one.
    context.now = [clock = *clock] {
        return clock;
    };
    // The sequence reports its own success and failures; on failure the user keeps the edits.
    if (SaveDeviceSettings(m_settingsFolder, m_record, context))
        accept();
}

// An empty pick means the choice was abandoned, and the page stays unchanged. Otherwise the new
// folder's settings replace the edits made so far.
void CConfigExDlg::OnFolder()
{
    const QString picked = SequenceContext().chooseFolder(this, m_lastPickedFolder);
    if (picked.isEmpty())
        return;
    TakeFolder(SettingsFolderFromPick(picked));
    // Copied after TakeFolder, so ApplyLoad announces the folder a second time only if the load
    // itself moved on to another one.
    const QString before = m_settingsFolder;
    const LoadResult result = LoadDeviceSettings(m_settingsFolder, m_record, SequenceContext());
    ApplyLoad(result, before);
}

void CConfigExDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the main window each time it is shown.
    QRect around;
    if (QWidget* owner = parentWidget())
        around = owner->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    // With neither a parent nor a screen the rectangle is invalid, and the window stays where the
    // system put it.
    if (around.isValid())
        move(around.center() - QPoint(width() / 2, height() / 2));
}

void CConfigExDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), QColor(34, 34, 34));
    else
        painter.drawImage(0, 0, m_background);
}

// The filter sits on the application and sees the key presses of other windows too, so it acts
// only on this dialog and the widgets inside it. isAncestorOf stops at window borders, which
// leaves message boxes opened over the dialog unfiltered. Returning true ends the key's journey
// before the widget gets it.
bool CConfigExDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Not each receiver is a widget: a key press also passes through the QWindow, for which
        // the cast gives null and the event goes on.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!passesKeyFilter(key->key())) {
                event->accept();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shared by presses on the bare background and by the labels, which take the mouse themselves. The
// point is in screen coordinates, since local ones would shift as the dialog moves.
void CConfigExDlg::StartDrag(const QPoint& globalPoint)
{
    m_dragger.Start(globalPoint);
}

void CConfigExDlg::mousePressEvent(QMouseEvent* event)
{
    // The dialog has no caption bar: the whole background is the handle.
    if (event->button() == Qt::LeftButton)
        StartDrag(event->globalPosition().toPoint());
}

void CConfigExDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_dragger.Move(event);
}

void CConfigExDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragger.Release(event);
}
