// Every movement of a tile between two cells is a flight. A single flight
// (gravity) lands by itself and runs the match test at its target; a swap is
// one pair of two half flights that decides, once both halves land, whether
// the swap stands (a run or a fired bonus) or flies back. Only single flights
// and pairs are in flyingTiles; halves belong to their pair.
#pragma once

#include "match3/catalogs.h"
#include "match3/level.h"

#include <list>
#include <memory>

class TFlyingTile : public std::enable_shared_from_this<TFlyingTile> {
public:
    std::shared_ptr<TFlyingTile> fly1; // pairs only
    std::shared_ptr<TFlyingTile> fly2;
    LevelPtr level;
    TilePtr tile; // source
    TileDataPtr tileData;
    TilePtr dTile; // target
    float speed = 0.2f;
    float x1 = 0.f, y1 = 0.f;
    float x2 = 0.f, y2 = 0.f;
    float x = 0.f, y = 0.f;
    float mx = 0.f, my = 0.f;
    float per = 0.f;
    int check = 0; // 1: a half, whose landing its pair handles
    int mType = 0;
    int ok = 0; // the end point has been reached; lands on the next frame
    String state;
    int reverse = 0; // a pair flying a failed swap back

    void countPosition();
    void countStart();
    // 0 for a missing or empty cell or a tile kind; otherwise the bonus fires (1).
    int isBonus(TTile* cell) const;
    int getX() const;
    int getY() const;
    void update();
    void draw() const;
    void endFly();
    void destroy();
    void reverseTwo();
    void erase(const TileRun& list) const;

private:
    void _update();
    void _draw() const;
};

using FlightPtr = std::shared_ptr<TFlyingTile>;

// Every running flight and pair, advanced once per frame in list order.
extern std::list<FlightPtr> flyingTiles;

// Null when either cell is missing.
FlightPtr createFlyingTile(const TilePtr& from, const TilePtr& to, int mType, int check);
// A swap of two cells' tiles. Refused (null, nothing starts) unless both cells
// hold tiles, are idle and have no flight: a tile that is fading, falling or
// changing must never be swapped, or tiles would be duplicated or lost.
FlightPtr createSwapPair(const TilePtr& a, const TilePtr& b);
