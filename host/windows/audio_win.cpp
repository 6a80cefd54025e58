/*
 * Takes a snapshot of the audio sessions on the default endpoints and turns it into a detection
 * result. For each endpoint, sesiones walks the session list and leerSesion reads one entry; the
 * windows are gathered last, because whether they are needed depends on the playback sessions
 * already read. Successive calls to audioEstado are linked by the single object that
 * memoriaNavegador returns.
 */
#include "audio_win.h"

#include "com_win.h"
#include "procesos_win.h"
#include "texto_win.h"

#include <windows.h>
#include <audiopolicy.h>
#include <mmdeviceapi.h>

#include <algorithm>

namespace win {

namespace {

// IAudioMeterInformation, declared here because mingw-w64's endpointvolume.h only
// forward-declares it. Same layout and identifier as the system's interface.
struct MedidorPico : IUnknown
{
    // The order of these four methods fixes their vtable slots: moving one would make a call land
    // on a different function of the system's object.
    virtual HRESULT STDMETHODCALLTYPE GetPeakValue(float *pico) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMeteringChannelCount(UINT *canales) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChannelsPeakValues(UINT32 canales, float *picos) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD *soporte) = 0;
};
constexpr IID kIidMedidorPico{0xC02216F6, 0x8C67, 0x4B5B, {0x9D, 0x00, 0xD0, 0x08, 0xE7, 0x3E, 0x00, 0x64}};

// Reads one session; the peak is read only for playback, where it decides whether the
// session makes sound at all.
audio::SesionAudio leerSesion(const Com<IAudioSessionControl> &control, bool reproduccion)
{
    const auto control2 = control.como<IAudioSessionControl2>();
    // Without the extended interface there is no state or pid to read, so the session is reported
    // as inactive.
    if (!control2)
        return {.activa = false};
    audio::SesionAudio s;
    AudioSessionState estado = AudioSessionStateInactive;
    s.activa = SUCCEEDED(control2->GetState(&estado)) && estado == AudioSessionStateActive;
    // An ordinary session answers S_FALSE, which is also a success code, so SUCCEEDED would take
    // it for system sounds; only S_OK means yes.
    s.sonidosSistema = control2->IsSystemSoundsSession() == S_OK;
    DWORD pid = 0;
    s.pid = SUCCEEDED(control2->GetProcessId(&pid)) ? pid : 0;
    if (reproduccion) {
        // MedidorPico has no uuid attached, so its identifier is passed explicitly instead of
        // relying on the default of como.
        if (const auto medidor = control.como<MedidorPico>(kIidMedidorPico))
            medidor->GetPeakValue(&s.pico);
    }
    // Naming a process means opening it, so this is done only for sessions that count as playing
    // or recording. It comes last because both tests look at the fields filled above.
    const bool cuenta = reproduccion ? audio::cuentaSonando(s) : audio::cuentaGrabando(s);
    if (cuenta)
        s.exe = nombreProceso(s.pid);
    return s;
}

std::vector<audio::SesionAudio> sesiones(IMMDeviceEnumerator *enumerador, EDataFlow flujo)
{
    std::vector<audio::SesionAudio> lista;
    Com<IMMDevice> dispositivo;
    if (FAILED(enumerador->GetDefaultAudioEndpoint(flujo, eConsole, dispositivo.put())))
        return lista;
    Com<IAudioSessionManager2> gestor;
    if (FAILED(dispositivo->Activate(__uuidof(IAudioSessionManager2), CLSCTX_ALL, nullptr, gestor.putVoid())))
        return lista;
    Com<IAudioSessionEnumerator> enumeracion;
    int cuantas = 0;
    if (FAILED(gestor->GetSessionEnumerator(enumeracion.put())) || FAILED(enumeracion->GetCount(&cuantas)))
        return lista;
    for (int i = 0; i < cuantas; ++i) {
        Com<IAudioSessionControl> control;
        if (SUCCEEDED(enumeracion->GetSession(i, control.put())) && control)
            lista.push_back(leerSesion(control, flujo == eRender));
    }
    return lista;
}

// EnumWindows callback; destino carries the address of the result vector. It returns TRUE even for
// a rejected window, since FALSE would end the enumeration there.
BOOL CALLBACK juntarVentana(HWND ventana, LPARAM destino)
{
    audio::VentanaNavegador v;
    v.visible = IsWindowVisible(ventana) != 0;
    v.conDueno = GetWindow(ventana, GW_OWNER) != nullptr;
    const int largo = GetWindowTextLengthW(ventana);
    if (v.visible && !v.conDueno && largo > 0) {
        // The extra element is room for the terminator that GetWindowTextW writes, and the second
        // resize cuts the string to the characters really copied. A title of 5 gives a buffer of 6
        // and then a string of 5, or a shorter one if the title shrank in between.
        std::wstring titulo(static_cast<size_t>(largo) + 1, L'\0');
        titulo.resize(static_cast<size_t>(GetWindowTextW(ventana, titulo.data(), largo + 1)));
        v.titulo = utf8(titulo);
        DWORD pid = 0;
        GetWindowThreadProcessId(ventana, &pid);
        // Only windows that pass the cheap tests cost a process open.
        if (audio::ventanaCandidata(v)) {
            v.exe = nombreProceso(pid);
            reinterpret_cast<std::vector<audio::VentanaNavegador> *>(destino)->push_back(std::move(v));
        }
    }
    return TRUE;
}

bool suenaUnNavegador(const std::vector<audio::SesionAudio> &reproduccion)
{
    // Loudness is tested before the name because leerSesion fills exe only for sessions that pass
    // cuentaSonando.
    return std::any_of(reproduccion.begin(), reproduccion.end(), [](const audio::SesionAudio &s) {
        return audio::cuentaSonando(s) && audio::esNavegador(s.exe);
    });
}

} // namespace

std::vector<audio::VentanaNavegador> ventanasCandidatas()
{
    std::vector<audio::VentanaNavegador> ventanas;
    EnumWindows(juntarVentana, reinterpret_cast<LPARAM>(&ventanas));
    return ventanas;
}

audio::Muestra muestraAudio()
{
    // Declared before enumerador so that it is destroyed after it: the interface must be released
    // before the thread leaves its COM apartment.
    ComHilo com;
    audio::Muestra m;
    Com<IMMDeviceEnumerator> enumerador;
    if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                   enumerador.putVoid()))) {
        m.reproduccion = sesiones(enumerador.get(), eRender);
        m.grabacion = sesiones(enumerador.get(), eCapture);
    }
    if (suenaUnNavegador(m.reproduccion))
        m.ventanas = ventanasCandidatas();
    return m;
}

audio::MemoriaNavegador &memoriaNavegador()
{
    static audio::MemoriaNavegador memoria;
    return memoria;
}

audio::EstadoAudio audioEstado() { return audio::detectar(muestraAudio(), memoriaNavegador()); }

} // namespace win
