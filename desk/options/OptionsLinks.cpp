/*
 * Holds one support-request opener and one refresher in function-local statics. Each setter
 * replaces the stored function, and each getter returns a reference to it; a function never set is
 * an empty std::function.
 */
#include "desk/options/OptionsLinks.h"

namespace desk::options {

namespace {

OptionsLinks::SupportRequestOpener &openerSlot()
{
    static OptionsLinks::SupportRequestOpener opener;
    return opener;
}

OptionsLinks::SupportRequestRefresher &refresherSlot()
{
    static OptionsLinks::SupportRequestRefresher refresher;
    return refresher;
}

} // namespace

void OptionsLinks::setSupportRequestOpener(SupportRequestOpener opener)
{
    openerSlot() = std::move(opener);
}

const OptionsLinks::SupportRequestOpener &OptionsLinks::supportRequestOpener()
{
    return openerSlot();
}

void OptionsLinks::setSupportRequestRefresher(SupportRequestRefresher refresher)
{
    refresherSlot() = std::move(refresher);
}

const OptionsLinks::SupportRequestRefresher &OptionsLinks::supportRequestRefresher()
{
    return refresherSlot();
}

} // namespace desk::options
