/*
 * Runs a screen action and shows any exception it throws through the prompter, returning whether
 * the action finished.
 */
#include "ui/guarded.h"

#include "core/database.h"
#include "ui/prompter.h"

namespace mixdesk {

bool guarded(Prompter& prompter, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const DbError& e) {
        prompter.error(e.userMessage());
    } catch (const std::exception& e) {
        prompter.error(QString::fromUtf8(e.what()));
    }
    return false;
}

}  // namespace mixdesk
