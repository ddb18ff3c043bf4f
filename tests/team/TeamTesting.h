#pragma once

#include "Failure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class tTeam;

// The message of the failure the action raises, or "<no failure>".
QString failureOf(const std::function<void()> &action);

// Layout file bytes from short control descriptions, placed one below the
// other: "checkbox:Caption", "image", "memo", "edit:Initial text"; anything
// else is written as a kind line of its own.
QByteArray layoutOf(const QStringList &controls, const QByteArray &size = "300 200");

// Every slot of a built panel in one line each:
// "checkbox Caption [x] bold", "image picture.bmp", "memo -a|-b", "edit text", "-".
QStringList describe(const tTeam &team);
