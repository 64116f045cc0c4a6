#pragma once

#include "desk/requests/RequestSearchFilter.h"
#include "desk/requests/RequestSearchStore.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QMenu;
class QPushButton;
class QToolButton;

namespace desk::searches {
class FilterControls;
}

namespace desk::requests {

// The request search's filter bar (PanelTop, height 60): client, the range of the last change
// with its presets, town and price bounds, "Cerca Cliente" and "Azzera Filtri". Every change
// of a control asks for the filter at once (filterChanged): the lists on a choice (and the
// Delete key, which empties them), the dates and prices on every change.
class RequestFilterBar : public QWidget {
    Q_OBJECT

public:
    explicit RequestFilterBar(QWidget *parent = nullptr);

    RequestFilterValues values() const;
    // Empties every control without asking for the filter.
    void clear();

    // Refill the lists; their choice is lost (the filter applied stays until the next change).
    void setClients(const QList<RequestClientItem> &clients);
    void setTowns(const QStringList &towns);
    // The client list's item of that client becomes the choice, without asking for the
    // filter; false (no choice) when the list has no such client.
    bool selectClient(int clientId);
    // As selectClient(), but a client the list lacks (saved elsewhere since the list was read,
    // or without records of this kind) is added under `text` first, so the filter is always
    // by that client.
    void chooseClient(int clientId, const QString &text);
    // "Date Predef.": the end date today, the start date by the preset's tag.
    void applyDatePreset(int tag, const QDate &today);

    QComboBox *clientList() const { return m_client; }
    QComboBox *townList() const { return m_town; }
    QDateEdit *fromDate() const { return m_from; }
    QDateEdit *toDate() const { return m_to; }
    QDoubleSpinBox *priceMin() const { return m_priceMin; }
    QDoubleSpinBox *priceMax() const { return m_priceMax; }
    QMenu *datePresets() const { return m_presets; }

signals:
    void filterChanged();
    void clearRequested();
    void pickClientRequested();

private:
    QDateEdit *dateEdit(const char *name);
    QDoubleSpinBox *priceEdit(const char *name);
    void setDate(QDateEdit *edit, const QDate &date);

    searches::FilterControls *m_controls = nullptr;
    QComboBox *m_client = nullptr;
    QPushButton *m_pickClient = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QToolButton *m_presetButton = nullptr;
    QMenu *m_presets = nullptr;
    QComboBox *m_town = nullptr;
    QDoubleSpinBox *m_priceMin = nullptr;
    QDoubleSpinBox *m_priceMax = nullptr;
};

} // namespace desk::requests
