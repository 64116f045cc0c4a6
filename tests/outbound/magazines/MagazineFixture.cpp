#include "tests/outbound/magazines/MagazineFixture.h"

#include "tests/support/EventLoop.h"

#include "outbound/magazines/TFormInvioAnnunciARiviste.h"

#include "desk/common/OpenChildForm.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

namespace tests {

MagazineFixture::MagazineFixture()
{
    setOptions({{"AZ_RAGSOC", QStringLiteral("Agenzia Città")},
                {"AZ_EMAIL", QStringLiteral("info@agenzia.it")},
                {"SMTP_SERVER", QString()}});
    m_services = std::make_unique<TestMainWindowServices>(m_db.db());
    m_prompter = std::make_unique<ScriptedPrompter>();
}

MagazineFixture::~MagazineFixture()
{
    m_services->closeAllChildForms();
    TestMainWindowServices::processDeletions();
    m_prompter.reset();
    m_services.reset();
}

void MagazineFixture::setOptions(const QVariantMap &values)
{
    platform::db::Transaction t(m_db.db());
    for (auto it = values.begin(); it != values.end(); ++it)
        platform::db::executeStatement(
            t, QStringLiteral("update OPZIONI set ") + it.key() + QStringLiteral("=? where ID=0"),
            {it.value()});
    t.commit();
}

void MagazineFixture::useSmtp(quint16 port)
{
    setOptions({{"SMTP_SERVER", QStringLiteral("127.0.0.1")}, {"SMTP_PORT", int(port)}});
}

outbound::magazines::TFormInvioAnnunciARiviste *MagazineFixture::openSending()
{
    auto *form = desk::common::openChildForm<outbound::magazines::TFormInvioAnnunciARiviste>();
    runUntil([form] { return form->isReady(); });
    return form;
}

void MagazineFixture::drop(QWidget *target, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_EQ(dropped.dropAction(), Qt::CopyAction);
    // The window handles the listing once the drag is over.
    QCoreApplication::processEvents();
}

QList<QVariantMap> MagazineFixture::seenFromAnotherSeat(const QString &sql,
                                                        const QVariantList &values)
{
    platform::db::Database second;
    second.open(m_db.db().settings());
    QList<QVariantMap> rows;
    {
        platform::db::Transaction t(second, platform::db::TransactionMode::ReadOnly);
        platform::db::Query q(t, sql);
        for (int i = 0; i < values.size(); ++i)
            q.bind(i, values.at(i));
        q.execute();
        while (q.next()) {
            QVariantMap row;
            for (int c = 0; c < q.columnCount(); ++c)
                row[q.columnName(c)] = q.value(c);
            rows << row;
        }
        t.commit();
    }
    second.close();
    return rows;
}

void MagazineFixture::writeFromAnotherSeat(const QString &sql, const QVariantList &values)
{
    platform::db::Database second;
    second.open(m_db.db().settings());
    {
        platform::db::Transaction t(second);
        platform::db::executeStatement(t, sql, values);
        t.commit();
    }
    second.close();
}

QStringList MagazineFixture::errors() const
{
    QStringList list;
    for (const auto &p : m_prompter->prompts())
        if (p.icon == desk::common::MessageIcon::Error)
            list << p.text;
    return list;
}

} // namespace tests
