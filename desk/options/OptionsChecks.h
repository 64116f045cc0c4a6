#pragma once

#include "desk/options/OptionsRecord.h"

#include <QString>

#include <optional>

namespace desk::options {

// The fields whose refusal the options window shows (its label red, its page, the focus).
enum class OptionsField { RagioneSociale, PartitaIva, Email, SmsAccount };

struct OptionsCheckFailure {
    OptionsField field = OptionsField::RagioneSociale;
    QString message;
};

// The checks of "Conferma", in their order; the first that fails is returned and nothing
// after it runs. Along the way the VAT number is padded with leading zeros to eleven digits
// and a web site without "http" in front gets "http://", both written back into `record`.
// An empty web site stays empty.
class OptionsChecks {
public:
    static std::optional<OptionsCheckFailure> check(OptionsRecord &record);

    // The web site as stored: "http://" in front unless it starts with "http" (any case).
    static QString webSite(const QString &typed);

    static QString vatNumberMessage();
};

} // namespace desk::options
