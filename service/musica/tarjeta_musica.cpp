/*
 * Simulates a card per robot with two folders on disk and a table of jobs. An upload becomes a job
 * through encolar; avanzar ages the jobs by the seconds it is given, and guardarEnTarjeta moves a
 * job's file from the queue folder to the card once its last state is over. lista reads the card's
 * folders, estado reads the table, and borrar works on both. Room is checked twice: libre counts
 * queued and arriving bytes before an upload is accepted, and guardarEnTarjeta measures the card
 * again when the song lands.
 */
#include "tarjeta_musica.h"

#include "almacen/consulta.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace {

QString clave(const char *k) { return QString::fromLatin1(k); }

// The order is the path a job follows, and siguiente steps along it by index. The queries in libre
// and avanzar spell out the same three names, so a new state has to be added there too.
const QStringList kEnCurso{clave("en_cola"), clave("procesando"), clave("listo")};

// "en_cola" is index 0 and gives "procesando"; "listo" is index 2, the last, and gives "en_moxel".
// A name outside the list has index -1 and would give "en_cola", which is why avanzar checks that
// the state is in the list before calling.
QString siguiente(const QString &estado)
{
    const qsizetype i = kEnCurso.indexOf(estado);
    return i + 1 < kEnCurso.size() ? kEnCurso.at(i + 1) : clave("en_moxel");
}

// The songs of one folder of the card, or of its top level.
QFileInfoList canciones(const QDir &dir) { return dir.entryInfoList(QDir::Files, QDir::Name); }

// Goes one level deep. Without NoDotAndDotDot the card itself and its parent would be walked as if
// they were folders of songs.
QFileInfoList carpetasDe(const QDir &tarjeta)
{
    return tarjeta.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Compares without the extension, so "Vals.mp3" and "vals.wav" are the same song. Just the last
// suffix is cut: "a.b.mp3" has the key "a.b".
bool mismaClave(const QFileInfo &f, const QString &nombre)
{
    return f.completeBaseName().compare(nombre, Qt::CaseInsensitive) == 0;
}

// The card's folder that holds `carpeta` whatever its case; its top level for "".
std::optional<QDir> carpetaEnTarjeta(const QDir &tarjeta, const QString &carpeta)
{
    if (carpeta.isEmpty())
        return tarjeta;
    for (const QFileInfo &d : carpetasDe(tarjeta)) {
        if (d.fileName().compare(carpeta, Qt::CaseInsensitive) == 0)
            return QDir(d.filePath());
    }
    // No such folder is not an error: libre and borrar take it as holding no songs, and
    // guardarEnTarjeta creates it.
    return std::nullopt;
}

// Adds up file sizes through all subfolders. A card whose folder does not exist yet counts as 0
// bytes.
qint64 usado(const QDir &tarjeta)
{
    qint64 total = 0;
    QDirIterator it(tarjeta.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace

TarjetaMusica::TarjetaMusica(Almacen &almacen, const Vinculacion &vinculacion, Opciones opciones)
    : m_acceso(almacen, vinculacion)
    , m_opciones(std::move(opciones))
{
    QSqlQuery q(m_acceso.base());
    // segundos is the time already spent in the current state, not the job's total age. carpeta is
    // "" for the card's top level, since the column takes no NULL.
    q.exec(clave("CREATE TABLE IF NOT EXISTS musica_trabajos ("
                 " id INTEGER PRIMARY KEY AUTOINCREMENT, robot TEXT NOT NULL REFERENCES robots(id),"
                 " carpeta TEXT NOT NULL, nombre TEXT NOT NULL, archivo TEXT NOT NULL, bytes INTEGER NOT NULL,"
                 " estado TEXT NOT NULL, msg TEXT NOT NULL DEFAULT '', segundos INTEGER NOT NULL DEFAULT 0)"));
}

// The queue sits beside the card's folder and not inside it, so waiting files are neither listed
// as songs nor counted by usado.
QDir TarjetaMusica::cola(const QString &robot) const
{
    return QDir(m_opciones.carpeta + u'/' + robot + QStringLiteral("/cola"));
}

QDir TarjetaMusica::tarjeta(const QString &robot) const
{
    return QDir(m_opciones.carpeta + u'/' + robot + QStringLiteral("/tarjeta"));
}

QString TarjetaMusica::nombreInvalido(const QString &nombre, Nombre clase)
{
    if (nombre.isEmpty())
        return clase == Nombre::Carpeta ? QString() : QStringLiteral("vacío");
    // Checked before the song's kind is known, so against its longest extension.
    const int bytes = int(nombre.toUtf8().size()) + (clase == Nombre::Cancion ? kMaxBytesExtension : 0);
    // Both limits are needed: 100 characters of three UTF-8 bytes each pass the first but take 300
    // bytes, over the 255 allowed.
    if (nombre.size() > kMaxNombre || bytes > kMaxBytesNombre)
        return QStringLiteral("largo");
    // As folder names these two would point at the card itself or at its parent.
    if (nombre == QLatin1String(".") || nombre == QLatin1String(".."))
        return QStringLiteral("punto");
    for (const QChar c : nombre) {
        // Embedding and isolate controls make a name display as another ("abc\u202Edcba").
        const bool bidi = (c >= QChar(0x202A) && c <= QChar(0x202E)) || (c >= QChar(0x2066) && c <= QChar(0x2069));
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || bidi)
            return QStringLiteral("caracter");
    }
    return {};
}

// Looks at fixed signatures first and at the looser frame sync last. For that one, FF FB gives
// "mp3" because FB & 06 is 02, while FF F1 gives "aac" because F1 & 06 is 0.
QString TarjetaMusica::tipoAudio(const QByteArray &cabeza)
{
    // Reads 0 past the end, so input of fewer than two bytes fails the sync test instead of
    // reading out of range.
    const auto u = [&cabeza](qsizetype i) { return i < cabeza.size() ? quint8(cabeza.at(i)) : 0; };
    // RIFF is a container for other kinds of data too; the form type at byte 8 tells that this one
    // is audio.
    if (cabeza.startsWith("RIFF") && cabeza.mid(8, 4) == "WAVE")
        return QStringLiteral("wav");
    if (cabeza.startsWith("fLaC"))
        return QStringLiteral("flac");
    if (cabeza.startsWith("OggS"))
        return QStringLiteral("ogg");
    if (cabeza.startsWith("ID3"))
        return QStringLiteral("mp3");
    // An MP4 file starts with the four-byte size of its first box, so the box type is found at
    // byte 4.
    if (cabeza.mid(4, 4) == "ftyp")
        return QStringLiteral("m4a");
    // A frame sync: layer bits 00 are AAC's ADTS, any other layer is MPEG audio.
    if (u(0) == 0xFF && (u(1) & 0xE0) == 0xE0)
        return (u(1) & 0x06) == 0 ? QStringLiteral("aac") : QStringLiteral("mp3");
    return {};
}

// Builds the file in memory as a 44-byte header followed by 16-bit samples. Half a second is 4000
// samples, so 8000 bytes of data and 8044 in all.
QByteArray TarjetaMusica::wav(double hz, double segundos)
{
    constexpr int kMuestras = 8000;
    const auto n = static_cast<quint32>(segundos * kMuestras);
    QByteArray datos(qsizetype(n) * 2, Qt::Uninitialized);
    for (quint32 i = 0; i < n; ++i) {
        // Faded in and out, so the tone starts and stops without a click.
        const double envolvente = std::min({1.0, i / 400.0, (n - i) / 400.0});
        // The fade lasts 400 samples, 50 ms at this rate. The peak of 8000 is about a quarter of
        // what a qint16 holds, so the conversion cannot overflow.
        const auto v = qint16(8000 * envolvente * std::sin(2 * std::numbers::pi * hz * i / kMuestras));
        qToLittleEndian(v, datos.data() + 2 * i);
    }
    QByteArray r("RIFF");
    // WAV numbers are little-endian; going through a byte buffer gives the same header whatever
    // the byte order of the host.
    const auto le32 = [&r](quint32 x) {
        char b[4];
        qToLittleEndian(x, b);
        r.append(b, 4);
    };
    const auto le16 = [&r](quint16 x) {
        char b[2];
        qToLittleEndian(x, b);
        r.append(b, 2);
    };
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36, plus the samples.
    le32(36 + datos.size());
    r.append("WAVEfmt ");
    le32(16);
    le16(1); // PCM
    le16(1); // mono
    le32(kMuestras);
    // Bytes per second, then bytes per sample and bits per sample. All three follow from 16-bit
    // mono, so a change of format must touch them together.
    le32(kMuestras * 2);
    le16(2);
    le16(16);
    r.append("data");
    le32(datos.size());
    return r + datos;
}

Respuesta TarjetaMusica::lista(const QString &device, const Cabeceras &cabeceras) const
{
    QString robot;
    if (auto r = m_acceso.admitir(device, cabeceras, robot))
        return *r;
    const QDir raiz = tarjeta(robot);
    QJsonArray pistas;
    const auto agregar = [&pistas](const QFileInfo &f, const QString &carpeta) {
        // "n" is the name to show and the one borrar expects; "f" keeps the extension. "c" is left
        // out for songs at the top level.
        QJsonObject o{{clave("n"), f.completeBaseName()}, {clave("f"), f.fileName()}};
        if (!carpeta.isEmpty())
            o.insert(clave("c"), carpeta);
        pistas.append(o);
    };
    for (const QFileInfo &f : canciones(raiz))
        agregar(f, {});
    for (const QFileInfo &d : carpetasDe(raiz)) {
        for (const QFileInfo &f : canciones(QDir(d.filePath())))
            agregar(f, d.fileName());
    }
    return {200, QJsonObject{{clave("pistas"), pistas}}};
}

Respuesta TarjetaMusica::estado(const QString &device, const Cabeceras &cabeceras) const
{
    QString robot;
    if (auto r = m_acceso.admitir(device, cabeceras, robot))
        return *r;
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q, clave("SELECT id, estado, msg, carpeta, nombre FROM musica_trabajos WHERE robot = ? ORDER BY id"),
                  {robot}, error))
        return fallo(500, "interno");
    QJsonArray trabajos;
    while (q.next()) {
        // The id goes out as text, the same form the upload's answer gives it in, so the two can
        // be matched directly.
        QJsonObject t{{clave("id"), q.value(0).toString()},
                      {clave("estado"), q.value(1).toString()},
                      {clave("c"), q.value(3).toString()},
                      {clave("n"), q.value(4).toString()}};
        if (!q.value(2).toString().isEmpty())
            t.insert(clave("msg"), q.value(2).toString());
        trabajos.append(t);
    }
    return {200, QJsonObject{{clave("trabajos"), trabajos}}};
}

Respuesta TarjetaMusica::borrar(const QString &device, const QString &carpeta, const QString &nombre,
                                const Cabeceras &cabeceras)
{
    QString robot;
    if (auto r = m_acceso.admitir(device, cabeceras, robot))
        return *r;
    if (!nombreInvalido(carpeta, Nombre::Carpeta).isEmpty())
        return fallo(400, "carpeta");
    if (!nombreInvalido(nombre, Nombre::Cancion).isEmpty())
        return fallo(400, "nombre");
    // Counts files removed from the card and jobs dropped together, and stays 0 when nothing
    // matched, which still answers 200.
    int borrados = 0;
    if (auto dir = carpetaEnTarjeta(tarjeta(robot), carpeta)) {
        for (const QFileInfo &f : canciones(*dir)) {
            if (mismaClave(f, nombre) && QFile::remove(f.filePath()))
                ++borrados;
        }
        // A named folder left empty goes too, so lista and later lookups no longer find it. The
        // top level is kept.
        if (!carpeta.isEmpty() && dir->isEmpty())
            dir->removeRecursively();
    }
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q,
                  clave("SELECT id, archivo FROM musica_trabajos WHERE robot = ?"
                        " AND lower(carpeta) = lower(?) AND lower(nombre) = lower(?)"),
                  {robot, carpeta.isNull() ? QStringLiteral("") : carpeta, nombre}, error))
        return fallo(500, "interno");
    while (q.next()) {
        // The result is not checked because a failed job has already lost its file, and its row
        // must still go.
        QFile::remove(cola(robot).filePath(q.value(1).toString()));
        if (olvidar(q.value(0).toLongLong()))
            ++borrados;
    }
    return {200, QJsonObject{{clave("ok"), true}, {clave("borrados"), borrados}}};
}

// The queued file is named after the job's id, which exists only once the row does. The upload
// therefore inserts the row with an empty archivo, renames its file to something like "12.mp3" and
// calls fijarArchivo, or olvidar if either step fails.
std::optional<qint64> TarjetaMusica::encolar(const QString &robot, const QString &carpeta, const QString &nombre,
                                             const QString &archivo, qint64 bytes)
{
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q,
                  clave("INSERT INTO musica_trabajos(robot, carpeta, nombre, archivo, bytes, estado)"
                        " VALUES(?, ?, ?, ?, ?, 'en_cola')"),
                  {robot, carpeta, nombre, archivo, bytes}, error))
        return std::nullopt;
    return q.lastInsertId().toLongLong();
}

qint64 TarjetaMusica::libre(const QString &robot, const QString &carpeta, const QString &nombre) const
{
    const QDir raiz = tarjeta(robot);
    qint64 reemplaza = 0;
    if (const auto dir = carpetaEnTarjeta(raiz, carpeta)) {
        for (const QFileInfo &f : canciones(*dir)) {
            if (mismaClave(f, nombre))
                reemplaza += f.size();
        }
    }
    QSqlQuery q(m_acceso.base());
    QString error;
    qint64 enCamino = 0;
    if (ejecutar(q,
                 clave("SELECT COALESCE(SUM(bytes), 0) FROM musica_trabajos WHERE robot = ?"
                       " AND estado IN ('en_cola', 'procesando', 'listo')"),
                 {robot}, error)
        && q.next())
        enCamino = q.value(0).toLongLong();
    // With a capacity of 4096 MB, 4000 used, 10 to be replaced, 30 queued and 20 arriving, 56 MB
    // are left. The result can be negative, which then refuses any upload. Failed jobs are not
    // counted, as their files are gone.
    return m_opciones.capacidad - usado(raiz) + reemplaza - enCamino - m_llegando.value(robot);
}

// The upload reserves its size once accepted and gives it back when its reader is destroyed. By
// then encolar has added the row, so for a moment the bytes count twice, but there is no gap in
// which another upload could claim them.
void TarjetaMusica::reservar(const QString &robot, qint64 bytes)
{
    const qint64 total = m_llegando.value(robot) + bytes;
    if (total > 0)
        m_llegando.insert(robot, total);
    else
        m_llegando.remove(robot);
}

bool TarjetaMusica::fijarArchivo(qint64 trabajo, const QString &archivo)
{
    QSqlQuery q(m_acceso.base());
    QString error;
    return ejecutar(q, clave("UPDATE musica_trabajos SET archivo = ? WHERE id = ?"), {archivo, trabajo}, error);
}

// True only if a row was really deleted, which borrar relies on for its count.
bool TarjetaMusica::olvidar(qint64 trabajo)
{
    QSqlQuery q(m_acceso.base());
    QString error;
    return ejecutar(q, clave("DELETE FROM musica_trabajos WHERE id = ?"), {trabajo}, error) && q.numRowsAffected() > 0;
}

bool TarjetaMusica::guardarEstado(const Trabajo &t, const QString &msg)
{
    QSqlQuery q(m_acceso.base());
    QString error;
    return ejecutar(q, clave("UPDATE musica_trabajos SET estado = ?, msg = ?, segundos = ? WHERE id = ?"),
                    {t.estado, msg, t.segundos, t.id}, error);
}

// Takes each job through as many states as its time covers and keeps the remainder. With a step of
// 2, a job in "en_cola" with 1 second that gets 4 more has 5: it passes "procesando" with 3 left
// and stops in "listo" with 1.
void TarjetaMusica::avanzar(qint64 segundos)
{
    if (segundos <= 0)
        return;
    // The rows are copied out and the query closed before any job is handled, because handling one
    // updates or deletes rows of the same table. The new seconds are already added in the copy.
    QList<Trabajo> trabajos;
    {
        QSqlQuery q(m_acceso.base());
        QString error;
        if (!ejecutar(q,
                      clave("SELECT id, robot, carpeta, nombre, archivo, bytes, estado, segundos FROM musica_trabajos"
                            " WHERE estado IN ('en_cola', 'procesando', 'listo') ORDER BY id"),
                      {}, error))
            return;
        while (q.next())
            trabajos.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString(), q.value(5).toLongLong(),
                             q.value(6).toString(), q.value(7).toLongLong() + segundos});
    }
    // A step of zero or less would let each job run through all its states in a single call.
    const qint64 paso = std::max<qint64>(1, m_opciones.paso);
    for (Trabajo &t : trabajos) {
        while (t.segundos >= paso && kEnCurso.contains(t.estado)) {
            t.segundos -= paso;
            t.estado = siguiente(t.estado);
        }
        // "en_moxel" is never stored: the job either ends as a file on the card and loses its row,
        // or is saved as "error".
        if (t.estado == QLatin1String("en_moxel"))
            guardarEnTarjeta(t);
        else
            guardarEstado(t, QStringLiteral(""));
    }
}

// Replaces the songs with the same key, whatever their extension, and ends in one of two ways: the
// file is on the card and the job gone, or the queued file is deleted and the job stays with a
// message.
void TarjetaMusica::guardarEnTarjeta(const Trabajo &t)
{
    const QString origen = cola(t.robot).filePath(t.archivo);
    const QDir raiz = tarjeta(t.robot);
    const std::optional<QDir> existente = carpetaEnTarjeta(raiz, t.carpeta);
    // The folder keeps the case it was first created with.
    const QDir destino = existente.value_or(QDir(raiz.filePath(t.carpeta)));
    QFileInfoList reemplazadas;
    qint64 libera = 0;
    for (const QFileInfo &f : canciones(destino)) {
        if (mismaClave(f, t.nombre)) {
            reemplazadas << f;
            libera += f.size();
        }
    }
    // "error" is not among the states avanzar selects, so a failed job is not tried again; it
    // shows in estado until borrar removes it.
    Trabajo fallido = t;
    fallido.estado = QStringLiteral("error");
    // The card may have changed since libre accepted the upload. The songs to be replaced count as
    // free, so a full card still takes a new version of the same size.
    if (usado(raiz) - libera + t.bytes > m_opciones.capacidad) {
        QFile::remove(origen);
        guardarEstado(fallido, QStringLiteral("La tarjeta de Moxel está llena."));
        return;
    }
    const QString suffix = QFileInfo(t.archivo).suffix();
    const QString final = destino.filePath(t.nombre + u'.' + suffix);
    for (const QFileInfo &f : std::as_const(reemplazadas)) {
        // A new "Vals.wav" removes an old "vals.mp3" here. A song already at the exact final path
        // is left for the next step, since QFile::rename does not overwrite an existing file.
        if (f.filePath() != final)
            QFile::remove(f.filePath());
    }
    // A rename over the old song: the card never lists half a file.
    if (!destino.mkpath(QStringLiteral(".")) || !QFile::exists(origen)
        || (QFile::exists(final) && !QFile::remove(final)) || !QFile::rename(origen, final)) {
        QFile::remove(origen);
        guardarEstado(fallido, QStringLiteral("No se pudo copiar la canción a la tarjeta."));
        return;
    }
    // The row goes only after the rename worked, so the song leaves estado once lista can show it.
    olvidar(t.id);
}

bool TarjetaMusica::sembrarDemo(const QString &robot)
{
    QSqlQuery q(m_acceso.base());
    QString error;
    q.exec(clave("CREATE TABLE IF NOT EXISTS semillas (robot TEXT NOT NULL, area TEXT NOT NULL,"
                 " PRIMARY KEY(robot, area))"));
    if (!ejecutar(q, clave("SELECT 1 FROM semillas WHERE robot = ? AND area = 'musica'"), {robot}, error))
        return false;
    // Already seeded counts as success and writes nothing, so demo songs deleted since then do not
    // come back.
    if (q.next())
        return true;
    struct Cancion
    {
        const char *carpeta;
        const char *nombre;
        double hz;
    };
    const Cancion demo[] = {{"", "Saludo de Moxel", 660},
                            {"Rock", "Guitarra eléctrica", 330},
                            {"Rock", "Batería", 110},
                            {"Relajante", "Lluvia suave", 220}};
    for (const Cancion &c : demo) {
        const QDir dir(tarjeta(robot).filePath(QString::fromUtf8(c.carpeta)));
        QFile f(dir.filePath(QString::fromUtf8(c.nombre) + QStringLiteral(".wav")));
        if (!dir.mkpath(QStringLiteral(".")) || !f.open(QIODevice::WriteOnly) || f.write(wav(c.hz, 0.6)) < 0)
            return false;
    }
    // Recorded last: if a file could not be written there is no row, and the next call writes all
    // the songs again over those already there.
    return ejecutar(q, clave("INSERT INTO semillas(robot, area) VALUES(?, 'musica')"), {robot}, error);
}
