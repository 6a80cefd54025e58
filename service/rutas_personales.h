#pragma once

class Admin;
class Almacen;
class QHttpServer;
class Vinculacion;

// Registers the ideas and mail-notice endpoints, and "/admin/correo", on `http`. The
// objects behind them live as long as its routes.
void registrarRutasPersonales(QHttpServer &http, Almacen &almacen, const Vinculacion &vinculacion, const Admin &admin);
