// The record windows inside the main window at its default size (1024 × 740): each opens
// inside the client area and lays out fully there, as opened and maximised; a window taller
// than the area scrolls. With ZELK_SCREENSHOT_DIR set, each is also drawn into that folder
// (docs/screenshots; run under Xvfb to see them as the desktop shows them).
#include "desk/clients/TFormInsVarClienti.h"
#include "desk/clients/TFormMostraClientiSimili.h"
#include "desk/common/OpenChildForm.h"
#include "desk/listings/TFormInsVarAnnunci.h"
#include "desk/media/MediaPaths.h"
#include "desk/media/TFormAnteprimaFoto.h"
#include "desk/media/TFormInsVarFoto.h"
#include "desk/media/TFormInsVarVideo.h"
#include "desk/places/TFormInserimentoComune.h"
#include "platform/db/Transaction.h"
#include "tests/desk/data/SampleRecords.h"
#include "tests/desk/shell/LayoutCheck.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using desk::common::findChildForm;
using desk::common::openChildForm;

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
        t.commit();
    }

    static void settleLong()
    {
        for (int i = 0; i < 10; ++i) {
            settle();
            QTest::qWait(20);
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

    // A modal dialog of the editor, shown for the check without running its own loop.
    void checkDialog(QDialog &dialog, const QString &name)
    {
        dialog.show();
        settleLong();
        const QStringList faults = tests::layoutFaults(&dialog);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_LE(dialog.frameGeometry().width(), window->width()) << name.toStdString();
        EXPECT_LE(dialog.frameGeometry().height(), window->height()) << name.toStdString();
        const QString folder = qEnvironmentVariable("ZELK_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/1024x740-%1.png").arg(name)));
        }
        dialog.reject();
    }

    int client = 0;
    int listing = 0;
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
