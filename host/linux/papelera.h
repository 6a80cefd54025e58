#pragma once

#include <QString>

// The freedesktop trash, through Qt's implementation of it (the home trash in the user's
// data folder, or the volume's own ".Trash-UID" for an item on another volume).
namespace papelera {

// Moves `ruta` to the trash, with the ".trashinfo" that lets the file manager put it
// back. False for a missing item or when no trash folder can be made.
[[nodiscard]] bool mover(const QString &ruta);

} // namespace papelera
