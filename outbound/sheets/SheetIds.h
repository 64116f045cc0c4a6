#pragma once

#include <QList>
#include <QString>

namespace outbound::sheets {

// The ID lists the callers hand to the sheet forms: IDs separated by "," ("12,7,30"), as the
// searches write them. The IDs become integers and are bound, never pasted into SQL.
class SheetIds {
public:
    // The IDs in their order, each once; blanks around an ID are allowed and empty items are
    // skipped. Anything else (a sign, a letter, a number too large) throws
    // std::invalid_argument with an Italian message.
    static QList<int> parse(const QString &list);
    static QString join(const QList<int> &ids);
};

} // namespace outbound::sheets
