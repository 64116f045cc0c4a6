/*
 * Implements the listing editor's window-free value rules: mapping the stored 'S'/'N' texts to and
 * from three-state box states, formatting and parsing numbers in Italian form, deriving the
 * category and building references. Every method is static and keeps no state of its own. The two
 * formatters share one Italian locale made on first use, and duplicateReference leaves the test
 * for a taken reference to the caller's callback.
 */
#include "desk/listings/ListingRules.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace desk::listings {

namespace {

const QLocale &italian()
{
    // Built on the first call and kept for the whole run; formatNumber changes options on its own
    // copy, so this shared locale is never altered.
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

} // namespace

Qt::CheckState ListingRules::checkState(const QString &stored)
{
    if (stored == u"S")
        return Qt::Checked;
    if (stored == u"N")
        return Qt::Unchecked;
    // Any other stored text, the empty text included, shows as grayed.
    return Qt::PartiallyChecked;
}

QString ListingRules::featureText(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return QStringLiteral("S");
    case Qt::Unchecked:
        return QStringLiteral("N");
    case Qt::PartiallyChecked:
        break;
    }
    // The grayed state gives the empty text, which checkState maps back to PartiallyChecked, so
    // the round trip holds.
    return QString();
}

QString ListingRules::formatCurrency(double value)
{
    // Always two decimals with Italian grouping: 1234.5 gives "€ 1.234,50" and 0 gives "€ 0,00".
    return QStringLiteral("€ ") + italian().toString(value, 'f', 2);
}

QString ListingRules::formatNumber(double value)
{
    QLocale locale = italian();
    // Grouping is off so the text reads back as one plain number; 'g' with 15 significant digits
    // drops trailing zeros: 2.5 gives "2,5" and 120 gives "120".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

std::optional<double> ListingRules::parseNumber(const QString &text)
{
    QString t = text;
    // Drops the euro sign and then every blank, so "€ 1.234" becomes "1.234" before the shape
    // check.
    t.remove(QChar(0x20AC));
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    // Text that was empty or only blanks and a euro sign counts as 0, not as a failure.
    if (t.isEmpty())
        return 0.0;
    // An optional leading minus, then only digits, dots and commas with at least one digit; a plus
    // sign, letters or a minus elsewhere give nullopt.
    static const QRegularExpression shape(QStringLiteral("^-?[0-9.,]*[0-9][0-9.,]*$"));
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    const qsizetype commas = t.count(QLatin1Char(','));
    const qsizetype dots = t.count(QLatin1Char('.'));
    // Two or more commas cannot be a single decimal mark.
    if (commas > 1)
        return std::nullopt;
    if (commas == 1) {
        // Italian form: dots group thousands, the comma is the decimal mark.
        if (dots > 0 && t.indexOf(QLatin1Char('.'), t.indexOf(QLatin1Char(','))) >= 0)
            return std::nullopt;
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (dots > 1) {
        // With no comma and several dots, every dot groups thousands: "1.234.567" becomes
        // "1234567".
        t.remove(QLatin1Char('.'));
    } else if (dots == 1) {
        // One dot followed by exactly three digits groups thousands ("1.500"); any other is
        // the decimal mark of a pasted plain number ("1234.5").
        const qsizetype after = t.size() - t.indexOf(QLatin1Char('.')) - 1;
        // "1.500" reads 1500, while "1234.5" and "1.50" keep their dot and read 1234.5 and 1.5;
        // "2.125" reads 2125.
        if (after == 3)
            t.remove(QLatin1Char('.'));
    }
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int ListingRules::wholeNumber(double value)
{
    // Cuts towards zero first, so 2.9 gives 2 and -2.9 gives -2; values past the int range clamp
    // to its ends instead of overflowing the cast.
    const double cut = std::trunc(value);
    if (cut >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (cut <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(cut);
}

QString ListingRules::category(int listingTypeId, const QString &typeCategory)
{
    // Type 3 wins whatever the property type's category; save passes an empty category for it.
    if (listingTypeId == 3)
        return QStringLiteral("vacanze");
    if (typeCategory == u"C")
        return QStringLiteral("commerciale");
    return QStringLiteral("residenziale");
}

QString ListingRules::automaticReference(qint64 generatorValue)
{
    // Zero-padded to at least three digits: 7 gives "007", 1234 stays "1234".
    return QStringLiteral("%1").arg(generatorValue, 3, 10, QLatin1Char('0'));
}

QString ListingRules::duplicateReference(const QString &source,
                                         const std::function<bool(const QString &)> &taken)
{
    // The loop has no upper bound: it returns only once taken answers false for a candidate,
    // trying "_1", "_2" ... in order.
    for (int n = 1;; ++n) {
        const QString candidate = source + QLatin1Char('_') + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace desk::listings
