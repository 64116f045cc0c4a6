/*
 * Tests the connection log window opened through openChildForm. showLog() replaces any text with
 * the log's lines joined by newlines and then follows lineAppended, while status changes stay out
 * of it. Opening again returns the same form. Chiudi and Escape each close the form, and once
 * processDeletions() runs, the QPointer is null.
 */
#include "desk/updates/TFormLogConnessione.h"
#include "desk/common/OpenChildForm.h"
#include "desk/updates/ConnectionLog.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMainWindowServices.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using desk::updates::ConnectionLog;
using desk::updates::TFormLogConnessione;

namespace {

class TFormLogConnessioneTest : public ::testing::Test {
protected:
    tests::TestDatabase db;
    tests::TestMainWindowServices services{db.db()};
    ConnectionLog log;
};

TEST_F(TFormLogConnessioneTest, ShowsEveryLineAndFollowsTheLog)
{
    log.append(QStringLiteral("VersioneCorrente in corso..."));
    log.append(QStringLiteral("VersioneCorrente completata"));
    auto *form = desk::common::openChildForm<TFormLogConnessione>();
    // Set first so the check below shows that showLog() replaces the text rather than adding to
    // it.
    form->memo()->setPlainText(QStringLiteral("vecchio"));
    form->showLog(log);
    EXPECT_EQ(form->objectName(), QStringLiteral("FormLogConnessione"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lettura Log Connessione"));
    EXPECT_EQ(form->memo()->objectName(), QStringLiteral("MemoLog"));
    EXPECT_EQ(form->memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(form->memo()->toPlainText(), log.lines().join('\n'));

    log.append(QStringLiteral("NuovoUpdate in corso..."));
    // The third line arrives through the log's signal, without another showLog().
    EXPECT_EQ(form->memo()->toPlainText().split('\n').size(), 3);
    EXPECT_TRUE(form->memo()->toPlainText().endsWith(QStringLiteral(": NuovoUpdate in corso...")));
    log.setStatus(QStringLiteral("solo nel pannello"));
    EXPECT_FALSE(form->memo()->toPlainText().contains(QStringLiteral("solo nel pannello")));

    // Opened again: one window, filled anew.
    EXPECT_EQ(desk::common::openChildForm<TFormLogConnessione>(), form);
}

TEST_F(TFormLogConnessioneTest, ChiudiAndEscapeCloseAndFreeIt)
{
    QPointer<TFormLogConnessione> form = desk::common::openChildForm<TFormLogConnessione>();
    form->showLog(log);
    auto *chiudi = form->findChild<QPushButton *>(QStringLiteral("ButtonChiudi"));
    ASSERT_NE(chiudi, nullptr);
    EXPECT_EQ(chiudi->text(), QStringLiteral("Chiudi"));
    chiudi->click();
    // Runs the pending deletions, so the QPointer can be checked for null.
    tests::TestMainWindowServices::processDeletions();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(desk::common::findChildForm<TFormLogConnessione>(), nullptr);

    form = desk::common::openChildForm<TFormLogConnessione>();
    form->showLog(log);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the form, as a key press with no modifier.
    QCoreApplication::sendEvent(form.data(), &escape);
    tests::TestMainWindowServices::processDeletions();
    EXPECT_TRUE(form.isNull());
    // A line after the window has gone reaches nobody.
    log.append(QStringLiteral("dopo"));
}

} // namespace
