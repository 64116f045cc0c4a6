#include "desk/searches/SearchBottomPanel.h"

#include "desk/searches/RecordNavigator.h"
#include "desk/searches/SearchGrid.h"
#include "desk/searches/SearchLockButton.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace desk::searches {

namespace {

// A button may narrow to its text and the style's margins: the style's floor for short
// captions ("Uscita") would widen a full row beyond a 1024-pixel screen inside a window
// manager's frame, and a row wider than its window squeezes the navigator over itself.
void narrowToText(QPushButton *button)
{
    const QStyle *style = button->style();
    const int text = button->fontMetrics().horizontalAdvance(button->text());
    const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                             style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
    button->setMinimumWidth(std::min(button->sizeHint().width(), text + margins));
}

} // namespace

SearchBottomPanel::SearchBottomPanel(SearchGrid *grid, int autoForm, QWidget *form) : QWidget(form)
{
    setObjectName(QStringLiteral("PanelBottom"));
    m_navigator = new RecordNavigator(grid, this);
    m_lock = new SearchLockButton(autoForm, common::mainWindowServices().database(), this);
    auto *exitButton = new QPushButton(QStringLiteral("Uscita"), this);
    exitButton->setObjectName(QStringLiteral("ButtonUscita"));
    connect(exitButton, &QPushButton::clicked, form, [form] { form->close(); });
    narrowToText(exitButton);

    // Tight gaps: the request search's row of seven commands fits a 1000-pixel window.
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(3, 4, 3, 4);
    m_row->setSpacing(2);
    m_row->addWidget(m_navigator);
    m_row->addSpacing(4);
    m_nextButton = m_row->count();
    m_row->addStretch();
    m_row->addWidget(exitButton);
    m_row->addWidget(m_lock);
}

QPushButton *SearchBottomPanel::addButton(const char *name, const QString &text,
                                          std::function<void()> click)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    narrowToText(button);
    m_row->insertWidget(m_nextButton++, button);
    connect(button, &QPushButton::clicked, this, common::guarded(std::move(click)));
    return button;
}

} // namespace desk::searches
