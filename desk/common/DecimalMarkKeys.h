#pragma once

#include <QObject>

class QWidget;

namespace desk::common {

// Makes the numeric keypad's '.' typed into a number edit (a QLineEdit or a spin box) the
// Italian decimal mark ',': the keypad sends '.', and Italian number edits would otherwise read
// it as a thousands separator ("150000.50" as 15.000.050). A '.' of the main keyboard stays a
// thousands separator, as Italian users type it ("250.000"); ',' is always the decimal mark.
// Qt tells the keypad by Qt::KeypadModifier. Owned by the edit it watches.
class DecimalMarkKeys : public QObject {
    Q_OBJECT

public:
    static void install(QWidget *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace desk::common
