#pragma once

#include "platform/Failure.h"
#include "widgets/Dialogs.h"

#include <QString>

#include <exception>
#include <new>
#include <utility>

// Runs one user command. A failure stops the command where it arose; its
// message goes to the application's error handler and the program carries on,
// so no exception ever reaches the event loop.
template <typename Command>
void guarded(Command &&command) noexcept
{
    try {
        std::forward<Command>(command)();
    } catch (const Failure &failure) {
        dialogs().showError(failure.message());
    } catch (const std::bad_alloc &) {
        dialogs().showError(QStringLiteral("Out of memory"));
    } catch (const std::exception &error) {
        dialogs().showError(QString::fromLocal8Bit(error.what()));
    }
}

// A slot that runs a member function of object as a guarded command.
template <typename Object>
auto guardedSlot(Object *object, void (Object::*method)())
{
    return [object, method] { guarded([&] { (object->*method)(); }); };
}
