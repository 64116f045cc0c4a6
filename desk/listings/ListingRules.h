#pragma once

#include <QString>
#include <Qt>

#include <functional>
#include <optional>

namespace desk::listings {

// The value rules of the listing editor that need no window: the three-state boxes, the
// number formats, the derived category and the references.
class ListingRules {
public:
    // Stored text to box state: 'S' ticked, 'N' clear, any other text grayed (not stated).
    static Qt::CheckState checkState(const QString &stored);
    // Box state to stored text: ticked 'S', clear 'N', grayed the empty text.
    static QString featureText(Qt::CheckState state);

    // "€ 1.234,50": the currency edits' display.
    static QString formatCurrency(double value);
    // A plain number in Italian form for the other number edits ("2,5", "120", "0").
    static QString formatNumber(double value);
    // What a number edit holds, typed or pasted in Italian or plain form: "1.234,50",
    // "1234,5", "1234.5", "€ 1.234" and blanks around; empty text is 0. nullopt when the text
    // is not a number.
    static std::optional<double> parseNumber(const QString &text);
    // The whole-number columns take the whole part, cut towards zero.
    static int wholeNumber(double value);

    // "vacanze" for listing type 3 (Vacanze); else "commerciale" when the property type's
    // CATEGORIA is "C", else "residenziale".
    static QString category(int listingTypeId, const QString &typeCategory);

    // The automatic reference: the generator's value with at least three digits.
    static QString automaticReference(qint64 generatorValue);
    // The duplicate's reference: source + "_1", "_2" ... the first that `taken` refuses not.
    static QString duplicateReference(const QString &source,
                                      const std::function<bool(const QString &)> &taken);
};

} // namespace desk::listings
