#include "platform/llave_vinculo.h"

#include "utils/registro.h"

#include <QFile>
#include <QFileInfo>

#ifdef MOXEL_CON_LLAVERO
#include "platform/llavero_qt.h"
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// A locked or missing keyring is an ordinary desktop, not a fault: the file serves instead.
std::unique_ptr<ProteccionTokens> conArchivo(const QString &ruta, const QString &motivo)
{
    qCWarning(lcPlatform).noquote() << u"vinculo: llavero no disponible (%1)"_s.arg(motivo);
    return std::make_unique<ProteccionConLlave>(ruta);
}

bool hayArchivo(const QString &ruta) { return QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink(); }

} // namespace

QCoro::Task<std::unique_ptr<ProteccionTokens>> proteccionConLlavero(AlmacenLlave &llavero, QString rutaArchivo)
{
    const LecturaLlave leida = co_await llavero.leer();
    if (leida.estado == LecturaLlave::Estado::NoDisponible)
        co_return conArchivo(rutaArchivo, leida.motivo);
    const std::optional<QByteArray> delArchivo = ProteccionConLlave::leerLlave(rutaArchivo);
    if (leida.estado == LecturaLlave::Estado::Hallada && leida.llave.size() == ProteccionConLlave::kLargoLlave) {
        // A file left beside the keyring's key was written on a day the keyring did not
        // answer, so the stored tokens may be sealed under either.
        const bool mismaLlave = delArchivo == leida.llave;
        if (mismaLlave || (hayArchivo(rutaArchivo) && !delArchivo))
            QFile::remove(rutaArchivo);
        co_return std::make_unique<ProteccionConLlave>(leida.llave,
                                                       delArchivo && !mismaLlave ? rutaArchivo : QString());
    }
    if (leida.estado == LecturaLlave::Estado::Hallada)
        qCWarning(lcPlatform) << "vinculo: la llave del llavero no servía; se guarda otra";
    // Sealing cannot wait for the keyring, so the key is there before any token is sealed.
    const QByteArray llave = delArchivo.value_or(ProteccionConLlave::llaveNueva());
    const QString error = co_await llavero.guardar(llave);
    if (!error.isEmpty())
        co_return conArchivo(rutaArchivo, error);
    if (hayArchivo(rutaArchivo)) {
        QFile::remove(rutaArchivo);
        if (delArchivo)
            qCInfo(lcPlatform) << "vinculo: la llave de los tokens pasó al llavero";
    }
    co_return std::make_unique<ProteccionConLlave>(llave, QString());
}

std::unique_ptr<AlmacenLlave> llaveroDelSistema()
{
#ifdef MOXEL_CON_LLAVERO
    return std::make_unique<LlaveroQt>();
#else
    return nullptr;
#endif
}

QCoro::Task<std::unique_ptr<ProteccionTokens>> proteccionDelSistema(AlmacenLlave *llavero)
{
#ifdef Q_OS_WIN
    Q_UNUSED(llavero);
#else
    if (llavero)
        co_return co_await proteccionConLlavero(*llavero, rutaLlaveDelVinculo());
#endif
    co_return proteccionDelSistema();
}
