/*
 * Saves and restores the picker's four list positions as integer values in its form storage, under
 * one fixed key per list.
 */
#include "desk/places/TownPickerMemory.h"

#include "desk/common/FormStorage.h"

namespace desk::places {

namespace {

const QString kRegion = QStringLiteral("EditRegione_ItemIndex");
const QString kProvince = QStringLiteral("EditProvincia_ItemIndex");
const QString kTown = QStringLiteral("EditComune_ItemIndex");
const QString kZone = QStringLiteral("EditZona_ItemIndex");

int position(const desk::common::FormStorage &storage, const QString &name)
{
    bool ok = false;
    const int value = storage.value(name).toInt(&ok);
    // A value that is missing or not an integer gives ok false, and any value below -1 is also
    // read as -1. So "3" reads as 3, while "-5" or "abc" reads as -1.
    return ok && value >= -1 ? value : -1;
}

} // namespace

TownPickerMemory TownPickerMemory::load(const desk::common::FormStorage &storage)
{
    return {position(storage, kRegion), position(storage, kProvince), position(storage, kTown),
            position(storage, kZone)};
}

void TownPickerMemory::save(const desk::common::FormStorage &storage) const
{
    storage.setValue(kRegion, region);
    storage.setValue(kProvince, province);
    storage.setValue(kTown, town);
    storage.setValue(kZone, zone);
}

} // namespace desk::places
