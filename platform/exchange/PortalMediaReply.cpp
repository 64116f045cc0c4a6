/*
 * Splits a photo or video reply text on PortalCommand's value separator and fills the reply's
 * fields by their position, counted from 1.
 */
#include "platform/exchange/PortalMediaReply.h"

#include "platform/exchange/AgencyLogin.h"
#include "platform/exchange/PortalCommand.h"

#include <QStringList>

namespace platform::exchange {

namespace {

class Fields {
public:
    explicit Fields(const QString &text)
        : m_fields(text.split(QChar(PortalCommand::kValueSeparator)))
    {
    }
    // A field beyond the last one the reply holds reads as an empty text, so a short reply leaves
    // its trailing members empty.
    QString text(int n) const { return n <= m_fields.size() ? m_fields[n - 1] : QString(); }
    qint64 integer(int n) const { return portalInteger(text(n)); }

private:
    QStringList m_fields;
};

} // namespace

PortalPhotoReply PortalPhotoReply::parse(const QString &replyText)
{
    const Fields f(replyText);
    // The positions follow the order of the struct's members.
    return {f.text(1),    f.text(2), f.integer(3), f.integer(4),
            f.integer(5), f.text(6), f.text(7),    f.text(8)};
}

PortalVideoReply PortalVideoReply::parse(const QString &replyText)
{
    const Fields f(replyText);
    return {f.text(1), f.text(2), f.text(3), f.text(4), f.text(5)};
}

} // namespace platform::exchange
