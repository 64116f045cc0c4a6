#pragma once

#include <QSpinBox>

namespace desk::options {

// The spin edit of the next automatic listing reference, shown in the number format "#,000":
// at least three digits, thousands grouped with the Italian separator (7 is "007", 1234 is
// "1.234").
class ReferenceSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit ReferenceSpinBox(QWidget *parent = nullptr);

    static QString format(qint64 value);
    // The digits of the text as a number; -1 when there are none.
    static qint64 parse(const QString &text);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
};

} // namespace desk::options
