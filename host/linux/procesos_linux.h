#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The process table as /proc shows it. `raiz` is the /proc folder (tests hand a fake
// one). Plain POSIX calls: one look at every process must stay cheap.
namespace procesos_linux {

// The file name of the process's executable, else its command name (a process of another
// user hides its executable but not its name); empty when the process is gone.
[[nodiscard]] std::string nombreDeProceso(const std::string &raiz, std::uint32_t pid);

// Whether a running process is called `bundle`, compared as the image names are on
// Windows (ASCII case folded, ".exe" appended to both when missing), against its command
// name and its executable's name. An empty name is never running.
[[nodiscard]] bool appCorriendo(const std::string &raiz, std::string_view bundle);

} // namespace procesos_linux
