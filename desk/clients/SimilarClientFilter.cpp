/*
 * Normalises the typed name, phone and e-mail once in the constructor, so matches() only has to
 * normalise each client's side before comparing. The tests run in order name, phone, e-mail, and
 * the first hit decides.
 */
#include "desk/clients/SimilarClientFilter.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/UpperCaseValidator.h"

namespace desk::clients {

namespace {

using desk::common::MainWindowServices;

} // namespace

SimilarClientFilter::SimilarClientFilter(const QString &name, const QString &phone,
                                         const QString &email)
    : m_name(common::upperCaseText(name)), m_phone(MainWindowServices::digitsOnly(phone)),
      m_email(email.toLower())
{
}

bool SimilarClientFilter::matches(const ClientRecord &client) const
{
    // Both sides go through the same upper-casing, so typed "ros" is kept as "ROS" and matches
    // "ROSSI MARIO".
    if (!m_name.isEmpty() && common::upperCaseText(client.descr).contains(m_name))
        return true;
    if (!m_phone.isEmpty()) {
        // Each of the three phones is reduced to digits before an exact comparison.
        for (int number = 1; number <= 3; ++number) {
            if (MainWindowServices::digitsOnly(client.phone(number)) == m_phone)
                return true;
        }
    }
    return !m_email.isEmpty() && client.email.toLower().contains(m_email);
}

} // namespace desk::clients
