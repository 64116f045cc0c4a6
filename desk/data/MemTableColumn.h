#pragma once

#include <QString>

namespace desk::data {

// One column of an in-memory table: its name (as the searches and forms name it), the grid
// caption, the kind of value it holds and how it is shown.
struct MemTableColumn {
    enum class Type {
        Integer,
        Float,
        Text, // sized text; longer values are cut to the size
        Memo, // text of any length; grids cannot sort on it
        DateTime,
    };
    enum class Display {
        Plain,
        Currency, // "€ 150.000,00"
        Priority, // the priority's name for display, the number for editing
    };
    // Where the value comes from: stored in the row, or worked out when asked for.
    enum class Derivation {
        Stored,
        MatchIdLines,     // the row's match IDs, each followed by CR LF
        ShortDescription, // the row's description shortened to 100 characters
    };

    QString name;
    QString label; // the grid caption; empty: the name
    Type type = Type::Text;
    int size = 0; // Text: characters
    bool hidden = false;
    bool repeats = false; // Text: few distinct values (types, towns, flags), stored once each
    Display display = Display::Plain;
    Derivation derivation = Derivation::Stored;
    int sourceColumn = -1; // ShortDescription: the column it shortens

    QString caption() const { return label.isEmpty() ? name : label; }

    static MemTableColumn make(const char *name, const QString &label, Type type, int size = 0)
    {
        MemTableColumn c;
        c.name = QString::fromLatin1(name);
        c.label = label;
        c.type = type;
        c.size = size;
        return c;
    }
};

} // namespace desk::data
