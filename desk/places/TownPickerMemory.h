#pragma once

namespace desk::common {
class FormStorage;
}

namespace desk::places {

// The town picker's last choice, kept in its form storage ("FormInserimentoComune") as the
// positions of the selected items in their lists (-1 for none): EditRegione_ItemIndex,
// EditProvincia_ItemIndex, EditComune_ItemIndex and EditZona_ItemIndex. Positions, not IDs:
// they stand as long as the lists stay as they were. A missing or damaged value reads as -1.
struct TownPickerMemory {
    int region = -1;
    int province = -1;
    int town = -1;
    int zone = -1;

    static TownPickerMemory load(const desk::common::FormStorage &storage);
    void save(const desk::common::FormStorage &storage) const;
};

} // namespace desk::places
