#include "outbound/magazines/MagazineSort.h"

namespace outbound::magazines {

MagazineSort::MagazineSort(QStringList fields) : m_fields(std::move(fields)) {}

void MagazineSort::reset()
{
    m_columnChanged = true;
    m_state = 0;
    m_sortFieldName.clear();
    m_sortedField.clear();
}

void MagazineSort::titleClicked(const QString &field)
{
    if (!m_fields.contains(field))
        return;
    m_columnChanged = !m_sortFieldName.isEmpty() && m_sortFieldName != field;
    m_sortFieldName = field;
    m_sortedField = field;
    if (m_columnChanged)
        return;
    m_state = (m_state + 1) % 3;
    if (m_state == 0)
        m_sortFieldName.clear();
}

desk::common::SortMarker MagazineSort::marker(const QString &field) const
{
    if (field.isEmpty() || field != m_sortedField)
        return desk::common::SortMarker::None;
    switch (m_state) {
    case 1:
        return desk::common::SortMarker::Up;
    case 2:
        return desk::common::SortMarker::Down;
    default:
        return desk::common::SortMarker::None;
    }
}

QString MagazineSort::orderBy() const
{
    // The column comes from the fixed list above, never from typed text.
    if (m_state == 0 || m_sortedField.isEmpty())
        return QStringLiteral("order by DESCRIZIONE");
    // Firebird orders a memo by its storage ID, not by its text: the note is sorted by the
    // text of its first 1000 characters.
    const QString key = m_sortedField == u"NOTE"
                            ? QStringLiteral("cast(substring(NOTE from 1 for 1000) as "
                                             "varchar(1000))")
                            : m_sortedField;
    return QStringLiteral("order by ") + key + (m_state == 2 ? QStringLiteral(" desc") : QString());
}

} // namespace outbound::magazines
