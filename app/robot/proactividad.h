#pragma once

#include "robot/enums.h"

#include <QStringList>

// How and when the robot makes remarks on its own.
struct MoxelProactivitySettings
{
    bool enabled = true;
    moxel::MoxelNudgeCue nudgeCue = moxel::MoxelNudgeCue::Notif;
    bool quietHoursEnabled = true;
    int quietStartMinutes = 1380; // 23:00
    int quietEndMinutes = 420; // 07:00
    QString city;
    QString country = QStringLiteral("colombia");
    QStringList interests;

    friend bool operator==(const MoxelProactivitySettings &, const MoxelProactivitySettings &) = default;
};
