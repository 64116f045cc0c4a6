#pragma once

#include <QString>

namespace setup {

// Tells the person installing what went wrong. Every message goes to the terminal (standard
// error), titled "Installazione di ZELK"; when a display is present, it is also shown in an
// error box by the small message program beside Allestor, so that Allestor itself needs no
// window library. The box is best effort: when it cannot be shown, the terminal line stands.
class SetupReporter {
public:
    // messageProgram: the full path of the message program; empty for the terminal only.
    explicit SetupReporter(QString messageProgram);

    static QString caption();

    // An error: terminal, and a box when a display is present. Blocks until the box closes.
    void error(const QString &text) const;
    // A remark that needs no answer: terminal only.
    void note(const QString &text) const;
    // What a step did, for the record: standard output only.
    void status(const QString &text) const;

private:
    QString m_messageProgram;
};

} // namespace setup
