/*
 * Builds and drives the agenda form. On the left are a month calendar, navigation buttons and a
 * new-appointment box; on the right, day, week and month views of the schedule in tabs. The
 * calendar's selected date is the form's current day: showDay sets it and MonthCalendarClick
 * passes it to the date field and to all three views, while the views report back through their
 * date, selection and click signals. Selecting an appointment loads its database row into the box.
 * Creating, moving and deleting appointments go through the schedule's manager, whose
 * appointmentsChanged signal re-bolds the calendar's days.
 */
#include "desk/agenda/TFormAppuntamenti.h"

#include "desk/agenda/AgendaLinkTexts.h"
#include "desk/agenda/AgendaSchedule.h"
#include "desk/agenda/AppointmentStore.h"
#include "desk/agenda/AppointmentText.h"
#include "desk/agenda/BalloonHint.h"
#include "desk/agenda/TFormStampaAppuntamenti.h"
#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"
#include "desk/common/OpenChildForm.h"
#include "desk/common/Prompter.h"
#include "desk/common/WindowLook.h"
#include "platform/scheduler/DayView.h"
#include "platform/scheduler/MonthView.h"
#include "platform/scheduler/WeekView.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace desk::agenda {

namespace {

using desk::common::guarded;
using platform::scheduler::Appointment;
using platform::scheduler::PostResult;

// Key under which saveProperties keeps the open tab's index.
const QString kTabIndex = QStringLiteral("PageControl.TabIndex");
// Reminder advance, in minutes, given to every appointment created here.
constexpr int kReminderMinutes = 15;
constexpr int kHintMilliseconds = 30000;

// Used by the parentless constructor: without a program schedule the form cannot be built, so it
// throws instead of binding to null.
AgendaSchedule &programSchedule()
{
    AgendaSchedule *schedule = AgendaSchedule::instance();
    if (!schedule)
        throw std::logic_error("the agenda needs the program's schedule");
    return *schedule;
}

QLineEdit *readOnlyEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

// The icon comes from the parent's style, so parent must not be null.
QToolButton *speedButton(const char *name, const QString &hint, QStyle::StandardPixmap icon,
                         QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}

QString tabStyle()
{
    // Every tab in the main window's colour, its caption 5 pixels from the left edge.
    return QStringLiteral("QTabBar::tab { background: %1; padding: 3px 12px 3px 5px; "
                          "border: 1px solid rgb(150, 160, 110); border-bottom: none; "
                          "margin-right: 2px; }"
                          "QTabBar::tab:selected { font-weight: bold; }")
        .arg(desk::common::windowColour().name());
}

} // namespace

TFormAppuntamenti::TFormAppuntamenti(QWidget *parent) : TFormAppuntamenti(programSchedule(), parent)
{
}

TFormAppuntamenti::TFormAppuntamenti(AgendaSchedule &schedule, QWidget *parent)
    : ChildForm(QStringLiteral("FormAppuntamenti"), Placement::SizeAndPosition,
                QStringLiteral("FormAppuntamenti"), parent),
      m_schedule(schedule)
{
    setWindowTitle(QStringLiteral("Agenda Appuntamenti"));
    setMinimumSize(760, 520);
    resize(sizeHint());
    build();
}

TFormAppuntamenti::~TFormAppuntamenti()
{
    // The balloon has no parent widget, so the form deletes it itself.
    delete m_balloon;
}

void TFormAppuntamenti::build()
{
    m_tabTimer.setSingleShot(true);
    // The switch to the day tab runs from the event loop 100 ms later, not inside the view's
    // double-click handling; a second start within that time still gives a single switch.
    m_tabTimer.setInterval(100);
    connect(&m_tabTimer, &QTimer::timeout, this, [this] { setCurrentTab(AgendaTab::Day); });
    // Without a parent it floats as its own tooltip window over the form.
    m_balloon = new BalloonHint(nullptr);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildLeftPanel());
    layout->addWidget(buildPages(), 1);

    // Any change to the manager's appointments re-reads the bold days, so days that gain or lose
    // appointments show it.
    connect(&m_schedule.manager(), &platform::scheduler::ScheduleManager::appointmentsChanged, this,
            guarded([this] { updateBoldDays(); }));
}

QWidget *TFormAppuntamenti::buildLeftPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelLeft"));
    panel->setFixedWidth(290);

    m_calendar = new QCalendarWidget(panel);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar"));
    m_calendar->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setFixedHeight(170);
    // Picking a day in the calendar moves every view and the date field to it.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            guarded([this] { MonthCalendarClick(); }));
    // Turning the calendar's page re-reads which days of the newly shown months have appointments.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
            guarded([this] { updateBoldDays(); }));

    auto *back = new QPushButton(panel);
    back->setObjectName(QStringLiteral("ButtonIndietro"));
    back->setProperty("tag", -1);
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    auto *today = new QPushButton(QStringLiteral("Oggi"), panel);
    today->setObjectName(QStringLiteral("ButtonOggi"));
    auto *forward = new QPushButton(panel);
    forward->setObjectName(QStringLiteral("ButtonAvanti"));
    forward->setProperty("tag", 1);
    forward->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    auto *print = speedButton("SpeedButtonStampa", QStringLiteral("Stampa gli Annunci"),
                              QStyle::SP_FileDialogDetailedView, panel);
    connect(back, &QPushButton::clicked, this, guarded([this] { stepDate(-1); }));
    connect(forward, &QPushButton::clicked, this, guarded([this] { stepDate(1); }));
    connect(today, &QPushButton::clicked, this, guarded([this] { goToday(); }));
    connect(print, &QToolButton::clicked, this, guarded([this] { printDay(); }));
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(back);
    navigation->addWidget(today, 1);
    navigation->addWidget(forward);
    navigation->addWidget(print);

    auto *box = new QGroupBox(QStringLiteral("Nuovo Appuntamento"), panel);
    box->setObjectName(QStringLiteral("GroupBoxNuovoAppuntamento"));
    m_date = new QDateEdit(box);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    m_startTime = new QTimeEdit(box);
    m_startTime->setObjectName(QStringLiteral("DateTimePicker2"));
    m_startTime->setDisplayFormat(QStringLiteral("HH:mm"));
    m_endTime = new QTimeEdit(box);
    m_endTime->setObjectName(QStringLiteral("DateTimePicker3"));
    m_endTime->setDisplayFormat(QStringLiteral("HH:mm"));
    // The end keeps the span it has from the start (two hours, as proposed, until the user
    // or a selection gives another): a changed start moves it along.
    connect(m_startTime, &QTimeEdit::timeChanged, this, [this](QTime start) {
        // With the end's signals blocked, setting it keeps m_spanSecs as it was instead of
        // recomputing it from the new pair.
        const QSignalBlocker following(m_endTime);
        m_endTime->setTime(AgendaNavigation::endAfter(start, m_spanSecs));
    });
    connect(m_endTime, &QTimeEdit::timeChanged, this,
            [this](QTime end) { m_spanSecs = qMax(0, m_startTime->time().secsTo(end)); });
    auto *times = new QGridLayout;
    times->addWidget(new QLabel(QStringLiteral("Data:"), box), 0, 0);
    times->addWidget(m_date, 0, 1, 1, 3);
    times->addWidget(new QLabel(QStringLiteral("Ora Inizio:"), box), 1, 0);
    times->addWidget(m_startTime, 1, 1);
    times->addWidget(new QLabel(QStringLiteral("Ora Fine:"), box), 1, 2);
    times->addWidget(m_endTime, 1, 3);

    auto *listingBox = new QGroupBox(QStringLiteral("Annuncio"), box);
    listingBox->setObjectName(QStringLiteral("GroupBoxAnnuncio"));
    m_listingClient = readOnlyEdit("EditClienteAnnuncio", listingBox);
    m_listingDescription = readOnlyEdit("EditDescAnnuncio", listingBox);
    auto *goListings = speedButton("SpeedButtonVaiAnnunci", QStringLiteral("Vai agli Annunci"),
                                   QStyle::SP_DirOpenIcon, listingBox);
    auto *clearListing =
        speedButton("SpeedButtonSvuotaAnnuncio", QStringLiteral("Elimina dati Annuncio"),
                    QStyle::SP_DialogDiscardButton, listingBox);
    m_newRequestButton =
        speedButton("SpeedButtonNuovaDaAnnuncio", QStringLiteral("Nuova Richiesta per l'Annuncio"),
                    QStyle::SP_FileIcon, listingBox);
    // Enabled only while a listing is linked, by setAppointmentListing.
    m_newRequestButton->setEnabled(false);
    auto *listingGrid = new QGridLayout(listingBox);
    listingGrid->setContentsMargins(4, 2, 4, 2);
    listingGrid->addWidget(new QLabel(QStringLiteral("Cli:"), listingBox), 0, 0);
    listingGrid->addWidget(m_listingClient, 0, 1);
    listingGrid->addWidget(goListings, 0, 2);
    listingGrid->addWidget(clearListing, 0, 3);
    listingGrid->addWidget(new QLabel(QStringLiteral("An:"), listingBox), 1, 0);
    listingGrid->addWidget(m_listingDescription, 1, 1);
    listingGrid->addWidget(m_newRequestButton, 1, 2);

    auto *requestBox = new QGroupBox(QStringLiteral("Richiesta"), box);
    requestBox->setObjectName(QStringLiteral("GroupBoxRichiesta"));
    m_requestClient = readOnlyEdit("EditClienteRichiesta", requestBox);
    m_requestDescription = readOnlyEdit("EditDescRichiesta", requestBox);
    auto *goRequests = speedButton("SpeedButtonVaiRichieste", QStringLiteral("Vai alle Richieste"),
                                   QStyle::SP_DirOpenIcon, requestBox);
    auto *clearRequest =
        speedButton("SpeedButtonSvuotaRichiesta", QStringLiteral("Elimina dati Richiesta"),
                    QStyle::SP_DialogDiscardButton, requestBox);
    auto *requestGrid = new QGridLayout(requestBox);
    requestGrid->setContentsMargins(4, 2, 4, 2);
    requestGrid->addWidget(new QLabel(QStringLiteral("Cli:"), requestBox), 0, 0);
    requestGrid->addWidget(m_requestClient, 0, 1);
    requestGrid->addWidget(goRequests, 0, 2);
    requestGrid->addWidget(clearRequest, 0, 3);
    requestGrid->addWidget(new QLabel(QStringLiteral("An:"), requestBox), 1, 0);
    requestGrid->addWidget(m_requestDescription, 1, 1);

    // Either button empties both boxes.
    for (QToolButton *clear : {clearListing, clearRequest}) {
        connect(clear, &QToolButton::clicked, this, guarded([this] {
                    setAppointmentListing(0);
                    setAppointmentRequest(0);
                }));
    }
    // The searches open to pick the appointment's record: "Nuovo Appuntamento" is their default.
    const auto openSearch = [](desk::common::SearchKind kind) {
        desk::common::windowCommands().openSearch(kind,
                                                  desk::common::SearchDefault::NewAppointment);
    };
    connect(goListings, &QToolButton::clicked, this,
            guarded([openSearch] { openSearch(desk::common::SearchKind::Listings); }));
    connect(goRequests, &QToolButton::clicked, this,
            guarded([openSearch] { openSearch(desk::common::SearchKind::Requests); }));
    connect(m_newRequestButton, &QToolButton::clicked, this,
            guarded([this] { newRequestFromListing(); }));

    m_description = new QPlainTextEdit(box);
    m_description->setObjectName(QStringLiteral("EditDescrizione"));
    auto *create = new QPushButton(QStringLiteral("Crea Appuntamento"), box);
    create->setObjectName(QStringLiteral("ButtonCreaAppuntamento"));
    m_deleteButton = new QPushButton(QStringLiteral("Elimina"), box);
    m_deleteButton->setObjectName(QStringLiteral("ButtonEliminaAppt"));
    // Enabled only while a stored appointment is selected, by setDeletable.
    m_deleteButton->setEnabled(false);
    connect(create, &QPushButton::clicked, this, guarded([this] { createAppointment(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, guarded([this] { deleteAppointment(); }));
    auto *commands = new QHBoxLayout;
    commands->addWidget(create, 1);
    commands->addWidget(m_deleteButton);

    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(4, 2, 4, 4);
    boxLayout->setSpacing(3);
    boxLayout->addLayout(times);
    boxLayout->addWidget(listingBox);
    boxLayout->addWidget(requestBox);
    boxLayout->addWidget(m_description, 1);
    boxLayout->addLayout(commands);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_calendar);
    layout->addLayout(navigation);
    layout->addWidget(box, 1);
    return panel;
}

QWidget *TFormAppuntamenti::buildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_pages->tabBar()->setStyleSheet(tabStyle());

    m_dayView = new platform::scheduler::DayView(m_pages);
    m_dayView->setDays(1);
    m_dayView->setPrimeTime(QTime(9, 0), QTime(19, 0));
    m_dayView->setDateFormat(QStringLiteral("dddd d MMMM yyyy"));
    m_dayView->setManager(&m_schedule.manager());
    m_dayView->setScheduleName(AgendaSchedule::scheduleName());
    // Called by the day view when the user moves an appointment; it goes through the exception
    // boundary like the signal handlers.
    m_dayView->setMoveHandler(
        [this](const Appointment &moved) { common::runGuarded([&] { moveAppointment(moved); }); });
    connect(m_dayView, &platform::scheduler::DayView::selectedAppointmentChanged, this,
            [this](const QString &id) { common::runGuarded([&] { appointmentSelected(id); }); });
    connect(m_dayView, &platform::scheduler::DayView::clicked, this,
            guarded([this] { dayViewClicked(); }));
    // The calendar is updated quietly, without MonthCalendarClick, so the change does not loop
    // back into the day view.
    connect(m_dayView, &platform::scheduler::DayView::dateChanged, this,
            [this](const QDate &day) { setCalendarDate(day); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenuAppt"));
    QAction *create = m_popup->addAction(QStringLiteral("Nuovo Appuntamento"));
    m_popup->addSeparator();
    m_deleteAction = m_popup->addAction(QStringLiteral("Elimina"));
    // Enabled together with the delete button by setDeletable.
    m_deleteAction->setEnabled(false);
    connect(create, &QAction::triggered, this, guarded([this] { createAppointment(); }));
    connect(m_deleteAction, &QAction::triggered, this, guarded([this] {
                deleteAppointment();
                // After deleting from the popup menu, the focus returns to the day view.
                m_dayView->setFocus();
            }));
    connect(m_dayView, &platform::scheduler::DayView::contextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(pos); });

    m_weekView = new platform::scheduler::WeekView(m_pages);
    m_weekView->setDayNames({QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mer"),
                             QStringLiteral("Gio"), QStringLiteral("Ven"), QStringLiteral("Sab"),
                             QStringLiteral("Dom")});
    // The view passes the Monday and the Sunday, but weekTitle derives the Sunday itself.
    m_weekView->setTitleFormatter(
        [](const QDate &monday, const QDate &) { return AppointmentText::weekTitle(monday); });
    m_weekView->setCellTitleFormatter(&AppointmentText::weekCellTitle);
    m_monthView = new platform::scheduler::MonthView(m_pages);
    for (platform::scheduler::GlanceView *view :
         {static_cast<platform::scheduler::GlanceView *>(m_weekView),
          static_cast<platform::scheduler::GlanceView *>(m_monthView)}) {
        view->setManager(&m_schedule.manager());
        view->setScheduleName(AgendaSchedule::scheduleName());
        // A double click on the week or month view switches to the day tab through the delay
        // timer.
        connect(view, &platform::scheduler::GlanceView::doubleClicked, this,
                [this] { m_tabTimer.start(); });
        connect(view, &platform::scheduler::GlanceView::lineDoubleClicked, this,
                [this](const QString &id) { common::runGuarded([&] { goToAppointment(id); }); });
    }
    // The week view reports a change of its selection, the month view a click.
    connect(m_weekView, &platform::scheduler::GlanceView::selectionChanged, this,
            guarded([this] { glanceSelectionChanged(m_weekView->selectedDates()); }));
    connect(m_monthView, &platform::scheduler::GlanceView::clicked, this,
            guarded([this] { glanceSelectionChanged(m_monthView->selectedDates()); }));

    // The order of the tabs must match AgendaTab's values, since currentTab and setCurrentTab cast
    // the index directly.
    m_pages->addTab(m_dayView, QStringLiteral("Giorno"));
    m_pages->addTab(m_weekView, QStringLiteral("Settimana"));
    m_pages->addTab(m_monthView, QStringLiteral("Mese"));
    return m_pages;
}

QDateTime TFormAppuntamenti::now() const
{
    return m_schedule.now();
}

// Only the first showing: a restore from minimised keeps the links and dates.
void TFormAppuntamenti::firstShowing()
{
    formShow();
}

// Puts the form on the current moment: calendar and views on today, the date field on today, the
// proposed start and end, and the day view scrolled to the morning.
void TFormAppuntamenti::formShow()
{
    const QDateTime moment = now();
    showDay(moment.date());
    m_date->setDate(moment.date());
    const auto [start, end] = AgendaNavigation::proposedTimes(moment);
    // Setting the start moves the end by the old span. The end set next replaces it and recomputes
    // the span from the pair, which the line after overrides.
    m_startTime->setTime(start);
    m_endTime->setTime(end);
    // Late in the day the proposed end stops at 23:59; an earlier start gets the two hours.
    m_spanSecs = AgendaNavigation::kProposedDurationSecs;
    // The first whole hour from 08:00 is looked up among the view's rows, so the day opens an hour
    // above the 09:00 prime time when such a row exists.
    const int first = m_dayView->rows().firstWholeHourNotBefore(QTime(8, 0));
    m_dayView->scrollToRow(first);
}

void TFormAppuntamenti::closeEvent(QCloseEvent *event)
{
    // The agenda stays open for the program's life: closing it only minimises it.
    event->ignore();
    // The balloon is a separate window, so it must be hidden here or it would stay over the
    // minimised form.
    m_balloon->hideHint();
    // Inside an MDI area the sub-window frame is minimised, not the form within it.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->showMinimized();
    else
        showMinimized();
}

void TFormAppuntamenti::saveProperties(desk::common::FormStorage &storage)
{
    storage.setValue(kTabIndex, m_pages->currentIndex());
}

void TFormAppuntamenti::restoreProperties(desk::common::FormStorage &storage)
{
    bool ok = false;
    const int tab = storage.value(kTabIndex).toInt(&ok);
    // A missing or non-numeric value, or an index beyond the tabs, leaves the current tab
    // unchanged.
    if (ok && tab >= 0 && tab < m_pages->count())
        m_pages->setCurrentIndex(tab);
}

AgendaTab TFormAppuntamenti::currentTab() const
{
    return AgendaTab(m_pages->currentIndex());
}

void TFormAppuntamenti::setCurrentTab(AgendaTab tab)
{
    m_pages->setCurrentIndex(int(tab));
}

QDate TFormAppuntamenti::calendarDate() const
{
    return m_calendar->selectedDate();
}

void TFormAppuntamenti::setCalendarDate(const QDate &day)
{
    // Blocking selectionChanged leaves it to the caller whether MonthCalendarClick runs; showDay
    // calls it right after.
    const QSignalBlocker quiet(m_calendar);
    m_calendar->setSelectedDate(day);
    // A blocked calendar does not report its new page either.
    updateBoldDays();
}

void TFormAppuntamenti::showDay(const QDate &day)
{
    setCalendarDate(day);
    // Called explicitly, since the blocked calendar reported no selection change.
    MonthCalendarClick();
}

void TFormAppuntamenti::MonthCalendarClick()
{
    // Reads the calendar's own date, so a user click and showDay take the same path.
    const QDate day = calendarDate();
    m_date->setDate(day);
    m_monthView->setDisplayDate(day);
    m_weekView->setDisplayDate(day);
    m_dayView->setDate(day);
}

void TFormAppuntamenti::goToday()
{
    showDay(now().date());
}

void TFormAppuntamenti::stepDate(int direction)
{
    // The step passed to AgendaNavigation depends on the open tab as well as on the direction.
    showDay(AgendaNavigation::step(calendarDate(), currentTab(), direction));
}

void TFormAppuntamenti::glanceSelectionChanged(const QList<QDate> &dates)
{
    // Only the first selected date is shown; an empty selection changes nothing.
    if (!dates.isEmpty())
        showDay(dates.front());
}

void TFormAppuntamenti::goToAppointment(const QString &id)
{
    const Appointment *held = m_schedule.manager().find(id);
    if (!held)
        return;
    showDay(held->start.date());
    // When the appointment is already selected, the box is refilled directly instead of through
    // the view's selection signal.
    if (m_dayView->selectedAppointment() == id)
        appointmentSelected(id);
    else
        m_dayView->selectAppointment(id);
    // Then the delay timer switches to the day tab.
    m_tabTimer.start();
}

void TFormAppuntamenti::updateBoldDays()
{
    // A null date resets the format of every date, so days that lost their appointments lose the
    // bold.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const QDate page(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    // The page shows some days of the months before and after it as well.
    for (int offset = -1; offset <= 1; ++offset) {
        const QDate month = page.addMonths(offset);
        // appointmentDays gives the day numbers with appointments in one month; a March page bolds
        // days of February, March and April.
        for (int day :
             AppointmentStore::appointmentDays(m_schedule.database(), month.year(), month.month()))
            m_calendar->setDateTextFormat(QDate(month.year(), month.month(), day), bold);
    }
}

// Only the shown month's days are read back, although neighbouring months are bolded too: with
// March shown, 31 March can count, 28 February cannot.
QList<int> TFormAppuntamenti::boldDays() const
{
    QList<int> days;
    const QDate page(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    for (int day = 1; day <= page.daysInMonth(); ++day) {
        const QDate date(page.year(), page.month(), day);
        if (m_calendar->dateTextFormat(date).fontWeight() == QFont::Bold)
            days << day;
    }
    return days;
}

void TFormAppuntamenti::setAppointmentListing(int listingId)
{
    // Repeating the current id does nothing, so the fields are not read again from the database.
    if (listingId == m_linkedListingId)
        return;
    m_linkedListingId = listingId;
    // Only ids above zero count as a linked listing for a new request.
    m_newRequestButton->setEnabled(listingId > 0);
    if (listingId == 0) {
        m_listingClient->clear();
        m_listingDescription->clear();
        // The hidden text goes into a new appointment's description, so it is cleared with the
        // link.
        m_listingHiddenText.clear();
        return;
    }
    const ListingLinkTexts texts = AgendaLinkTexts::listing(m_schedule.database(), listingId);
    m_listingClient->setText(texts.client);
    // Cursor to the start so that a long text shows its beginning in the narrow field.
    m_listingClient->setCursorPosition(0);
    m_listingHiddenText = texts.hiddenText;
    m_listingDescription->setText(texts.description);
    m_listingDescription->setCursorPosition(0);
}

void TFormAppuntamenti::setAppointmentRequest(int requestId)
{
    // As with the listing, repeating the current id does nothing.
    if (requestId == m_linkedRequestId)
        return;
    m_linkedRequestId = requestId;
    if (requestId == 0) {
        m_requestClient->clear();
        m_requestDescription->clear();
        return;
    }
    const RequestLinkTexts texts = AgendaLinkTexts::request(m_schedule.database(), requestId);
    m_requestClient->setText(texts.client);
    m_requestClient->setCursorPosition(0);
    m_requestDescription->setText(texts.description);
    m_requestDescription->setCursorPosition(0);
}

void TFormAppuntamenti::showNewAppointmentHint()
{
    m_balloon->showAt(m_date, QStringLiteral("Il nuovo appuntamento è pronto per essere creato"),
                      QStringLiteral("Selezionare il giorno, l'ora e la durata dell'impegno, "
                                     "scrivere eventualmente una nota aggiuntiva e premere su "
                                     "\"Crea Appuntamento\""),
                      kHintMilliseconds);
}

void TFormAppuntamenti::appointmentSelected(const QString &id)
{
    // An empty id is how the day view reports that nothing is selected.
    if (id.isEmpty()) {
        noSelection();
        return;
    }
    const std::optional<AppointmentRow> row = AppointmentStore::find(m_schedule.database(), id);
    if (!row) {
        // Deleted at another seat: it leaves the views, which then report no selection.
        m_schedule.manager().dropAppointment(id);
        return;
    }
    // The box is filled from the stored row, not from the view's copy of the appointment.
    m_date->setDate(row->start.date());
    m_startTime->setTime(row->start.time());
    // Setting the start first moves the end by the old span; the end set here then gives the row's
    // own end and the span from it.
    m_endTime->setTime(row->end.time());
    m_description->setPlainText(row->description);
    setAppointmentListing(row->listingId);
    setAppointmentRequest(row->requestId);
    // m_deletable holds the id only of a selected appointment that was found in the database.
    setDeletable(id);
}

void TFormAppuntamenti::noSelection()
{
    // With no selection, the date field goes back to the calendar's day.
    m_date->setDate(calendarDate());
    setAppointmentListing(0);
    setAppointmentRequest(0);
    setDeletable(QString());
    m_description->clear();
}

void TFormAppuntamenti::setDeletable(const QString &id)
{
    m_deletable = id;
    m_deleteButton->setEnabled(!id.isEmpty());
    m_deleteAction->setEnabled(!id.isEmpty());
}

void TFormAppuntamenti::dayViewClicked()
{
    const platform::scheduler::DayView::Span span = m_dayView->selectedSpan();
    // Only a valid selected span sets the times; the date field is left as it is.
    if (!span.isValid())
        return;
    m_startTime->setTime(m_dayView->spanStart().time());
    m_endTime->setTime(m_dayView->spanEnd().time());
}

void TFormAppuntamenti::moveAppointment(const Appointment &moved)
{
    // A change the manager reports as Vanished or Conflict only gets a message. Otherwise a moved
    // appointment that is still selected refreshes the box with its new times.
    const PostResult::Outcome outcome = m_schedule.manager().changeAppointment(moved);
    if (outcome == PostResult::Outcome::Vanished) {
        desk::common::prompter().error(
            windowTitle(), QStringLiteral("L'appuntamento è stato eliminato da un'altra "
                                          "postazione: non è stato spostato."));
    } else if (outcome == PostResult::Outcome::Conflict) {
        desk::common::prompter().error(
            windowTitle(), QStringLiteral("L'appuntamento è stato modificato da un'altra "
                                          "postazione: ora mostra i dati salvati là, lo "
                                          "spostamento non è stato salvato."));
    } else if (m_dayView->selectedAppointment() == moved.id) {
        appointmentSelected(moved.id);
    }
}

void TFormAppuntamenti::createAppointment()
{
    const QDate day = m_date->date();
    // Both times fall on the date field's day; an end equal to the start is accepted, an end
    // before it is refused.
    const QDateTime start(day, m_startTime->time());
    const QDateTime end(day, m_endTime->time());
    if (end < start) {
        desk::common::prompter().error(
            windowTitle(), QStringLiteral("L'ora di fine dell'appuntamento precede l'ora di "
                                          "inizio: correggere l'Ora Fine."));
        m_endTime->setFocus();
        return;
    }
    // The links are handed to the store before the insert below.
    m_schedule.store().setNewAppointmentLinks(m_linkedListingId, m_linkedRequestId);
    Appointment appointment;
    appointment.id = m_schedule.manager().newAppointmentId();
    appointment.start = start;
    appointment.end = end;
    appointment.alarmEnabled = true;
    appointment.alarmAdvance = kReminderMinutes;
    // The listing's hidden text is used only while a listing is linked, judged by its client
    // field. Own text "Visita", hidden text "RIF-1", client "Rossi" and no request give "Visita
    // RIF-1 Rossi".
    appointment.description = AppointmentText::newAppointmentDescription(
        m_description->toPlainText(),
        m_listingClient->text().isEmpty() ? QString() : m_listingHiddenText,
        m_listingClient->text(), m_requestClient->text());
    // Held by the schedule only once stored: a failed insert leaves the box as it was.
    m_schedule.manager().insertAppointment(appointment, AgendaSchedule::scheduleName());

    // After the insert the links and the note are cleared, but the date and times are kept.
    m_balloon->hideHint();
    setAppointmentListing(0);
    setAppointmentRequest(0);
    m_description->clear();
}

bool TFormAppuntamenti::deleteAppointment()
{
    // With no deletable selection nothing happens; false tells the caller nothing was deleted.
    if (m_deletable.isEmpty())
        return false;
    // No is the default reply, so Enter keeps the appointment.
    if (!desk::common::prompter().askYesNo(
            windowTitle(), QStringLiteral("Conferma l'Eliminazione dell'Appuntamento selezionato?"),
            desk::common::Reply::No, desk::common::MessageIcon::Warning))
        return false;
    // The id is copied before the delete, because the delete may change the selection and through
    // it m_deletable.
    const QString id = m_deletable;
    m_schedule.manager().deleteAppointment(id);
    // The box is emptied and deletion disabled until the next selection.
    clearLinksAndText();
    return true;
}

void TFormAppuntamenti::clearLinksAndText()
{
    setAppointmentListing(0);
    setAppointmentRequest(0);
    m_description->clear();
    setDeletable(QString());
}

void TFormAppuntamenti::printDay()
{
    // The print form opens on the calendar's current day.
    desk::common::openChildForm<TFormStampaAppuntamenti>()->setPrintDay(calendarDate());
}

void TFormAppuntamenti::newRequestFromListing()
{
    // The main window handles the new request for the linked listing's id; the button is enabled
    // only while that id is above zero.
    desk::common::windowCommands().newRequestFromListing(m_linkedListingId);
    m_balloon->hideHint();
}

} // namespace desk::agenda
