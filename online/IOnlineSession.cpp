/*
 * Keeps the session in its own slot; setting it leaves the IOnlineCaches slot untouched.
 */
#include "online/IOnlineSession.h"

namespace {

IOnlineSession* g_session = nullptr;

}  // namespace

IOnlineSession* IOnlineSession::Instance() {
    return g_session;
}

void IOnlineSession::SetInstance(IOnlineSession* session) {
    g_session = session;
}
