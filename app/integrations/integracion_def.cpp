/*
 * Builds the store's fixed catalogue and works out, for a given state, which entries are installed
 * and which are set up. armarCatalogo runs once, behind catalogo(), and its list is shared from
 * then on: esId searches it, categorias derives the filter chips from it and _getIntegraciones
 * copies it and fills in the two state flags. Nothing here stores state; what the user removed and
 * what is configured arrive in the Contexto, so the same context gives the same answer.
 */
#include "integrations/integracion_def.h"

using namespace Qt::Literals::StringLiterals;

namespace tienda {

namespace {

// The workspace entry names the file manager of the platform the app runs on, as every
// other text of the files view does.
#ifdef Q_OS_WIN
constexpr auto kWorkspaceEn = u"Workspace en el Explorador";
#else
constexpr auto kWorkspaceEn = u"Workspace en Archivos";
#endif

// Fills each IntegracionDef by position, so the values must follow the order in which the struct
// declares its fields; the two booleans are `conectado` and then `instalado`. Both are starting
// values that _getIntegraciones replaces. The order of the entries matters too, since it is the
// display order and decides the order of the category chips.
QList<IntegracionDef> armarCatalogo()
{
#ifdef Q_OS_WIN
    const TextosCorreoDelEquipo correo = correoDelEquipo(true);
#else
    const TextosCorreoDelEquipo correo = correoDelEquipo(false);
#endif
    // Categories are compared as whole text by categorias() and by the store's filter, so entries
    // of one group share a single variable: a spelling that differed by one accent would make a
    // second chip.
    const QString productividad = u"Productividad"_s;
    const QString comunicacion = u"Comunicación"_s;
    const QString sistema = u"Sistema & Móvil"_s;
    const QColor celeste(0x4F, 0xC3, 0xF7);
    const QColor oro(0xC6, 0xA1, 0x5B);
    const QColor naranja(0xF5, 0xA6, 0x23);
    const QColor violeta(0x9B, 0x7F, 0xE8);
    const QColor verde(0x3D, 0xB8, 0x7A);
    using enum Tienda::Plataforma;
    using P = Tienda::Panel;
    // The search words carry unaccented forms such as "telefono" or "musica" because the filter
    // ignores case but not accents: "musica" is not found in the name "Música", only among these
    // words.
    return {
        {u"google_calendar"_s,
         u"Google Calendar"_s,
         productividad,
         u"Moxel lee tus reuniones y te avisa antes de cada una."_s,
         u"event"_s,
         celeste,
         {u"google"_s, u"calendar"_s, u"agenda"_s, u"reuniones"_s, u"eventos"_s, u"horario"_s},
         false,
         true,
         Todos,
         P::CalendarioGoogle,
         Preparada::Siempre},
        {u"outlook_calendar"_s,
         u"Outlook"_s,
         productividad,
         u"Lo mismo que con Google, pero para tu calendario de Outlook."_s,
         u"calendar_month"_s,
         celeste,
         {u"outlook"_s, u"microsoft"_s, u"hotmail"_s, u"live"_s, u"calendar"_s, u"agenda"_s, u"reuniones"_s,
          u"eventos"_s},
         false,
         true,
         Todos,
         P::CalendarioOutlook,
         Preparada::Siempre},
        {u"correo_web"_s,
         u"Redactar Correo"_s,
         comunicacion,
         u"Dictas el correo y Moxel lo abre listo en Gmail, Outlook o tu webmail."_s,
         u"edit_note"_s,
         oro,
         {u"correo"_s, u"email"_s, u"gmail"_s, u"outlook"_s, u"redactar"_s, u"webmail"_s, u"mensaje"_s},
         false,
         true,
         Todos,
         P::CorreoWeb,
         Preparada::Siempre},
        {u"apple_mail"_s, correo.nombre, comunicacion, correo.descripcion, u"mail"_s, naranja, correo.palabras, false,
         true, Pc, P::AppleMail, Preparada::Siempre},
        {u"workspace"_s,
         QString::fromUtf16(kWorkspaceEn),
         productividad,
         u"La carpeta del disco donde Moxel crea y ordena tus documentos."_s,
         u"folder_special"_s,
         oro,
         {u"workspace"_s, u"finder"_s, u"explorador"_s, u"carpetas"_s, u"archivos"_s, u"documentos"_s, u"proyectos"_s},
         false,
         true,
         Pc,
         P::Workspace,
         Preparada::Workspace},
        {u"notificaciones_celular"_s,
         u"Notificaciones del Teléfono"_s,
         sistema,
         u"Tus alertas del celular aparecen en la cara de Moxel, por Bluetooth."_s,
         u"notifications_active"_s,
         violeta,
         {u"notificaciones"_s, u"celular"_s, u"telefono"_s, u"bluetooth"_s, u"ancs"_s, u"whatsapp"_s, u"llamadas"_s},
         false,
         true,
         Movil,
         P::Notificaciones,
         Preparada::Ancs},
        {u"calendario_movil"_s,
         u"Calendario del Móvil"_s,
         productividad,
         u"Lee el calendario nativo del teléfono sin vincular ninguna cuenta."_s,
         u"phone_iphone"_s,
         celeste,
         {u"calendario"_s, u"movil"_s, u"ios"_s, u"android"_s, u"eventkit"_s, u"agenda local"_s},
         false,
         true,
         Movil,
         P::CalendarioMovil,
         Preparada::Nunca},
        {u"clima_local"_s,
         u"Clima y Pronóstico"_s,
         sistema,
         u"Moxel te avisa si va a llover antes de que salgas."_s,
         u"wb_sunny"_s,
         naranja,
         {u"clima"_s, u"tiempo"_s, u"temperatura"_s, u"lluvia"_s, u"ciudad"_s, u"ubicacion"_s, u"meteo"_s},
         false,
         true,
         Todos,
         P::Clima,
         Preparada::Ciudad},
        {u"noticias_actualidad"_s,
         u"Noticias y Titulares"_s,
         comunicacion,
         u"Los titulares del día de tu país, contados en la mañana."_s,
         u"newspaper"_s,
         violeta,
         {u"noticias"_s, u"titulares"_s, u"periodico"_s, u"pais"_s, u"actualidad"_s, u"prensa"_s},
         false,
         true,
         Todos,
         P::Noticias,
         Preparada::Pais},
        {u"finanzas"_s,
         u"Finanzas"_s,
         u"Finanzas"_s,
         u"Dile lo que gastas y lo que te entra. Moxel lleva las cuentas y te cuenta cómo va el mes."_s,
         u"account_balance_wallet"_s,
         verde,
         {u"finanzas"_s, u"gastos"_s, u"ingresos"_s, u"dinero"_s, u"plata"_s, u"presupuesto"_s, u"cuentas"_s,
          u"balance"_s},
         false,
         true,
         Todos,
         P::Finanzas,
         Preparada::RobotId},
        {u"musica_streaming"_s,
         u"Música"_s,
         productividad,
         u"Pídele una canción por voz y la abre en YouTube. También pausa y salta lo que suene."_s,
         u"music_note"_s,
         verde,
         {u"musica"_s, u"spotify"_s, u"apple music"_s, u"cancion"_s, u"reproductor"_s, u"streaming"_s, u"audio"_s},
         false,
         true,
         Pc,
         P::Musica,
         Preparada::Siempre},
    };
}

} // namespace

// The platform is a parameter instead of an #ifdef in here, so both variants compile and can be
// called on either system; armarCatalogo passes the one that fits. The shared words come first and
// each variant adds its own, giving eight words on Windows and nine elsewhere.
TextosCorreoDelEquipo correoDelEquipo(bool windows)
{
    const QStringList comunes{u"mail"_s, u"correo"_s, u"adjuntos"_s, u"archivos"_s, u"buzon"_s, u"inbox"_s};
    if (windows)
        return {u"Correo de Outlook"_s, u"Envía archivos por correo desde Outlook, con tus cuentas de siempre."_s,
                comunes + QStringList{u"outlook"_s, u"microsoft"_s}};
    return {u"Programa de correo"_s,
            u"Envía archivos por correo desde el programa de tu escritorio: Thunderbird, Evolution o KMail."_s,
            comunes + QStringList{u"thunderbird"_s, u"evolution"_s, u"kmail"_s}};
}

const QList<IntegracionDef> &catalogo()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. C++ makes this initialisation happen once even if several threads arrive together.
    static const QList<IntegracionDef> kCatalogo = armarCatalogo();
    return kCatalogo;
}

bool esId(const QString &id)
{
    // Exact, case-sensitive comparison. Plugins::poner relies on it to tell the service only about
    // entries that exist in the store.
    const auto &c = catalogo();
    return std::any_of(c.cbegin(), c.cend(), [&id](const IntegracionDef &d) { return d.id == id; });
}

bool preparada(Preparada p, const Contexto &c)
{
    // There is no default label, so a compiler can warn when a new Preparada value is left out;
    // the final return covers a value outside the enum. Texts are trimmed first, so a city of
    // blanks counts as none.
    switch (p) {
    case Preparada::Siempre: return true;
    // Both "no workspace service" (no value) and "service not ready" (false) give false.
    case Preparada::Workspace: return c.workspaceListo.value_or(false);
    case Preparada::Ancs: return c.ancsReady;
    // An entry with this rule is not set up in any state, so while installed it stays at "Por
    // configurar"; "calendario_movil" is the one that uses it.
    case Preparada::Nunca: return false;
    case Preparada::Ciudad: return !c.city.trimmed().isEmpty();
    case Preparada::Pais: return !c.country.trimmed().isEmpty();
    case Preparada::RobotId: return !c.robotId.trimmed().isEmpty();
    }
    return false;
}

QList<IntegracionDef> _getIntegraciones(const Contexto &c)
{
    // A copy: the loop writes through references, and the shared catalogue must keep its starting
    // values for the next caller.
    QList<IntegracionDef> lista = catalogo();
    for (IntegracionDef &d : lista) {
        d.instalado = !c.quitados.contains(d.id);
        // Needs `instalado` from the line above, as a removed entry never counts as set up. With
        // quitados = {"clima_local"} and city = "Lima", the weather entry gets false and false
        // although its city is known; without the removal it gets true and true.
        d.conectado = d.instalado && preparada(d.preparada, c);
    }
    return lista;
}

QStringList categorias()
{
    // With the present entries the result is "Todas", "Productividad", "Comunicación", "Sistema &
    // Móvil", "Finanzas". "Todas" is not a category of any entry; the filter treats that exact
    // text as "no restriction".
    QStringList r{u"Todas"_s};
    for (const IntegracionDef &d : catalogo()) {
        if (!r.contains(d.categoria))
            r << d.categoria;
    }
    return r;
}

} // namespace tienda
