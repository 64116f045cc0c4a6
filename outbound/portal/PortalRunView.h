#pragma once

#include <QString>

namespace outbound::portal {

// What a publication or import run shows while it works: the phase label ("Fase in corso:
// ...") and the progress bar under the buttons. The form implements it; an implementation
// lets pending events run after each change, so the window keeps painting.
class PortalRunView {
public:
    virtual ~PortalRunView() = default;

    virtual void showPhase(const QString &text) = 0;
    // The bar from 0 to `maximum`, at 0.
    virtual void showProgress(int maximum) = 0;
    virtual void advanceProgress() = 0;
};

} // namespace outbound::portal
