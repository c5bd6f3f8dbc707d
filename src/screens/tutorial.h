// Scripted tutorial hints from "data/tutorial.dat": a panel of text lines with
// an OK button and optional bobbing arrows, shown on the level screen or the
// tree screen when all of its conditions hold, until its killer event. Done
// flags are kept by the profile, so each hint shows once per quest.
#pragma once

#include "platform/platform.h"

#include <list>
#include <memory>
#include <vector>

class TEkran;
class TBMFont;
class TButton;
class TTileData;
class TKDFFile;
struct TDim;

// A condition of a hint; name and parameter upper-cased.
class TWarunek {
public:
    String name;
    String param;
    int _latched = 0; // a one-frame event seen while the hint could not show yet

    static std::shared_ptr<TWarunek> createWarunek(const TKDFFile& file, int hint, int index);
};

// An action run when a hint becomes active; all upper-cased.
class TAkcja {
public:
    String name, p1, p2, p3, p4, p5;

    static std::shared_ptr<TAkcja> createAkcja(const TKDFFile& file, int hint, int index);
};

// A pulsing arrow at a fixed point, or following a bonus tile of the board.
class TArrow {
public:
    float x = 0.f, y = 0.f;
    int r = 0;
    float a = 0.f, da = 0.f;
    float per = 0.f, dPer = 0.f;
    std::shared_ptr<TTileData> tile; // followed tile kind; null for a fixed arrow

    virtual ~TArrow() = default;
    virtual void countPosition();
    virtual void reset();
    virtual void draw();
    virtual void update();
};

class TTutorialHint : public std::enable_shared_from_this<TTutorialHint> {
public:
    int id = 0;
    String killer;
    std::vector<std::shared_ptr<TWarunek>> warunki;
    std::vector<String> teksty;
    std::vector<std::shared_ptr<TArrow>> strzalki;
    std::vector<std::shared_ptr<TAkcja>> akcje;
    plat::Image gfx; // loaded, not drawn
    std::shared_ptr<TDim> dim;
    float a = 0.f, da = 0.f;
    int startY = 0;
    int wykonany = 0;
    int goKill = 0;
    int activateTime = 0;

    TTutorialHint();
    virtual ~TTutorialHint() = default;

    virtual void createStrzalkaNaBonus(int tileId);
    virtual void execute();
    virtual void countPositions();
    virtual void reset();
    virtual void kill();
    virtual void _updateKiller();
    virtual void _updateAlpha();
    virtual void _updateArrows();
    virtual void _updateButton();
    virtual void update();
    virtual void check(TEkran* screen);
    virtual void draw();
    static void drawMyText(const String& text, int x, int y, const std::shared_ptr<TBMFont>& font, int centred);
    virtual void drawMe() {}
    static std::shared_ptr<TTutorialHint> getHintById(int id);

    int _okClicked = 0; // the OK button was clicked this frame
    int _seen = 0;      // the panel has been on screen since the hint became active
};

using HintPtr = std::shared_ptr<TTutorialHint>;

extern std::list<HintPtr> tutorialHints;
extern HintPtr activeHint;
extern std::shared_ptr<TButton> hintOkButton;
extern std::shared_ptr<TBMFont> hintFont;
extern plat::Image hintPanelImage;
extern plat::Image hintArrowImage;

// From the loading screen's first step: the button, font, pictures and the script.
void loadTutorial();
// Per frame from the level screen (outside its win states) and the tree screen.
void updateTutorial(TEkran* screen);
void drawTutorial(TEkran* screen);
// A new quest: every hint not done.
void resetTutorial();
// The level screen's and the tree screen's start times become now.
void resetScreenStartTimes();
// A hint on screen holds the board: no input, no gravity, no clock.
bool hintHoldsBoard();
// The level screen or the tree screen ends: its hint goes with it (done only
// when the player has seen it) and no event waits for the next screen.
void leaveTutorialScreen();
