#pragma once

class Admin;
class Finanzas;
class QHttpServer;

// The finance endpoints on `http`, and the admin's "/admin/finanzas" (a movement told
// to the robot by voice), guarded like every admin route.
void rutasFinanzas(QHttpServer &http, Finanzas &finanzas, const Admin &admin);
