/*
 * Serves the downloadable content bundles from memory. Build reads the folder once, when the
 * routes are registered, and both handlers share the finished set, so a file changed later is not
 * noticed until the routes are registered again. The list of damaged bundles is different: it
 * lives in the server's state, SetBundleDamaged writes it and the bundle handler reads it on each
 * request for a listed file, so a change there works at once.
 */
#include "standin/routes/ContentRoute.h"

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/ContentBundle.h"
#include "engine/assets/RemoteCatalogue.h"
#include "engine/core/Log.h"
#include "engine/crypto/Sha256.h"
#include "engine/platform/Files.h"
#include "standin/Server.h"
#include "standin/State.h"

namespace standin::routes {
namespace {

using nlohmann::json;

constexpr const char* kStateDocument = "content";

// The catalogue and the bytes it describes, kept together because sizes and hashes in the one must
// match the other. It is shared as const once Build has returned.
struct ContentSet {
    json catalogue;
    std::map<std::string, std::string> files;  // file name -> bytes, exactly as listed
};

// The catalogue's version follows the content: the same files give the same number, any change a new one.
std::int64_t VersionOf(const std::vector<std::string>& hashes) {
    std::string joined;
    for (const std::string& hash : hashes) joined += hash;
    const std::string digest = engine::Sha256::HashHex(joined);
    // Twelve hex digits are 48 bits, so the number is never negative and also fits a double
    // exactly. A digest starting with 00000000001f gives 31. The hashes are joined in list order,
    // so that order counts too.
    return static_cast<std::int64_t>(std::stoull(digest.substr(0, 12), nullptr, 16));
}

std::shared_ptr<const ContentSet> Build(const std::string& contentDirectory) {
    auto set = std::make_shared<ContentSet>();
    json bundles = json::array();
    std::vector<std::string> hashes;
    const std::string folder = contentDirectory + "/bundles";
    for (const std::string& path : engine::Files::ListFiles(folder)) {
        const std::filesystem::path file(path);
        if (file.extension() != ".json") continue;
        const std::string name = file.filename().string();
        if (!engine::RemoteCatalogue::IsSafeFileName(name)) {
            engine::Log::Warning("Stand-in: content bundle file name refused: " + name);
            continue;
        }
        std::optional<std::vector<std::uint8_t>> bytes = engine::Files::ReadAllBytes(path);
        if (!bytes) continue;
        // Size and hash are taken from the file's raw text, and the same text is served. Writing
        // the parsed JSON out again could change spacing and break the hash.
        const std::string text(bytes->begin(), bytes->end());
        std::string error;
        std::optional<engine::ContentBundle> bundle = engine::ContentBundle::Parse(text, error);
        if (!bundle) {
            engine::Log::Error("Stand-in: content bundle " + name + " left out: " + error);
            continue;
        }
        // Starts as an array so that a bundle without entries lists [] and not null.
        json addresses = json::array();
        for (const auto& [address, entry] : bundle->entries()) addresses.push_back(address);
        const std::string hash = engine::Sha256::HashHex(text);
        hashes.push_back(hash);
        bundles.push_back({{"name", file.stem().string()},
                           {"file", name},
                           {"size", text.size()},
                           {"sha256", hash},
                           {"addresses", std::move(addresses)}});
        set->files.emplace(name, text);
    }
    set->catalogue = {{"version", VersionOf(hashes)}, {"bundles", std::move(bundles)}};
    return set;
}

bool IsDamaged(Server& server, const std::string& file) {
    // A missing or wrongly shaped document or list means that nothing is damaged, so the state
    // needs no preparation.
    return server.state().Read([&](const json& root) {
        auto document = root.find(kStateDocument);
        if (document == root.end() || !document->is_object()) return false;
        auto list = document->find("damagedBundles");
        if (list == document->end() || !list->is_array()) return false;
        for (const json& item : *list)
            if (item.is_string() && item.get<std::string>() == file) return true;
        return false;
    });
}

}  // namespace

void RegisterContent(Server& server) {
    std::shared_ptr<const ContentSet> set = Build(server.contentDirectory());
    server.HandleStatic("GET", "/content/catalogue.json",
                        [set](const ApiRequest&) { return ApiReply::Json(set->catalogue); });
    server.HandleStatic("GET", "/content/bundles/{file}", [set, &server](const ApiRequest& request) {
        // Only names the catalogue lists are served; the request path never reaches the file system.
        auto it = set->files.find(request.params.at("file"));
        if (it == set->files.end()) return ApiReply::Text(404, "Not found", "text/plain");
        // A copy is changed, never the shared set, so the bundle is whole again once its mark is
        // removed. Flipping the lowest bit turns a closing brace, 0x7D, into 0x7C; the empty test
        // is there because back() needs at least one byte.
        std::string bytes = it->second;
        if (IsDamaged(server, it->first) && !bytes.empty())
            bytes.back() = static_cast<char>(bytes.back() ^ 0x01);
        return ApiReply::Text(200, std::move(bytes), "application/json");
    });
}

void SetBundleDamaged(State& state, const std::string& file, bool damaged) {
    state.Update([&](json& root) {
        json& document = root[kStateDocument];
        if (!document.is_object()) document = json::object();
        json& list = document["damagedBundles"];
        if (!list.is_array()) list = json::array();
        // The list is rebuilt without the file, and the name is then added back if wanted. Marking
        // a file twice therefore lists it once, and clearing an unmarked file does no harm.
        json kept = json::array();
        for (const json& item : list)
            if (!(item.is_string() && item.get<std::string>() == file)) kept.push_back(item);
        if (damaged) kept.push_back(file);
        list = std::move(kept);
    });
}

}  // namespace standin::routes
