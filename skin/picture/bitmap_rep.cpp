#include "skin/picture/bitmap_rep.h"

#include <map>

#include "skin/picture/bitmap_loader.h"

namespace skinner {
namespace {

using Cache = std::map<BitmapKey, std::weak_ptr<const BitmapRep>>;

// The cache exists while some bitmap does, so no handle outlives it, whatever
// the order in which static objects holding handles are destroyed.
Cache* g_cache = nullptr;

void release(const BitmapRep* rep) {
    if (g_cache != nullptr) {
        const auto it = g_cache->find(rep->key);
        if (it != g_cache->end() && it->second.expired()) g_cache->erase(it);
        if (g_cache->empty()) {
            delete g_cache;
            g_cache = nullptr;
        }
    }
    delete rep;
}

}  // namespace

std::shared_ptr<const BitmapRep> acquire_bitmap(const BitmapKey& key) {
    if (g_cache == nullptr) g_cache = new Cache();
    auto& slot = (*g_cache)[key];
    if (auto existing = slot.lock()) return existing;
    auto* rep = new BitmapRep(load_bitmaps(key));
    rep->key = key;
    std::shared_ptr<const BitmapRep> shared(rep, release);
    slot = shared;
    return shared;
}

std::size_t live_bitmap_count() {
    return g_cache == nullptr ? 0 : g_cache->size();
}

}  // namespace skinner
