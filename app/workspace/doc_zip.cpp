#include "workspace/doc_zip.h"

#include "utils/registro.h"

#include <zip.h>

#include <memory>

namespace doc_zip {

namespace {

// 1980-01-01 00:00, the earliest DOS date: the stamp carries no information and must not
// depend on the clock or the time zone.
constexpr zip_uint16_t kHoraDos = 0;
constexpr zip_uint16_t kFechaDos = (0 << 9) | (1 << 5) | 1;
// zlib's own default level. libzip would pick 9, which takes several times as long on a
// large sheet for a file a few percent smaller.
constexpr zip_uint32_t kNivelDeflate = 6;

struct CerrarFuente
{
    void operator()(zip_source_t *f) const { zip_source_free(f); }
};
using Fuente = std::unique_ptr<zip_source_t, CerrarFuente>;

bool agregar(zip_t *zip, const QString &nombre, const QByteArray &bytes)
{
    // libzip reads the buffer only at zip_close, while `bytes` is still alive.
    zip_source_t *fuente = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!fuente)
        return false;
    const zip_int64_t i = zip_file_add(zip, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8);
    if (i < 0) {
        zip_source_free(fuente);
        return false;
    }
    return zip_set_file_compression(zip, zip_uint64_t(i), ZIP_CM_DEFLATE, kNivelDeflate) == 0
        && zip_file_set_dostime(zip, zip_uint64_t(i), kHoraDos, kFechaDos, 0) == 0;
}

QByteArray leerTodo(zip_source_t *fuente)
{
    if (zip_source_open(fuente) < 0)
        return {};
    QByteArray salida;
    char bloque[64 * 1024];
    zip_int64_t n = 0;
    while ((n = zip_source_read(fuente, bloque, sizeof bloque)) > 0)
        salida.append(bloque, qsizetype(n));
    zip_source_close(fuente);
    return n < 0 ? QByteArray() : salida;
}

} // namespace

QByteArray empaquetar(const Partes &partes)
{
    zip_error_t error;
    zip_error_init(&error);
    Fuente memoria(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!memoria) {
        qCWarning(lcWorkspace) << "zip:" << zip_error_strerror(&error);
        zip_error_fini(&error);
        return {};
    }
    // The archive releases its source on close; keep ours to read the result from it.
    zip_source_keep(memoria.get());
    zip_t *zip = zip_open_from_source(memoria.get(), ZIP_TRUNCATE, &error);
    if (!zip) {
        qCWarning(lcWorkspace) << "zip:" << zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(memoria.get());
        return {};
    }
    zip_error_fini(&error);
    for (const auto &[nombre, bytes] : partes) {
        if (!agregar(zip, nombre, bytes)) {
            qCWarning(lcWorkspace) << "zip:" << nombre << zip_strerror(zip);
            zip_discard(zip);
            return {};
        }
    }
    if (zip_close(zip) < 0) {
        qCWarning(lcWorkspace) << "zip:" << zip_strerror(zip);
        zip_discard(zip);
        return {};
    }
    return leerTodo(memoria.get());
}

} // namespace doc_zip
