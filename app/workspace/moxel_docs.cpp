// moxel_docs PLANTILLA SALIDA [--titulo T] [--fecha AAAA-MM-DDTHH:MM] [--descripcion D]
// Writes one template's content the way the "Nuevo" menu would, without a window.
#include "link/moxel_http.h"
#include "workspace/doc_templates.h"
#include "workspace/image_gen_service.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <qcorotask.h>

#include <cstdio>
#include <optional>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kUsoIncorrecto = 2;

struct Pedido
{
    QString plantilla;
    QString salida;
    // Kept optional so that a missing option falls back to the template's name while an explicitly
    // empty title stays empty.
    std::optional<QString> titulo;
    QDateTime fecha = QDateTime::currentDateTime();
    QString descripcion;
};

void decir(const QString &texto) { std::fputs(qPrintable(texto + u'\n'), stderr); }

int uso(const QString &motivo)
{
    decir(motivo);
    decir(u"uso: moxel_docs PLANTILLA SALIDA [--titulo T] [--fecha AAAA-MM-DDTHH:MM] [--descripcion D]"_s);
    // The ids are read from `kPlantillas()`, so the help text follows the table of templates.
    QStringList ids;
    for (const PlantillaDoc &p : kPlantillas())
        ids.append(p.id);
    decir(u"plantillas: "_s + ids.join(u", "_s));
    return kUsoIncorrecto;
}

// The request, or the reason it is not one.
std::variant<Pedido, QString> leer(const QStringList &args)
{
    Pedido p;
    QStringList posicionales;
    // Index 0 is the program's name. Options and positional arguments may be mixed in any order.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(u"--"_s)) {
            posicionales.append(a);
            continue;
        }
        if (i + 1 >= args.size())
            return u"falta el valor de "_s + a;
        // Takes the next argument as it stands and steps over it, so a value may itself begin with
        // "--".
        const QString valor = args.at(++i);
        if (a == u"--titulo")
            p.titulo = valor;
        else if (a == u"--descripcion")
            p.descripcion = valor;
        else if (a == u"--fecha") {
            // Text that does not match the pattern gives an invalid date: "2025-03-09T14:30" is
            // accepted, while "2025-03-09" ends in the usage message.
            p.fecha = QDateTime::fromString(valor, u"yyyy-MM-ddTHH:mm"_s);
            if (!p.fecha.isValid())
                return u"fecha no válida: "_s + valor;
        } else
            return u"opción desconocida: "_s + a;
    }
    if (posicionales.size() != 2)
        return u"hacen falta PLANTILLA y SALIDA"_s;
    p.plantilla = posicionales.at(0);
    p.salida = posicionales.at(1);
    return p;
}

QCoro::Task<DocGenerado> producir(const PlantillaDoc &plantilla, Pedido p)
{
    // Templates that need the model use only the description; title and date play no part.
    if (plantilla.requiereModelo) {
        auto dibujo = ImageGenService::generar(p.descripcion);
        co_return co_await dibujo;
    }
    auto contenido = plantilla.generar(p.titulo.value_or(plantilla.nombre).trimmed(), p.fecha);
    co_return co_await contenido;
}

// Written aside and renamed into place, so SALIDA is either whole or untouched.
QString guardar(const QString &ruta, const QByteArray &bytes)
{
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(bytes) != bytes.size() || !archivo.commit())
        return archivo.errorString();
    // Empty text is what `main` reads as success.
    return {};
}

} // namespace

// Returns 0 when the file was written, 1 when producing or writing it failed, and 2 for a request
// that cannot be used. The request is checked in full before any content is produced.
int main(int argc, char *argv[])
{
    // The PDF writer needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is picked while this object is built, so the variable has to be set
    // before it.
    QGuiApplication app(argc, argv);
    const auto leido = leer(QCoreApplication::arguments());
    if (const QString *motivo = std::get_if<QString>(&leido))
        return uso(*motivo);
    // A reference into `leido`, which lives until `main` returns.
    const Pedido &pedido = std::get<Pedido>(leido);
    const PlantillaDoc *plantilla = plantillaPorId(pedido.plantilla);
    if (!plantilla)
        return uso(u"plantilla desconocida: "_s + pedido.plantilla);
    // Refused here, before any request goes to the image service.
    if (plantilla->requiereModelo && pedido.descripcion.trimmed().isEmpty())
        return uso(u"la imagen necesita --descripcion"_s);
    // Comes before any document is produced, because the image request builds its URL from
    // `moxel_http::servicioBase()`.
    moxel_http::configurar(moxel_http::leerAjustes(nullptr));

    // A command-line run with no window: waiting here for the one document is the job.
    const DocGenerado hecho = QCoro::waitFor(producir(*plantilla, pedido));
    if (!hecho.ok()) {
        decir(hecho.error);
        return 1;
    }
    if (const QString error = guardar(pedido.salida, hecho.bytes); !error.isEmpty()) {
        decir(u"No se pudo escribir "_s + pedido.salida + u": "_s + error);
        return 1;
    }
    return 0;
}
