#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// What the service answered an admin order: its status and its JSON object (empty when
// the body was not one).
struct RespuestaAdmin
{
    int estado = 0;
    QJsonObject cuerpo;
    bool legible = false; // the body was a JSON object
};

// The common ground of the `moxel_service` commands that act on the service's data from
// the command line: the --datos folder (and --puerto of the running service), messages
// prefixed with the command's name, and one admin order sent with the folder's secret.
class AdminCli
{
public:
    enum class Opciones {
        Datos, // the command works on the folder alone
        PuertoYDatos, // it talks to the running service
    };

    AdminCli(QString comando, const QString &descripcion, Opciones opciones = Opciones::PuertoYDatos);

    // The parser, to add the command's own options and positional arguments.
    [[nodiscard]] QCommandLineParser &opciones() { return _opciones; }
    // Parses the command line without the command's word; "--help" ends the process.
    void procesar(const QStringList &argumentos);
    [[nodiscard]] QStringList posicionales() const { return _opciones.positionalArguments(); }
    [[nodiscard]] bool puesta(const QCommandLineOption &o) const { return _opciones.isSet(o); }
    [[nodiscard]] QString valor(const QCommandLineOption &o) const { return _opciones.value(o); }
    // --datos, else the service's default folder.
    [[nodiscard]] QString carpeta() const;

    // Prints "moxel_service <comando>: <mensaje>" on stderr and gives `codigo` back.
    int fallar(const QString &mensaje, int codigo = 1) const;
    // Prints `o` as one compact JSON line and gives 0 back.
    static int imprimir(const QJsonObject &o);
    // What a refused order means when the command has no better word for it: an unknown
    // robot, a wrong secret; none for the rest.
    [[nodiscard]] static std::optional<QString> explicarComun(int estado, const QString &error);

    // POSTs `cuerpo` to the admin route `ruta` of the service on 127.0.0.1 at --puerto,
    // showing the folder's secret, and waits at most `plazo`. None when the port is not
    // valid, the secret cannot be read, no answer came or (unless `aceptarIlegible`) the
    // answer is not a JSON object; the reason is already printed.
    [[nodiscard]] std::optional<RespuestaAdmin> enviar(const QString &ruta, const QJsonObject &cuerpo,
                                                       std::chrono::milliseconds plazo,
                                                       bool aceptarIlegible = false) const;

private:
    QString _comando;
    QCommandLineParser _opciones;
    QCommandLineOption _puerto;
    QCommandLineOption _datos;
};
