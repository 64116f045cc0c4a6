#pragma once

#include "desk/common/ChildForm.h"

namespace outbound::sheets {

class SelectionList;

// The request sheet's form: a caller hands over request IDs and the sheet prints at once (then
// the form closes), or the user ticks requests in the check list and confirms:
//   openChildForm<TFormSelezioneRichiestePerScheda>()->printRequestSheets("3,9");
class TFormSelezioneRichiestePerScheda : public desk::common::ChildForm {
    Q_OBJECT

public:
    explicit TFormSelezioneRichiestePerScheda(QWidget *parent = nullptr);

    // The size the form opens with.
    QSize sizeHint() const override { return {480, 400}; }

    // PrintRequestSheets: IDs separated by ","; empty leaves the form open for a choice by
    // hand. Any number of IDs prints; the sheets come in client-name order.
    void printRequestSheets(const QString &ids);
    // "Conferma".
    void confirm();

    SelectionList *selectionList() const { return m_list; }

private:
    QString m_pending;
    SelectionList *m_list = nullptr;
};

} // namespace outbound::sheets
