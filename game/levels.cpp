/*
 * Maps a level number to a function that makes that level's CLevelOf<N>, whose constructor runs
 * the whole build.
 */
#include "game/levels.h"

namespace quillo {

namespace {

template <int N>
std::unique_ptr<CLevel> make(CScene& scene, CObjectStore& store, LoadingSteps steps) {
    return std::make_unique<CLevelOf<N>>(scene, store, std::move(steps));
}

using Maker = std::unique_ptr<CLevel> (*)(CScene&, CObjectStore&, LoadingSteps);

constexpr Maker kMakers[kLevelCount] = {make<0>, make<1>, make<2>, make<3>, make<4>,
                                        make<5>, make<6>, make<7>, make<8>, make<9>};

}  // namespace

// Numbers outside 0..9 give nullptr and never index the table.
std::unique_ptr<CLevel> CreateLevel(int n, CScene& scene, CObjectStore& store, LoadingSteps steps) {
    if (n < 0 || n >= kLevelCount)
        return nullptr;
    return kMakers[n](scene, store, std::move(steps));
}

}  // namespace quillo
