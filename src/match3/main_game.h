// The level screen, run in the state "MAIN-GAME". Until boards exist it
// hands the player straight back to the main menu.
#pragma once

#include "core/ekran.h"
#include "fx/particles.h"

#include <memory>

class TMatch3Game;

class TMainGame : public TEkran {
public:
    // Points pop-ups and cash stars; chain sparks and plate shards; text banners.
    ParticleList pointsParticles = std::make_shared<TParticleList>();
    ParticleList chainParticles = std::make_shared<TParticleList>();
    ParticleList textParticles = std::make_shared<TParticleList>();

    void setup() override {}
    String mainLoop();
};

extern std::shared_ptr<TMainGame> mainGame;
// Created at start-up beside the level screen's own board input; nothing reads it.
extern std::shared_ptr<TMatch3Game> match3Game;
