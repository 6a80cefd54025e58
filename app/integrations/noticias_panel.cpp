/*
 * Ties the news panel to its controller: the country is read from there, a pick is sent back
 * there, and the controller's settings signal refreshes what is shown.
 */
#include "integrations/noticias_panel.h"

#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

void NoticiasPanel::setController(MoxelController *c)
{
    if (c == _controller)
        return;
    // Without this, a replaced controller would go on triggering updates here.
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = c;
    if (c)
        connect(c, &MoxelController::ajustesChanged, this, &NoticiasPanel::actualChanged);
    Q_EMIT controllerChanged();
    Q_EMIT actualChanged();
}

QStringList NoticiasPanel::paises() { return {u"colombia"_s, u"mexico"_s, u"argentina"_s, u"peru"_s, u"chile"_s}; }

QString NoticiasPanel::titulo(const QString &pais) { return pais.left(1).toUpper() + pais.mid(1); }

QString NoticiasPanel::nota() const { return u"Noticias configuradas para "_s + titulo(actual()) + u"."_s; }

void NoticiasPanel::elegir(const QString &pais)
{
    // Ignores codes outside paises(), such as "Peru" with a capital, and the country already set.
    if (_controller && paises().contains(pais) && pais != actual())
        tarea::lanzar(_controller->setCountry(pais));
}
