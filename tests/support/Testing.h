#pragma once

#include <QString>

#include <functional>

// The message of the failure the action raises, or "<no failure>".
QString failureOf(const std::function<void()> &action);

// Root passes every permission check, so tests of refused access skip as root.
bool runningAsRoot();

// True in a build with AddressSanitizer, whose memory figures mean little.
bool sanitized();
