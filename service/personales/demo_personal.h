#pragma once

#include <QString>

class Almacen;
class Vinculacion;

// Gives `robot` demo ideas, mail notices and arrivals, once: what the user later
// deletes stays deleted across restarts.
bool sembrarPersonalesDemo(Almacen &almacen, const Vinculacion &vinculacion, const QString &robot);
