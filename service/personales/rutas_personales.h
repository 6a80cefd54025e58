#pragma once

class Admin;
class Almacen;
class QHttpServer;
class Vinculacion;

// Registers the ideas, mail-notice and voice music request endpoints, and
// "/admin/correo" and "/admin/musica", on `http`. The objects behind them live as long
// as its routes.
void registrarRutasPersonales(QHttpServer &http, Almacen &almacen, const Vinculacion &vinculacion, const Admin &admin);
