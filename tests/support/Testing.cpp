/*
 * Lets tests compare a raised Failure by its message and ask about the conditions they run in.
 * Exceptions of other types pass through failureOf().
 */
#include "tests/support/Testing.h"

#include "platform/Failure.h"

#include <unistd.h>

QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Failure &failure) {
        return failure.message();
    }
    return QStringLiteral("<no failure>");
}

bool runningAsRoot() { return geteuid() == 0; }

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}
