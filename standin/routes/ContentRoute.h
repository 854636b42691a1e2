#pragma once

#include <string>

namespace standin {
class Server;
class State;
}  // namespace standin

namespace standin::routes {

// Static "/content/catalogue.json" and "/content/bundles/{file}": the downloadable content bundles, made
// from the content folder's bundles/*.json when the server is built. Each file is one bundle named after
// it; its addresses are the keys of its "entries", and its size and SHA-256 are computed here, so adding
// a bundle is dropping a file there. A file that is not a well-formed bundle, or whose name the client
// would refuse, is left out (logged).
void RegisterContent(Server& server);

// Tests: serve the bundle with one byte changed (same size, wrong hash) while set. Kept in the state's
// "content" document as {"damagedBundles": [file, ...]}.
void SetBundleDamaged(State& state, const std::string& file, bool damaged);

}  // namespace standin::routes
