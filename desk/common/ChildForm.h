#pragma once

#include "desk/common/FormStorage.h"

#include <QWidget>

namespace desk::common {

// The base of every work form that lives as a child window of the main window. It follows the
// program's child-window convention:
//  - one instance per form class, opened only with openChildForm<Form>() (OpenChildForm.h),
//    which also is the form's "global instance": it empties itself when the form is freed;
//  - closing frees the form (the main window then frees its frame); canClose() is asked
//    first, at every close and at the program's end, and may keep the form open;
//  - the Escape key closes it, unless the form turns that off;
//  - its placement (and for some forms its window state) is kept by its form storage under
//    the form's name, with whatever saveProperties() adds; the main window restores it when
//    it adopts the form and limits its resizing to the client area.
// Derived forms set their caption and design size in their constructor.
class ChildForm : public QWidget {
    Q_OBJECT

public:
    enum class Placement { None, SizeAndPosition, StateSizeAndPosition };

    // formName is the object name ("FormRicercaClienti"); storagePath the form storage's group,
    // the form name when empty.
    explicit ChildForm(const QString &formName, Placement placement = Placement::SizeAndPosition,
                       const QString &storagePath = {}, QWidget *parent = nullptr);

    FormStorage &formStorage() { return m_storage; }
    Placement placement() const { return m_placement; }

    bool closesOnEscape() const { return m_closesOnEscape; }
    void setClosesOnEscape(bool closes) { m_closesOnEscape = closes; }

    // The frame whose placement is kept: the MDI sub-window inside the main window, else the
    // form itself.
    QWidget *frame();

    // The close question of the form (editors ask about unsaved changes here). False keeps the
    // form open. An exception counts as false, after the error box.
    virtual bool canClose() { return true; }

    // Gives the frame the stored placement, then restoreProperties(). The main window calls it
    // when it adopts the form, before showing it.
    void restoreFormStorage();
    // Saves the placement, then saveProperties(). Done when the form closes, and by the main
    // window at the program's end for forms still open (the agenda never closes).
    void saveFormStorage();

protected:
    // Runs once, at the form's first showing (a restore from minimised is none), behind the
    // exception boundary: what the form reads or asks only once it is on screen.
    virtual void firstShowing() {}
    void showEvent(QShowEvent *event) override;

    virtual void saveProperties(FormStorage &storage) { Q_UNUSED(storage); }
    virtual void restoreProperties(FormStorage &storage) { Q_UNUSED(storage); }

    void keyPressEvent(QKeyEvent *event) override;
    // Asks canClose(); when the form may go, saves the storage and lets it close, which frees
    // it. A form that does something else on close (the agenda minimises) overrides this.
    void closeEvent(QCloseEvent *event) override;

private:
    FormStorage m_storage;
    Placement m_placement;
    bool m_closesOnEscape = true;
    bool m_shown = false;
};

} // namespace desk::common
