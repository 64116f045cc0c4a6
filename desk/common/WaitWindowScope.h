#pragma once

#include <QPointer>

namespace desk::common {

class TFormTransazioneRemota;

// Keeps the network wait window on screen for a stretch of work: the one that is open (a
// caller that runs several exchanges in a row made it first), else a new one owned by the
// main window, which this scope closes and frees again when it ends. Shows it and lets
// pending events run, so that it paints before the work starts. GUI thread only.
class WaitWindowScope {
public:
    WaitWindowScope();
    ~WaitWindowScope();
    WaitWindowScope(const WaitWindowScope &) = delete;
    WaitWindowScope &operator=(const WaitWindowScope &) = delete;

    // The window on screen (nullptr once it is gone, freed with its owner).
    TFormTransazioneRemota *window() const;

private:
    QPointer<TFormTransazioneRemota> m_window;
    QPointer<TFormTransazioneRemota> m_created;
};

} // namespace desk::common
