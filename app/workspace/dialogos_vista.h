#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <map>
#include <optional>

// The dialogs a screen's flow waits on, asked of QML by signal and answered through
// `responder`: the flow stays straight C++ code while QML only draws the dialog.
class DialogosVista : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pertenece a un modelo de pantalla")

public:
    explicit DialogosVista(QObject *parent = nullptr);

    struct Respuesta
    {
        bool aceptado = false;
        QString texto;
    };

    // The typed text, or nothing when cancelled or dismissed.
    QCoro::Task<std::optional<QString>> pedirTexto(QString etiqueta, QString inicial, QString titulo, int lineas = 1);
    // True only when the user pressed the red button.
    QCoro::Task<bool> confirmar(QString titulo, QString texto, QString boton);
    // The edited text when "Guardar" was pressed; nothing when closed without saving.
    QCoro::Task<std::optional<QString>> editar(QString nombre, QString texto);
    // `ms` 0: the toolkit's default time.
    void aviso(const QString &texto, bool error = false, int ms = 0);

    // Called by QML once per request, whatever the user did.
    Q_INVOKABLE void responder(int id, bool aceptado, const QString &texto = QString());
    // Requests still waiting for an answer, oldest first (tests).
    [[nodiscard]] int pendientes() const { return int(m_esperando); }

Q_SIGNALS:
    void textoPedido(int id, const QString &etiqueta, const QString &inicial, const QString &titulo, int lineas);
    void confirmacionPedida(int id, const QString &titulo, const QString &texto, const QString &boton);
    void edicionPedida(int id, const QString &nombre, const QString &texto);
    void avisado(const QString &texto, bool error, int ms);
    void respondido();

private:
    QCoro::Task<Respuesta> esperar(int id);

    int m_ultimo = 0;
    int m_esperando = 0;
    std::map<int, Respuesta> m_respuestas;
};
