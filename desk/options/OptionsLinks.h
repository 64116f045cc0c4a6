#pragma once

#include <functional>

namespace desk::options {

// The support request window (TFormRichiestaAssistenza) lives in a later part of the program;
// that part installs these links once at start. While the opener is not installed the
// options window's "Richiesta Assistenza" stays disabled; a refresher not installed is
// skipped. GUI thread only.
class OptionsLinks {
public:
    // Opens the support request window through openChildForm.
    using SupportRequestOpener = std::function<void()>;
    // After the options are saved: when the support request window is open, it reads the
    // agency's data again (its show handler); does nothing when it is not open.
    using SupportRequestRefresher = std::function<void()>;

    static void setSupportRequestOpener(SupportRequestOpener opener);
    static const SupportRequestOpener &supportRequestOpener();
    static void setSupportRequestRefresher(SupportRequestRefresher refresher);
    static const SupportRequestRefresher &supportRequestRefresher();
};

} // namespace desk::options
