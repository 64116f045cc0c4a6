#include "desk/searches/SearchBottomPanel.h"

#include "desk/searches/RecordNavigator.h"
#include "desk/searches/SearchGrid.h"
#include "desk/searches/SearchLockButton.h"

#include "desk/common/ExceptionBoundary.h"
#include "desk/common/MainWindowServices.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace desk::searches {

SearchBottomPanel::SearchBottomPanel(SearchGrid *grid, int autoForm, QWidget *form) : QWidget(form)
{
    setObjectName(QStringLiteral("PanelBottom"));
    m_navigator = new RecordNavigator(grid, this);
    m_lock = new SearchLockButton(autoForm, common::mainWindowServices().database(), this);
    auto *exitButton = new QPushButton(QStringLiteral("Uscita"), this);
    exitButton->setObjectName(QStringLiteral("ButtonUscita"));
    connect(exitButton, &QPushButton::clicked, form, [form] { form->close(); });

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(6, 4, 6, 4);
    m_row->setSpacing(4);
    m_row->addWidget(m_navigator);
    m_row->addSpacing(8);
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
    m_row->insertWidget(m_nextButton++, button);
    connect(button, &QPushButton::clicked, this, common::guarded(std::move(click)));
    return button;
}

} // namespace desk::searches
