#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/LoadedTemplate.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

// The model loaders' store of completed template loads by key, held until a soft reboot releases them.
// Two overlapping loads of one key both go to the catalogue; the first to store its handle keeps it and the
// later one releases its own. A load that began before the last release stores nothing. Main thread only.
template <class Key>
class ModelTemplateCache {
public:
    using Handle = engine::AssetHandle<engine::LoadedTemplate>;

    // The template of the handle stored under key while that handle is still valid.
    std::optional<engine::LoadedTemplate> Find(const Key& key) const {
        auto it = handles_.find(key);
        if (it == handles_.end() || !it->second.HasResult()) return std::nullopt;
        return it->second.Result();
    }

    // Counts the releases; a load notes it when it starts and hands it back to Store.
    std::uint64_t Generation() const { return generation_; }

    // Keeps a finished load's handle under key and yields its template; none for a failed load. A load from
    // before the last release is released at once and yields none.
    std::optional<engine::LoadedTemplate> Store(const Key& key, Handle handle, std::uint64_t startedIn) {
        if (!handle.HasResult()) {
            if (handle.IsValid()) engine::AssetCatalogue::Current().Release(handle);
            return std::nullopt;
        }
        engine::LoadedTemplate loaded = handle.Result();
        if (startedIn != generation_) {
            engine::AssetCatalogue::Current().Release(handle);
            return std::nullopt;
        }
        auto it = handles_.find(key);
        if (it != handles_.end() && it->second.HasResult()) {
            engine::AssetCatalogue::Current().Release(handle);
            return it->second.Result();
        }
        handles_.insert_or_assign(key, std::move(handle));
        return loaded;
    }

    // Releases every stored handle that is still valid and forgets them all.
    void ReleaseAll() {
        ++generation_;
        std::map<Key, Handle> released = std::exchange(handles_, {});
        for (auto& [key, handle] : released)
            if (handle.IsValid()) engine::AssetCatalogue::Current().Release(handle);
    }

    std::size_t size() const { return handles_.size(); }
    // The handle stored under key; an empty one when there is none.
    Handle Stored(const Key& key) const {
        auto it = handles_.find(key);
        return it == handles_.end() ? Handle() : it->second;
    }

    // The template stored under key, or else a catalogue load of address stored under key once it ends.
    // The cache belongs to owner (a loader): should the owner go while the load runs, the handle is
    // released and the load yields none.
    template <class Owner>
    static engine::Task<std::optional<engine::LoadedTemplate>> LoadInto(engine::Ref<Owner> owner,
                                                                        ModelTemplateCache Owner::*cache,
                                                                        Key key, std::string address) {
        Owner* loader = owner.Get();
        if (loader == nullptr) co_return std::nullopt;
        if (std::optional<engine::LoadedTemplate> cached = (loader->*cache).Find(key)) co_return cached;
        const std::uint64_t generation = (loader->*cache).Generation();
        engine::Task<Handle> loading = Load(std::move(address));
        Handle handle = co_await loading;
        loader = owner.Get();
        if (loader == nullptr) {
            if (handle.IsValid()) engine::AssetCatalogue::Current().Release(handle);
            co_return std::nullopt;
        }
        co_return (loader->*cache).Store(key, std::move(handle), generation);
    }

    // Starts the catalogue load of a template and completes with its handle once the load has ended,
    // succeeded or not (the handle tells which).
    static engine::Task<Handle> Load(std::string address) {
        Handle handle = engine::AssetCatalogue::Current().LoadTemplateAsync(address);
        engine::Task<bool> done = handle.Completion();
        co_await done;
        co_return handle;
    }

private:
    std::map<Key, Handle> handles_;
    std::uint64_t generation_ = 0;
};
