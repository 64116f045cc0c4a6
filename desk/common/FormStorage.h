#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QHeaderView;
class QSettings;
class QWidget;

namespace desk::common {

// The grid's sort marker as the form storage keeps it: Up after the first click on a column
// title (ascending), Down after the second (descending).
enum class SortMarker { None, Up, Down };

// What a form keeps between runs, in QSettings("Farnetto", "Zelk") under one group per form
// (the form's name, "FormRicercaClienti"; two forms may share one, as the two lists of
// messages sent share "FormElencoInvii"):
//  - placement: "NormPos" (left,top,right,bottom of the normal-state frame, right and bottom
//    exclusive) and, for the forms that keep their window state, "ShowCmd" (1 normal,
//    2 minimised, 3 maximised, the Windows codes);
//  - the main grid's sort: "<grid>.SortedField" and "<grid>.SortMarker" ("Up", "Down", none);
//  - the main grid's columns: one value "<grid>.<field>" per column, "position,width";
//  - any other property under a name of the form's choosing.
// Values that are missing or damaged (hand-edited, from another version) are ignored and the
// form keeps its design values; nothing here throws. GUI thread only.
class FormStorage {
public:
    explicit FormStorage(const QString &path);

    const QString &path() const { return m_path; }

    // The settings of the program; every storage and the few values of their own (for example
    // "MostraInfoPubblicazione") live there. The file is made its user's only first (see
    // keepSettingsPrivate()), so that what is written through it stays so.
    static std::unique_ptr<QSettings> openSettings();
    // The settings file holds the remembered portal password: it is created, or narrowed, to
    // rw------- for its owner (a link or a file of another user is left alone). Once at the
    // start of the program, then before each write; QSettings keeps an existing file's mode.
    static void keepSettingsPrivate();

    // Start of the program: a stored minimised state of the form becomes the normal state, so
    // that the window never starts minimised. Nothing is created when the form has no values.
    static void fixMinimisedState(const QString &path);

    // `window` is the frame to place: the top-level window, or the MDI sub-window that holds
    // a child form. With `withState`, the window state is kept as well; a minimised or
    // maximised window keeps the normal-state rectangle stored before.
    void savePlacement(const QWidget &window, bool withState) const;
    // Gives the window the stored normal-state rectangle; false when none is stored. The
    // caller applies storedState() when it shows the window.
    bool restorePlacement(QWidget &window) const;
    // The stored window state as Qt flags (normal when none is stored).
    Qt::WindowStates storedState() const;

    void saveGridSort(const QString &grid, const QString &field, SortMarker marker) const;
    QString sortedField(const QString &grid) const;
    SortMarker sortMarker(const QString &grid) const;

    // fieldNames[logical column] names each column of the header's model.
    void saveColumns(const QString &grid, const QHeaderView &header,
                     const QStringList &fieldNames) const;
    void restoreColumns(const QString &grid, QHeaderView &header,
                        const QStringList &fieldNames) const;

    QVariant value(const QString &name, const QVariant &fallback = {}) const;
    void setValue(const QString &name, const QVariant &value) const;

    static constexpr int ShowNormal = 1;
    static constexpr int ShowMinimised = 2;
    static constexpr int ShowMaximised = 3;

private:
    QString key(const QString &name) const;

    QString m_path;
};

} // namespace desk::common
