#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

namespace desk::updates {

// The connection log of the main window: what the exchange link did during this run, one
// line per event ("hh.nn.ss: text", the time of day with dots), kept until the program ends
// and never saved; and the last status text, which the connection panel of the status bar
// shows. Texts name the command only, never its fields: those carry user names and
// passwords. GUI thread only.
class ConnectionLog : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Sets the status text to `text` and appends its line.
    void append(const QString &text);
    // Sets the status text alone; the log does not get the line.
    void setStatus(const QString &text);

    const QStringList &lines() const { return m_lines; }
    const QString &status() const { return m_status; }

    static QString line(const QTime &time, const QString &text);

signals:
    void lineAppended(const QString &line);
    void statusChanged(const QString &text);

private:
    QStringList m_lines;
    QString m_status;
};

} // namespace desk::updates
