#pragma once

#include <QObject>

class QWidget;

namespace desk::common {

// Makes a '.' typed into a number edit (a QLineEdit or a spin box) the Italian decimal mark
// ',': the numeric keypad's key sends '.', and Italian number edits would otherwise read it as
// a thousands separator ("150000.50" as 15.000.050). Owned by the edit it watches.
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
