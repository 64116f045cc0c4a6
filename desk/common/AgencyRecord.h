#pragma once

#include <QString>

namespace platform::db {
class Database;
}

namespace desk::common {

// The agency's identity as the options row (OPZIONI, ID 0) holds it, for the letterhead of
// the printed reports. Texts are as stored (not trimmed); a missing row reads as all empty.
struct AgencyRecord {
    QString name; // AZ_RAGSOC
    QString address;
    QString town;
    QString postalCode;
    QString province;
    QString vatNumber;
    QString logoPath; // full path of the logo picture file
    QString phone1;
    QString phone2;
    QString phone3;
    QString mobile;
    QString webSite;
    QString email;

    // Which columns are read: the full set, or the short one of the appointment print (no
    // phones, no web site).
    enum class Columns { Full, Short };

    // Reads the options row in a read-only transaction of its own; throws DbError.
    static AgencyRecord read(platform::db::Database &database, Columns columns = Columns::Full);
};

} // namespace desk::common
