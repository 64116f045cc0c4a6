#pragma once

#include "desk/common/ChildForm.h"
#include "desk/common/ClientSaveReceiver.h"
#include "desk/common/ClientSaveReceivers.h"
#include "desk/common/EditorSession.h"
#include "desk/geocoding/MapCoordinates.h"
#include "desk/listings/ListingChecks.h"
#include "desk/listings/ListingFields.h"
#include "desk/listings/ListingStore.h"
#include "desk/places/ListingTownReceiver.h"

#include <QList>

#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace platform::db {
class Transaction;
}

namespace desk::clients {
class EditorClientRow;
}

namespace desk::data {
struct ListingCriteria;
}

namespace desk::geocoding {
class GeocodeRunner;
struct GeocodeResult;
} // namespace desk::geocoding

namespace desk::media {
class ListingMediaPage;
}

namespace desk::listings {

class ListingFeatureBox;
class ListingMainPage;

// The listing editor (object name "FormInsVarAnnunci"): inserts and changes one listing of
// ANNUNCI_IMMOBILI, shows the requests its unsaved values would match ("Mostra Incroci") and
// makes copies of listings (duplicateListing).
//
// Opened with openChildForm<TFormInsVarAnnunci>() and given its record with editListing().
// It works in a transaction of its own that stays open for the window's life (EditorSession):
// every save is committed retaining, and closing rolls back whatever was not saved (photo and
// video rows included). A save is all or nothing. After a save the open forms that show listing
// data are refreshed in a fixed order (searches::SavedRecords::listingSaved). Several seats may
// edit one listing: a save over another seat's change since the load asks first
// (SaveConflictGuard), and two seats storing the same new reference at once cannot both succeed
// (the database's unique index).
class TFormInsVarAnnunci : public desk::common::ChildForm,
                           public places::ListingTownReceiver,
                           public common::ClientSaveReceiver {
    Q_OBJECT

public:
    explicit TFormInsVarAnnunci(QWidget *parent = nullptr);
    ~TFormInsVarAnnunci() override;

    // Loads the listing with that ID, or prepares the window for a new one (0). With unsaved
    // changes it asks first whether to save them (Yes saves, No discards them, Cancel keeps
    // them); false when the window was left as it was.
    bool editListing(int listingId);
    // Stores a copy of the listing as a new listing with its photo and video rows; the window
    // then edits the copy. Call editListing(0) immediately before. False when the copy was
    // not stored (a check refused it: the window shows the copied values).
    bool duplicateListing(int sourceListingId);
    // Refills the client list; the selection is lost.
    void loadClientList();
    // Selects the client of that ID in the list (none when it is not there) and runs the
    // client click: the client search's pick and the client editor come this way.
    void selectClient(int clientId);
    // The client click: "Vai al Cliente" enabled while a client is selected; marks the window
    // modified.
    void EditClienteClick();
    // Refills the locality list for the town shown.
    void loadLocalities();

    int listingId() const { return m_listingId; }
    int savedListingId() const { return m_savedListingId; }
    bool isModified() const { return m_modified; }
    const QString &mapQuery() const { return m_coordinates.mapQuery(); }

    bool canClose() override;

    // ListingTownReceiver: the town picker's choice.
    void setListingTown(const QString &text, int townId) override;
    // ClientSaveReceiver: a client was saved in the client editor.
    void clientSaved(const common::ClientSaveNotice &notice) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void markModified();

    void clearFields();
    // The values of a loaded listing or of the listing a copy is made of, reference aside.
    void showListing(const LoadedListing &listing);
    // The fields' values; nullopt (after the message) when a number cannot be read.
    std::optional<ListingValues> readValues();
    // False, after the message naming the field, when a text holds a character the database
    // cannot store.
    bool checkTexts(const ListingValues &values);
    // Shows the page (and the description tab) that holds the control, scrolled into view.
    void reveal(QWidget *widget);
    desk::data::ListingCriteria criteria() const;

    void loadGroups();
    void groupClicked();
    void loadPropertyTypes(int groupId);
    void lockClient(bool locked);
    int selectedClientId() const;
    int selectedGroupId() const;
    int selectedTypeId() const;

    std::optional<ListingCheckFailure> runChecks(ListingChecks::Purpose purpose);
    void resetLabels();
    void markFailure(const ListingCheckFailure &failure);
    // Checks, stores, commits and hands over; false when nothing was stored.
    bool storeListing();
    // The user took the other seat's version of the listing: the window's changes go.
    void reloadOtherSeatVersion();
    void confirm();
    void afterSave();
    void handOver(int savedId);
    void showMatches();
    void pageChanged(int index);
    void updateMapControls();
    void mapClicked();
    void recalculateCoordinates();
    void coordinatesComputed(const geocoding::GeocodeResult &result);
    void showMap();

    void ButtonSceltaComuneClick();

    // The window's transaction and its saves (see EditorSession).
    common::EditorSession m_session;
    common::ClientSaveReceivers::Registration m_clientSaves{
        common::ClientSaveReceiver::Role::ListingEditor, this};
    int m_listingId = 0;
    int m_savedListingId = 0;
    // The listing whose photo and video rows the first save copies (a duplicate whose own
    // save was refused keeps it until a later save stores the copy); 0 for none.
    int m_gallerySource = 0;
    // The last save inserted the listing (rather than updating one).
    bool m_lastSaveInserted = false;
    bool m_modified = false;
    bool m_pageChangePending = false;
    bool m_duplicateMode = false;
    bool m_loading = false;
    geocoding::MapCoordinates m_coordinates;
    int m_townId = 0;

    ListingFields m_fields{[this] { markModified(); }};
    geocoding::GeocodeRunner *m_geocoder = nullptr;

    clients::EditorClientRow *m_clientRow = nullptr;
    QComboBox *m_client = nullptr; // the row's list
    QLineEdit *m_reference = nullptr;
    QGroupBox *m_listingTypeBox = nullptr;
    QButtonGroup *m_listingType = nullptr;
    QCheckBox *m_attivo = nullptr;
    QCheckBox *m_nuovaCostruzione = nullptr;
    QButtonGroup *m_priority = nullptr;
    QComboBox *m_groups = nullptr;
    QComboBox *m_types = nullptr;
    QLabel *m_labelTipologia = nullptr;
    QLabel *m_labelRiferimento = nullptr;
    QTabWidget *m_pages = nullptr;
    ListingMainPage *m_pageMain = nullptr;
    media::ListingMediaPage *m_pageMedia = nullptr;
    QWidget *m_pageNote = nullptr;
    QPushButton *m_buttonConferma = nullptr;
    QPushButton *m_buttonMostraIncroci = nullptr;
    QPushButton *m_buttonAnnulla = nullptr;
};

} // namespace desk::listings
