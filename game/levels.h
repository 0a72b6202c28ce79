#pragma once
// The ten levels. Each is the level base's construction run over its own
// data (game/level_data.h).

#include <memory>

#include "game/level.h"

namespace quillo {

template <int N>
class CLevelOf : public CLevel {
  public:
    static_assert(N >= 0 && N < kLevelCount);
    CLevelOf(CScene& scene, CObjectStore& store, LoadingSteps steps = {})
        : CLevel(scene, store, std::move(steps)) {
        Build(LevelDataOf(N));
    }
};

using CLevel_0 = CLevelOf<0>;
using CLevel_1 = CLevelOf<1>;
using CLevel_2 = CLevelOf<2>;
using CLevel_3 = CLevelOf<3>;
using CLevel_4 = CLevelOf<4>;
using CLevel_5 = CLevelOf<5>;
using CLevel_6 = CLevelOf<6>;
using CLevel_7 = CLevelOf<7>;
using CLevel_8 = CLevelOf<8>;
using CLevel_9 = CLevelOf<9>;

// Builds level n (0..9); any other n gives no level.
std::unique_ptr<CLevel> CreateLevel(int n, CScene& scene, CObjectStore& store,
                                    LoadingSteps steps = {});

}  // namespace quillo
