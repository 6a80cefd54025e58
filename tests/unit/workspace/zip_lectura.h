/*
 * Reads a zip held in memory through libzip, so that tests can look at what a writer produced.
 * leerZip unpacks the whole archive and parteZip picks one entry out of its result.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <zip.h>

#include <utility>

// Reads a package back for the tests: every entry's name and bytes, in archive order,
// with what the writer recorded about it.
struct EntradaZip
{
    QString nombre;
    QByteArray bytes;
    int metodo = -1;
    qint64 mtime = -1;
};

inline QList<EntradaZip> leerZip(const QByteArray &zipBytes)
{
    QList<EntradaZip> entradas;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads from zipBytes without freeing it, so
    // the bytes must stay alive until zip_close.
    zip_source_t *fuente = zip_source_buffer_create(zipBytes.constData(), zip_uint64_t(zipBytes.size()), 0, &error);
    zip_t *zip = fuente ? zip_open_from_source(fuente, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip) {
        // A successful open takes over the source; after a failed one it still belongs to the
        // caller.
        if (fuente)
            zip_source_free(fuente);
        return entradas;
    }
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        EntradaZip e{QString::fromUtf8(st.name), QByteArray(qsizetype(st.size), Qt::Uninitialized), st.comp_method,
                     qint64(st.mtime)};
        zip_file_t *f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        zip_fread(f, e.bytes.data(), st.size);
        zip_fclose(f);
        entradas.append(std::move(e));
    }
    zip_close(zip);
    return entradas;
}

// Returns the first entry with that name. A missing name gives empty bytes, just as an empty entry
// does.
inline QByteArray parteZip(const QByteArray &zipBytes, const QString &nombre)
{
    for (const EntradaZip &e : leerZip(zipBytes)) {
        if (e.nombre == nombre)
            return e.bytes;
    }
    return {};
}
