// The reader of one song sent to "/musica/sd/subir": checked from its headers, written
// to a temporary file as it arrives, checked again by its first bytes, and only then
// queued under its final name. Every refusal is one sentence the app shows as is.
#include "tarjeta_musica.h"

#include <QJsonDocument>
#include <QTemporaryFile>

namespace {

RespuestaCruda texto(int estado, const char *frase) { return {estado, QByteArray(frase)}; }

class SubidaMusica : public ReceptorCuerpo
{
public:
    explicit SubidaMusica(TarjetaMusica &tarjeta) : m_tarjeta(tarjeta) {}

    std::optional<RespuestaCruda> empezar(const PedidoCrudo &pedido) override
    {
        const auto valor = [&pedido](const char *k) {
            return pedido.consulta.queryItemValue(QString::fromLatin1(k), QUrl::FullyDecoded);
        };
        if (const auto r = m_tarjeta.acceso().admitir(valor("device"), pedido.cabeceras, m_robot)) {
            const QString error = r->cuerpo.value(QStringLiteral("error")).toString();
            if (error == QLatin1String("no_existe"))
                return texto(404, "Ese Moxel no existe.");
            if (error == QLatin1String("token"))
                return texto(401, "Este PC no está vinculado a ese Moxel.");
            return texto(400, "Falta el Moxel al que va la canción.");
        }
        // A null text would be stored as NULL; the top level is the empty folder.
        m_carpeta = valor("carpeta");
        if (m_carpeta.isNull())
            m_carpeta = QStringLiteral("");
        m_nombre = valor("nombre");
        if (!TarjetaMusica::nombreInvalido(m_carpeta, TarjetaMusica::Nombre::Carpeta).isEmpty())
            return texto(400, "El nombre de la carpeta no sirve.");
        if (!TarjetaMusica::nombreInvalido(m_nombre, TarjetaMusica::Nombre::Cancion).isEmpty())
            return texto(400, "El nombre de la canción no sirve.");
        if (pedido.trozos || !pedido.largo)
            return texto(411, "Falta el tamaño del archivo.");
        if (*pedido.largo > TarjetaMusica::kMaximo)
            return texto(413, "El archivo pesa más de 512 MB.");
        if (*pedido.largo == 0)
            return texto(400, "El archivo está vacío.");
        // Fewer bytes than the kinds' own headers ("ID3" alone) are no song.
        if (*pedido.largo < kCabeza)
            return texto(415, "No es un archivo de audio.");
        // Refused before the client sends it (before "100 Continue"), uploads still
        // arriving included: eight at once to a small card must not all be read to fail.
        if (*pedido.largo > m_tarjeta.libre(m_robot, m_carpeta, m_nombre))
            return texto(413, "La tarjeta de Moxel está llena.");
        const QDir cola = m_tarjeta.cola(m_robot);
        m_archivo.setFileTemplate(cola.filePath(QStringLiteral("subida-XXXXXX")));
        if (!cola.mkpath(QStringLiteral(".")) || !m_archivo.open())
            return fallido();
        m_largo = *pedido.largo;
        m_tarjeta.reservar(m_robot, m_largo);
        return std::nullopt;
    }

    ~SubidaMusica() override
    {
        if (m_largo > 0)
            m_tarjeta.reservar(m_robot, -m_largo);
    }

    bool escribir(const char *datos, qint64 largo) override
    {
        if (m_cabeza.size() < kCabeza) {
            m_cabeza.append(datos, std::min<qint64>(largo, kCabeza - m_cabeza.size()));
            // Known from the first bytes: the rest of a body that is no audio is not kept.
            if (m_cabeza.size() == kCabeza && TarjetaMusica::tipoAudio(m_cabeza).isEmpty()) {
                m_rechazo = texto(415, "No es un archivo de audio.");
                return false;
            }
        }
        return m_archivo.write(datos, largo) == largo;
    }

    RespuestaCruda terminar() override
    {
        const QString tipo = TarjetaMusica::tipoAudio(m_cabeza);
        if (tipo.isEmpty())
            return texto(415, "No es un archivo de audio.");
        if (!m_archivo.flush())
            return fallido();
        const auto id = m_tarjeta.encolar(m_robot, m_carpeta, m_nombre, QStringLiteral(""), m_largo);
        if (!id)
            return fallido();
        const QString archivo = QString::number(*id) + u'.' + tipo;
        if (!m_archivo.rename(m_tarjeta.cola(m_robot).filePath(archivo)) || !m_tarjeta.fijarArchivo(*id, archivo)) {
            m_tarjeta.olvidar(*id);
            return fallido();
        }
        m_archivo.setAutoRemove(false);
        const QJsonObject o{{QStringLiteral("id"), QString::number(*id)},
                            {QStringLiteral("estado"), QStringLiteral("en_cola")}};
        return {200, QJsonDocument(o).toJson(QJsonDocument::Compact), QByteArrayLiteral("application/json")};
    }

    RespuestaCruda fallido() override { return m_rechazo.value_or(texto(500, "No se pudo guardar la canción.")); }

private:
    static constexpr qsizetype kCabeza = 16;

    TarjetaMusica &m_tarjeta;
    QString m_robot;
    QString m_carpeta;
    QString m_nombre;
    qint64 m_largo = 0;
    QByteArray m_cabeza;
    std::optional<RespuestaCruda> m_rechazo; // why the body stopped being kept
    // Removed with this reader unless the song was queued: a client that hangs up
    // mid-upload leaves no file.
    QTemporaryFile m_archivo;
};

} // namespace

std::unique_ptr<ReceptorCuerpo> TarjetaMusica::receptor() { return std::make_unique<SubidaMusica>(*this); }
