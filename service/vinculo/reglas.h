#pragma once

#include <QString>

// What the service accepts from a person typing into the link screens.

// A PIN is six ASCII digits that are not all the same and not a straight run up or
// down, the first guesses anyone makes against a lock.
[[nodiscard]] bool pinDebil(const QString &pin);

[[nodiscard]] bool emailPlausible(const QString &email);

// Shown to anyone who asks about a robot, so it must not give the address away:
// "ana@example.com" becomes "a***@example.com".
[[nodiscard]] QString enmascararEmail(const QString &email);
