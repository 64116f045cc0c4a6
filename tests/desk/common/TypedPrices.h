#pragma once

#include <QTest>
#include <QWidget>

#include <vector>

namespace tests {

// Prices as an Italian user types them, with the value every price box must read. In `keys`
// '.' and ',' are the main keyboard's keys and '#' is the numeric keypad's '.' key.
struct TypedPrice {
    const char *keys;
    double value;
};

inline const std::vector<TypedPrice> &typedPrices()
{
    static const std::vector<TypedPrice> cases = {
        {"250.000", 250000},     // the main keyboard's '.' groups thousands
        {"1.250.000", 1250000},  // ... as often as it is typed
        {"150.000,5", 150000.5}, // ',' is the decimal mark
        {"1500,25", 1500.25},    //
        {"150000#50", 150000.5}, // the keypad's '.' is the decimal mark
        {"1.250#75", 1250.75},   // both in one price
        {"99999", 99999},        //
    };
    return cases;
}

// Types the keys into the focused box (see TypedPrice).
inline void typePrice(QWidget *box, const char *keys)
{
    for (const char *k = keys; *k; ++k) {
        if (*k == '#')
            QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
        else
            QTest::keyClick(box, *k);
    }
}

} // namespace tests
