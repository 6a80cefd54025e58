/*
 * Holds the fixed tables of the audio detection and searches them from first entry to last.
 * Program names must match whole, while title keywords match anywhere in the text. Neither search
 * folds case, so callers pass lower-case text, as the entries are written. The views returned
 * point to constants, so they stay valid for the whole run.
 */
#include "tablas_audio.h"

#include <algorithm>
#include <array>

namespace audio {

namespace {

constexpr std::array<std::string_view, 12> kReproductoresMusica{
    "spotify.exe",      "music.ui.exe", "applemusic.exe", "itunes.exe", "tidal.exe",    "deezer.exe",
    "amazon music.exe", "plexamp.exe",  "foobar2000.exe", "aimp.exe",   "musicbee.exe", "winamp.exe",
};

constexpr std::array<std::string_view, 7> kNavegadores{
    "chrome.exe", "msedge.exe", "firefox.exe", "brave.exe", "opera.exe", "vivaldi.exe", "arc.exe",
};

constexpr std::array<std::string_view, 8> kReproductoresVideo{
    "vlc.exe",     "video.ui.exe", "microsoft.media.player.exe", "mpc-hc64.exe", "mpc-be64.exe", "potplayermini64.exe",
    "netflix.exe", "wwahost.exe",
};

struct Par
{
    std::string_view exe;
    std::string_view nombre;
};

// Not every program in the lists above has a row here; amazon music.exe, for one, gets no name
// from this table.
constexpr std::array<Par, 13> kNombres{{
    {"spotify.exe", "Spotify"},
    {"chrome.exe", "Google Chrome"},
    {"msedge.exe", "Microsoft Edge"},
    {"firefox.exe", "Firefox"},
    {"brave.exe", "Brave"},
    {"opera.exe", "Opera"},
    {"vivaldi.exe", "Vivaldi"},
    {"vlc.exe", "VLC"},
    {"music.ui.exe", "Groove"},
    {"applemusic.exe", "Apple Music"},
    {"itunes.exe", "iTunes"},
    {"tidal.exe", "TIDAL"},
    {"deezer.exe", "Deezer"},
}};

struct Rango
{
    std::string_view clase;
    int rango;
};

constexpr std::array<Rango, 5> kRangos{{
    {kNada, 0},
    {kDesconocido, 1},
    {kVideo, 2},
    {kNavegador, 3},
    {kMusica, 4},
}};

// Title keywords: a site that is mostly video, a music site, and words that mark a song
// even on a video site. Checked in this order, so "official video" is music.
constexpr std::array<std::string_view, 9> kPalabrasV{
    "tiktok", "facebook", "instagram", "twitch", "netflix", "disney", "prime video", "reddit", "linkedin",
};
constexpr std::array<std::string_view, 10> kPalabrasM{
    "youtube music", "spotify",     "soundcloud", "bandcamp", "deezer",
    "tidal",         "apple music", "last.fm",    "mixcloud", "audiomack",
};
constexpr std::array<std::string_view, 17> kPalabrasK{
    "official video", "official audio", "official music", "video oficial", "audio oficial", "video official",
    "lyric",          "letra",          "(remix",         "[remix",        "ft.",           "feat.",
    "live session",   "acoustic",       "acustico",       "full album",    "playlist",
};

// A view of one keyword array as a pointer range, since arrays of different lengths are different
// types and could not share a table.
struct ListaPalabras
{
    const std::string_view *inicio;
    const std::string_view *fin;
    std::string_view clase;
};

constexpr std::array<ListaPalabras, 3> kListas{{
    {kPalabrasV.data(), kPalabrasV.data() + kPalabrasV.size(), kVideo},
    {kPalabrasM.data(), kPalabrasM.data() + kPalabrasM.size(), kMusica},
    {kPalabrasK.data(), kPalabrasK.data() + kPalabrasK.size(), kMusica},
}};

template<typename Tabla>
bool contiene(const Tabla &tabla, std::string_view exe)
{
    return std::find(tabla.begin(), tabla.end(), exe) != tabla.end();
}

} // namespace

bool esReproductorMusica(std::string_view exe) { return contiene(kReproductoresMusica, exe); }

bool esNavegador(std::string_view exe) { return contiene(kNavegadores, exe); }

bool esReproductorVideo(std::string_view exe) { return contiene(kReproductoresVideo, exe); }

// nullopt means no row exists, which leaves the choice of a fallback name to the caller.
std::optional<std::string_view> nombreDeTabla(std::string_view exe)
{
    for (const auto &par : kNombres) {
        if (par.exe == exe)
            return par.nombre;
    }
    return std::nullopt;
}

int rango(std::string_view clase)
{
    for (const auto &r : kRangos) {
        if (r.clase == clase)
            return r.rango;
    }
    // An unlisted kind shares rank 0 with kNada.
    return 0;
}

std::string_view claseDePalabras(std::string_view tituloMinusculas)
{
    // The list order decides, not the position in the title: "instagram lyric" returns video at
    // the third keyword of the first list, before "lyric" is tried. "banda (official video) -
    // youtube" passes the first two lists, as only "youtube music" is a keyword, and becomes music
    // in the third.
    for (const auto &lista : kListas) {
        for (auto p = lista.inicio; p != lista.fin; ++p) {
            if (tituloMinusculas.find(*p) != std::string_view::npos)
                return lista.clase;
        }
    }
    return {};
}

} // namespace audio
