#pragma once

#include <QVariant>

namespace desk::shell {

// The search the options column AUTO_FORM opens when the main window is first shown.
enum class AutoForm { None, Listings, Requests, Clients };

// 1 listings, 2 requests, 3 clients; null, 0 and every other value open nothing.
AutoForm autoFormFromOption(const QVariant &value);

} // namespace desk::shell
