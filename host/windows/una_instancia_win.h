#pragma once

#include <string_view>

namespace win {

inline constexpr std::string_view kNombreMutex = "MoxelWorkspaceUnaInstancia";
inline constexpr std::string_view kTituloVentana = "Moxel Workspace";

// The named mutex that keeps one running copy per session. Created owned by the first
// copy and held until that process ends (the system frees it with the process).
class MutexUnaInstancia
{
public:
    MutexUnaInstancia();
    ~MutexUnaInstancia();
    MutexUnaInstancia(const MutexUnaInstancia &) = delete;
    MutexUnaInstancia &operator=(const MutexUnaInstancia &) = delete;

    // False when another copy already held the name: this copy should hand off and end.
    [[nodiscard]] bool primera() const { return _primera; }

private:
    void *_mutex = nullptr;
    bool _primera = true;
};

// Shows, restores and brings forward the first copy's top-level window. `clase` empty
// matches any window class, for hosts whose toolkit picks the class name itself.
// False when no such window exists.
bool mostrarPrimeraCopia(std::string_view clase, std::string_view titulo = kTituloVentana);

} // namespace win
