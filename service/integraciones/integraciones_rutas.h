#pragma once

class QHttpServer;
class Integraciones;

// The HTTP face of the integrations: calendar accounts and their browser authorisation,
// the store's installed set, the phone apps allowed to notify, and the public catalogue.
void rutasIntegraciones(QHttpServer &http, Integraciones &integraciones);
