/*
 * Writes the set-up's messages as lines on the terminal and, for errors, can also start a separate
 * message program that shows a box. printLine adds the caption, turns the messages' "\r" breaks
 * into terminal newlines and flushes at once. error() tries the box only when a program path was
 * given, a display variable is set and that file is executable, and then waits for the program to
 * exit.
 */
#include "setup/SetupReporter.h"

#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace setup {

namespace {

void printLine(const QString &text, FILE *stream = stderr)
{
    // The messages break lines with "\r", as the message boxes take them.
    QString line = QStringLiteral("Installazione di ZELK: ") + text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The pair is replaced first, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stream, "%s\n", line.toLocal8Bit().constData());
    // Flushed at once, so the line is already on the terminal while error() waits on the box.
    std::fflush(stream);
}

bool displayPresent()
{
    // Only whether each variable is empty counts.
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

SetupReporter::SetupReporter(QString messageProgram) : m_messageProgram(std::move(messageProgram))
{
}

QString SetupReporter::caption()
{
    return QStringLiteral("Installazione di ZELK");
}

void SetupReporter::error(const QString &text) const
{
    printLine(text);
    if (m_messageProgram.isEmpty() || !displayPresent() ||
        !QFileInfo(m_messageProgram).isExecutable())
        return;
    QProcess box;
    box.setProgram(m_messageProgram);
    // The caption and the text go as two separate arguments, with no shell in between.
    box.setArguments({caption(), text});
    box.setStandardInputFile(QProcess::nullDevice());
    box.setProcessChannelMode(QProcess::ForwardedChannels);
    box.start();
    // The person installing reads the box for as long as needed.
    if (box.waitForStarted())
        box.waitForFinished(-1);
}

void SetupReporter::note(const QString &text) const
{
    printLine(text);
}

void SetupReporter::status(const QString &text) const
{
    printLine(text, stdout);
}

} // namespace setup
