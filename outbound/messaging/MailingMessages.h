#pragma once

#include "desk/options/MessagingOptions.h"
#include "outbound/messaging/MailingForm.h"
#include "outbound/messaging/MessageTexts.h"
#include "outbound/messaging/OutgoingMessage.h"

namespace outbound::messaging {

// The message of one recipient about one listing, as both sending windows make it: the
// recipient's mailbox or phone, the text, the log row. A recipient without a usable address
// or phone gives a refusal naming the client.
struct MailingRecipient {
    QString clientName;  // for "%CLIENTE%" and the refusals
    QString displayName; // the e-mail's display name (empty: the bare address)
    QString email;
    QString smsPhone;
};

class MailingMessages {
public:
    static OutgoingMessage make(MailingForm::Kind kind,
                                const desk::options::MessagingOptions &options,
                                const MailingRecipient &recipient, const ListingValues &listing,
                                const QString &subject, const QString &emailText,
                                const QString &smsText);
    // The "n di m" end of a run stopped by an error.
    static QString interruptedText(const MailingResult &result);
};

} // namespace outbound::messaging
