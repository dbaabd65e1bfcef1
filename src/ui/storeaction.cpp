/*
 * Wraps window actions so that a StoreError is caught and shown as an error, and a refusal text
 * returned by an action is shown as information.
 */
#include "ui/storeaction.h"

#include "data/store.h"
#include "platform/messages.h"

namespace StoreAction {

bool run(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const StoreError& e) {
        Messages::error(e.message());
        return false;
    }
}

bool runRefusable(const std::function<QString()>& action)
{
    QString refusal;
    if (!run([&] { refusal = action(); }))
        return false;
    // An empty text means the action was not refused.
    if (refusal.isEmpty())
        return true;
    Messages::information(refusal);
    return false;
}

} // namespace StoreAction
