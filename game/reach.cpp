/*
 * Searches a level breadth-first by playing the crab itself: Stand restores a kept place, Run
 * plays one move, credit finds the items that vanished, and the landing place is kept when its
 * cell is new. The constructor swaps in a food layer without a picture, and the destructor puts
 * the copied layer and lists back.
 */
#include "game/reach.h"

#include <algorithm>
#include <deque>

#include "engine/core.h"
#include "game/crab.h"
#include "game/gauges.h"

namespace quillo {

namespace {

// Frames a jump may take at most: rising, falling and a hop aside.
constexpr int kJumpFrameLimit = 60;

}  // namespace

int ReachMoveInput(ReachMove m) {
    switch (m) {
        case ReachMove::Left:
            return kInputLeft;
        case ReachMove::Right:
            return kInputRight;
        case ReachMove::Up:
            return kInputUp;
        case ReachMove::Down:
            return kInputDown;
        case ReachMove::Jump:
            return kInputSelect;
    }
    return 0;
}

LevelReach::LevelReach(CCrab& crab, CObjectStore& store, CGauges& gauges)
    : crab_(crab),
      store_(store),
      gauges_(gauges),
      items_(store.items()),
      values_(store.itemValues()),
      layer_(store.foodLayer()),
      takenBy_(items_.size()) {
    // The search takes items from a copy without a picture, so the level's
    // food layer keeps every item.
    v_image blind = layer_;
    blind.image = -1;
    store_.SetItems(blind, items_);
}

LevelReach::~LevelReach() {
    // Puts back the layer and both lists copied at construction, so every item a search took is in
    // the store again.
    store_.SetItems(layer_, items_);
    store_.SetItemValues(values_);
}

uint64_t LevelReach::key(const ReachPlace& p) {
    // Places in one cell count as one: the search keeps the first it reaches.
    const auto cx = static_cast<uint32_t>((p.x + kCellX * 64) / kCellX);
    const auto cy = static_cast<uint32_t>((p.y + kCellY * 64) / kCellY);
    return (static_cast<uint64_t>(cx) << 32) | (static_cast<uint64_t>(cy) << 1) |
           (p.right ? 1u : 0u);
}

int LevelReach::Find(const ReachPlace& p) const {
    const auto it = index_.find(key(p));
    return it == index_.end() ? -1 : it->second;
}

int LevelReach::add(const ReachPlace& p, int parent, ReachMove m) {
    const int n = static_cast<int>(nodes_.size());
    nodes_.push_back({p, parent, m});
    // emplace leaves an existing key alone, so the index keeps the first node added for a cell.
    index_.emplace(key(p), n);
    return n;
}

void LevelReach::Stand(const ReachPlace& p) {
    // A move that took items leaves a shorter list; the copies are put back so each move starts
    // with all of the level's items.
    if (store_.items().size() != items_.size()) {
        v_image blind = layer_;
        blind.image = -1;
        store_.SetItems(blind, items_);
        store_.SetItemValues(values_);
    }
    crab_.SetPosition(p.x, p.y);
    crab_.setState(p.right ? kCrabRight : 0);
    crab_.CrabSetState();
    // Energy is set to 100 before every move, so a move does not depend on energy spent by earlier
    // ones.
    gauges_.SetEnergy(100);
}

bool LevelReach::Run(ReachMove m, std::string* failure) {
    const int input = ReachMoveInput(m);
    try {
        if (m == ReachMove::Jump) {
            crab_.CrabSetInput(input);
            crab_.CrabUpdate();
            // Jump frames run while the crab is jumping, at most kJumpFrameLimit of them, so a
            // jump that never lands cannot stall the search.
            for (int i = 0; crab_.jumping() && i < kJumpFrameLimit; ++i)
                crab_.CrabUpdate();
            crab_.CrabUpdate();  // the frame after the landing clears busy
            return true;
        }
        for (int i = 0; i < kWalkFrames; ++i) {
            const int x = crab_.x(), y = crab_.y();
            crab_.CrabSetInput(input);
            crab_.CrabUpdate();
            // A walk stops at the first frame without movement, e.g. against a wall, so it may end
            // before kWalkFrames.
            if (crab_.x() == x && crab_.y() == y)
                break;
        }
    } catch (const TextException& e) {
        if (failure)
            *failure = e.text;
        return false;
    }
    return true;
}

std::vector<int> LevelReach::credit(int from, ReachMove m) {
    // Removal keeps the order of the rest: walk both lists side by side.
    std::vector<int> taken;
    const std::vector<Rect>& now = store_.items();
    size_t j = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        // Each start item either matches the next remaining one or was taken: start A B C and now
        // A C gives B as taken.
        if (j < now.size() && now[j] == items_[i])
            ++j;
        else {
            taken.push_back(static_cast<int>(i));
            if (takenBy_[i].from < 0)
                takenBy_[i] = {from, m};
        }
    }
    return taken;
}

bool LevelReach::Explore(const ReachPlace& start, int maxPlaces, const ReachGoal& goal) {
    nodes_.clear();
    index_.clear();
    failures_.clear();
    goalPath_.clear();
    std::fill(takenBy_.begin(), takenBy_.end(), ReachTake{});
    Stand(start);
    add(start, -1, ReachMove::Left);
    constexpr ReachMove kMoves[] = {ReachMove::Left, ReachMove::Right, ReachMove::Up,
                                    ReachMove::Down, ReachMove::Jump};
    bool met = false;
    // nodes_ is the queue: at walks forward while add appends, so places are expanded in the order
    // found, fewest moves first.
    for (size_t at = 0; at < nodes_.size() && !met; ++at) {
        const ReachPlace from = nodes_[at].place;
        for (ReachMove m : kMoves) {
            if (m == ReachMove::Jump && !jumps_)
                continue;
            Stand(from);
            std::string text;
            if (!Run(m, &text)) {
                failures_.push_back({from, text});
                continue;
            }
            const std::vector<int> taken = credit(static_cast<int>(at), m);
            const ReachPlace to{crab_.x(), crab_.y(), (crab_.state() & kCrabRight) != 0};
            // The goal is tested before the duplicate and size checks, so a move can meet it even
            // when it ends in a kept cell or past maxPlaces.
            if (goal && goal(to, taken)) {
                goalPath_ = PathTo(static_cast<int>(at));
                goalPath_.push_back(m);
                met = true;
                break;
            }
            if (Find(to) < 0 && static_cast<int>(nodes_.size()) < maxPlaces)
                add(to, static_cast<int>(at), m);
        }
    }
    Stand(start);
    return met;
}

int LevelReach::ReachablePoints() const {
    int points = 0;
    for (size_t i = 0; i < items_.size(); ++i)
        if (takenBy_[i].from >= 0)
            points += values_[i].points;
    return points;
}

std::vector<ReachMove> LevelReach::PathTo(int node) const {
    std::vector<ReachMove> path;
    for (int n = node; n >= 0 && nodes_[static_cast<size_t>(n)].parent >= 0;
         n = nodes_[static_cast<size_t>(n)].parent)
        path.push_back(nodes_[static_cast<size_t>(n)].move);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace quillo
