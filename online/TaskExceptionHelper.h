#pragma once

#include <exception>

class TaskExceptionHelper {
public:
    // Walks the failure and every failure nested inside it, and reports nothing: task failures are logged
    // where they are handled. A null failure is accepted.
    static void PrintTaskException(std::exception_ptr exception);
};
