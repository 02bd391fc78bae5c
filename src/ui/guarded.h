#pragma once

#include <functional>

namespace mixdesk {

class Prompter;

// The database-error boundary of a screen action: an error thrown by `action` (a DbError with
// the database's message, or any other) is shown through the prompter, and the screen keeps its
// input and mode. True when the action ran through.
bool guarded(Prompter& prompter, const std::function<void()>& action);

}  // namespace mixdesk
