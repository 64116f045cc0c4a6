// Not a test: draws the two sending windows, a list of messages sent and the SMS form into
// PNG files (docs/screenshots), in an MDI area of the main window's default size.
#include "tests/outbound/messaging/MessagingFixture.h"
#include "tests/platform/net/SmtpSink.h"

#include "outbound/messaging/MailingHandOver.h"
#include "outbound/messaging/TFormInvioEmaildaAnnuncio.h"
#include "outbound/messaging/TFormInvioSMS.h"

#include "desk/common/OpenChildForm.h"
#include "tools/screenshots/Shot.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Drives the messaging fixture as a plain object. The empty TestBody only satisfies the virtual,
// and run does all the work, one shot after another on the same MDI area.
class Shots : public tests::MessagingFixture {
public:
    void TestBody() override {}

    // Each shot is followed by closing all child forms, so the next form opens alone in the area.
    void run(const QString &folder)
    {
        tests::SmtpSink sink;
        useSmtp(sink.port());
        // A subject longer than its box: it shows from its start.
        setOptions({{"SMS_DOMAIN", QStringLiteral("sms.example.it")},
                    {"SMS_ACCOUNT", QStringLiteral("sms@agenzia.it")},
                    {"OGGETTO_EMAIL", QStringLiteral("Proposta da #nome_agenzia#: le offerte "
                                                     "della settimana per voi")}});
        const char *names[] = {"Bianchi Laura", "Colombo Marco", "Esposito Anna",
                               "Ferrari Luca",  "Romano Giulia", "Ricci Paolo"};
        QList<int> requests;
        int i = 0;
        for (const char *name : names) {
            ++i;
            requests << addRequest(QString::fromLatin1(name),
                                   QStringLiteral("cliente%1@example.it").arg(i),
                                   QStringLiteral("333 100 20%1").arg(i));
        }
        // Sends are logged for the second and fourth requests only, so the list of sends of the
        // listing has two rows.
        logSend(m_listing, requests[1]);
        logSend(m_listing, requests[3]);
        QMdiArea *area = m_services->area();
        area->resize(1024, 740);
        area->show();

        outbound::messaging::handOverListingMailing(m_listing, requests);
        shoot(area, folder + QStringLiteral("/mailing-from-listing.png"));
        m_services->closeAllChildForms();

        QList<int> listings{m_listing};
        // Adds four more listings R-1 to R-4 at 120000 + n × 15000, that is 135000, 150000, 165000
        // and 180000. The mailing then offers five listings.
        for (int n = 1; n <= 4; ++n)
            listings << addListing(QStringLiteral("R-%1").arg(n), 120000.0 + n * 15000);
        outbound::messaging::handOverRequestMailing(requests.last(), m_clientOfRequests, listings);
        shoot(area, folder + QStringLiteral("/mailing-from-request.png"));
        m_services->closeAllChildForms();

        outbound::messaging::showSendsOfListing(m_listing);
        shoot(area, folder + QStringLiteral("/sent-list-of-listing.png"));
        m_services->closeAllChildForms();

        outbound::messaging::openSmsForm(
            {QStringLiteral("393331002001"), QStringLiteral("393331002002")},
            QStringLiteral("agenzia"), QStringLiteral("segreta"));
        // The SMS form and its text box are used without a null check, so the form must have
        // opened.
        auto *sms = desk::common::findChildForm<outbound::messaging::TFormInvioSMS>();
        sms->findChild<QPlainTextEdit *>()->setPlainText(
            QStringLiteral("Gentile cliente, domani alle 10 visita al trilocale di via Roma."));
        shoot(area, folder + QStringLiteral("/sms-form.png"));
    }

private:
    // Moves every subwindow to the area's top-left corner, so each form is drawn from the same
    // spot in its file.
    static void shoot(QMdiArea *area, const QString &file)
    {
        for (QMdiSubWindow *w : area->subWindowList())
            w->move(0, 0);
        tools::screenshots::save(*area, file);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    Shots shots;
    shots.run(folder);
    // Always returns 0: the save results are not collected.
    return 0;
}
