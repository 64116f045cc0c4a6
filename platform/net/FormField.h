#pragma once

#include <QByteArray>
#include <QList>

namespace platform::net {

// One text field of a multipart/form-data body: its name and its value as bytes (the caller
// chooses the encoding). Fields go on the wire in the order of the list.
struct FormField {
    QByteArray name;
    QByteArray value;
};

using FormFields = QList<FormField>;

} // namespace platform::net
