#pragma once

#include "ui/filas_model.h"
#include "utils/reloj.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <functional>

// Announces the awaited mails that arrived while nobody looked: at start and whenever
// the app comes back to the foreground it asks the service once, and when there is
// something new the window of the pop-up shows it until the user closes it.
class CorreoPopup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea CorreoGate")
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY visibleChanged)
    Q_PROPERTY(FilasModel *items READ items CONSTANT)

public:
    using IdRobot = std::function<QString()>;
    enum Rol { Asunto = Qt::UserRole + 1, De, Url };
    static constexpr int kReintentos = 20;
    static constexpr std::chrono::seconds kEsperaId{3};

    CorreoPopup(IdRobot idRobot, Reloj &reloj, QObject *parent = nullptr);

    // Checks now and on every return to the foreground.
    void iniciar();
    // The app came back to the foreground.
    void alVolver();
    // One check; with no robot id yet it tries again in 3 s, 20 times at most.
    void revisar(int intento = 0);
    QCoro::Task<> _revisar(QString id);

    [[nodiscard]] bool visible() const { return _mostrando; }
    [[nodiscard]] QString titulo() const { return _titulo; }
    [[nodiscard]] FilasModel *items() { return &_items; }
    [[nodiscard]] bool revisando() const { return _revisando; }

    Q_INVOKABLE void cerrar();
    Q_INVOKABLE void abrir(const QString &url) const;

    std::function<bool(const QUrl &)> abridor; // the default browser; tests record

Q_SIGNALS:
    void visibleChanged();

private:
    IdRobot _idRobot;
    Reloj &_reloj;
    Reloj::Id _reintento = 0;
    bool _revisando = false;
    bool _mostrando = false;
    QString _titulo;
    FilasModel _items{{"asunto", "de", "url"}};
};
