/*
 * Follows a stored failure through the failures nested in it by rethrowing each one in turn, and
 * lets none of them escape to the caller.
 */
#include "online/TaskExceptionHelper.h"

namespace {

void Visit(const std::exception& e) {
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception& inner) {
        Visit(inner);
    } catch (...) {
    }
}

}  // namespace

void TaskExceptionHelper::PrintTaskException(std::exception_ptr exception) {
    if (!exception) return;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Visit(e);
    } catch (...) {
    }
}
