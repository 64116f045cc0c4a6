/*
 * Compares options rows column by column, treating values the way the database holds them rather
 * than by their QVariant types.
 */
#include "desk/options/OptionsRow.h"

namespace desk::options {

namespace {

// Only integer types count as numbers; a double, or text such as "5", falls through to the text
// comparison in sameValue.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

const QStringList &OptionsRow::columns()
{
    static const QStringList list = {
        QStringLiteral("AUTO_FORM"),       QStringLiteral("PWD_INGRESSO"),
        QStringLiteral("AZ_RAGSOC"),       QStringLiteral("AZ_INDIRIZZO"),
        QStringLiteral("AZ_CAP"),          QStringLiteral("AZ_CITTA"),
        QStringLiteral("AZ_PROV"),         QStringLiteral("AZ_TEL1"),
        QStringLiteral("AZ_TEL2"),         QStringLiteral("AZ_TEL3"),
        QStringLiteral("AZ_CELL"),         QStringLiteral("AZ_EMAIL"),
        QStringLiteral("AZ_SITOWEB"),      QStringLiteral("AZ_PIVA"),
        QStringLiteral("AZ_LOGO"),         QStringLiteral("SMTP_SERVER"),
        QStringLiteral("SMTP_PORT"),       QStringLiteral("SMTP_ACCOUNT"),
        QStringLiteral("SMTP_PWD"),        QStringLiteral("SMS_TIPO"),
        QStringLiteral("SMS_ACCOUNT"),     QStringLiteral("SMS_DOMAIN"),
        QStringLiteral("OGGETTO_EMAIL"),   QStringLiteral("CORPO_EMAIL"),
        QStringLiteral("OGGETTO_SMS"),     QStringLiteral("CORPO_SMS"),
        QStringLiteral("GEN_RIFERIMENTO"),
    };
    return list;
}

// Examples: Int 5 and LongLong 5 are equal as numbers; Int 5 and the string "5" are equal as text;
// null and an empty string differ.
bool OptionsRow::sameValue(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    if (isNumber(a) && isNumber(b))
        return a.toLongLong() == b.toLongLong();
    return a.toString() == b.toString();
}

// A column absent from either row reads as an invalid QVariant and so counts as null.
QStringList OptionsRow::differingColumns(const OptionsRow &other) const
{
    QStringList result;
    for (const QString &column : columns()) {
        if (!sameValue(value(column), other.value(column)))
            result << column;
    }
    return result;
}

} // namespace desk::options
