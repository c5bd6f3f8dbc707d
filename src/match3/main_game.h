// The level screen, run in the state "MAIN-GAME": the board with its top bar
// of counters (score, stars, quest level, clock), the READY/GO start, the
// level clock, the win and loss sequences and the pause menu. It is also the
// background of its dialogs, which call draw and _updateFromOtherScreen.
#pragma once

#include "gui/ekran.h"
#include "fx/particles.h"

#include <memory>

class TBMFont;
struct TRGB;
class TMatch3Game;
class TLevel;
class TTileMatch;

// The "level completed" banner that flies in over a won board.
class TLevelComplited {
public:
    float s = 0.f, a = 0.f, r = 0.f;
    String state; // "", "BEGIN" or "STEP3"
    float per = 0.f;
    float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f, mx = 0.f, my = 0.f;
    float x = 0.f, y = 0.f;
    float speed = 0.f;

    virtual ~TLevelComplited() = default;
    virtual void draw();
    virtual void _update_begin();
    virtual void _update_step3() {}
    virtual void update();
    virtual void start();
    virtual void reset();
};

class TMainGame : public TEkran {
public:
    plat::Image top;
    plat::Image topRelaxed; // the bar without the clock plaque, for the relaxed mode
    float y = 0.f;      // top bar: 0 fully shown, -90 fully hidden
    float speedy = 0.f;
    std::shared_ptr<TLevelComplited> levelComplited;
    std::shared_ptr<TBMFont> font;
    plat::Image clickImg;
    float sFrame = 0.f;
    float maxFrame = 0.f;
    String state;
    std::shared_ptr<TLevel> level;
    std::shared_ptr<TMatch3Game> match3;
    int punktyZebrane = 0;   // score of this level
    int gwiazdkiZebrane = 0; // stars of this level
    int timerOn = 0;
    // One-frame events for the tutorial, set by the board's match step.
    int EVENT_MATCH = 0;
    int EVENT_SPEC_TILE_MATCH = 0;
    int EVENT_CHAIN_MATCH = 0;
    int toExit = 0;
    int pomCzas = 0; // clock ms at which the win screen opens
    int showHide = 0;
    // Points pop-ups and cash stars; chain sparks and plate shards; text banners.
    ParticleList pointsParticles = std::make_shared<TParticleList>();
    ParticleList chainParticles = std::make_shared<TParticleList>();
    ParticleList textParticles = std::make_shared<TParticleList>();
    int time = 0; // clock ms of the next step: the end of READY, then the next clock tick
    std::shared_ptr<TTileMatch> tileMatch; // the move hint
    int snowTime = 0;
    int _clockHeldLeft = -1;  // ms to the next tick while a hint holds the clock; -1 when it runs
    int _bannerWaiting = 0;   // the win banner waits for the combo banners to leave

    void setup() override;
    void _drawGui() override;
    void draw() override;
    void _updateGui() override;
    void update() override;

    virtual void _setupGUI();
    virtual void _setupMatch3();
    virtual void _drawBack();
    virtual void _drawGame();
    // Black shadow and outline, then the text, in the current image font.
    virtual void _drawTextOutlined(const String& text, float x, float y, float alpha, const TRGB& rgb);
    virtual void _drawSpec();
    virtual void _drawTileMatch();
    virtual void _STATE_Begin();
    virtual void _STATE_Win();
    virtual void _STATE_WinInfo();
    virtual void _STATE_Lose() {}
    virtual void _STATE_Main_menu();
    virtual void _STATE_Main_menu_restart();
    virtual void _STATE_Restart();
    virtual void _updateState();
    // The board keeps animating behind a dialog.
    virtual void _updateFromOtherScreen();
    virtual void _updateGame();
    virtual void _updateSpec();
    virtual void _updateCzas();
    virtual void _updateEnviroment();
    virtual void _updateSelect();
    virtual void _updateTileMatch();
    virtual void _prepareSelf();
    virtual void _prepareTop();
    virtual void prepare();
    // Runs the level; "GET-NEXT-QUEST-LEVEL", "RESTART-LEVEL", "MAIN-MENU" or "MAIN-MENU-RESTART".
    virtual String mainLoop();
    // Lands every flight still running.
    virtual void finish();
    virtual void _controlGUI();
    virtual void _controlKEYBOARD();
    virtual void printLevel() const;
    // "mm:ss" of level.czas; minutes may pass 99.
    virtual String getTimeString() const;
    virtual void goMENU();
    virtual int isBonus(int id) const;
    // Points the move hint at cells (r1, c1) and (r2, c2) of `level` with the
    // direction kier, unless a hint is already running.
    virtual void setMatch(int r1, int c1, int r2, int c2, const String& kier);
    virtual void setStartData();
    virtual void setLevel(const std::shared_ptr<TLevel>& board);
    virtual void setState(const String& s) { state = s; }
    virtual void WIN();
    virtual void LOSE();
    // A combo word over the board, unless the level is already won: the win
    // banner has the screen then.
    virtual void spawnComboBanner(int x, int y);
    virtual bool comboBannerShown() const;
    // Starts the win banner once no combo banner is left on screen.
    virtual void _startWinBanner();
};

// Image slots of the combo words ("Excellent", "Terrific", ...).
constexpr int FIRST_COMBO_BANNER = 5;
constexpr int LAST_COMBO_BANNER = 8;

extern std::shared_ptr<TMainGame> mainGame;
// Shared by the banner of the level screen and the win screen.
extern plat::Image levelCompletedImage;
// Created at start-up beside the level screen's own board input; nothing reads it.
extern std::shared_ptr<TMatch3Game> match3Game;
