#pragma once
// The time-zone chooser: one column of 26 skinned buttons for the whole-hour offsets from GMT -12
// to GMT +13. Pressing one closes the chooser with that offset; closing it any other way leaves
// the offset as it was.

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>

class CxSkinButton;

class CTimeZoneExDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kBackgroundBitmap = 2538;
    static constexpr int kButtonNormalBitmap = 2534;
    static constexpr int kButtonPressedBitmap = 2535;
    static constexpr int kButtonHoverBitmap = 2536;
    static constexpr int kButtonDisabledBitmap = 2537;
    // Button k stands for offset k - 12; IDC_FIRST_ZONE + 12 is GMT +0.
    static constexpr int IDC_FIRST_ZONE = 1112;
    static constexpr int kZoneCount = 26;
    static constexpr int kDefaultOffset = -8;

    explicit CTimeZoneExDlg(QWidget* parent = nullptr);
    ~CTimeZoneExDlg() override;

    // Set before the chooser runs.
    void setLanguageIndex(int index) { m_languageIndex = index; }
    void setScreenClass(int screenClass) { m_screenClass = screenClass; }
    void setButtonFont(const QFont& font) { m_font = font; }
    void setOffset(int offset) { m_offset = offset; }

    int languageIndex() const { return m_languageIndex; }
    int screenClass() const { return m_screenClass; }
    // The offset the chooser was opened with, or the one the user pressed.
    int offset() const { return m_offset; }

    // Builds the buttons for the members set so far; exec() does it too, once.
    void OnInitDialog();

    // Null for an identifier outside 1112..1137 or before the buttons are built.
    CxSkinButton* button(int id) const;

    // The caption of the button for `offset`: "● [GMT -08:00] US / Pacific".
    static QString ButtonText(int offset, int languageIndex);

    // Where the chooser goes beside `parentFrame` (screen coordinates): its right edge 86 pixels in
    // from the parent's right edge, vertically centred on the parent.
    static QPoint PlaceBeside(const QRect& parentFrame, const QSize& size);

    int exec() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnZonePressed(int index);

    int m_languageIndex = 1;
    int m_screenClass = 0;
    QFont m_font;
    int m_offset = kDefaultOffset;
    bool m_initialised = false;

    QImage m_background;
    std::array<CxSkinButton*, kZoneCount> m_buttons{};
};
