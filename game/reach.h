#pragma once
// Where the crab can go in a level: a search over its standing places, made
// by driving the crab itself (its walking, jumping, landing search and food
// taking) through moves from place to place. The crab is set to each place
// it has reached, is given one move (a few frames of a held arrow, or a
// jump), and the place it stands at afterwards is a new one. Every move runs
// against a fresh copy of the level's items, so each item taken on the way
// is credited to the move that takes it. Used to prove a level can be won
// and by the automatic player to plan its way.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/object_store.h"

namespace quillo {

class CCrab;
class CGauges;

// One move from a standing place.
enum class ReachMove : uint8_t { Left, Right, Up, Down, Jump };

// The crab's input bits for a move.
int ReachMoveInput(ReachMove m);

struct ReachPlace {
    int x = 0;
    int y = 0;
    bool right = true;  // facing right
    bool operator==(const ReachPlace&) const = default;
};

struct ReachNode {
    ReachPlace place;
    int parent = -1;  // index of the place it was reached from; -1 at the start
    ReachMove move = ReachMove::Left;
};

// The move that first takes an item: made from node `from`.
struct ReachTake {
    int from = -1;
    ReachMove move = ReachMove::Left;
};

struct ReachFailure {
    ReachPlace from;
    std::string text;
};

// Called for each move of a search with the place it ends at and the items
// it took; true ends the search with that move.
using ReachGoal = std::function<bool(const ReachPlace& to, const std::vector<int>& taken)>;

class LevelReach {
  public:
    // Walking moves hold the arrow for this many frames.
    static constexpr int kWalkFrames = 4;
    // The search keeps one place per cell of this size (and facing): every
    // place it keeps is one the crab really reached, but a place next to a
    // kept one is not searched again.
    static constexpr int kCellX = 20;
    static constexpr int kCellY = 10;

    // The crab, its object store and gauges; the store holds the level's
    // objects. The search takes over the crab's position and state.
    LevelReach(CCrab& crab, CObjectStore& store, CGauges& gauges);
    ~LevelReach();

    // Searches from the standing place over every move, nearest places
    // first; with a goal, until a move meets it (true) or nothing is left.
    bool Explore(const ReachPlace& start, int maxPlaces = 200000, const ReachGoal& goal = {});
    // Whether searches jump (the crab needs energy for it); on by default.
    void AllowJumps(bool jumps) { jumps_ = jumps; }
    // The moves from the start to the move that met the goal.
    const std::vector<ReachMove>& goalPath() const { return goalPath_; }

    const std::vector<ReachNode>& nodes() const { return nodes_; }
    // The level's items at the start of the search.
    const std::vector<Rect>& items() const { return items_; }
    const std::vector<ItemValue>& itemValues() const { return values_; }
    // For each item, the first move that takes it (from -1: none).
    const std::vector<ReachTake>& itemTakenBy() const { return takenBy_; }
    // Jumps that ended in a failure of the crab (no landing place).
    const std::vector<ReachFailure>& failures() const { return failures_; }
    // Points of the items some move takes.
    int ReachablePoints() const;
    // Index of the node kept for the place's cell, or -1.
    int Find(const ReachPlace& p) const;
    // Sets the crab standing at the place with the level's items restored
    // and energy for a jump; its speed factor stays as the caller set it.
    void Stand(const ReachPlace& p);
    // Runs one move from the crab's place; the crab is left where it ends.
    // Returns false when the crab failed (text in *failure).
    bool Run(ReachMove m, std::string* failure);
    // The moves from the start to the node, in order.
    std::vector<ReachMove> PathTo(int node) const;

  private:
    int add(const ReachPlace& p, int parent, ReachMove m);
    std::vector<int> credit(int from, ReachMove m);
    static uint64_t key(const ReachPlace& p);

    CCrab& crab_;
    CObjectStore& store_;
    CGauges& gauges_;
    std::vector<Rect> items_;
    std::vector<ItemValue> values_;
    v_image layer_;
    std::vector<ReachNode> nodes_;
    std::unordered_map<uint64_t, int> index_;
    std::vector<ReachTake> takenBy_;
    std::vector<ReachFailure> failures_;
    std::vector<ReachMove> goalPath_;
    bool jumps_ = true;
};

}  // namespace quillo
