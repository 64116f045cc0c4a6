// The record windows inside the main window at its default size (1024 × 740): each opens
// inside the client area and lays out fully there, as opened and maximised; a window taller
// than the area scrolls. With ZELK_SCREENSHOT_DIR set, each is also drawn into that folder
// (docs/screenshots; run under Xvfb to see them as the desktop shows them).
#include "desk/agenda/TFormElencoAppuntamenti.h"
#include "desk/clients/TFormInsVarClienti.h"
#include "desk/clients/TFormMostraClientiSimili.h"
#include "desk/common/OpenChildForm.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "desk/listings/TFormRicercaAnnunci.h"
#include "desk/media/MediaPaths.h"
#include "desk/media/TFormAnteprimaFoto.h"
#include "desk/media/TFormInsVarFoto.h"
#include "desk/media/TFormInsVarVideo.h"
#include "desk/options/TFormSQL.h"
#include "desk/places/TFormInserimentoComune.h"
#include "desk/requests/TFormRicercaRichieste.h"
#include "desk/searches/RecordNavigator.h"
#include "desk/shell/MainMenu.h"
#include "outbound/magazines/TFormInvioAnnunciARiviste.h"
#include "outbound/messaging/MailingHandOver.h"
#include "outbound/messaging/TFormElencoInviidaAnnuncio.h"
#include "outbound/messaging/TFormInvioEmaildaAnnuncio.h"
#include "outbound/messaging/TFormInvioEmaildaRichiesta.h"
#include "outbound/messaging/TFormInvioSMS.h"
#include "outbound/sheets/TFormSelezioneAnnunciPerScheda.h"
#include "outbound/sheets/TFormSelezioneRichiestePerScheda.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/shell/LayoutCheck.h"
#include "tests/desk/shell/MainWindowFixture.h"
#include "tests/support/EventLoop.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using desk::common::findChildForm;
using desk::common::openChildForm;

// The main window's default size is the client area of a 1024 × 768 screen under a window
// manager whose frame is about this.
const QMargins kWindowManagerFrame(4, 24, 4, 4);
const QSize kScreen(1024, 768);

class EditorLayoutTest : public tests::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window->resize(1024, 740);
        settle();
        platform::db::Transaction t(window->database());
        tests::SampleRecords records(t);
        client = records.client(QStringLiteral("D'ANGELO NICOLÒ"));
        records.client(QStringLiteral("D'ANGELO LUCIA"));
        listing = records.listing(client);
        records.photo(listing);
        records.video(listing);
        requestClient = records.client(QStringLiteral("BIANCHI LAURA"));
        request = records.request(requestClient);
        records.message(listing, request);
        t.commit();
    }

    // Layouts that ask for another pass (a scroll area settling its bars) post a new request
    // while the previous one runs: a few rounds take them all, without waiting on a clock.
    static void settleLong()
    {
        for (int i = 0; i < 10; ++i) {
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    }

    // The form's frame inside the client area, then its layout there, as opened and then
    // maximised. `pages` are drawn one by one (a tab widget's pages), or the form as it is.
    void check(QWidget *form, const QString &name, QTabWidget *pages = nullptr)
    {
        settleLong();
        auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        ASSERT_NE(frame, nullptr) << name.toStdString();
        const QRect area = frame->mdiArea()->viewport()->rect();
        EXPECT_TRUE(area.contains(frame->geometry()))
            << name.toStdString() << ": frame " << frame->geometry().x() << ","
            << frame->geometry().y() << " " << frame->width() << "×" << frame->height()
            << " outside the client area " << area.width() << "×" << area.height();
        for (const bool maximised : {false, true}) {
            if (maximised) {
                frame->showMaximized();
                settleLong();
            }
            // A form larger than its frame is cut by it: the frame draws only its own part,
            // whatever the form's layout says of itself.
            EXPECT_TRUE(frame->contentsRect().contains(form->geometry()))
                << name.toStdString() << (maximised ? " (maximised)" : "") << ": form "
                << form->width() << "×" << form->height() << " cut by its frame's "
                << frame->contentsRect().width() << "×" << frame->contentsRect().height();
            const int count = pages ? pages->count() : 1;
            for (int page = 0; page < count; ++page) {
                if (pages) {
                    pages->setCurrentIndex(page);
                    settleLong();
                }
                const QString shown =
                    pages ? QStringLiteral("%1, page %2").arg(name).arg(page) : name;
                const QStringList faults = tests::layoutFaults(form);
                EXPECT_TRUE(faults.isEmpty())
                    << shown.toStdString() << (maximised ? " (maximised)" : "") << ":\n"
                    << faults.join(QLatin1Char('\n')).toStdString();
                if (!maximised)
                    screenshot(pages ? QStringLiteral("%1-%2").arg(name).arg(page) : name);
            }
        }
        frame->showNormal();
    }

    void screenshot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("ZELK_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/1024x740-%1.png").arg(name)));
        }
    }

    // The form as opened: its frame inside the client area and the form whole inside its
    // frame (a form whose minimum is larger than the frame is cut by it).
    static void checkFits(QWidget *form, const QString &name)
    {
        settleLong();
        auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        ASSERT_NE(frame, nullptr) << name.toStdString();
        EXPECT_TRUE(frame->mdiArea()->viewport()->rect().contains(frame->geometry()))
            << name.toStdString() << ": frame " << frame->width() << "×" << frame->height();
        EXPECT_TRUE(frame->contentsRect().contains(form->geometry()))
            << name.toStdString() << ": form " << form->width() << "×" << form->height()
            << " cut by its frame's " << frame->contentsRect().width() << "×"
            << frame->contentsRect().height();
    }

    // The texts of the form as opened: every box, button and caption shows its text whole.
    static void checkTexts(QWidget *form, const QString &name)
    {
        const QStringList cut = tests::cutTexts(form);
        EXPECT_TRUE(cut.isEmpty()) << name.toStdString() << ":\n"
                                   << cut.join(QLatin1Char('\n')).toStdString();
    }

    // A text box holds at least a short line of an SMS.
    static void checkTextRoom(QWidget *form, const char *memo, const QString &name)
    {
        auto *box = form->findChild<QPlainTextEdit *>(QLatin1String(memo));
        ASSERT_NE(box, nullptr) << memo;
        const int room = box->viewport()->width();
        EXPECT_GE(room, 24 * box->fontMetrics().averageCharWidth())
            << name.toStdString() << ": " << memo << " is " << room << " pixels wide";
    }

    // A modal dialog of the editor, shown for the check without running its own loop.
    void checkDialog(QDialog &dialog, const QString &name)
    {
        dialog.show();
        settleLong();
        const QStringList faults = tests::layoutFaults(&dialog);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
        // Offscreen a top-level window has no decorations: a window manager's are added.
        const QRect framed = dialog.frameGeometry() == dialog.geometry()
                                 ? dialog.geometry().marginsAdded(kWindowManagerFrame)
                                 : dialog.frameGeometry();
        EXPECT_LE(framed.width(), kScreen.width()) << name.toStdString();
        EXPECT_LE(framed.height(), kScreen.height()) << name.toStdString();
        const QString folder = qEnvironmentVariable("ZELK_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/1024x740-%1.png").arg(name)));
        }
        dialog.reject();
    }

    int client = 0;
    int listing = 0;
    int request = 0;
    int requestClient = 0;
};

// Regression: at 1024 × 740 the description box had no height, the feature boxes overlapped in
// pairs and the radio buttons of "Priorità" were squeezed below their captions.
TEST_F(EditorLayoutTest, ListingEditorAndItsWindowsLayOutFully)
{
    auto *editor = openChildForm<desk::listings::TFormInsVarAnnunci>();
    editor->editListing(listing);
    auto *pages = editor->findChild<QTabWidget *>(QStringLiteral("PageControl"));
    ASSERT_NE(pages, nullptr);
    check(editor, QStringLiteral("listing-editor"), pages);

    pages->setCurrentIndex(0);
    editor->findChild<QPushButton *>(QStringLiteral("ButtonSceltaComune"))->click();
    auto *picker = findChildForm<desk::places::TFormInserimentoComune>();
    ASSERT_NE(picker, nullptr);
    check(picker, QStringLiteral("town-picker"));
    picker->close();

    pages->setCurrentIndex(1);
    settleLong();
    // Regression: the preview opened half outside the client area, over the editor's buttons.
    editor->findChild<QPushButton *>(QStringLiteral("ButtonAnteprimaCompleto"))->click();
    auto *preview = findChildForm<desk::media::TFormAnteprimaFoto>();
    ASSERT_NE(preview, nullptr);
    check(preview, QStringLiteral("photo-preview"));
    preview->close();

    const desk::media::MediaPaths paths = desk::media::MediaPaths::current();
    desk::media::TFormInsVarFoto photo(desk::media::PhotoRow{}, paths, editor);
    photo.setWindowTitle(QStringLiteral("Inserimento Foto"));
    checkDialog(photo, QStringLiteral("photo-dialog"));
    desk::media::TFormInsVarVideo video(desk::media::VideoRow{}, paths, editor);
    video.setWindowTitle(QStringLiteral("Inserimento Video"));
    checkDialog(video, QStringLiteral("video-dialog"));
    editor->editListing(0);
}

// Regression: at the windows' opening size the price box showed "0.000,00 €" for
// 250.000,00 € (in the e-mail window and in the list of messages sent), the SMS text box was
// 60 pixels wide and "Deseleziona Tutto" read "Deseleziona Tutt".
TEST_F(EditorLayoutTest, MailingWindowsShowTheirTextsWhole)
{
    {
        platform::db::Transaction t(window->database());
        platform::db::executeStatement(
            t,
            QStringLiteral("update ANNUNCI_IMMOBILI set PREZZO=250000 where "
                           "ID_ANNUNCIO_IMMOBILE=?"),
            {listing});
        t.commit();
    }
    outbound::messaging::handOverListingMailing(listing, {request});
    auto *mailing = findChildForm<outbound::messaging::TFormInvioEmaildaAnnuncio>();
    ASSERT_NE(mailing, nullptr);
    checkFits(mailing, QStringLiteral("mailing-from-listing"));
    screenshot(QStringLiteral("mailing-from-listing"));
    const auto *price = mailing->findChild<QLineEdit *>(QStringLiteral("Field5"));
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(price->text().startsWith(QStringLiteral("250.000,00")))
        << price->text().toStdString();
    checkTexts(mailing, QStringLiteral("mailing-from-listing"));
    checkTextRoom(mailing, "MemoSms", QStringLiteral("mailing-from-listing"));
    mailing->close();

    outbound::messaging::handOverRequestMailing(request, requestClient, {listing});
    auto *fromRequest = findChildForm<outbound::messaging::TFormInvioEmaildaRichiesta>();
    ASSERT_NE(fromRequest, nullptr);
    checkFits(fromRequest, QStringLiteral("mailing-from-request"));
    screenshot(QStringLiteral("mailing-from-request"));
    checkTexts(fromRequest, QStringLiteral("mailing-from-request"));
    checkTextRoom(fromRequest, "MemoSms", QStringLiteral("mailing-from-request"));
    fromRequest->close();

    outbound::messaging::showSendsOfListing(listing);
    auto *sent = findChildForm<outbound::messaging::TFormElencoInviidaAnnuncio>();
    ASSERT_NE(sent, nullptr);
    checkFits(sent, QStringLiteral("sent-list-of-listing"));
    screenshot(QStringLiteral("sent-list-of-listing"));
    checkTexts(sent, QStringLiteral("sent-list-of-listing"));
    sent->close();

    outbound::messaging::openSmsForm({QStringLiteral("393331002001")}, QStringLiteral("agenzia"),
                                     QStringLiteral("segreta"));
    auto *sms = findChildForm<outbound::messaging::TFormInvioSMS>();
    ASSERT_NE(sms, nullptr);
    checkFits(sms, QStringLiteral("sms-form"));
    screenshot(QStringLiteral("sms-form"));
    checkTexts(sms, QStringLiteral("sms-form"));
    sms->close();
}

// Regression: the request search's record navigator showed part of the row number; the sheet
// choices read "Deseleziona Tutt".
TEST_F(EditorLayoutTest, SearchAndSheetChoicesShowTheirTextsWhole)
{
    window->menu().ricercaRichieste->trigger();
    auto *search = findChildForm<desk::requests::TFormRicercaRichieste>();
    ASSERT_NE(search, nullptr);
    checkFits(search, QStringLiteral("request-search"));
    screenshot(QStringLiteral("request-search"));
    checkTexts(search, QStringLiteral("request-search"));
    search->close();

    auto *requests = openChildForm<outbound::sheets::TFormSelezioneRichiestePerScheda>();
    check(requests, QStringLiteral("request-sheet-choice"));
    checkTexts(requests, QStringLiteral("request-sheet-choice"));
    requests->close();
    auto *listings = openChildForm<outbound::sheets::TFormSelezioneAnnunciPerScheda>();
    check(listings, QStringLiteral("listing-sheet-choice"));
    checkTexts(listings, QStringLiteral("listing-sheet-choice"));
    listings->close();
}

// Regression: at 1024 × 768 under a window manager the request search's bottom panel needed
// more than the window's width, so its row squeezed the record navigator over itself and the
// row number showed only in part.
TEST_F(EditorLayoutTest, RequestSearchBottomPanelFitsInsideAWindowManagersFrame)
{
    const QSize framed(kWindowManagerFrame.left() + kWindowManagerFrame.right(),
                       kWindowManagerFrame.top() + kWindowManagerFrame.bottom());
    window->resize(kScreen - framed);
    window->menu().ricercaRichieste->trigger();
    auto *search = findChildForm<desk::requests::TFormRicercaRichieste>();
    ASSERT_NE(search, nullptr);
    checkFits(search, QStringLiteral("request-search"));
    auto *bottom = search->findChild<QWidget *>(QStringLiteral("PanelBottom"));
    ASSERT_NE(bottom, nullptr);
    EXPECT_LE(bottom->minimumSizeHint().width(), bottom->width());
    const QStringList overlaps =
        tests::layoutFaults(search->navigator()).filter(QStringLiteral("overlap"));
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(QLatin1Char('\n')).toStdString();
    for (const char *box : {"NavigatorRecord", "NavigatorCount"}) {
        auto *label = search->navigator()->findChild<QLabel *>(QLatin1String(box));
        ASSERT_NE(label, nullptr) << box;
        EXPECT_GE(label->width(), label->minimumWidth()) << box;
    }
    checkTexts(search, QStringLiteral("request-search"));
    screenshot(QStringLiteral("request-search"));
    search->close();
}

TEST_F(EditorLayoutTest, AppointmentListAndSqlConsoleLayOutFully)
{
    {
        platform::db::Transaction t(window->database());
        tests::SampleRecords(t).appointment(listing, request);
        t.commit();
    }
    auto *list = openChildForm<desk::agenda::TFormElencoAppuntamenti>();
    list->listAppointmentsOfListing(listing);
    check(list, QStringLiteral("appointment-list"));
    checkTexts(list, QStringLiteral("appointment-list"));
    list->close();

    desk::options::TFormSQL console(window->database(), window.get());
    checkDialog(console, QStringLiteral("sql-console"));
}

// The sending window and the listing search it opens for the drag, side by side.
TEST_F(EditorLayoutTest, MagazineSendingAndItsSearchLayOutFully)
{
    window->menu().invioAnnunciRiviste->trigger();
    auto *sending = findChildForm<outbound::magazines::TFormInvioAnnunciARiviste>();
    ASSERT_NE(sending, nullptr);
    tests::runUntil([sending] { return sending->isReady(); });
    emit sending->findChild<QLabel *>(QStringLiteral("LabelNote2"))
        ->linkActivated(QStringLiteral("ricerca"));
    auto *search = findChildForm<desk::listings::TFormRicercaAnnunci>();
    ASSERT_NE(search, nullptr);
    settleLong();
    screenshot(QStringLiteral("magazine-sending-and-search"));
    checkFits(sending, QStringLiteral("magazine-sending"));
    checkFits(search, QStringLiteral("listing-search"));
    // The two minimums are wider than the area together: the search leaves the sending
    // window's left part, where its list takes the drop, in view.
    EXPECT_GE(search->parentWidget()->x() - sending->parentWidget()->x(),
              sending->parentWidget()->parentWidget()->width() / 5);
}

TEST_F(EditorLayoutTest, ClientWindowsLayOutFully)
{
    auto *editor = openChildForm<desk::clients::TFormInsVarClienti>();
    editor->editClient(client);
    check(editor, QStringLiteral("client-editor"));
    editor->close();

    auto *similar = openChildForm<desk::clients::TFormMostraClientiSimili>();
    similar->findSimilarClients(QStringLiteral("D'ANGELO"), QString(), QString());
    check(similar, QStringLiteral("similar-clients"));
}

} // namespace
