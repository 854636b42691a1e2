/*
 * Sets the C++ and the C locale to the classic one.
 */
#include "frame/ui/GlobalCultureInvariant.h"

#include <clocale>
#include <locale>

void GlobalCultureInvariant::OnAwake() {
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
}
