#pragma once

#include <QString>

#include <optional>

namespace outbound::magazines {

struct MagazineRecord;

// The editor's fields that a check can refuse.
enum class MagazineField { Description, Email };

struct MagazineCheckFailure {
    MagazineField field = MagazineField::Description;
    QString message;
};

// The checks before a magazine is stored and before its listings are mailed.
class MagazineChecks {
public:
    // The editor's Conferma: a name, and an e-mail that holds an "@". The e-mail is also
    // refused when it holds a line break or another control character, or more than one
    // address (a second "@", a "," or a ";"): the sending would put them into the message's
    // header. Nothing else about the address is judged here.
    static std::optional<MagazineCheckFailure> checkForSave(const MagazineRecord &magazine);

    // The addresses and the name that go into the message's header; `copyAddress` empty when
    // no copy goes. An empty text when all can be used, else the Italian message.
    static QString sendingProblem(const QString &agencyName, const QString &agencyEmail,
                                  const QString &magazineEmail, const QString &copyAddress);
};

} // namespace outbound::magazines
