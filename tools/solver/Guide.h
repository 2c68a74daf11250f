#pragma once
// The solver's sense of direction: distances over the course's free ground, on a grid.
//
// The solid shapes are the course's CrashCollider colliders (boxes, circles, polygons, chains),
// grown by a little more than half the car's width. The goal field is the shortest way, around
// the solids, to the active finish line from its approach side: the line's own cells are the
// goal and are entered only from behind it, so a car that starts just past the line sees the
// whole lap ahead. A flag field is the shortest way to one flag, with the finish line solid (a
// car that touches it has ended its lap). Distances are world units; cells that no way reaches
// have Unreachable().
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace arc {

class World;

namespace solver {

class Field {
public:
    static constexpr float UNREACHABLE = 1e9f;
    static float Unreachable() { return UNREACHABLE; }

    float At(Vec2 p) const;  // bilinear between cell centres; UNREACHABLE outside
    float MinNear(Vec2 p, float radius) const;  // the least of the cells within radius of p

    std::vector<float> cells;
    int width = 0;
    int height = 0;
    Vec2 origin;  // world position of cell (0, 0)'s centre
    float cell = 0.25f;
};

class Guide {
public:
    // Reads the loaded course scene of `world`; false with the reason when it has no finish line.
    // `places` are the flags and waypoints, each a field of its own reached within its radius.
    bool Build(World& world, const std::string& finishLineName, const std::vector<Vec2>& places,
               const std::vector<float>& radii, Vec2 carStart, std::string& error);

    const Field& Goal() const { return goal; }
    const Field& Flag(size_t i) const { return flagFields[i]; }
    size_t FlagFieldCount() const { return flagFields.size(); }
    // Where the car was blocked, to say in words where a course cannot be driven.
    bool Solid(Vec2 p) const;
    int SolidShapes() const { return shapes; }
    // A car that touches the finish line crosses it as a lap ends only when it comes from the
    // approach side driving through it; the line's trigger also fires for a car that turned
    // round just after the start and backed into it from the far side.
    bool CrossesForwards(Vec2 position, Vec2 forward) const;

private:
    struct Grid {
        int width = 0, height = 0;
        Vec2 origin;
        float cell = 0.25f;
        int Index(int x, int y) const { return y * width + x; }
        Vec2 Centre(int x, int y) const { return {origin.x + x * cell, origin.y + y * cell}; }
    };

    Field Flood(const std::vector<uint8_t>& blocked, const std::vector<int>& seeds, const std::vector<uint8_t>& enterable) const;

    Grid grid;
    Vec2 lineCentre;
    Vec2 lineThrough;
    std::vector<uint8_t> solid;
    Field goal;
    std::vector<Field> flagFields;
    int shapes = 0;
};

}  // namespace solver
}  // namespace arc
