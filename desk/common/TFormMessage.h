#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace desk::common {

// The message box with button captions of its own, built at run time from its texts
// (object name "FormMsgBox"; children "LabelMsg", "ImageMsg", "ButtonMsg1" … "ButtonMsgN").
//
// Sizes in pixels of the client area: height 140, widened for the buttons (k buttons need
// k × 80 + 80 when fewer than k × 80 fit beside the 70-pixel margin) and for the message
// (label at 10/70, unwrapped), never taller than the screen's work area. Each button is 70
// pixels wide, or its text width plus 10 % for texts wider than 70; the row is centred.
// Button 1 is the default (Enter), the last button the cancel button (Escape); closing the box
// in any other way also gives the last number. Each icon code rings the bell: Linux has no
// per-kind system sounds.
//
// Program code asks through prompter().showMessageBox(), so tests can answer.
class TFormMessage : public QDialog {
    Q_OBJECT

public:
    // Windows message-box icon codes; 1 to 4 are aliases of 64, 48, 16 and 32.
    static constexpr int IconApplication = 0;
    static constexpr int IconError = 16;
    static constexpr int IconQuestion = 32;
    static constexpr int IconExclamation = 48;
    static constexpr int IconInformation = 64;
    static constexpr int IconLogo = 5;

    // buttons: captions separated by ";" (a trailing ";" adds none). Owned by no window, like
    // every box of the application; application-modal.
    TFormMessage(const QString &caption, const QString &message, const QString &buttons, int icon);

    // Plays the sound, shows the box modally and returns the number of the button pressed.
    int run();

    // 1-based number of the button pressed; the number of buttons until one is pressed.
    int resultNumber() const { return m_result; }

private:
    void placeIcon(int icon, int formHeight);

    int m_result = 0;
};

// Builds the box, shows it and returns the number of the button pressed.
int showMessageBox(const QString &caption, const QString &message, const QString &buttons,
                   int icon);

} // namespace desk::common
