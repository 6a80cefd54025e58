#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The store's vocabulary, shared with QML so that screens compare enums, not strings.
namespace Tienda {
Q_NAMESPACE
QML_ELEMENT

// Where an integration works.
enum Plataforma {
    Todos, // PC and phone
    Pc,
    Movil,
};
Q_ENUM_NS(Plataforma)

// Which settings panel an entry opens in the store's sheet.
enum Panel {
    CalendarioGoogle,
    CalendarioOutlook,
    CorreoWeb,
    AppleMail,
    Workspace,
    Notificaciones,
    CalendarioMovil,
    Clima,
    Noticias,
    Finanzas,
    Musica,
};
Q_ENUM_NS(Panel)
} // namespace Tienda

// What must hold, besides being installed, for an entry to count as set up.
enum class Preparada {
    Siempre,
    Workspace, // the workspace service exists, is ready and reports no error
    Ancs, // the robot relays the phone's notifications
    Nunca,
    Ciudad, // a weather city is set
    Pais, // a news country is set
    RobotId, // a robot id is known
};

// One entry of the store's fixed catalogue, with its state filled in by `_getIntegraciones`.
struct IntegracionDef
{
    QString id;
    QString nombre;
    QString categoria;
    QString descripcion;
    QString icono; // Material icon name
    QColor color;
    QStringList palabras;
    bool conectado = false;
    bool instalado = true;
    Tienda::Plataforma plataforma = Tienda::Todos;
    Tienda::Panel panel = Tienda::CalendarioGoogle;
    Preparada preparada = Preparada::Siempre;
};

namespace tienda {

// The name, description and search words of the "apple_mail" entry (the id is kept so
// that stored choices still apply): Outlook on Windows, the desktop's mail program on Linux.
struct TextosCorreoDelEquipo
{
    QString nombre;
    QString descripcion;
    QStringList palabras;
};
[[nodiscard]] TextosCorreoDelEquipo correoDelEquipo(bool windows);

// The live state readiness is judged from.
struct Contexto
{
    QSet<QString> quitados;
    bool ancsReady = false;
    QString city;
    QString country;
    QString robotId; // the status's id, else the stored one
    // None when there is no workspace service; else whether it is ready without error.
    std::optional<bool> workspaceListo;
};

// The eleven entries in display order, every one installed and not set up.
[[nodiscard]] const QList<IntegracionDef> &catalogo();
[[nodiscard]] bool esId(const QString &id);
[[nodiscard]] bool preparada(Preparada p, const Contexto &c);
// The catalogue for the current state.
[[nodiscard]] QList<IntegracionDef> _getIntegraciones(const Contexto &c);
// The category chips: "Todas", then each category in order of first appearance.
[[nodiscard]] QStringList categorias();

} // namespace tienda
