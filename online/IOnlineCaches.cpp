/*
 * Holds the registered caches as a plain pointer, without owning them.
 */
#include "online/IOnlineCaches.h"

namespace {

IOnlineCaches* g_instance = nullptr;

}  // namespace

IOnlineCaches* IOnlineCaches::Instance() {
    return g_instance;
}

void IOnlineCaches::SetInstance(IOnlineCaches* caches) {
    g_instance = caches;
}
