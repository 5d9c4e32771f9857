#pragma once
// The private window messages of the viewer, by number, and what each one became here: a Qt
// signal named for what it means, or nothing where Qt does the job itself. Keep the table in step
// with the signals; the numbers are only for finding one's way.

namespace talvo::messages {

// Skinned scroll bar to its frame: a bar appeared or went. No signal: QAbstractScrollArea lays
// out its own bars (CSkinScrollBar).
constexpr int kScrollBarsChanged = 0x464;

// Skinned label pressed: start moving the window. CSkinStatic::dragRequested(QPoint global).
constexpr int kLabelPressed = 0x4C8;

// Skinned edit, sent with the edit's control id.
constexpr int kEditFocused = 0x4C9;      // CSkinEdit::editFocused(int id)
constexpr int kEditFocusLost = 0x4CA;    // CSkinEdit::editFocusLost(int id)
constexpr int kEditChanged = 0x4CB;      // CSkinEdit::editTextChanged(int id)
constexpr int kEditLimitReached = 0x4CC; // CSkinEdit::editTextLimitReached(int id)

// Sent by nobody; the recording list ignores it.
constexpr int kUnused = 0x4CD;

// Skinned button, sent with the button's control id.
constexpr int kButtonPointerEntered = 0x4D2; // CxSkinButton::pointerEntered(int id)
constexpr int kButtonPointerLeft = 0x4D3;    // CxSkinButton::pointerLeft(int id)

// Skinned slider, sent with the slider's control id.
constexpr int kSliderHovered = 0x4DD;  // CMySliderCtrl::sliderHovered(int id)
constexpr int kSliderPressed = 0x4DE;  // CMySliderCtrl::sliderPressed(int id)
constexpr int kSliderReleased = 0x4DF; // CMySliderCtrl::sliderReleased(int id), on every release
constexpr int kSliderDragged = 0x4E0;  // CMySliderCtrl::sliderDragged(int id)
constexpr int kSliderLeft = 0x4E1;     // CMySliderCtrl::sliderLeft(int id)

// Radio button checked: the others of its group uncheck. No signal: a checked CxSkinButton radio
// unchecks the other radio buttons of its parent directly (or its QButtonGroup does).
constexpr int kRadioUncheck = 0x500;

} // namespace talvo::messages
