#pragma once

#include <QObject>

// The robot's needs as fractions 0..1. The first four are shown as percentages.
struct MoxelNeeds
{
    Q_GADGET
    Q_PROPERTY(double descanso MEMBER descanso)
    Q_PROPERTY(double diversion MEMBER diversion)
    Q_PROPERTY(double social MEMBER social)
    Q_PROPERTY(double calma MEMBER calma)
    Q_PROPERTY(double v MEMBER v)

public:
    double descanso = 0.85;
    double diversion = 0.15;
    double social = 0.2;
    double calma = 0.05;
    // Carried for the robot's sake, never shown; −1 until the robot reports it.
    double v = -1.0;

    friend bool operator==(const MoxelNeeds &, const MoxelNeeds &) = default;
};
