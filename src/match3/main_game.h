// The level screen, run in the state "MAIN-GAME". Until boards exist it
// hands the player straight back to the main menu.
#pragma once

#include "core/ekran.h"
#include "fx/particles.h"

#include <memory>

class TMatch3Game;
class TLevel;
class TTileMatch;

class TMainGame : public TEkran {
public:
    // Points pop-ups and cash stars; chain sparks and plate shards; text banners.
    ParticleList pointsParticles = std::make_shared<TParticleList>();
    ParticleList chainParticles = std::make_shared<TParticleList>();
    ParticleList textParticles = std::make_shared<TParticleList>();

    // Read and written by the board.
    std::shared_ptr<TLevel> level;
    std::shared_ptr<TTileMatch> tileMatch; // the move hint
    int punktyZebrane = 0;                 // score of this level
    int gwiazdkiZebrane = 0;               // stars of this level
    // One-frame events for the tutorial, set by the board's match step.
    int EVENT_MATCH = 0;
    int EVENT_SPEC_TILE_MATCH = 0;
    int EVENT_CHAIN_MATCH = 0;

    void setup() override {}
    String mainLoop();
    // Points the move hint at cells (r1, c1) and (r2, c2) of `level` with the
    // direction kier, unless a hint is already running.
    void setMatch(int r1, int c1, int r2, int c2, const String& kier);
};

extern std::shared_ptr<TMainGame> mainGame;
// Created at start-up beside the level screen's own board input; nothing reads it.
extern std::shared_ptr<TMatch3Game> match3Game;
