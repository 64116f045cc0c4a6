#pragma once

#include "desk/common/ChildForm.h"

class QPushButton;

namespace outbound::sheets {

class SelectionList;

// The listing sheets' form: a caller hands over listing IDs and the chosen sheet prints at
// once (then the form closes), or the user ticks active listings in the check list and
// confirms. The caller sets the caption ("Selezione Annunci per " + the sheet's name) and
// the sheet kind first:
//   auto *form = openChildForm<TFormSelezioneAnnunciPerScheda>();
//   form->setWindowTitle(...); form->setSheetKind(2); form->printListingSheets("12,7");
class TFormSelezioneAnnunciPerScheda : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormSelezioneAnnunciPerScheda(QWidget *parent = nullptr);

    // The size the form opens with.
    QSize sizeHint() const override { return {480, 400}; }

    // SheetKind: 1 sheet for internal use, 2 sheet for the client, 3 window display; any
    // other value prints nothing.
    int sheetKind() const { return m_sheetKind; }
    void setSheetKind(int kind) { m_sheetKind = kind; }

    // PrintListingSheets: IDs separated by ","; empty leaves the form open for a choice by
    // hand. Any number of IDs prints; the sheets come in reference order.
    void printListingSheets(const QString &ids);
    // "Conferma".
    void confirm();

    SelectionList *selectionList() const { return m_list; }

private:
    int m_sheetKind = 0;
    QString m_pending;
    SelectionList *m_list = nullptr;
};

} // namespace outbound::sheets
