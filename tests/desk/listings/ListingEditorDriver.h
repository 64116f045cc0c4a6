/*
 * Drives TFormInsVarAnnunci through its widgets as a user would: it finds named children, picks
 * the listing type and property typology, fills the fields the checks require, and drains queued
 * events. It depends on the object names the form gives its widgets.
 */
#pragma once

#include "desk/listings/TFormInsVarAnnunci.h"
#include "tests/desk/data/SampleRecords.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {

// What the listing editor's tests do to the window as a user would.
class ListingEditorDriver {
public:
    // A missing widget records a failure naming it, but the function still returns, possibly with
    // null.
    template <typename W> static W *child(QWidget *form, const QString &name)
    {
        W *w = form->findChild<W *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    static void chooseType(desk::listings::TFormInsVarAnnunci *form, int listingType, int group,
                           int type)
    {
        // listingType is 1-based and picks the label of the radio button to click: 1 is Vendita, 2
        // Affitto, 3 Vacanze.
        const QStringList types = {"Vendita", "Affitto", "Vacanze"};
        for (auto *radio : form->findChildren<QRadioButton *>()) {
            if (radio->text() == types[listingType - 1])
                radio->click();
        }
        auto *groups = child<QComboBox>(form, "EditMacroTipologie");
        groups->setCurrentIndex(groups->findData(group));
        // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the
        // signal is emitted here to run the form's handlers.
        emit groups->activated(groups->currentIndex());
        auto *types2 = child<QComboBox>(form, "EditTipologiaImmobile");
        types2->setCurrentIndex(types2->findData(type));
        emit types2->activated(types2->currentIndex());
    }

    // Everything the checks ask for, with the reference typed.
    static void fillValid(desk::listings::TFormInsVarAnnunci *form, int clientId,
                          const QString &reference)
    {
        form->selectClient(clientId);
        chooseType(form, 1, 1, SampleRecords::kApartment);
        form->setListingTown("ABANO TERME", SampleRecords::kTown);
        auto *ref = child<QLineEdit>(form, "EditRIFERIMENTO");
        ref->clear();
        // keyClicks types each character, so handlers on edited text run, which setText would not
        // trigger.
        QTest::keyClicks(ref, reference);
    }

    // Lets queued work run: deferred deletes of closed windows, queued saves.
    static void settle()
    {
        // Several rounds, because handling one batch can post more events; deferred deletes are
        // sent explicitly because processEvents alone does not deliver them.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace tests
