#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class Almacen;

// The image model's stand-in: a program named by whoever runs the service reads the
// prompt on its standard input and writes a PNG on its standard output. One drawing at
// a time, each within a time limit; every request is noted in the store. The program
// runs in a process group of its own, ended whole (helpers it started included) when the
// drawing overruns, when its client hangs up and when it is done.
class ImagenIa
{
public:
    struct Opciones
    {
        QString programa; // empty: no model, every request gets 503
        std::chrono::milliseconds limite{60'000};
    };

    // What a request ends in: status, body and its content type.
    struct Resultado
    {
        int estado = 200;
        QByteArray cuerpo;
        QByteArray tipo = "application/json";
    };
    using Listo = std::function<void(const Resultado &)>;

    static constexpr qint64 kCuerpoMaximo = 64 * 1024;
    static constexpr qsizetype kPromptMaximo = 2000;
    static constexpr qint64 kSalidaMaxima = 20LL * 1024 * 1024;

    ImagenIa(Almacen &almacen, Opciones opciones);
    ~ImagenIa();
    ImagenIa(const ImagenIa &) = delete;
    ImagenIa &operator=(const ImagenIa &) = delete;

    [[nodiscard]] Resultado salud() const;
    // A drawing is under way.
    [[nodiscard]] bool ocupado() const { return m_proceso; }
    // Checks the request and either answers at once (0) or starts the program and answers
    // through `listo` when it ends; then the drawing's number, for cancelar().
    quint64 generar(const QByteArray &cuerpo, Listo listo);
    // Its client is gone: the drawing `turno`, if still under way, ends without an answer.
    void cancelar(quint64 turno);

private:
    [[nodiscard]] std::optional<Resultado> rechazo(const QByteArray &cuerpo, QString &prompt) const;
    void anotar(const Resultado &r, qsizetype largoPrompt, qint64 ms);
    void terminar(const Resultado &r);
    void leerSalida();
    void alTerminar(int codigo, QProcess::ExitStatus estado);
    void terminarGrupo();

    Almacen &m_almacen;
    Opciones m_opciones;
    QPointer<QProcess> m_proceso;
    QByteArray m_salida;
    qsizetype m_largoPrompt = 0;
    Listo m_listo;
    QTimer m_limite;
    QElapsedTimer m_reloj;
    bool m_desbordo = false;
    bool m_vencio = false;
    qint64 m_grupo = 0; // the program's process group, while it may have members
    quint64 m_turno = 0;
};
